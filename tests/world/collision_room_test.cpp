/*
 * Drives a sphere through long chains of random moves in a closed room and checks after each move
 * that its centre is still inside. Each move starts from the last resting point, so a small error
 * at a wall or corner can build up over the 400 moves of a seed. The seed and move number in the
 * message let a failing chain be run again.
 */
#include "tests/world/collision_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// A radius-500 sphere moved at random inside a closed room of large
// triangles, with the step of an actor's move, never leaves the room.
TEST(CollisionRoom, RandomMovesKeepTheSphereInside)
{
    const float half = 10000, radius = 500;
    TestVolume volume;
    volume.setBy({-20000, -20000, -20000}, {20000, 20000, 20000}, 2, 2, 2, 500, 16, 3);
    addRoomBy(volume, {-half, -half, -half}, {half, half, half});
    const Vec3 up = {0, 1, 0};

    for (unsigned seed = 1; seed <= 40; seed++) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> inside(-half + radius, half - radius), unit(-1, 1), length(0, 3000);
        Vec3 position = {inside(random), inside(random), inside(random)};
        for (int move = 0; move < 400; move++) {
            Vec3 direction = {unit(random), unit(random), unit(random)};
            direction.normalize();
            Vec3 step = direction * length(random);
            // Every third move slides square to up, so both ways of sliding meet the same walls.
            const Vec3* slideDirection = move % 3 == 0 ? &up : nullptr;
            Vec3 end, slide;
            if (volume.moveSphereBy(radius, position, step, radius, 0, &end, &slide, slideDirection, nullptr, 0))
                position = end + slide;
            else
                position = end;
            // Only the centre is held to the walls, so a slide may bring it nearer than the
            // radius. A NAN position fails too, since its comparison is false.
            ASSERT_TRUE(fabsf(position.x) < half && fabsf(position.y) < half && fabsf(position.z) < half)
                << "seed " << seed << " move " << move << " at " << position.x << ", " << position.y << ", "
                << position.z;
        }
    }
}
