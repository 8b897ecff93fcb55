/*
 * Carries one mesh through its life: choosing a reader by file extension, measuring bounds,
 * binding textures to elements and releasing the data block. The elements lie inside that block,
 * so they are gone once free() or clear() has run. Texture calls build on bindTextureBy(), which
 * sets the ids that recolouring and reloading later use.
 */
#include "foundation/model/shape.h"

#include "foundation/image/texture.h"
#include "foundation/model/data_memory.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"

#include <cmath>
#include <cstring>
#include <new>

static ErrorReporter errorReporter("class Shape");

Shape::Shape()
{
    dataMemory = nullptr;
    owns = 0;
    clear();
}

Shape::~Shape()
{
    free();
}

// Forgets the block without releasing it, so a shape that may own one must go through free()
// instead.
void Shape::clear()
{
    dataSize = 0;
    dataMemory = nullptr;
    owns = 0;
    elementCount = 0;
    elements = nullptr;
    vertexCount = 0;
    triangleCount = 0;
    center = zeroVectorA;
    radius = 0;
    magic = 0;
    boxMin = zeroVectorA;
    boxMax = zeroVectorA;
}

void Shape::free()
{
    // A block the shape does not own is only let go of here. clear() resets the flag and the
    // pointer, so a second free() deletes nothing.
    if (owns)
        delete[] dataMemory;
    clear();
}

void Shape::takeDataMemoryBy(int size, void* buffer, int bufferSize)
{
    // The leading :: is needed, because the plain name would find this member function instead.
    dataMemory = ::takeDataMemoryBy(errorReporter, "-loadFrom()", size, buffer, bufferSize, &owns);
    dataSize = size;
}

// Only ever widens the box, so whatever min and max start with stays enclosed. fminf and fmaxf
// pass over a NaN coordinate.
static void growBoxBy(Vec3& min, Vec3& max, const Vec3& p)
{
    min.x = fminf(min.x, p.x);
    min.y = fminf(min.y, p.y);
    min.z = fminf(min.z, p.z);
    max.x = fmaxf(max.x, p.x);
    max.y = fmaxf(max.y, p.y);
    max.z = fmaxf(max.z, p.z);
}

// The shape box starts as the centre and encloses every element box.
void Shape::boxFromElements()
{
    boxMin = center;
    boxMax = center;
    for (int i = 0; i < elementCount; i++) {
        growBoxBy(boxMin, boxMax, elements[i].boxMin);
        growBoxBy(boxMin, boxMax, elements[i].boxMax);
    }
}

// Works in two passes, since the radius needs the final centre. The boxes start at the origin and
// so include it: vertices with x from 4 to 6 give a box from 0 to 6 and a centre at 3. The shape's
// own boxMin and boxMax are not touched; boxFromElements() sets them.
void Shape::computeBounds()
{
    magic = SHAPE_MAGIC;
    if (elementCount <= 0) {
        center = zeroVectorA;
        radius = 0;
        return;
    }
    Vec3 min = zeroVectorA, max = zeroVectorA;
    for (int i = 0; i < elementCount; i++) {
        ShapeElement* e = &elements[i];
        e->boxMin = zeroVectorA;
        e->boxMax = zeroVectorA;
        const Vec3* v = e->vertices();
        for (int j = 0; j < e->vertexCount; j++)
            growBoxBy(e->boxMin, e->boxMax, v[j]);
        growBoxBy(min, max, e->boxMin);
        growBoxBy(min, max, e->boxMax);
    }
    center = (min + max) * 0.5f;
    // Squared distances are compared and the root is taken once: an offset of (3, 4, 0) gives 25,
    // hence radius 5.
    float largest = 0;
    for (int i = 0; i < elementCount; i++) {
        const Vec3* v = elements[i].vertices();
        for (int j = 0; j < elements[i].vertexCount; j++) {
            Vec3 d = v[j] - center;
            largest = fmaxf(largest, dotProduct(d, d));
        }
    }
    radius = sqrtf(largest);
}

// The extension's first three letters choose the reader; the search for the
// '.' stops at a folder separator.
static const char* extensionOf(const char* path)
{
    // c stands one past the character tested, so "a.shp" yields "shp", "a." yields an empty string
    // and "a.b/c" yields null.
    for (const char* c = path + strlen(path); c > path; c--) {
        if (c[-1] == '/' || c[-1] == '\\')
            return nullptr;
        if (c[-1] == '.')
            return c;
    }
    return nullptr;
}

// Setting bit 0x20 lowers ASCII capitals, so `three` must be lower case. A short extension fails
// at its terminator before anything behind it is read.
static bool extensionIs(const char* extension, const char* three)
{
    for (int i = 0; i < 3; i++)
        if (!extension[i] || (extension[i] | 0x20) != three[i])
            return false;
    return true;
}

void Shape::loadFrom(const char* path, void* buffer, int bufferSize)
{
    FILE* file = openDataFile(path, "rb");
    if (!file)
        errorReporter.reportTerminationBy("can not read file %s-loadFrom()", path);
    const char* extension = extensionOf(path);
    if (extension && extensionIs(extension, "shp"))
        loadShpFormatFrom(file, buffer, bufferSize, path);
    else if (extension && extensionIs(extension, "obj"))
        loadObjFormatFrom(file, buffer, bufferSize);
    else {
        fclose(file);
        errorReporter.reportTerminationBy("can't figure out what the format of the file(%s) is-loadFrom()", path);
    }
    // The file is closed here, so a reader must leave it open.
    fclose(file);
}

void Shape::bindTextureBy(const char* variant, int flags, const float colors[6])
{
    for (int i = 0; i < elementCount; i++) {
        ShapeElement* e = &elements[i];
        // An element without a texture name draws untextured.
        if (!e->textureName[0]) {
            e->textureId = -1;
            continue;
        }
        char name[SHAPE_TEXTURE_NAME_SIZE];
        if (variant && variant[0]) {
            // The joined name may have 63 characters, leaving one for the terminator: a
            // 40-character name allows a variant of 22.
            if (strlen(e->textureName) + 1 + strlen(variant) > SHAPE_TEXTURE_NAME_SIZE - 1)
                errorReporter.reportTerminationBy("texture object name is too long (%s+%s) - bindTextureBy()",
                                                  e->textureName, variant);
            strcpy(name, e->textureName);
            strcat(name, "*");
            strcat(name, variant);
        } else {
            strcpy(name, e->textureName);
        }
        e->textureId = textureManagerPtr->getIdBy(name, flags, colors);
    }
}

static Texture* poolOf(TextureId id)
{
    // The quotient picks the pool and the remainder the slot in it. Callers first rule out -1, the
    // id of an untextured element.
    return textureManagerPtr->pools[id / TEXTURE_ID_POOL_STRIDE];
}

void Shape::reloadTextures()
{
    for (int i = 0; i < elementCount; i++)
        if (elements[i].textureId >= 0)
            poolOf(elements[i].textureId)->reloadBy(elements[i].textureId % TEXTURE_ID_POOL_STRIDE);
}

void Shape::setTextureColorBy(const float colors[6])
{
    for (int i = 0; i < elementCount; i++)
        if (elements[i].textureId >= 0)
            poolOf(elements[i].textureId)->setColorBy(elements[i].textureId % TEXTURE_ID_POOL_STRIDE, colors);
}
