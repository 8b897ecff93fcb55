/*
 * Shades the vertices of small shapes built in memory and compares the resulting colour buffers,
 * channel by channel, with values worked out by hand. A shape is encoded and loaded, a Light
 * collects factors in order, and the shading call writes one colour per vertex into a buffer the
 * caller has already filled. What that buffer held matters in add mode and must vanish in set
 * mode. The fill functions and the shape-wide variants are held to the same rules.
 */
#include "foundation/model/shape.h"
#include "foundation/model/shape_shading.h"
#include "foundation/model/light.h"
#include "tests/support/test_support.h"
#include "tools/writers/shape_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

// Three vertices coloured (255, 128, 64): one at d² 1000 from the origin
// facing up, one at d² 5000 facing +x, one at d² 10000 facing down.
static void loadTestElement(Shape& shape, int flags = 0,
                            std::vector<Vec3> normals = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}})
{
    ShapeSourceElement e = {flags, "", {{30, 10, 0}, {50, 50, 0}, {100, 0, 0}}, normals,
                            {}, {}, {{PRIMITIVE_TRIANGLES, {0, 1, 2}}}};
    e.colors.assign(3, PackedColor{255, 128, 64, 255});
    std::vector<uint8_t> bytes = encodeShp({{e}});
    // The stream reads straight out of bytes, which is gone on return, so the loaded shape must
    // hold its own copy of everything the tests use later.
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    shape.loadShpFormatFrom(file, nullptr, 0, "TEST");
    fclose(file);
}

static LightFactor factor(int kind, PackedColor color, Vec3 position, Vec3 direction, float range)
{
    // Zeroing first gives fields not passed in a defined value.
    LightFactor f = {};
    f.kind = kind;
    f.color = color;
    f.position = position;
    f.direction = direction;
    f.range = range;
    return f;
}

static const PackedColor white = {255, 255, 255, 255};
static const PackedColor warm = {200, 100, 255, 255};

// One shading run: start fills the buffer, and the factors are applied in order. The mode governs
// the first factor that takes effect; later ones add to it. The matrix may be null, and since just
// its pointer is kept it must outlive the case.
struct ShadeCase {
    const char* what;
    std::vector<LightFactor> factors;
    int mode;
    const Matrix4* matrix;
    PackedColor start;
    PackedColor expected[3];
};

