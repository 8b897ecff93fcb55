// Ground layers as the loader builds them and as each frame cuts them, seen
// through the Stage's arrays and the queue.
#include "tests/world/world_fixture.h"

#include "tools/writers/sample_zones.h"

#include <cmath>
#include <cstring>

namespace {

// Small flat layers are put into a sample zone, written to a file and loaded again, so the arrays
// checked here have passed through the real loader. The loader fills one shared heap with heights,
// cell flags, vertices, normals, colours and room for indices. Each frame, processRenderingBy then
// cuts the cells around the eye into triangle strips in that room. The last tests leave the layers
// aside and check the clocks of floor and sky and the fixed background directions.
enum { CELL = 1000 };

// The numbers are chosen for easy results: a height byte of 20 gives y = 100 + 20 * 10 = 300, and
// a cell of 1000 covers half of a texture of 2000. Each hole is the row and column of a coloured
// pixel in the map.
ZoneSourceLayer flatLayer(int kind, int rows, int columns, uint8_t height,
                          const std::vector<std::pair<int, int>>& holes = {})
{
    ZoneSourceLayer source;
    GroundLayer& l = source.layer;
    l = GroundLayer{};
    l.kind = kind;
    l.origin = {0, 100, 0};
    l.rows = rows;
    l.columns = columns;
    l.cellSize = CELL;
    l.heightScale = 10;
    l.textureSize = 2000;
    l.edgeFlag = 1;
    // A colour that no light in these tests produces, so a test can see whether the loader
    // replaced the stored edge colours.
    for (PackedColor& c : l.edgeColors)
        c = {11, 22, 33, 255};
    source.map = makeGroundMap(height, holes);
    return source;
}

// Canyon (textures for three layers) with its ground replaced by `layers` under `light`.
ZoneSource zoneWith(std::vector<ZoneSourceLayer> layers, const Light& light)
{
    ZoneSource zone = makeSampleZone(1);
    zone.layers = std::move(layers);
    zone.light = light;
    return zone;
}

// One factor is added for each kind in the list, which may hold other kinds than directional ones;
// an empty list gives a light without factors. The strength is the length of the downward
// direction and so scales the result.
Light directionalLight(const std::vector<LightFactorKind>& kinds, float strength = 1)
{
    Light light;
    light.clear();
    for (LightFactorKind kind : kinds) {
        LightFactor f = {};
        f.kind = kind;
        f.color = {100, 50, 200, 255};
        f.direction = {0, -strength, 0};
        f.range = 1000;
        light.addFactorBy(f);
    }
    return light;
}

} // namespace

class GroundLayerTest : public WorldTest {
protected:
    // The zone has to be written before the world loads it by name. A test that expects the
    // loading to fail calls writeZone and loadFailure instead.
    void load(const ZoneSource& zone)
    {
        writeZone(zone);
        world->loadZone("Test");
    }
    Stage& stage() { return *world->stage; }
    GroundLayer& layer(int i = 0) { return stage().groundLayers[i]; }
};

TEST_F(GroundLayerTest, AColouredPixelLeavesItsFourCellsUndrawnAndHeightZero)
{
    load(zoneWith({flatLayer(GROUND_FLOOR, 4, 5, 20, {{2, 3}})}, directionalLight({LIGHT_DIRECTIONAL})));
    GroundLayer& l = layer();
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 5; c++) {
            // The pixel at row 2, column 3 is a corner shared by the cells of rows 1 and 2 and
            // columns 2 and 3, and a cell with such a corner is not drawn.
            bool hole = (r == 1 || r == 2) && (c == 2 || c == 3);
            EXPECT_EQ(l.cellFlags[r * 5 + c], hole ? 0 : 1) << r << "," << c;
        }
    for (int r = 0; r <= 4; r++)
        for (int c = 0; c <= 5; c++) {
            // There is one more vertex than cells in each direction, so a row of five cells takes
            // six vertices, while the cell flags above go by five.
            int i = r * 6 + c;
            bool red = r == 2 && c == 3;
            EXPECT_EQ(l.heights[i], red ? 0 : 20);
            // The coloured pixel counts as height 0 and falls to the layer's origin at 100; the
            // others stand at 300.
            EXPECT_FLOAT_EQ(l.vertices[i].y, red ? 100 : 300);
            EXPECT_FLOAT_EQ(l.vertices[i].x, c * CELL);
            EXPECT_FLOAT_EQ(l.vertices[i].z, r * CELL);
            EXPECT_FLOAT_EQ(l.texCoords[i].x, c * CELL / 2000.0f);
        }
}

