/*
 * Tests the binary shape format by encoding shapes with the writer, loading the bytes from memory
 * and comparing the result. A loaded shape keeps its data in one block: element records, then
 * vertex arrays, group records and indices. The tests check that layout, the older format without
 * boxes, buffers owned by the caller, damaged fields, and the choice of reader by extension.
 */
#include "foundation/model/shape.h"
#include "foundation/platform/byte_io.h"
#include "tests/support/test_support.h"
#include "tools/writers/shape_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The name passed in is not opened; it is the one the fatal report shows. The stream is closed
// before an exception travels on.
static void loadBytes(Shape& shape, const std::vector<uint8_t>& bytes, void* buffer = nullptr, int size = 0)
{
    FILE* file = fmemopen((void*)bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    try {
        shape.loadShpFormatFrom(file, buffer, size, "TEST.SHP");
    } catch (...) {
        fclose(file);
        throw;
    }
    fclose(file);
}

// Four vertices that all differ, so a shifted or swapped array shows up in the comparison. The two
// groups use different modes: three separate indices make one triangle, and a strip of four makes
// two.
static ShapeSource twoGroupShape()
{
    ShapeSourceElement e = {ELEMENT_NO_CULLING, "HULL", {}, {}, {}, {}, {}};
    for (int i = 0; i < 4; i++) {
        e.vertices.push_back({(float)i, (float)(i * 2), (float)(-i)});
        e.normals.push_back(unitVectorY);
        e.colors.push_back({(uint8_t)i, 2, 3, 4});
        e.texCoords.push_back({0.25f * i, 1});
    }
    e.groups = {{PRIMITIVE_TRIANGLES, {0, 1, 2}}, {PRIMITIVE_TRIANGLE_STRIP, {1, 2, 3, 0}}};
    return {{e}};
}

TEST(ShapeFile, RoundTripKeepsEveryArrayInBlockOrder)
{
    ShapeSource source = makeTwoElementShape("WALL");
    source.elements.push_back(twoGroupShape().elements[0]);
    std::vector<uint8_t> bytes = encodeShp(source);
    Shape shape;
    loadBytes(shape, bytes);
    ASSERT_EQ(shape.elementCount, 3);
    EXPECT_EQ(shape.dataSize, (int)bytes.size() - SHAPE_HEADER_SIZE);
    EXPECT_EQ(shape.owns, 1);
    EXPECT_EQ(shape.magic, (int)SHAPE_MAGIC);
    // The body has 24 vertices and 12 triangles, the roof 5 and 4, and the added element 4 and 1 +
    // 2.
    EXPECT_EQ(shape.vertexCount, 24 + 5 + 4);
    EXPECT_EQ(shape.triangleCount, 12 + 4 + 1 + 2);
    int first = 0;
    for (int i = 0; i < 3; i++) {
        const ShapeElement& e = shape.elements[i];
        const ShapeSourceElement& s = source.elements[i];
        EXPECT_STREQ(e.textureName, s.textureName.c_str());
        EXPECT_EQ(e.textureId, -1);
        EXPECT_EQ(e.flags, s.flags);
        // firstVertex is the running sum of the earlier vertex counts, here 0, 24 and 29.
        EXPECT_EQ(e.firstVertex, first);
        ASSERT_EQ(e.vertexCount, (int)s.vertices.size());
        first += e.vertexCount;
        for (int j = 0; j < e.vertexCount; j++) {
            EXPECT_EQ(e.vertices()[j].y, s.vertices[j].y);
            EXPECT_EQ(e.normals()[j].z, s.normals[j].z);
            EXPECT_EQ(memcmp(&e.colors()[j], &s.colors[j], 4), 0);
            EXPECT_EQ(e.texCoords()[j].x, s.texCoords[j].x);
        }
        ASSERT_EQ(e.groupCount, (int)s.groups.size());
        for (int g = 0; g < e.groupCount; g++) {
            EXPECT_EQ(e.groups()[g].mode, s.groups[g].mode);
            ASSERT_EQ(e.groups()[g].indexCount, (int)s.groups[g].indices.size());
            for (int k = 0; k < e.groups()[g].indexCount; k++)
                EXPECT_EQ(e.groups()[g].indices()[k], s.groups[g].indices[k]);
        }
        // Everything lies inside the block.
        EXPECT_GE((uint8_t*)e.groups()[e.groupCount - 1].indices(), shape.dataMemory);
        EXPECT_LE((uint8_t*)(e.groups()[e.groupCount - 1].indices() + e.groups()[e.groupCount - 1].indexCount),
                  shape.dataMemory + shape.dataSize);
    }
    // The roof sits above the body: the shape box encloses both.
    EXPECT_FLOAT_EQ(shape.boxMax.y, 150);
    EXPECT_FLOAT_EQ(shape.elements[1].boxMin.y, 0);
}

TEST(ShapeFile, GroupIndicesFollowTheGroupRecords)
{
    Shape shape;
    loadBytes(shape, encodeShp(twoGroupShape()));
    const ShapeElement& e = shape.elements[0];
    // A group record takes 12 bytes, and all records of an element come before its indices. Two
    // records put the first indices at 24, and the three 4-byte indices of group 0 put those of
    // group 1 at 24 + 12. With a single group the indices start at 12.
    const uint8_t* groups = (const uint8_t*)e.groups();
    EXPECT_EQ(groups, (const uint8_t*)e.texCoords() + 8 * 4);
    EXPECT_EQ((const uint8_t*)e.groups()[0].indices(), groups + 24);
    EXPECT_EQ((const uint8_t*)e.groups()[1].indices(), groups + 24 + 12);

    Shape single;
    loadBytes(single, encodeShp(makeQuadShape(1, "A")));
    const ShapeElement& q = single.elements[0];
    EXPECT_EQ((const uint8_t*)q.groups()[0].indices(), (const uint8_t*)q.groups() + 12);
}

TEST(ShapeFile, OldFormatLoadsIntoFullElementsAndComputesBoxes)
{
    ShapeSource source = makeBoxShape(10, "OLD");
    for (Vec3& v : source.elements[0].vertices)
        v = v + Vec3{100, 50, 20}; // away from the origin
    std::vector<uint8_t> bytes = encodeShp(source, true);
    Shape shape;
    loadBytes(shape, bytes);
    ASSERT_EQ(shape.elementCount, 1);
    // An old element record has no box, so the loaded block grows by 24 bytes, two corners of
    // three floats for its one element.
    EXPECT_EQ(shape.dataSize, (int)bytes.size() - SHAPE_HEADER_SIZE + 24);
    EXPECT_EQ(shape.magic, (int)SHAPE_MAGIC);
    const ShapeElement& e = shape.elements[0];
    EXPECT_STREQ(e.textureName, "OLD");
    EXPECT_EQ(e.vertexCount, 24);
    // The box grows from the origin, so it contains it.
    EXPECT_FLOAT_EQ(e.boxMin.x, 0);
    EXPECT_FLOAT_EQ(e.boxMax.x, 110);
    EXPECT_FLOAT_EQ(e.boxMax.y, 60);
    // The box reaches from the origin to (110, 60, 30), so its centre is (55, 30, 15), and the
    // radius is the distance from there to a corner, about 64.4.
    EXPECT_FLOAT_EQ(shape.center.x, 55);
    EXPECT_FLOAT_EQ(shape.center.z, 15);
    EXPECT_NEAR(shape.radius, sqrtf(55 * 55 + 30 * 30 + 15 * 15), 1e-3);
    EXPECT_EQ(e.vertices()[0].x, 110);
}

TEST(ShapeFile, CallerBufferIsUsedOrRefused)
{
    TerminationTrap trap;
    CapturedReports reports;
    std::vector<uint8_t> bytes = encodeShp(makeQuadShape(1, "A"));
    int needed = (int)bytes.size() - SHAPE_HEADER_SIZE;
    std::vector<uint8_t> buffer(needed);
    Shape shape;
    loadBytes(shape, bytes, buffer.data(), needed);
    // A shape that does not own its memory points straight at the caller's buffer, which must
    // therefore outlive it.
    EXPECT_EQ(shape.owns, 0);
    EXPECT_EQ(shape.dataMemory, buffer.data());
    // Four bytes less still leaves whole words, so the refusal is about the size alone.
    EXPECT_THROW(loadBytes(shape, bytes, buffer.data(), needed - 4), ProgramTerminated);
    EXPECT_EQ(reports.last()->text,
              "reserved dataMemory overflow(" + std::to_string(needed) + "/" + std::to_string(needed - 4) + ")-loadFrom()");
}

// Byte offsets into an encoded one-element shape (new format).
enum {
    AT_DATA_SIZE = 4,
    AT_COUNT = 16,
    AT_VERTICES = 24,
    AT_ELEMENT = SHAPE_HEADER_SIZE,
    // The offsets from here on hold for the first element record, and the arrays follow it
    // directly only because the shape has a single element.
    AT_FIRST_VERTEX = AT_ELEMENT + 72,
    AT_VERTEX_COUNT = AT_ELEMENT + 76,
    AT_GROUP_COUNT = AT_ELEMENT + 96,
    AT_ARRAYS = AT_ELEMENT + SHAPE_ELEMENT_SIZE
};

// Writes the value with its low byte first, the order used in the file: 1000 becomes E8 03 00 00,
// and -1 becomes four bytes of FF.
static void poke(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (uint8_t)(value >> (8 * i));
}

TEST(ShapeFile, DamagedFilesEndWithTheShapeReport)
{
    TerminationTrap trap;
    CapturedReports reports;
    const std::vector<uint8_t> sound = encodeShp(makeQuadShape(1, "A")); // 4 vertices, 6 indices
    // Four vertices at 36 bytes each lie between the element record and its only group record,
    // whose indices follow 12 bytes later.
    const size_t groupAt = AT_ARRAYS + 36 * 4;
    const size_t indicesAt = groupAt + 12;
    // An offset of 0 means that nothing is overwritten and only the cut applies. The short header
    // keeps 20 bytes, which end just before the total vertex count. In the last case the third
    // index becomes 4, while four vertices allow only 0 to 3.
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        size_t cut; // bytes removed from the end
    } cases[] = {
        {"short header", 0, 0, sound.size() - 20},
        {"short arrays", 0, 0, 8},
        {"negative element count", AT_COUNT, -1, 0},
        {"element count beyond the data", AT_COUNT, 1000, 0},
        {"data size beyond the file", AT_DATA_SIZE, 1 << 30, 0},
        {"data size not whole words", AT_DATA_SIZE, (int32_t)(sound.size() - SHAPE_HEADER_SIZE - 2), 0},
        {"negative vertex count", AT_VERTEX_COUNT, -4, 0},
        {"vertex count beyond the block", AT_VERTEX_COUNT, 400, 0},
        {"total vertex count wrong", AT_VERTICES, 5, 0},
        {"first vertex not a running sum", AT_FIRST_VERTEX, 2, 0},
        {"negative group count", AT_GROUP_COUNT, -1, 0},
        {"group count beyond the block", AT_GROUP_COUNT, 3000, 0},
        {"group mode 7", groupAt, 7, 0},
        {"group mode 1 (lines)", groupAt, 1, 0},
        {"index count beyond the block", groupAt + 4, 5000, 0},
        {"index past the vertices", indicesAt + 8, 4, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = sound;
        if (c.at)
            poke(bytes, c.at, c.value);
        bytes.resize(bytes.size() - c.cut);
        Shape shape;
        // Clearing the earlier reports ensures that the one checked below comes from this case.
        reports.reports.clear();
        EXPECT_THROW(loadBytes(shape, bytes), ProgramTerminated) << c.what;
        ASSERT_NE(reports.last(), nullptr) << c.what;
        EXPECT_EQ(reports.last()->text, "can not read file TEST.SHP-loadFrom()") << c.what;
    }
    // Modes 4, 5 and 6 are the three triangle modes: list, strip and fan. The same six indices are
    // valid for each, so only the mode changes.
    for (int mode : {4, 5, 6}) {
        std::vector<uint8_t> bytes = sound;
        poke(bytes, groupAt, mode);
        Shape shape;
        EXPECT_NO_THROW(loadBytes(shape, bytes)) << mode;
    }
}

TEST(ShapeFile, ExtensionChoosesTheReader)
{
    TempDataDir dir;
    TerminationTrap trap;
    CapturedReports reports;
    std::vector<uint8_t> bytes = encodeShp(makeQuadShape(1, "A"));
    // The same valid bytes are stored under three names, so only the path can decide whether they
    // load. The files are written in lower case with forward slashes and opened in upper case with
    // backslashes.
    dir.write("models/quad.shpx", bytes);
    dir.write("models/quad.3ds", bytes);
    dir.write("models.d/quad", bytes);
    Shape shape;
    shape.loadFrom("MODELS\\QUAD.SHPX", nullptr, 0);
    EXPECT_EQ(shape.elementCount, 1);
    // In the second case the only dot belongs to the directory, so it must not count as an
    // extension. In the third the extension is known but the file is absent, which gives the read
    // error instead of the format error.
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"MODELS\\QUAD.3DS", "can't figure out what the format of the file(MODELS\\QUAD.3DS) is-loadFrom()"},
        {"MODELS.D\\QUAD", "can't figure out what the format of the file(MODELS.D\\QUAD) is-loadFrom()"},
        {"MODELS\\NONE.SHP", "can not read file MODELS\\NONE.SHP-loadFrom()"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(shape.loadFrom(c.path, nullptr, 0), ProgramTerminated) << c.path;
        EXPECT_EQ(reports.last()->text, c.text);
    }
}