static std::string text(PackedColor c)
{
    // Comparing text makes a failure show all four channels at once, as numbers.
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(ShapeShading, FactorKindsInSetAndAddModes)
{
    // Vectors multiply from the left, so (1, 0, 0) picks out the first row and becomes (0, -1, 0).
    // The light is moved into the shape's space; the vertices stay where they are.
    static Matrix4 turnXToMinusY = {{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    // The shift sits in the last row: a light at (1000, 0, 0) ends up at the origin and must then
    // match the plain point case.
    static Matrix4 shiftBack = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1000, 0, 0, 1}};
    // An ambient factor goes in as it is, without being multiplied by the vertex colour.
    const LightFactor ambient = factor(LIGHT_AMBIENT, {10, 20, 30, 40}, {}, {}, 0);
    // The weight is 1 for a normal facing the light, one half for a normal across it and 0 for one
    // facing away. Channels match a product divided by 256 with the fraction dropped: 255 * 255 /
    // 256 gives 254, and 127 at half weight.
    const LightFactor downward = factor(LIGHT_DIRECTIONAL, white, {}, {0, -1, 0}, 0);
    // Distance alone counts here, as vertices facing away from the origin are lit too. Weight is
    // full at d² 1000 and nothing at 10000, the range squared; at 5000 the 199 drops to 124, about
    // 0.625.
    const LightFactor point = factor(LIGHT_POINT, warm, {0, 0, 0}, {}, 100);
    // The nearest vertex is 900 away and the range is 100, so this factor is skipped. Skipping
    // must not use up set mode: the ambient factor after it still sets 10,20,30,40 instead of
    // adding to the start colour.
    const LightFactor farPoint = factor(LIGHT_POINT, warm, {1000, 0, 0}, {}, 100);
    // This kind fades faster than a point light: the second vertex, at d² 2100, gets 10 where the
    // first gets 199.
    const LightFactor positional = factor(LIGHT_POSITIONAL, warm, {30, 10, 10}, {}, 100);
    // In set mode ambient brings its own alpha and the other kinds write 255; in add mode alpha
    // stays as it was. Sums stop at 255, so 250 + 10 gives 255. If no factor takes effect, set
    // clears all four channels and add changes nothing.
    const ShadeCase cases[] = {
        {"no factors, set", {}, SHADING_SET, nullptr, {9, 9, 9, 9}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"no factors, add", {}, SHADING_ADD, nullptr, {9, 9, 9, 9}, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}},
        {"ambient set", {ambient}, SHADING_SET, nullptr, {0, 0, 0, 0}, {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
        {"ambient add", {ambient}, SHADING_ADD, nullptr, {250, 100, 0, 7},
         {{255, 120, 30, 7}, {255, 120, 30, 7}, {255, 120, 30, 7}}},
        {"directional set", {downward}, SHADING_SET, nullptr, {1, 1, 1, 1},
         {{254, 127, 63, 255}, {127, 63, 31, 255}, {0, 0, 0, 255}}},
        {"directional add", {downward}, SHADING_ADD, nullptr, {100, 100, 100, 9},
         {{255, 227, 163, 9}, {227, 163, 131, 9}, {100, 100, 100, 9}}},
        {"directional through the matrix", {factor(LIGHT_DIRECTIONAL, white, {}, {1, 0, 0}, 0)}, SHADING_SET,
         &turnXToMinusY, {}, {{254, 127, 63, 255}, {127, 63, 31, 255}, {0, 0, 0, 255}}},
        {"point set", {point}, SHADING_SET, nullptr, {1, 1, 1, 1}, {{199, 50, 63, 255}, {124, 31, 39, 255}, {0, 0, 0, 255}}},
        {"point add", {point}, SHADING_ADD, nullptr, {0, 0, 0, 9}, {{199, 50, 63, 9}, {124, 31, 39, 9}, {0, 0, 0, 9}}},
        {"point through the matrix", {farPoint}, SHADING_SET, &shiftBack, {},
         {{199, 50, 63, 255}, {124, 31, 39, 255}, {0, 0, 0, 255}}},
        {"point missing the box, add", {farPoint}, SHADING_ADD, nullptr, {3, 4, 5, 6}, {{3, 4, 5, 6}, {3, 4, 5, 6}, {3, 4, 5, 6}}},
        {"point missing the box keeps set mode", {farPoint, ambient}, SHADING_SET, nullptr, {3, 4, 5, 6},
         {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
        {"point missing the box alone", {farPoint}, SHADING_SET, nullptr, {3, 4, 5, 6}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"positional set", {positional}, SHADING_SET, nullptr, {1, 1, 1, 1},
         {{199, 50, 63, 255}, {10, 2, 3, 255}, {6, 1, 2, 255}}},
        {"positional add", {positional}, SHADING_ADD, nullptr, {250, 0, 0, 9}, {{255, 50, 63, 9}, {255, 2, 3, 9}, {255, 1, 2, 9}}},
        {"set then add", {ambient, downward}, SHADING_SET, nullptr, {}, {{255, 147, 93, 40}, {137, 83, 61, 40}, {10, 20, 30, 40}}},
    };
    // One shape serves all cases, so shading must not alter it.
    Shape shape;
    loadTestElement(shape);
    for (const ShadeCase& c : cases) {
        Light light;
        for (const LightFactor& f : c.factors)
            light.addFactorBy(f);
        PackedColor buffer[3] = {c.start, c.start, c.start};
        getShapeRenderingInfoShadingColorBufferBy(buffer, c.mode, &shape.elements[0], &light, c.matrix);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(text(buffer[i]), text(c.expected[i])) << c.what << ", vertex " << i;
    }
}

// Normals come from files: a long one lights no more than a unit one facing
// the same way, a non-finite one not at all.
TEST(ShapeShading, DamagedNormalsAreHeldToTheUnitWeight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Shape shape;
    // For the directional light, length 400 must give the 254 of a unit normal, and NaN must give
    // 0. The positional 34 is far below the full 199, so a weight raised by the length would show.
    loadTestElement(shape, 0, {{0, 400, 0}, {nan, 0, 0}, {0, -400, 0}});
    const ShadeCase cases[] = {
        {"directional", {factor(LIGHT_DIRECTIONAL, white, {}, {0, -1, 0}, 0)}, SHADING_SET, nullptr, {},
         {{254, 127, 63, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
        {"positional", {factor(LIGHT_POSITIONAL, warm, {75, 25, 0}, {}, 100)}, SHADING_SET, nullptr, {},
         {{34, 8, 11, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
    };
    for (const ShadeCase& c : cases) {
        Light light;
        for (const LightFactor& f : c.factors)
            light.addFactorBy(f);
        PackedColor buffer[3] = {};
        getShapeRenderingInfoShadingColorBufferBy(buffer, c.mode, &shape.elements[0], &light, c.matrix);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(text(buffer[i]), text(c.expected[i])) << c.what << ", vertex " << i;
    }
}

TEST(ShapeShading, StoredColoursAndFilling)
{
    Shape stored;
    loadTestElement(stored, ELEMENT_STORED_COLORS);
    Shape plain;
    loadTestElement(plain);
    Light light;
    light.addAmbientFactorBy({1, 2, 3, 4});
    // With the stored-colour flag the mode makes no difference: shading yields white, and a fill
    // replaces the buffer. In add mode 250 + 10 would have shown as 255, not 10.
    for (int mode : {SHADING_SET, SHADING_ADD}) {
        PackedColor buffer[3] = {};
        getShapeRenderingInfoShadingColorBufferBy(buffer, mode, &stored.elements[0], &light, nullptr);
        EXPECT_EQ(text(buffer[2]), "255,255,255,255");
        PackedColor filled[3] = {{250, 0, 0, 9}, {250, 0, 0, 9}, {250, 0, 0, 9}};
        fillShadingColorBufferBy(filled, mode, &stored.elements[0], {10, 20, 30, 40});
        EXPECT_EQ(text(filled[0]), "10,20,30,40");
    }
    // Without the flag a fill in add mode sums and clamps, and keeps the alpha of 9.
    PackedColor added[3] = {{250, 0, 0, 9}, {250, 0, 0, 9}, {250, 0, 0, 9}};
    fillShadingColorBufferBy(added, SHADING_ADD, &plain.elements[0], {10, 20, 30, 40});
    EXPECT_EQ(text(added[1]), "255,20,30,9");
}

TEST(ShapeShading, ShapeWideBufferFollowsFirstVertices)
{
    Shape shape;
    std::vector<uint8_t> bytes = encodeShp(makeTwoElementShape("WALL"));
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    shape.loadShpFormatFrom(file, nullptr, 0, "TEST");
    fclose(file);
    Light light;
    light.addAmbientFactorBy({7, 8, 9, 10});
    // The extra entry is a guard: it must still hold 1,1,1,1 after shading. An element written at
    // the wrong offset would spoil it or leave a start colour inside the range.
    std::vector<PackedColor> buffer(shape.vertexCount + 1, PackedColor{1, 1, 1, 1});
    computeShapeShadingColorsBy(buffer.data(), SHADING_SET, &shape, &light, nullptr);
    for (int i = 0; i < shape.vertexCount; i++)
        EXPECT_EQ(text(buffer[i]), "7,8,9,10") << i;
    EXPECT_EQ(text(buffer[shape.vertexCount]), "1,1,1,1");
    fillShapeColorsBy(buffer.data(), SHADING_ADD, &shape, {1, 1, 1, 1});
    EXPECT_EQ(text(buffer[shape.vertexCount - 1]), "8,9,10,10");
}

TEST(ShapeShading, UnknownFactorKindIsFatal)
{
    TerminationTrap trap;
    CapturedReports reports;
    Shape shape;
    loadTestElement(shape);
    Light light;
    // addFactorBy takes any kind without complaint; the kind is checked when shading runs.
    light.addFactorBy(factor(7, white, {}, {}, 0));
    PackedColor buffer[3];
    EXPECT_THROW(getShapeRenderingInfoShadingColorBufferBy(buffer, SHADING_SET, &shape.elements[0], &light, nullptr),
                 ProgramTerminated);
    EXPECT_EQ(reports.last()->text,
              "light factor type(7) not yet implemented-getShapeRenderingInfoShadingColorBufferBy()");
    // The shading call is a free function, so the caption names no class.
    EXPECT_EQ(reports.last()->caption.find("Error Termination"), 0u);
}