TEST_F(GroundLayerTest, ALayerBeyondTheHeapEndsWithTheHeapReport)
{
    writeZone(zoneWith({flatLayer(GROUND_FLOOR, 255, 255, 0)}, directionalLight({LIGHT_DIRECTIONAL})));
    // 255 by 255 is within the size limits but not within the heap: 65536 heights, 65025 flags,
    // 2359296 bytes of vertex data, 928200 of indices and 612048 of primitives add up to 4030105.
    EXPECT_EQ(loadFailure(), "layer data heap overflow(4030105/4000000)-loadDataFrom()");
}

TEST_F(GroundLayerTest, HeapPiecesFollowInOrderAndTwoLayersShareTheHeap)
{
    load(zoneWith({flatLayer(GROUND_FLOOR, 3, 4, 0), flatLayer(GROUND_UNLIT, 2, 2, 0)},
                  directionalLight({LIGHT_DIRECTIONAL})));
    // The terms are a height byte per vertex, a flag byte per cell, 36 bytes of position, normal,
    // texture coordinate and colour per vertex, four-byte indices and twelve-byte primitives. For
    // three rows of four cells this is 20 + 12 + 720 + 4896 + 7248 = 12896.
    int first = 20 + 12 + 20 * 36 + (4 + 200) * 3 * 2 * 4 + (3 * 200 + 4) * 12;
    int second = 9 + 4 + 9 * 36 + (2 + 200) * 2 * 2 * 4 + (2 * 200 + 4) * 12;
    EXPECT_EQ(stage().layerDataHeapUsed, first + second);
    const GroundLayer& l = layer();
    EXPECT_LT((uint8_t*)l.heights, (uint8_t*)l.cellFlags);
    EXPECT_LT((uint8_t*)l.texCoords, (uint8_t*)l.indexHeap);
    // The second layer's heights begin after the first layer's primitives, so a layer that wrote
    // beyond its capacity would run into the next one.
    EXPECT_LT((uint8_t*)l.primitives, layer(1).heights);
    EXPECT_EQ(l.indexCapacity, (4 + 200) * 3 * 2);
    EXPECT_EQ(l.primitiveCapacity, 3 * 200 + 4);
    // The layers also share their vertex numbering: the first has 4 * 5 = 20 ground vertices and
    // 12 edge vertices, and the second starts behind them.
    EXPECT_EQ(stage().groundElements[1].firstVertex, 20);
    EXPECT_EQ(stage().groundEdgeElements[1].firstVertex, 12);
    EXPECT_EQ(stage().groundElements[0].flags, 0);
    EXPECT_EQ(stage().groundElements[1].flags, ELEMENT_NO_CULLING | ELEMENT_STORED_COLORS);
}

