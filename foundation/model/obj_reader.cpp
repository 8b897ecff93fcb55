/*
 * Turns an obj text file into shape elements whose triangles share no vertices: every corner gets
 * its own position, normal, colour and texture coordinate. The first pass counts and so fixes the
 * block size, the second gives each element its vertex count, `carveElements` derives the array
 * offsets from those, and the third pass fills the arrays. All three passes must treat faces
 * alike, since the offsets of one rest on the counts of another. The file's own v, vn and vt lists
 * are needed only during loading and lie behind the shape data or in temporary arrays.
 */
#include "foundation/model/shape.h"

#include "foundation/platform/error_reporter.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// The subset of the text obj format that the tools wrote: v, vn, vt, usemtl
// (one element each, named by its material) and f with three or four corners.
// The file is read three times: counts, element sizes, then the data.

static ErrorReporter errorReporter("class Shape");

enum { OBJ_LINE_SIZE = 256, OBJ_MAX_TOKENS = 16 };

// `tokens` points into `split`, so corner pointers taken from a line are valid until the next line
// is read into it.
struct ObjLine {
    char text[OBJ_LINE_SIZE]; // as read, for the report
    char split[OBJ_LINE_SIZE];
    char* tokens[OBJ_MAX_TOKENS];
    int tokenCount;
};

static void splitLine(ObjLine* line)
{
    strcpy(line->split, line->text);
    line->tokenCount = 0;
    char* save = nullptr;
    // Tokens after the sixteenth are dropped.
    for (char* t = strtok_r(line->split, " \t\r\n", &save); t && line->tokenCount < OBJ_MAX_TOKENS;
         t = strtok_r(nullptr, " \t\r\n", &save))
        line->tokens[line->tokenCount++] = t;
}

static bool readLine(FILE* file, ObjLine* line)
{
    if (!fgets(line->text, sizeof(line->text), file))
        return false;
    splitLine(line);
    return true;
}

static bool isKeyword(const ObjLine* line, const char* keyword)
{
    return line->tokenCount > 0 && !strcmp(line->tokens[0], keyword);
}

// Ends the load and shows the line without its line break.
[[noreturn]] static void reportLine(const ObjLine* line)
{
    char text[OBJ_LINE_SIZE];
    strcpy(text, line->text);
    text[strcspn(text, "\r\n")] = 0;
    errorReporter.reportTerminationBy("invalid obj format string(%s)-loadObjFormatFrom()", text);
}

// The corner tokens of a face line; a first corner of "\" continues on the
// next line. Returns the corner count (at most 4 are used).
static int faceCorners(FILE* file, ObjLine* line, char** corners)
{
    char** tokens = line->tokens + 1;
    int count = line->tokenCount - 1;
    if (count > 0 && !strcmp(tokens[0], "\\")) {
        if (!readLine(file, line))
            reportLine(line);
        // A continuation line has no keyword, so its corners begin at token 0. The line read
        // before is overwritten.
        tokens = line->tokens;
        count = line->tokenCount;
    }
    // A face with five corners returns 5 but fills four pointers; callers treat 4 and more alike,
    // as a quad. Fewer than three corners end the load.
    for (int i = 0; i < count && i < 4; i++)
        corners[i] = tokens[i];
    if (count < 3)
        reportLine(line);
    return count;
}

struct ObjCounts {
    int elements, positions, normals, texCoords, vertices, triangles;
};

struct ObjCorner {
    int position, texCoord, normal; // 1-based, 0 when absent
    int hasSlash;
};

// p, p/t/n, or p//n (empty parts are skipped, so two numbers are p and n).
static ObjCorner parseCorner(const char* token)
{
    // "7/2/5" gives position 7, texture coordinate 2 and normal 5, while "7//5" gives position 7
    // and normal 5. A plain "7" has no slash, which later makes `writeFace` compute the normal.
    ObjCorner c = {0, 0, 0, strchr(token, '/') != nullptr};
    int numbers[3] = {0, 0, 0};
    int count = 0;
    const char* p = token;
    while (*p && count < 3) {
        if (*p == '/') {
            p++;
            continue;
        }
        // Text that is not a number reads as 0; as a position, `writeCorner` refuses it.
        numbers[count++] = atoi(p);
        while (*p && *p != '/')
            p++;
    }
    c.position = numbers[0];
    if (count == 3) {
        c.texCoord = numbers[1];
        c.normal = numbers[2];
    } else if (count == 2) {
        c.normal = numbers[1];
    }
    return c;
}

