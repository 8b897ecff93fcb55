// The mission's triggers: each fires once, on the mission clock or when the
// player comes near its first way point, and runs that way point's
// commands.
#include "world/stage.h"

// Whether an enabled trigger's conditions hold this frame. A trigger without
// way points has nothing to run and nowhere to be near: it never fires.
static bool conditionsHold(const Stage& stage, const Trigger& trigger)
{
    bool holds = false;
    if ((trigger.conditions & TRIGGER_ON_TIME) && (float)stage.missionClock + stage.missionClockFraction >= trigger.time)
        holds = true;
    int player = stage.playerActor;
    if ((trigger.conditions & TRIGGER_ON_PROXIMITY) && player >= 0 && player < ACTOR_COUNT) {
        Vec3 d = stage.actors[player].current.position - trigger.wayPoints[0].position;
        if (d.x * d.x + d.y * d.y + d.z * d.z < trigger.radius)
            holds = true;
    }
    return holds;
}

void Stage::processTriggers()
{
    for (int i = 0; i < triggerCount; i++) {
        Trigger& trigger = triggers[i];
        if (trigger.enabled && trigger.wayPointCount > 0 && trigger.wayPoints && conditionsHold(*this, trigger))
            trigger.fired = 1;
    }
    // In index order, so that a trigger fired by an earlier one's commands
    // runs in this frame and one fired by a later one in the next.
    for (int i = 0; i < triggerCount; i++) {
        Trigger& trigger = triggers[i];
        if (trigger.fired != 1 || trigger.wayPointCount <= 0 || !trigger.wayPoints) {
            triggerFired[i] = 0;
            continue;
        }
        processCommandBy(-1, i, 0);
        trigger.fired = 0;
        trigger.enabled = 0;
        triggerFired[i] = 1;
    }
}