TEST_F(GroundLayerTest, NormalsPointUpAtTheBorderAndSumInsideAndEachKindHasItsFaces)
{
    struct Case {
        int kind;
        float innerY;
        int flags;
    } cases[] = {{GROUND_FLOOR, 4, 0},
                 {GROUND_CEILING, -4, ELEMENT_CULL_FRONT},
                 {GROUND_UNLIT, 4, ELEMENT_NO_CULLING | ELEMENT_STORED_COLORS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        load(zoneWith({flatLayer(c.kind, 3, 3, 7)}, directionalLight({LIGHT_DIRECTIONAL})));
        for (int r = 0; r <= 3; r++)
            for (int col = 0; col <= 3; col++) {
                const Vec3& n = layer().normals[r * 4 + col];
                bool border = r == 0 || r == 3 || col == 0 || col == 3;
                EXPECT_FLOAT_EQ(n.x, 0);
                // Inner normals are sums and are not brought back to length 1: the four cells
                // around a flat inner vertex give 4, or -4 for a ceiling. Border vertices keep a
                // plain 1, for ceilings too.
                EXPECT_FLOAT_EQ(n.y, border ? 1 : c.innerY);
                EXPECT_FLOAT_EQ(n.z, 0);
            }
        EXPECT_EQ(stage().groundElements[0].flags, c.flags);
        EXPECT_EQ(stage().groundEdgeElements[0].flags, c.flags);
    }
}

// Ground rising towards +x: the inner normals lean back towards -x.
TEST_F(GroundLayerTest, ASlopeTiltsTheInnerNormalsAwayFromTheRise)
{
    ZoneSourceLayer slope = flatLayer(GROUND_FLOOR, 2, 2, 0);
    for (int r = 0; r < GROUND_MAP_SIZE; r++)
        for (int c = 0; c < GROUND_MAP_SIZE; c++)
            memset(&slope.map[r * GROUND_MAP_ROW_BYTES + c * 3], c * 100, 3);
    load(zoneWith({slope}, directionalLight({LIGHT_DIRECTIONAL})));
    // Vertex 4 is the centre of the 3 by 3 vertices and the only one that is not on the border.
    const Vec3& n = layer().normals[4];
    EXPECT_LT(n.x, -1);
    EXPECT_GT(n.y, 1);
    EXPECT_NEAR(n.z, 0, 1e-5);
}

TEST_F(GroundLayerTest, DirectionalLightsSetThenAddAndOtherKindsAreSkipped)
{
    const PackedColor zero = {0, 0, 0, 0}, stored = {11, 22, 33, 255};
    const PackedColor full = {255, 255, 255, 255};
    // Border vertices and the edge take the light's colour once, the inner vertex 2.5 times: 100,
    // 50, 200 becomes 250, 125 and 500, cut to 255. A second directional light is added on top and
    // cut again, so 250 + 250 stays at 255 while 125 + 125 reaches 250. Without a directional
    // light the ground is zero, but the edge keeps the colours stored in the file.
    struct Case {
        const char* name;
        std::vector<LightFactorKind> kinds;
        PackedColor border, inner, edge;
        float strength = 1;
    } cases[] = {
        {"one directional", {LIGHT_DIRECTIONAL}, {100, 50, 200, 255}, {250, 125, 255, 255}, {100, 50, 200, 255}},
        {"two directionals add",
         {LIGHT_DIRECTIONAL, LIGHT_AMBIENT, LIGHT_DIRECTIONAL},
         {200, 100, 255, 255},
         {255, 250, 255, 255},
         {200, 100, 255, 255}},
        {"ambient, point and positional only", {LIGHT_AMBIENT, LIGHT_POINT, LIGHT_POSITIONAL}, zero, zero, stored},
        // A direction of any length from a file saturates the colour.
        {"a direction of huge length", {LIGHT_DIRECTIONAL}, full, full, full, 1e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each load follows a lit one: nothing of its colours may remain.
        load(zoneWith({flatLayer(GROUND_FLOOR, 2, 2, 0)}, directionalLight({LIGHT_DIRECTIONAL})));
        load(zoneWith({flatLayer(GROUND_FLOOR, 2, 2, 0)}, directionalLight(c.kinds, c.strength)));
        auto same = [](PackedColor a, PackedColor b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
        EXPECT_TRUE(same(layer().colors[0], c.border));
        EXPECT_TRUE(same(layer().colors[4], c.inner));
        EXPECT_TRUE(same(layer().edgeColors[5], c.edge));
    }
}

TEST_F(GroundLayerTest, UnlitLayersAreWhiteAndUnknownLightKindsEndTheLoad)
{
    load(zoneWith({flatLayer(GROUND_UNLIT, 2, 2, 0)}, directionalLight({})));
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(layer().colors[i].r + layer().colors[i].g + layer().colors[i].b + layer().colors[i].a, 4 * 255);
    EXPECT_EQ(layer().edgeColors[0].g, 255);

    Light strange = directionalLight({LIGHT_DIRECTIONAL});
    LightFactor f = {};
    f.kind = 7;
    strange.addFactorBy(f);
    writeZone(zoneWith({flatLayer(GROUND_FLOOR, 2, 2, 0)}, strange));
    EXPECT_EQ(loadFailure(), "light factor type(7) not yet implemented-computeLayerLightBy()");
}

// Four columns, two rows, a coloured pixel at row 0, column 2: the upper
// row is cut in two strips around the hole, the lower one is whole.
TEST_F(GroundLayerTest, EachRowIsCutIntoStripsAroundItsHoles)
{
    load(zoneWith({flatLayer(GROUND_FLOOR, 2, 4, 0, {{0, 2}})}, directionalLight({LIGHT_DIRECTIONAL})));
    // The frame must be begun and the eye set before the cutting, which fills the queue and
    // selects the cells around the eye.
    world->viewVolume.beginFrame();
    stage().eye = {2000, 500, 1000};
    stage().processRenderingBy(&world->viewVolume, 100000);
    const GroundLayer& l = layer();
    std::vector<std::vector<uint32_t>> strips;
    for (int g = 0; g < l.primitiveCount; g++) {
        EXPECT_EQ(l.primitives[g].mode, PRIMITIVE_TRIANGLE_STRIP);
        const uint32_t* indices = l.primitives[g].indices();
        strips.emplace_back(indices, indices + l.primitives[g].indexCount);
    }
    // The vertices run five to a row. The pixel at row 0, column 2 removes cells 1 and 2, leaving
    // cell 0 with the pairs 0, 5 and 1, 6 and cell 3 with 3, 8 and 4, 9. The lower row has no hole
    // and gives one strip of five pairs. That makes 4 + 4 + 10 = 18 indices.
    std::vector<std::vector<uint32_t>> expected = {{0, 5, 1, 6}, {3, 8, 4, 9}, {5, 10, 6, 11, 7, 12, 8, 13, 9, 14}};
    EXPECT_EQ(strips, expected);
    EXPECT_EQ(l.indexUsed, 18);
    EXPECT_EQ(stage().groundElements[0].groupCount, 3);
    EXPECT_EQ(stage().groundEdgeElements[0].groupCount, 4);
    // The skirt lies at the layer's height, its inner square at the
    // rendering distance and its outer ring at 1.5 x the far plane.
    float d = stage().renderingDistance;
    EXPECT_FLOAT_EQ(l.edgeVertices[0].x, 2000 - d);
    EXPECT_FLOAT_EQ(l.edgeVertices[0].z, 1000 - d);
    EXPECT_FLOAT_EQ(l.edgeVertices[4].z, 1000 - 150000);
    EXPECT_FLOAT_EQ(l.edgeVertices[8].z, 1000 + 150000);
    EXPECT_FLOAT_EQ(l.edgeVertices[7].y, 100);
}

TEST_F(GroundLayerTest, TheVisibleWindowFollowsTheEye)
{
    ZoneSource zone = zoneWith({flatLayer(GROUND_FLOOR, 10, 10, 0)}, directionalLight({LIGHT_DIRECTIONAL}));
    // The rendering distance is half the side of the visible square: an eye at 5000 sees from 2500
    // to 7500. At the corner an eye x of 500 reaches to 3000, which is just the edge of column 3
    // and does not include it, and an eye z of 8200 reaches past the layer and is cut at its last
    // row.
    zone.look.renderingDistance = 2500;
    load(zone);
    struct Case {
        const char* name;
        Vec3 eye;
        int strips, indexes;
    } cases[] = {
        // Columns 2..7 (cut at 2.5 and 7.5), rows 2..7: 6 strips of 7 pairs.
        {"inside", {5000, 0, 5000}, 6, 6 * 14},
        // Columns 0..2, rows 5..9: 5 strips of 4 pairs.
        {"at the corner", {500, 0, 8200}, 5, 5 * 8},
        {"far outside", {900000, 0, 5000}, 0, 0},
        {"far before", {-900000, 0, -900000}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->viewVolume.beginFrame();
        stage().eye = c.eye;
        stage().processRenderingBy(&world->viewVolume, 100000);
        // A window wholly outside the layer must give no strips at all, on the far side as well as
        // at large negative positions.
        EXPECT_EQ(layer().primitiveCount, c.strips);
        EXPECT_EQ(layer().indexUsed, c.indexes);
        EXPECT_EQ(stage().groundElements[0].groupCount, c.strips);
    }
}

TEST_F(GroundLayerTest, TheFloorAnimatesOnlyWithKindTwo)
{
    // The floor moves on by one frame per 1/15 s and starts again after 16, so 16 calls lead back
    // to 0 and 20 calls to 4.
    struct Case {
        int kind;
        float dt;
        int calls, frame;
    } cases[] = {
        {2, 1.0f / 15, 1, 1}, {2, 1.0f / 15, 16, 0}, {2, 1.0f / 15, 20, 4},
        // At most one frame per call, however long the call.
        {2, 2.0f, 3, 3},
        {1, 1.0f / 15, 20, 0},
        {0, 1.0f, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " calls " << c.calls);
        Stage& s = stage();
        s.floorBackgroundKind = c.kind;
        s.floorFrame = 0;
        // The small head start keeps the rounding of repeated 1/15 s steps from leaving the sum
        // just short of the next frame.
        s.floorFraction = 0.001f;
        for (int i = 0; i < c.calls; i++)
            s.processClocksBy(c.dt);
        EXPECT_EQ(s.floorFrame, c.frame);
    }
}

TEST_F(GroundLayerTest, TheSkyScrollsAndWrapsAndAFreezingSceneHoldsItStill)
{
    Stage& s = stage();
    s.skyFraction1 = s.skyFraction2 = 0.99f;
    s.processClocksBy(1.0f);
    // One second adds 0.025, and 0.99 + 0.025 = 1.015 wraps to 0.015, keeping the remainder
    // instead of starting again at 0.
    EXPECT_NEAR(s.skyFraction1, 0.015f, 1e-5);
    EXPECT_NEAR(s.skyFraction2, 0.015f, 1e-5);
    s.sceneMode = SCENE_FREEZE;
    s.sceneFreeze = 1;
    // Kind 2 would advance the floor within this second, so a floor frame of 0 shows that the
    // freeze holds the floor as well as the sky.
    s.floorBackgroundKind = 2;
    s.processClocksBy(1.0f);
    EXPECT_NEAR(s.skyFraction1, 0.015f, 1e-5);
    EXPECT_EQ(s.floorFrame, 0);
    s.sceneMode = SCENE_NONE;
    s.sceneFreeze = 0;
}

TEST_F(GroundLayerTest, BackgroundDirectionsLieOnTheUnitSphere)
{
    const Stage& s = stage();
    // Indices 0 and 6 are the ends of each face's grid, so these are its corners, and they alone
    // are tested for length 1.
    for (int face = 0; face < BACKGROUND_FACES; face++)
        for (int a : {0, 6})
            for (int b : {0, 6})
                EXPECT_NEAR(s.sphereFaces[face][a][b].length(), 1, 1e-5);
    // The middle of a face lies nearer, at 1 / sqrt(3) or about 0.577. That is the distance of the
    // flat faces of a cube whose corners touch the unit sphere.
    EXPECT_NEAR(s.sphereFaces[0][3][3].y, 1 / sqrtf(3), 1e-5);
    EXPECT_NEAR(s.sphereFaces[5][3][3].y, -1 / sqrtf(3), 1e-5);
    EXPECT_NEAR(s.sphereFaces[1][3][3].x, 1 / sqrtf(3), 1e-5);
    EXPECT_NEAR(s.sphereFaces[2][3][3].z, 1 / sqrtf(3), 1e-5);
    // The dome rises to 0.5 in its middle and comes down to 0 at the edge of its grid.
    EXPECT_NEAR(s.skyDome[3][3].y, 0.5f, 1e-5);
    EXPECT_NEAR(s.skyDome[0][3].y, 0, 1e-5);
    EXPECT_NEAR(s.sideBands[1][0][0].x, sinf(60 * 3.14159265f / 180), 1e-4);
    EXPECT_FLOAT_EQ(s.sideBands[1][0][1].y, 0);
    EXPECT_FLOAT_EQ(s.floorGrid[10][0].x, -1);
    EXPECT_FLOAT_EQ(s.floorGrid[10][0].z, 1);
}