// Goes through the whole file from `start` and counts what the arrays must hold.
static ObjCounts countObj(FILE* file, long start)
{
    ObjCounts counts = {};
    ObjLine line;
    char* corners[4];
    fseek(file, start, SEEK_SET);
    while (readLine(file, &line)) {
        if (isKeyword(&line, "usemtl"))
            counts.elements++;
        else if (isKeyword(&line, "v"))
            counts.positions++;
        else if (isKeyword(&line, "vn"))
            counts.normals++;
        else if (isKeyword(&line, "vt"))
            counts.texCoords++;
        else if (isKeyword(&line, "f")) {
            // Runs before the material test because it may consume a continuation line, which must
            // not be taken for a line of its own.
            int n = faceCorners(file, &line, corners);
            // Faces before the first material belong to no element.
            if (!counts.elements)
                continue;
            // A quad is stored as two triangles, so it takes 6 vertices.
            counts.vertices += n >= 4 ? 6 : 3;
            counts.triangles += n >= 4 ? 2 : 1;
        }
    }
    return counts;
}

static float parseFloat(const ObjLine* line, int token)
{
    return token < line->tokenCount ? (float)atof(line->tokens[token]) : 0.0f;
}

// The last '_'-separated piece of the material, without its last character:
// the tools appended a digit to each material name.
static void materialTextureName(const ObjLine* line, char* name)
{
    name[0] = 0;
    const char* rest = strstr(line->text, "usemtl") + 6;
    rest += strspn(rest, " \t");
    size_t length = strcspn(rest, " \t\r\n");
    const char* piece = rest;
    for (size_t i = 0; i < length; i++)
        if (rest[i] == '_')
            piece = rest + i + 1;
    size_t pieceLength = length - (size_t)(piece - rest);
    if (pieceLength == 0)
        return;
    pieceLength--;
    // Leaves room for the closing zero.
    if (pieceLength > SHAPE_TEXTURE_NAME_SIZE - 1)
        pieceLength = SHAPE_TEXTURE_NAME_SIZE - 1;
    memcpy(name, piece, pieceLength);
    name[pieceLength] = 0;
}

struct ObjArrays {
    Vec3* positions;
    Vec3* normals;
    Vec2* texCoords;
    ObjCounts counts;
    ObjCounts read; // the entries filled so far: a face may name only those
};

// Resolves one corner's 1-based numbers into a vertex slot. They are checked against the entries
// read so far, so a face that names a later v, vn or vt line ends the load, as does a negative
// number. An absent normal or texture coordinate becomes zero.
static void writeCorner(const ObjArrays& a, const ObjLine* line, const ObjCorner& c, ShapeElement* e, int slot)
{
    if (c.position < 1 || c.position > a.read.positions || c.texCoord < 0 || c.texCoord > a.read.texCoords ||
        c.normal < 0 || c.normal > a.read.normals)
        reportLine(line);
    e->vertices()[slot] = a.positions[c.position - 1];
    e->normals()[slot] = c.normal ? a.normals[c.normal - 1] : zeroVectorA;
    e->texCoords()[slot] = c.texCoord ? a.texCoords[c.texCoord - 1] : Vec2{0, 0};
}

static void copySlot(ShapeElement* e, int to, int from)
{
    e->vertices()[to] = e->vertices()[from];
    e->normals()[to] = e->normals()[from];
    e->texCoords()[to] = e->texCoords()[from];
}

// Gives three consecutive vertices the normal of their plane; their positions must be written
// already.
static void planeNormalAt(ShapeElement* e, int first)
{
    Vec3* v = e->vertices() + first;
    Vec3 normal;
    getPlaneNormalBy(normal, v[0], v[1], v[2]);
    for (int i = 0; i < 3; i++)
        e->normals()[first + i] = normal;
}

// Writes a face from `slot` on. A quad a, b, c, d fills six slots as a, b, c and c, d, a, which
// keeps the winding of both triangles the same.
static void writeFace(const ObjArrays& a, const ObjLine* line, char** corners, int count, ShapeElement* e, int slot)
{
    ObjCorner c[4];
    for (int i = 0; i < 3; i++) {
        c[i] = parseCorner(corners[i]);
        writeCorner(a, line, c[i], e, slot + i);
    }
    // The third corner decides for the first triangle: without a slash it carries no normal, so
    // the plane's normal is used.
    if (!c[2].hasSlash)
        planeNormalAt(e, slot);
    if (count < 4)
        return;
    c[3] = parseCorner(corners[3]);
    // Copies c and a instead of parsing them again; d lies between them.
    copySlot(e, slot + 3, slot + 2);
    writeCorner(a, line, c[3], e, slot + 4);
    copySlot(e, slot + 5, slot);
    // Replaces the normals of the whole second triangle, including those just copied.
    if (!c[3].hasSlash)
        planeNormalAt(e, slot + 3);
}

