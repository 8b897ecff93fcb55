/*
 * Checks which multiplayer start point is picked when some are occupied. A table of cases runs
 * under three random seeds, each time on a fresh console: machines are placed on points counted
 * from the random first choice, then the console picks a point and its index, position and angles
 * are compared. The test predicts the first choice by making the same draw itself, so the random
 * index must be set to the seed before both draws.
 */
#include "tests/control/console_fixture.h"

#include "foundation/math/math_table.h"

namespace {

struct StartCase {
    const char* name;
    int pointCount;
    std::vector<int> occupied; // start points with a live machine on them
    // The sum with the first choice wraps at the point count: with 4 points, first choice 2 and
    // all taken, offset 1 gives point 3.
    int expected;              // offset from the random first choice; -1 the single-player start
};

// A random point, then the next free one in turn; all taken, the one after
// the first choice; without start points, the single-player start.
TEST_F(ConsoleTest, StartPointsAreTriedFromARandomOneOnwards)
{
    const StartCase cases[] = {
        {"free", 4, {}, 0},
        {"first taken", 4, {0}, 1},
        {"first two taken", 4, {0, 1}, 2},
        {"all but the one before taken", 4, {0, 1, 2}, 3},
        {"all taken", 4, {0, 1, 2, 3}, 1},
        {"one point, taken", 1, {0}, 0},
        {"none", 0, {}, -1},
    };
    for (uint32_t seed : {0u, 5u, 77u})
        for (const StartCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            console.reset(new Console);
            Stage& stage = console->stage;
            stage.singlePlayStartPosition = {-7, 8, -9};
            stage.singlePlayStartAngle1 = 30;
            stage.singlePlayStartAngle2 = 1200;
            stage.numOfMultiPlayStartPoint = c.pointCount;
            randomIndex = seed;
            // Without start points there is nothing to draw from, and a zero count must not reach
            // the modulo.
            int first = c.pointCount > 0 ? drawRandomModulo(c.pointCount) : 0;
            randomIndex = seed;
            for (int i = 0; i < c.pointCount; i++)
                stage.multiPlayStartPoints[i] = {{1000.0f * i, 0, 500}, 10.0f * i, 100.0f * i};
            for (size_t k = 0; k < c.occupied.size(); k++) {
                Actor& actor = stage.actors[20 + k];
                actor.inUse = 1;
                actor.lifeState = ACTOR_ACTIVE;
                actor.radius = 200;
                int point = (first + c.occupied[k]) % c.pointCount;
                // The machine stands 250 units from the point (150 and 200 along two axes), beyond
                // its own radius of 200, and still takes it. The neighbouring points are 1000
                // units apart and stay free.
                actor.current.position = stage.multiPlayStartPoints[point].position + Vec3{150, 0, 200};
            }
            // A wreck or a far machine takes no point.
            stage.actors[30].inUse = 1;
            stage.actors[30].lifeState = ACTOR_DESTROYED;
            stage.actors[30].radius = 200;
            stage.actors[30].current.position = stage.multiPlayStartPoints[first].position;
            stage.actorCount = 31;
            Vec3 position;
            float pitch, heading;
            int chosen = console->chooseStartPointBy(&position, &pitch, &heading);
            if (c.expected == -1) {
                EXPECT_EQ(chosen, -1);
                EXPECT_EQ(position.x, -7);
                EXPECT_EQ(pitch, 30);
                EXPECT_EQ(heading, 1200);
                continue;
            }
            int expected = (first + c.expected) % c.pointCount;
            EXPECT_EQ(chosen, expected);
            EXPECT_EQ(position.x, 1000.0f * expected);
            EXPECT_EQ(pitch, 10.0f * expected);
            EXPECT_EQ(heading, 100.0f * expected);
        }
}

} // namespace
