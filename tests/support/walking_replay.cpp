/*
 * Builds the recording from the sample messages: a design for slots 1 and 2 at time 0, then thirty
 * actor states for each, a tenth apart.
 */
#include "tests/support/walking_replay.h"

ReplayWriter walkingReplay()
{
    ReplayWriter replay(sampleReplayHeader(0));
    for (int slot : {1, 2}) {
        GameMessage design = sampleGameMessages()[MESSAGE_DESIGN];
        design.design.slot = slot;
        design.design.team = slot;
        replay.add(0, slot, design);
    }
    for (int step = 0; step < 30; step++) {
        for (int slot : {1, 2}) {
            GameMessage state = sampleGameMessages()[MESSAGE_ACTOR_STATE];
            state.state.actorSlot = slot;
            state.state.id = slot;
            state.state.hitReport = 0;
            state.state.weapons[0] = {};
            // The machines keep 2000 apart in x, while z goes from -3000 to -1550.
            state.state.position = {slot * 2000.0f, 200, -3000.0f + step * 50};
            replay.add(step * 0.1f, slot, state);
        }
    }
    return replay;
}