// Second pass: each element's vertex count.
static void sizeElements(FILE* file, long start, ShapeElement* elements)
{
    ObjLine line;
    char* corners[4];
    int element = -1;
    fseek(file, start, SEEK_SET);
    while (readLine(file, &line)) {
        if (isKeyword(&line, "usemtl"))
            element++;
        else if (isKeyword(&line, "f")) {
            int n = faceCorners(file, &line, corners);
            if (element >= 0)
                elements[element].vertexCount += n >= 4 ? 6 : 3;
        }
    }
}

// Lays out the block: all element records, then for each element its vertices, normals, colours,
// texture coordinates, one primitive group and the indices. With 3 vertices, the normals start 36
// bytes after the vertices, the colours at 72, the texture coordinates at 84 and the group at 108.
// It needs the vertex counts, and the array accessors need the offsets set here.
static void carveElements(uint8_t* block, int elementCount)
{
    ShapeElement* elements = (ShapeElement*)block;
    uint8_t* cursor = block + (size_t)elementCount * SHAPE_ELEMENT_SIZE;
    int first = 0;
    for (int i = 0; i < elementCount; i++) {
        ShapeElement* e = &elements[i];
        int n = e->vertexCount;
        uint8_t* record = (uint8_t*)e;
        e->textureId = -1;
        // Running total over the elements: the number of vertices in those before this one.
        e->firstVertex = first;
        first += n;
        // Offsets count from the element's own record, so they differ between elements even for
        // equal sizes.
        e->vertexOffset = (int32_t)(cursor - record);
        cursor += 12 * n;
        e->normalOffset = (int32_t)(cursor - record);
        cursor += 12 * n;
        e->colorOffset = (int32_t)(cursor - record);
        cursor += 4 * n;
        e->texCoordOffset = (int32_t)(cursor - record);
        cursor += 8 * n;
        e->groupCount = 1;
        e->groupOffset = (int32_t)(cursor - record);
        PrimitiveGroup* group = e->groups();
        cursor += PRIMITIVE_GROUP_SIZE;
        group->mode = PRIMITIVE_TRIANGLES;
        group->indexCount = n;
        group->setIndices((uint32_t*)cursor);
        cursor += 4 * n;
    }
}

static void fillElements(FILE* file, long start, ShapeElement* elements, ObjArrays& a, int* zUp)
{
    ObjLine line;
    char* corners[4];
    int element = -1, slot = 0;
    // References into `a`, so that `writeCorner` sees each entry as soon as it is stored.
    int& positions = a.read.positions;
    int& normals = a.read.normals;
    int& texCoords = a.read.texCoords;
    fseek(file, start, SEEK_SET);
    while (readLine(file, &line)) {
        // A comment line that mentions 3DS marks the model as Z-up; the turn itself waits until
        // all vertices are written.
        if (line.tokenCount > 0 && line.tokens[0][0] == '#' && strstr(line.text, "3DS"))
            *zUp = 1;
        else if (isKeyword(&line, "v") && positions < a.counts.positions)
            a.positions[positions++] = {parseFloat(&line, 1), parseFloat(&line, 2), parseFloat(&line, 3)};
        else if (isKeyword(&line, "vn") && normals < a.counts.normals)
            a.normals[normals++] = {parseFloat(&line, 1), parseFloat(&line, 2), parseFloat(&line, 3)};
        else if (isKeyword(&line, "vt") && texCoords < a.counts.texCoords)
            a.texCoords[texCoords++] = {parseFloat(&line, 1), parseFloat(&line, 2)};
        else if (isKeyword(&line, "usemtl")) {
            // Each usemtl line opens a new element, even for a repeated material, in step with the
            // counting passes.
            element++;
            materialTextureName(&line, elements[element].textureName);
            slot = 0;
        } else if (isKeyword(&line, "f")) {
            int n = faceCorners(file, &line, corners);
            if (element < 0)
                continue;
            writeFace(a, &line, corners, n, &elements[element], slot);
            // Advances by as many slots as `sizeElements` counted for the same face.
            slot += n >= 4 ? 6 : 3;
        }
    }
}

