/*
 * Feeds small OBJ texts to the shape reader through in-memory streams and checks the elements it
 * builds. Each material with faces becomes one element, whose faces are split into triangles with
 * a separate vertex for every corner. The tests also cover the change of axes, the layout in a
 * caller's buffer, and the report for a bad face line.
 */
#include "foundation/model/shape.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

// Closes the stream on both paths and rethrows, so a ProgramTerminated from the reader still
// reaches the caller's EXPECT_THROW.
static void loadText(Shape& shape, const std::string& text, void* buffer = nullptr, int size = 0)
{
    FILE* file = fmemopen((void*)text.data(), text.size(), "rb");
    ASSERT_NE(file, nullptr);
    try {
        shape.loadObjFormatFrom(file, buffer, size);
    } catch (...) {
        fclose(file);
        throw;
    }
    fclose(file);
}

static void expectVec(const Vec3& v, float x, float y, float z, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

static const char twoMaterials[] =
    "# exported\n"
    "v 0 0 0\nv 10 0 0\nv 10 10 0\nv 0 10 0\n"
    "vn 0 0 1\nvn 1 0 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\n" // before any material: belongs to no element
    "usemtl Mat_Hull1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/2\n"
    "usemtl Metal\n"
    "f 1//2 2//2 3//2\n"
    "f \\\n"
    "\t4 3 2\n";

TEST(ObjReader, MaterialsFacesAndCorners)
{
    Shape shape;
    loadText(shape, twoMaterials);
    ASSERT_EQ(shape.elementCount, 2);
    // The quad gives 6 vertices and the two triangles under the second material give 3 each. Every
    // vertex takes 36 bytes (position 12, normal 12, colour 4, texture coordinate 8) and one
    // 4-byte index, and each element adds 140, which makes 48 + 432 + 280 = 760 bytes.
    EXPECT_EQ(shape.vertexCount, 12);
    EXPECT_EQ(shape.triangleCount, 4);
    EXPECT_EQ(shape.dataSize, 12 * 4 + 36 * 12 + 140 * 2);
    const ShapeElement& hull = shape.elements[0];
    const ShapeElement& metal = shape.elements[1];
    // The texture name is what follows the underscore, less the last character: Mat_Hull1 gives
    // Hull. Without an underscore only the last character goes, so Metal gives Meta.
    EXPECT_STREQ(hull.textureName, "Hull");
    EXPECT_STREQ(metal.textureName, "Meta");
    EXPECT_EQ(hull.textureId, -1);
    EXPECT_EQ(metal.firstVertex, 6);

    // The quad (a, b, c, d) became (a, b, c) and (c, d, a).
    ASSERT_EQ(hull.vertexCount, 6);
    const float xs[6] = {0, 10, 10, 10, 0, 0};
    const float ys[6] = {0, 0, 10, 10, 10, 0};
    for (int i = 0; i < 6; i++) {
        EXPECT_FLOAT_EQ(hull.vertices()[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(hull.vertices()[i].y, ys[i]) << i;
        EXPECT_EQ(hull.groups()->indices()[i], (uint32_t)i);
        EXPECT_EQ(memcmp(&hull.colors()[i], &PackedColor::white, 4), 0);
    }
    EXPECT_FLOAT_EQ(hull.texCoords()[4].x, 0);
    EXPECT_FLOAT_EQ(hull.texCoords()[4].y, 1);
    expectVec(hull.normals()[3], 0, 0, 1, "slot 3 copies c");
    expectVec(hull.normals()[4], 1, 0, 0, "slot 4 is d");
    EXPECT_EQ(hull.groupCount, 1);
    EXPECT_EQ(hull.groups()->mode, PRIMITIVE_TRIANGLES);
    EXPECT_EQ(hull.groups()->indexCount, 6);

    // p//n takes n as the normal and (0, 0) as the texture coordinate.
    expectVec(metal.normals()[0], 1, 0, 0, "p//n");
    EXPECT_FLOAT_EQ(metal.texCoords()[1].x, 0);
    // Bare corners (continued on the next line) take the plane normal.
    expectVec(metal.vertices()[3], 0, 10, 0, "continued face");
    // The expected normal is computed from the same three corners in the same order, since
    // swapping two of them would flip its sign.
    Vec3 n;
    getPlaneNormalBy(n, metal.vertices()[3], metal.vertices()[4], metal.vertices()[5]);
    for (int i = 3; i < 6; i++)
        expectVec(metal.normals()[i], n.x, n.y, n.z, "plane normal");
    EXPECT_FLOAT_EQ(n.x * n.x + n.y * n.y + n.z * n.z, 1);
}

// The comment at the head of the text is what makes the reader turn the axes; the text of the test
// above has another comment and keeps its axes. Position (7, 8, 10) becomes (7, 10, -8).
TEST(ObjReader, ZUpFileTurnsYUp)
{
    Shape shape;
    loadText(shape, "# Exported from 3DS MAX\nv 1 2 3\nv 4 5 6\nv 7 8 10\nvn 0.5 0.25 1\n"
                    "usemtl A_Skin1\nf 1//1 2//1 3//1\n");
    ASSERT_EQ(shape.elementCount, 1);
    const ShapeElement& e = shape.elements[0];
    expectVec(e.vertices()[0], 1, 3, -2, "position (x, z, -y)");
    expectVec(e.vertices()[2], 7, 10, -8, "position (x, z, -y)");
    expectVec(e.normals()[1], -0.5f, -1, 0.25f, "normal (-x, -z, y)");
    EXPECT_FLOAT_EQ(e.boxMin.z, -8);
    EXPECT_FLOAT_EQ(e.boxMax.y, 10);
    // The box takes in the origin, so y runs from 0 to 10 and its middle is 5. A box drawn tightly
    // around 3 to 10 would give 6.5.
    EXPECT_FLOAT_EQ(shape.center.y, 5);
}

TEST(ObjReader, NoMaterialLeavesTheShapeEmpty)
{
    Shape shape;
    loadText(shape, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(shape.elementCount, 0);
    EXPECT_EQ(shape.dataMemory, nullptr);
}

TEST(ObjReader, CallerBufferHoldsTheFileArraysBehindTheShape)
{
    TerminationTrap trap;
    CapturedReports reports;
    // The finished shape takes 760 bytes. Behind it the reader keeps the file's own arrays while
    // it works: 4 positions and 2 normals of 12 bytes, and 4 texture coordinates of 8, so the
    // buffer needs 760 + 72 + 32 = 864 bytes although dataSize reports 760.
    int shapeSize = 12 * 4 + 36 * 12 + 140 * 2;
    int needed = shapeSize + 12 * (4 + 2) + 8 * 4;
    std::vector<uint8_t> buffer(needed);
    Shape shape;
    loadText(shape, twoMaterials, buffer.data(), needed);
    EXPECT_EQ(shape.dataSize, shapeSize);
    EXPECT_EQ(shape.owns, 0);
    EXPECT_THROW(loadText(shape, twoMaterials, buffer.data(), needed - 1), ProgramTerminated);
    EXPECT_EQ(reports.last()->text,
              "reserved dataMemory overflow(" + std::to_string(needed) + "/" + std::to_string(needed - 1) + ")-loadFrom()");
}

TEST(ObjReader, BadFacesEndWithTheLine)
{
    TerminationTrap trap;
    CapturedReports reports;
    // Gives three positions but only one normal and one texture coordinate, so an index of 2 is
    // valid for a position and out of range for the others. Indices count from 1, and negative
    // ones are refused.
    const char* head = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nusemtl A_B1\n";
    struct Case {
        const char* face;
        const char* line;
    } cases[] = {
        {"f 1 2\n", "f 1 2"},
        {"f 1 2 4\n", "f 1 2 4"},
        {"f 0 1 2\n", "f 0 1 2"},
        {"f -1 1 2\n", "f -1 1 2"},
        {"f 1//2 2//1 3//1\n", "f 1//2 2//1 3//1"},
        {"f 1/2/1 2/1/1 3/1/1\n", "f 1/2/1 2/1/1 3/1/1"},
        {"f 1 2 3 9\n", "f 1 2 3 9"},
        // Corners name only what the lines above them gave.
        {"f 1 2 4\nv 0 0 2\n", "f 1 2 4"},
        {"f 1//2 2//1 3//1\nvn 1 0 0\n", "f 1//2 2//1 3//1"},
        {"f 1/2/1 2/1/1 3/1/1\nvt 1 1\n", "f 1/2/1 2/1/1 3/1/1"},
        {"f \\\n", "f \\"},
    };
    // The report quotes the face line without its line break, even where more lines follow it.
    for (const Case& c : cases) {
        Shape shape;
        EXPECT_THROW(loadText(shape, std::string(head) + c.face), ProgramTerminated) << c.face;
        EXPECT_EQ(reports.last()->text, std::string("invalid obj format string(") + c.line + ")-loadObjFormatFrom()");
    }
}
