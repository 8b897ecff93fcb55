#pragma once

#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>
#include <string>
#include <vector>

// The shp writer and the sample shapes of the data set.

struct ShapeSourceGroup {
    int mode; // 4 triangles, 5 strip, 6 fan
    std::vector<uint32_t> indices;
};

struct ShapeSourceElement {
    int flags;
    std::string textureName; // empty: untextured
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<PackedColor> colors;
    std::vector<Vec2> texCoords;
    std::vector<ShapeSourceGroup> groups;
};

struct ShapeSource {
    std::vector<ShapeSourceElement> elements;
};

// The shp image with its boxes, centre and radius computed as the reader
// computes them; `oldFormat` writes 104-byte element records and no magic.
std::vector<uint8_t> encodeShp(const ShapeSource& shape, bool oldFormat = false);

// A closed box of half-size `half` around the origin, one texture on all six
// faces, outward normals.
ShapeSource makeBoxShape(float half, const char* textureName);
// The same box from corner `min` to corner `max`.
ShapeSource makeBoxShapeFrom(Vec3 min, Vec3 max, const char* textureName);
// A textured square in the x-y plane facing +z, from -half to half.
ShapeSource makeQuadShape(float half, const char* textureName);
// A body box and a blended, untextured fan-drawn roof above it: two elements
// with two different group modes.
ShapeSource makeTwoElementShape(const char* bodyTexture);