// Turns Z-up into Y-up in place: vertex (1, 2, 3) becomes (1, 3, -2). A normal takes the same turn
// and is also negated, so (0, 0, 1) becomes (0, -1, 0).
static void turnYUp(ShapeElement* elements, int count)
{
    for (int i = 0; i < count; i++) {
        ShapeElement* e = &elements[i];
        for (int j = 0; j < e->vertexCount; j++) {
            Vec3 v = e->vertices()[j];
            Vec3 n = e->normals()[j];
            e->vertices()[j] = {v.x, v.z, -v.y};
            e->normals()[j] = {-n.x, -n.z, n.y};
        }
    }
}

// A count of 0 still allocates one entry. `format` must take one int, the size in bytes.
template <typename T> static T* allocateArray(int64_t count, const char* format)
{
    T* array = new (std::nothrow) T[count > 0 ? count : 1];
    if (!array)
        errorReporter.reportTerminationBy(format, (int)(count * sizeof(T)));
    return array;
}

// Replaces the shape with the model read from the file's current position. The old data is
// released first, so a file without usemtl leaves the shape empty.
void Shape::loadObjFormatFrom(FILE* file, void* buffer, int bufferSize)
{
    free();
    long start = ftell(file);
    ObjCounts counts = countObj(file, start);
    if (!counts.elements)
        return;
    // Per triangle three 4-byte indices, per vertex 12 + 12 + 4 + 8 = 36 bytes, per element 140
    // for its record and group. One quad in one element needs 24 + 216 + 140 = 380 bytes. These
    // sums must match what `carveElements` hands out.
    int64_t size = 12 * (int64_t)counts.triangles + 36 * (int64_t)counts.vertices + 140 * (int64_t)counts.elements;
    int64_t scratch = 12 * ((int64_t)counts.positions + counts.normals) + 8 * (int64_t)counts.texCoords;
    if (size + scratch > 0x7fffffff)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d)-loadFrom()", (int)(size & 0x7fffffff));

    ObjArrays arrays = {nullptr, nullptr, nullptr, counts};
    // These own the temporary arrays and release them on return; `arrays` merely borrows their
    // pointers.
    std::unique_ptr<Vec3[]> ownedPositions, ownedNormals;
    std::unique_ptr<Vec2[]> ownedTexCoords;
    if (buffer) {
        // A caller's buffer must also hold the file's lists, although the finished shape occupies
        // only the first `size` bytes.
        if (bufferSize < size + scratch)
            errorReporter.reportTerminationBy("reserved dataMemory overflow(%d/%d)-loadFrom()", (int)(size + scratch),
                                              bufferSize);
        takeDataMemoryBy((int)size, buffer, bufferSize);
        // The file's own arrays live behind the shape data while it loads.
        uint8_t* behind = dataMemory + size;
        arrays.positions = (Vec3*)behind;
        arrays.normals = arrays.positions + counts.positions;
        arrays.texCoords = (Vec2*)(arrays.normals + counts.normals);
    } else {
        takeDataMemoryBy((int)size, nullptr, 0);
        ownedPositions.reset(allocateArray<Vec3>(counts.positions, "insufficient memory for vertexCoordArray(%d)-loadFrom()"));
        ownedNormals.reset(allocateArray<Vec3>(counts.normals, "insufficient memory for vertexNormalArray(%d)-loadFrom()"));
        ownedTexCoords.reset(
            allocateArray<Vec2>(counts.texCoords, "insufficient memory for vertexTextureCoordArray(%d)-loadFrom()"));
        arrays.positions = ownedPositions.get();
        arrays.normals = ownedNormals.get();
        arrays.texCoords = ownedTexCoords.get();
    }
    elementCount = counts.elements;
    vertexCount = counts.vertices;
    triangleCount = counts.triangles;
    elements = (ShapeElement*)dataMemory;

    // The order is fixed: sizes, then offsets, then contents.
    sizeElements(file, start, elements);
    carveElements(dataMemory, elementCount);
    int zUp = 0;
    fillElements(file, start, elements, arrays, &zUp);
    for (int i = 0; i < elementCount; i++) {
        ShapeElement* e = &elements[i];
        uint32_t* indices = e->groups()->indices();
        for (int j = 0; j < e->vertexCount; j++) {
            // Vertices are not shared, so the indices simply count up from 0 within each element.
            indices[j] = (uint32_t)j;
            e->colors()[j] = PackedColor::white;
        }
    }
    // Must come before the bounds, which would otherwise describe the model in its old
    // orientation.
    if (zUp)
        turnYUp(elements, elementCount);
    computeBounds();
    boxFromElements();
}
