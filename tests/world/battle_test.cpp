// A scripted battle: machines of two teams turning to the nearest enemy and
// firing for a minute under the sanitizers, until machines are destroyed.
#include "tests/world/world_fixture.h"

#include "foundation/math/math_table.h"

#include <vector>

class BattleTest : public WorldTest {
protected:
    static constexpr float DT = 1.0f / 60;

    // Digests of every second of a minute's battle.
    std::vector<uint64_t> battleDigests(int machines)
    {
        world->loadZone("Arena", 2);
        randomIndex = 0;
        world->spawnMachinesAtStartsBy(machines);
        world->firing = 1;
        std::vector<uint64_t> digests;
        for (int second = 0; second < 60; second++) {
            for (int i = 0; i < 60; i++) {
                world->stepWorldBy(DT);
                const Stage& s = *world->stage;
                EXPECT_LE(s.bulletCount, BULLET_COUNT);
                EXPECT_LE(s.effectCount, EFFECT_COUNT);
            }
            digests.push_back(world->digestWorld().hash);
        }
        return digests;
    }
};

TEST_F(BattleTest, AMinuteOfFiringEndsWithKills)
{
    std::vector<uint64_t> digests = battleDigests(16);
    const CombatCounts& c = world->combat;
    EXPECT_GT(c.shots, 100);
    EXPECT_GT(c.hits, 10);
    EXPECT_GT(c.kills, 0);
    const Stage& s = *world->stage;
    int kills = 0, deaths = 0;
    for (int slot = 0; slot < ACTOR_COUNT; slot++) {
        kills += s.actors[slot].kills;
        deaths += s.actors[slot].deaths;
    }
    // Every death is a kill of another machine or a machine's own (-1).
    EXPECT_GT(deaths, 0);
    EXPECT_LE(kills, deaths);
    EXPECT_EQ(s.teamScores[1] + s.teamScores[2], kills);
    // The same battle again from the same random index.
    EXPECT_EQ(battleDigests(16), digests);
}
