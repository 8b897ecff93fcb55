/*
 * Turns a binary shp stream into one block holding the element records followed by their arrays.
 * The header gives the block size, the records give the counts, and a single cursor then hands out
 * space in the order in which the data is read. Offsets are worked out anew on the way, and those
 * stored in the file are skipped. Helpers return false on failure, and loadShpFormatFrom() turns
 * that into a report that ends the program.
 */
#include "foundation/model/shape.h"

#include "foundation/model/model_file.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/error_reporter.h"


// The binary shp reader. Nothing of the file is trusted: every count is
// checked against the block and against the bytes really there before it
// places or sizes anything, so a damaged file ends with the shape's report.

static ErrorReporter errorReporter("class Shape");

[[noreturn]] static void reportDamaged(const char* sourceName)
{
    errorReporter.reportTerminationBy("can not read file %s-loadFrom()", sourceName ? sourceName : "");
}

// Reads 104 bytes for an old record or 128 for a current one; the difference is the two box
// corners of 12 bytes each. The skipped fields are the texture id and the five array offsets,
// which get their values later. For an old record the boxes stay unset until computeBounds() runs.
static bool readElementRecord(FILE* file, ShapeElement* e, int recordSize)
{
    uint8_t record[SHAPE_ELEMENT_SIZE];
    if (fread(record, 1, recordSize, file) != (size_t)recordSize)
        return false;
    ByteReader reader(record, recordSize);
    e->flags = reader.i32();
    reader.text(e->textureName, sizeof(e->textureName), SHAPE_TEXTURE_NAME_SIZE);
    reader.skip(4);
    e->textureId = -1;
    e->firstVertex = reader.i32();
    e->vertexCount = reader.i32();
    reader.skip(16);
    e->groupCount = reader.i32();
    reader.skip(4);
    if (recordSize == SHAPE_ELEMENT_SIZE) {
        e->boxMin = readVec3From(reader);
        e->boxMax = readVec3From(reader);
    }
    return reader.ok();
}

static bool validGroupMode(int mode)
{
    return mode == PRIMITIVE_TRIANGLES || mode == PRIMITIVE_TRIANGLE_STRIP || mode == PRIMITIVE_TRIANGLE_FAN;
}

// Places `size` bytes at the cursor; false when the block cannot hold them.
static bool carve(int64_t* cursor, int64_t size, int64_t blockSize, int32_t* offsetFromRecord, int64_t record)
{
    // With a block of 1000 bytes and the cursor at 980, 12 bytes fit and move it to 992, but 12
    // more would reach 1004 and are refused. The offset counts from the record: cursor 256 and
    // record 128 store 128.
    if (size < 0 || *cursor + size > blockSize)
        return false;
    *offsetFromRecord = (int32_t)(*cursor - record);
    *cursor += size;
    return true;
}

static bool readElementData(FILE* file, uint8_t* block, int64_t blockSize, int64_t* cursor, ShapeElement* e)
{
    int64_t record = (uint8_t*)e - block;
    // Kept in 64 bits so that the size products cannot wrap: 200,000,000 vertices need
    // 2,400,000,000 bytes, more than an int32_t holds.
    int64_t n = e->vertexCount;
    if (n < 0 || e->groupCount < 0)
        return false;
    // carve() has to come first, since it sets the offset that vertices() uses and stops the read
    // when there is no room. The same pairing holds for the arrays below.
    if (!carve(cursor, 12 * n, blockSize, &e->vertexOffset, record) || !readWordsFrom(file, e->vertices(), 3 * n))
        return false;
    if (!carve(cursor, 12 * n, blockSize, &e->normalOffset, record) || !readWordsFrom(file, e->normals(), 3 * n))
        return false;
    if (!carve(cursor, 4 * n, blockSize, &e->colorOffset, record) || fread(e->colors(), 4, n, file) != (size_t)n)
        return false;
    if (!carve(cursor, 8 * n, blockSize, &e->texCoordOffset, record) ||
        !readWordsFrom(file, e->texCoords(), 2 * n))
        return false;
    if (!carve(cursor, (int64_t)PRIMITIVE_GROUP_SIZE * e->groupCount, blockSize, &e->groupOffset, record))
        return false;
    PrimitiveGroup* groups = e->groups();
    // All group records precede the first index in the file, so the indices need a second loop.
    for (int g = 0; g < e->groupCount; g++) {
        uint8_t bytes[PRIMITIVE_GROUP_SIZE];
        if (fread(bytes, 1, sizeof(bytes), file) != sizeof(bytes))
            return false;
        ByteReader reader(bytes, sizeof(bytes));
        groups[g].mode = reader.i32();
        groups[g].indexCount = reader.i32();
        if (!validGroupMode(groups[g].mode) || groups[g].indexCount < 0)
            return false;
    }
    for (int g = 0; g < e->groupCount; g++) {
        PrimitiveGroup* group = &groups[g];
        // An index offset counts from its group record, not from the element.
        int64_t groupRecord = (uint8_t*)group - block;
        if (!carve(cursor, 4 * (int64_t)group->indexCount, blockSize, &group->indexOffset, groupRecord) ||
            !readWordsFrom(file, group->indices(), group->indexCount))
            return false;
        // Each index must name a vertex of this element. With n at 0, a single index is enough to
        // fail.
        const uint32_t* indices = group->indices();
        for (int i = 0; i < group->indexCount; i++)
            if (indices[i] >= (uint32_t)n)
                return false;
    }
    return true;
}

