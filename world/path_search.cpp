// The choice of a new path for a computer-driven machine: one of a few
// nearby way points of the mission's triggers, at random.
#include "world/stage.h"

#include "foundation/math/math_table.h"

#include <cmath>

enum { PATH_CANDIDATE_COUNT = 5 };

static const float PATH_CANDIDATE_SPAN = 3000;
static const float PATH_SEARCH_START_RADIUS = 3000;
static const float PATH_SEARCH_GROWTH = 1.5f;

struct PathCandidate {
    int trigger, wayPoint;
    float distanceSquared;
};

// Way points right beside the machine would end the path at once.
static bool isFarEnough(const Vec3& d)
{
    return fabsf(d.x) > PATH_CANDIDATE_SPAN || fabsf(d.y) > PATH_CANDIDATE_SPAN || fabsf(d.z) > PATH_CANDIDATE_SPAN;
}

// After the first five, a candidate takes the place of one of two random
// entries that lies farther away; the draws keep the choice close by
// without sorting every way point of the zone.
static void offerCandidate(PathCandidate* stored, int& count, const PathCandidate& candidate)
{
    if (count < PATH_CANDIDATE_COUNT) {
        stored[count++] = candidate;
        return;
    }
    for (int tries = 0; tries < 2; tries++) {
        PathCandidate& entry = stored[drawRandomModulo(PATH_CANDIDATE_COUNT)];
        if (candidate.distanceSquared < entry.distanceSquared) {
            entry = candidate;
            return;
        }
    }
}

void Stage::chooseActorTargetBy(int slot)
{
    if (slot < 0 || slot >= ACTOR_COUNT)
        return;
    Actor& actor = actors[slot];
    PathCandidate stored[PATH_CANDIDATE_COUNT];
    int count = 0;
    int lastTrigger = triggerCount < TRIGGER_COUNT ? triggerCount : TRIGGER_COUNT;
    for (int trigger = 0; trigger < lastTrigger; trigger++) {
        const Trigger& t = triggers[trigger];
        if (trigger == actor.lastPathTrigger || !t.wayPoints)
            continue;
        for (int k = 0; k < t.wayPointCount; k++) {
            Vec3 d = t.wayPoints[k].position - actor.current.position;
            if (isFarEnough(d))
                offerCandidate(stored, count, {trigger, k, dotProduct(d, d)});
        }
    }
    if (count == 0) {
        actor.pathSearchRadius *= PATH_SEARCH_GROWTH;
        return;
    }
    const PathCandidate& chosen = stored[drawRandomModulo(count)];
    actor.pathTrigger = chosen.trigger;
    actor.pathWayPoint = chosen.wayPoint;
    actor.pathReverse = drawRandomModulo(2);
    actor.lastPathTrigger = -1;
    actor.pathSearchRadius = PATH_SEARCH_START_RADIUS;
}
