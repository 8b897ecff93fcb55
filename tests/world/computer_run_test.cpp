// The sample zones played as single-player games by the harness: the
// player's machine alone at the start, the mission spawning the computer
// machines, which must find it, come after it and hit it.
#include "tests/world/world_fixture.h"

#include "foundation/math/math_table.h"
#include "tools/writers/sample_zones.h"

#include <algorithm>

// Each sample zone runs for 1200 steps of 1/60 s, and after each step the active machines in the
// slots from 1 up are counted. Only the highest counts are kept, so the checks ask what was
// reached in some frame, not what still holds at the end.
class ComputerRunTest : public WorldTest {};

TEST_F(ComputerRunTest, TheMissionsMachinesFindFollowAndDamageThePlayer)
{
    const float dt = 1.0f / 60;
    for (int zone = 0; zone < SAMPLE_ZONE_COUNT; zone++) {
        SCOPED_TRACE(sampleZoneNames[zone]);
        world->loadZone(sampleZoneNames[zone], 0);
        // Restarts the random sequence, so a zone's run does not depend on how many numbers the
        // zone before it drew.
        randomIndex = 0;
        world->spawnMachinesAtStartsBy(1);
        const Stage& s = *world->stage;
        const Actor& player = s.actors[0];
        int maxMachines = 0, maxOnPlayer = 0, maxNear = 0;
        for (int frame = 0; frame < 20 * 60; frame++) {
            world->stepWorldBy(dt);
            int machines = 0, onPlayer = 0, near = 0;
            for (int slot = 1; slot < s.actorCount; slot++) {
                const Actor& a = s.actors[slot];
                if (!a.inUse || a.lifeState != ACTOR_ACTIVE)
                    continue;
                EXPECT_NE(a.aiMode, AI_CONTROLS);
                machines++;
                onPlayer += a.target == 0;
                near += (a.current.position - player.current.position).length() < 6000;
            }
            maxMachines = std::max(maxMachines, machines);
            maxOnPlayer = std::max(maxOnPlayer, onPlayer);
            maxNear = std::max(maxNear, near);
        }
        EXPECT_EQ(maxMachines, s.actorSpawnInfoCount - 1) << "every spawn record of the mission";
        // Within a frame onPlayer cannot exceed machines, so equal peaks prove one single frame in
        // which the full number of machines had slot 0 as target.
        EXPECT_EQ(maxOnPlayer, maxMachines) << "all of them on the player at once";
        EXPECT_EQ(maxNear, maxMachines);
        EXPECT_LT(player.armor + player.shield, player.stats.maxArmor + player.stats.maxShield);
        world->stage->removeAllActors();
    }
}
