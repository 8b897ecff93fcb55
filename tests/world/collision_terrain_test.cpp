/*
 * Builds a hilly ground layer in caller-owned memory and compares the volume's answers with
 * heights worked out directly from the same vertices. The fixture sets up the pools first, then
 * the grid, then adds the layer row by row, an order the later steps depend on. The tests send
 * vertical lines and falling spheres at random places and measure the result against surfaceAt().
 */
#include "tests/world/collision_fixtures.h"
#include "world/collision_ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// A zone-sized volume in the Stage's own reserve: a 64 x 64 ground layer of
// rolling relief over a 200,000-unit box, built with the loading step's grid.
class Terrain : public ::testing::Test {
protected:
    static constexpr int CELLS = 64;
    static constexpr float SIZE = 200000.0f / CELLS;

    static float heightAt(int row, int column)
    {
        // The two waves add up to at most 3700 either way, so the test lines from 60,000 to
        // -60,000 cross the surface wherever they are placed.
        return 3000 * sinf(column * 0.35f) * cosf(row * 0.27f) + 700 * sinf(row * 1.9f + column);
    }

    void SetUp() override
    {
        volume.initBy(40000, 160000, 1000, 10000, 1000, memory.data(), (int)memory.size());
        volume.setBy({-100000, -100000, -100000}, {100000, 100000, 100000}, 10, 10, 10, 500, 16, 3);
        for (int r = 0; r <= CELLS; r++)
            for (int c = 0; c <= CELLS; c++)
                vertices.push_back({-100000 + c * SIZE, heightAt(r, c), -100000 + r * SIZE});
        for (int row = 0; row < CELLS; row++)
            addLayerRowPlanesBy(&volume, COLLISION_LAYER_FLOOR, vertices.data(), CELLS, row);
    }

    // The height of the layer's surface over (x, z), from the triangle of
    // its cell that holds the point.
    float surfaceAt(float x, float z) const
    {
        float u = (x + 100000) / SIZE, v = (z + 100000) / SIZE;
        int c = (int)u, r = (int)v;
        float fu = u - c, fv = v - r;
        const Vec3* near = &vertices[r * (CELLS + 1) + c];
        const Vec3* far = near + CELLS + 1;
        // The cell is split from near[1] to far[0], and this must match the split of the added
        // planes. With fu = 0.75 and fv = 0.5 the sum is 1.25, so the height is taken from far[1]
        // with the shares 0.25 and 0.5. Both x and z must stay below 100,000, or the index leaves
        // the last cell.
        if (fu + fv <= 1)
            return near[0].y + fu * (near[1].y - near[0].y) + fv * (far[0].y - near[0].y);
        return far[1].y + (1 - fu) * (far[0].y - far[1].y) + (1 - fv) * (near[1].y - far[1].y);
    }

    // Declared before the volume so that it is destroyed after it.
    std::vector<uint8_t> memory = std::vector<uint8_t>(10262000);
    CollisionVolume volume;
    std::vector<Vec3> vertices;
};

TEST_F(Terrain, LinesStraightDownMeetTheSurface)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-99000, 99000);
    for (int i = 0; i < 300; i++) {
        float x = place(random), z = place(random);
        Vec3 hit;
        ASSERT_NE(volume.intersectLineBy({x, 60000, z}, {x, -60000, z}, &hit, nullptr, 0), nullptr) << x << " " << z;
        EXPECT_NEAR(hit.y, surfaceAt(x, z), 1.0f) << x << " " << z;
        // The same line upwards meets the back of the floor and passes through.
        EXPECT_EQ(volume.intersectLineBy({x, -60000, z}, {x, 60000, z}, &hit, nullptr, 0), nullptr) << x << " " << z;
    }
}

TEST_F(Terrain, DroppedSpheresComeToRestAboveIt)
{
    std::mt19937 random(4);
    std::uniform_real_distribution<float> place(-95000, 95000);
    for (int i = 0; i < 300; i++) {
        float x = place(random), z = place(random);
        Vec3 start = {x, surfaceAt(x, z) + 2000, z};
        Vec3 end, slide;
        ASSERT_EQ(volume.moveSphereBy(500, start, {0, -3000, 0}, 500, 0, &end, &slide, nullptr, nullptr, 0), 1)
            << x << " " << z;
        Vec3 rest = end + slide;
        // On a slope the centre rests more than 500 straight above the ground, about 500 divided
        // by the normal's y. The height is taken at the resting place because the slide moves the
        // sphere sideways.
        EXPECT_GT(rest.y - surfaceAt(rest.x, rest.z), 450) << x << " " << z;
        EXPECT_LT(rest.y - surfaceAt(rest.x, rest.z), 1600) << x << " " << z;
    }
}
