#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>
#include <cstdio>

// A static textured mesh: elements, each with its own texture, vertex arrays
// and primitive groups, all in one data block. The block keeps the 32-bit
// layout of the shp format byte for byte: where the format stores pointers,
// the records hold offsets from themselves, so the sizes that callers reserve
// for shapes are the sizes really used.

enum {
    SHAPE_MAGIC = 0x71110300,
    SHAPE_HEADER_SIZE = 52,
    SHAPE_ELEMENT_SIZE = 128,
    OLD_SHAPE_ELEMENT_SIZE = 104,
    PRIMITIVE_GROUP_SIZE = 12,
    SHAPE_TEXTURE_NAME_SIZE = 64
};

// Element flags.
enum {
    ELEMENT_BLENDED = 1,       // its triangles are depth-sorted
    ELEMENT_STORED_COLORS = 2, // the file's vertex colours are used as they are
    ELEMENT_NO_CULLING = 4,
    ELEMENT_CULL_FRONT = 8,
    ELEMENT_NO_DEPTH_TEST = 16,
    ELEMENT_NO_COLLISION = 32
};

// GL primitive modes a group may have.
enum { PRIMITIVE_TRIANGLES = 4, PRIMITIVE_TRIANGLE_STRIP = 5, PRIMITIVE_TRIANGLE_FAN = 6 };

struct PrimitiveGroup {
    int32_t mode;
    int32_t indexCount;
    int32_t indexOffset; // from this record to its indices

    uint32_t* indices() const { return (uint32_t*)((char*)this + indexOffset); }
    void setIndices(const uint32_t* indices) { indexOffset = (int32_t)((const char*)indices - (const char*)this); }
};

struct ShapeElement {
    int32_t flags;
    char textureName[SHAPE_TEXTURE_NAME_SIZE];
    TextureId textureId;
    int32_t firstVertex; // its place in a shape-wide colour buffer
    int32_t vertexCount;
    int32_t vertexOffset; // these four from this record to the arrays
    int32_t normalOffset;
    int32_t colorOffset;
    int32_t texCoordOffset;
    int32_t groupCount;
    int32_t groupOffset;
    Vec3 boxMin;
    Vec3 boxMax;

    Vec3* vertices() const { return (Vec3*)at(vertexOffset); }
    Vec3* normals() const { return (Vec3*)at(normalOffset); }
    PackedColor* colors() const { return (PackedColor*)at(colorOffset); }
    Vec2* texCoords() const { return (Vec2*)at(texCoordOffset); }
    PrimitiveGroup* groups() const { return (PrimitiveGroup*)at(groupOffset); }

private:
    char* at(int32_t offset) const { return (char*)this + offset; }
};

static_assert(sizeof(PrimitiveGroup) == PRIMITIVE_GROUP_SIZE, "groups keep their file size");
static_assert(sizeof(ShapeElement) == SHAPE_ELEMENT_SIZE, "elements keep their file size");

class Shape {
public:
    Shape();
    virtual ~Shape();

    // The readers end the program with the shape's report on a damaged or
    // short file; `sourceName` names the file (or pack item) in that report.
    void loadFrom(const char* path, void* buffer, int bufferSize);
    void loadShpFormatFrom(FILE* file, void* buffer, int bufferSize, const char* sourceName);
    void loadObjFormatFrom(FILE* file, void* buffer, int bufferSize);

    void bindTextureBy(const char* variant, int flags, const float colors[6]);
    void reloadTextures();
    void setTextureColorBy(const float colors[6]);
    void computeBounds();
    void free();
    void clear();

    int32_t dataSize;
    uint8_t* dataMemory;
    int32_t owns;
    int32_t elementCount;
    ShapeElement* elements;
    int32_t vertexCount;
    int32_t triangleCount;
    Vec3 center;
    float radius;
    int32_t magic;
    Vec3 boxMin;
    Vec3 boxMax;

private:
    void takeDataMemoryBy(int size, void* buffer, int bufferSize);
    void boxFromElements();
};