void Shape::loadShpFormatFrom(FILE* file, void* buffer, int bufferSize, const char* sourceName)
{
    // Lets a shape be loaded again, as the old block goes before the fields are refilled.
    free();
    // Measured before the header is read, which is why the header size is taken off again in the
    // check below.
    long available = bytesLeftIn(file);
    uint8_t header[SHAPE_HEADER_SIZE];
    if (available < SHAPE_HEADER_SIZE || fread(header, 1, sizeof(header), file) != sizeof(header))
        reportDamaged(sourceName);
    ByteReader reader(header, sizeof(header));
    reader.skip(4);
    int32_t fileDataSize = reader.i32();
    reader.skip(8);
    int32_t count = reader.i32();
    reader.skip(4);
    int32_t totalVertices = reader.i32();
    int32_t triangles = reader.i32();
    Vec3 fileCenter = readVec3From(reader);
    float fileRadius = reader.f32();
    int32_t fileMagic = reader.i32();

    // Every other magic value counts as the old format.
    int oldFormat = fileMagic != SHAPE_MAGIC;
    int recordSize = oldFormat ? OLD_SHAPE_ELEMENT_SIZE : SHAPE_ELEMENT_SIZE;
    // The block may not be larger than the file could fill, and every record
    // keeps the words of the block aligned.
    if (count < 0 || fileDataSize < 0 || fileDataSize % 4 || fileDataSize > available - SHAPE_HEADER_SIZE ||
        (int64_t)count * recordSize > fileDataSize)
        reportDamaged(sourceName);
    // Old records grow by 24 bytes each in memory: two elements and 1000 bytes of file data need a
    // block of 1048.
    int64_t blockSize = (int64_t)fileDataSize + (oldFormat ? 24 * (int64_t)count : 0);

    takeDataMemoryBy((int)blockSize, buffer, bufferSize);
    elementCount = count;
    vertexCount = totalVertices;
    triangleCount = triangles;
    center = fileCenter;
    radius = fileRadius;
    magic = fileMagic;
    elements = (ShapeElement*)dataMemory;

    for (int i = 0; i < count; i++)
        if (!readElementRecord(file, &elements[i], recordSize))
            reportDamaged(sourceName);
    // Array data starts behind the full-size records, even for an old file: three elements put the
    // cursor at 384.
    int64_t cursor = (int64_t)count * SHAPE_ELEMENT_SIZE;
    // Elements must follow each other without gaps: counts of 10 and 20 require first vertices 0
    // and 10 and a header total of 30.
    int64_t runningVertices = 0;
    for (int i = 0; i < count; i++) {
        ShapeElement* e = &elements[i];
        // A shape-wide colour buffer of vertexCount colours is indexed from
        // each element's first vertex on.
        if (e->firstVertex != runningVertices || !readElementData(file, dataMemory, blockSize, &cursor, e))
            reportDamaged(sourceName);
        runningVertices += e->vertexCount;
    }
    if (runningVertices != totalVertices)
        reportDamaged(sourceName);

    // Must run before boxFromElements(), which needs the element boxes and the centre. It also
    // replaces the centre, radius and magic taken from the old header.
    if (oldFormat)
        computeBounds();
    boxFromElements();
}
