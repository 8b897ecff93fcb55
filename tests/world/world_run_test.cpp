// Machines stepped through the whole world frame by the harness: a full
// house for a minute under the sanitizers, and the same digests on a
// second run from the same random index.
#include "tests/world/world_fixture.h"

#include "foundation/math/math_table.h"

#include <vector>

class WorldRunTest : public WorldTest {
protected:
    static constexpr float DT = 1.0f / 60;

    // The digests of every second of a run.
    std::vector<uint64_t> runDigests(int machines, int seconds)
    {
        world->loadZone("Arena", 2);
        randomIndex = 0;
        world->spawnMachinesAtStartsBy(machines);
        std::vector<uint64_t> digests;
        for (int second = 0; second < seconds; second++) {
            for (int i = 0; i < 60; i++)
                world->stepWorldBy(DT);
            digests.push_back(world->digestWorld().hash);
        }
        return digests;
    }
};

TEST_F(WorldRunTest, AHundredMachinesForAMinuteStayInTheWorld)
{
    std::vector<uint64_t> digests = runDigests(ACTOR_COUNT, 60);
    const Stage& s = *world->stage;
    EXPECT_EQ(s.actorCount, ACTOR_COUNT);
    for (int slot = 0; slot < ACTOR_COUNT; slot++) {
        SCOPED_TRACE(slot);
        const Actor& actor = s.actors[slot];
        ASSERT_EQ(actor.inUse, 1);
        EXPECT_EQ(actor.lifeState, ACTOR_ACTIVE);
        const Vec3& p = actor.current.position;
        EXPECT_TRUE(p.x >= s.worldMin.x && p.x <= s.worldMax.x && p.y >= s.worldMin.y && p.y <= s.worldMax.y &&
                    p.z >= s.worldMin.z && p.z <= s.worldMax.z);
        EXPECT_GE(actor.boostEnergy, 0);
        EXPECT_LE(actor.boostEnergy, 1);
    }
    EXPECT_NE(digests.front(), digests.back()) << "the machines moved";
}

TEST_F(WorldRunTest, TwoRunsFromTheSameStartGiveTheSameDigests)
{
    std::vector<uint64_t> first = runDigests(16, 10);
    std::vector<uint64_t> second = runDigests(16, 10);
    EXPECT_EQ(first, second);
    std::vector<uint64_t> fewer = runDigests(15, 10);
    EXPECT_NE(first.back(), fewer.back()) << "the digest sees the machines";
}
