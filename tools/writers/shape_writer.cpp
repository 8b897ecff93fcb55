/*
 * Encodes shapes as shp images and builds the sample shapes. encodeShp first walks all elements
 * for the boxes and totals, then again for the radius, which needs the finished centre. It then
 * writes the element records and their data into one buffer and puts the file header, which holds
 * that buffer's size, in front. The builders append faces to an element's parallel vertex arrays
 * and to its first group, so that group has to exist before a face is added.
 */
#include "tools/writers/shape_writer.h"

#include "foundation/model/shape.h"
#include "foundation/platform/byte_io.h"
#include "tools/writers/data_writer.h"

#include <algorithm>
#include <cmath>

struct Box {
    Vec3 min, max;
};

static void grow(Box& box, const Vec3& p)
{
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

// Triangles use three indices each; the other modes share vertices, so each index after the first
// two adds a triangle. Six indices make 2 triangles in the first case and 4 in the second.
static int trianglesOf(const ShapeSourceGroup& group)
{
    int n = (int)group.indices.size();
    if (group.mode == PRIMITIVE_TRIANGLES)
        return n / 3;
    return n > 2 ? n - 2 : 0;
}

std::vector<uint8_t> encodeShp(const ShapeSource& shape, bool oldFormat)
{
    // Boxes start at the origin, as the reader's computeBounds does.
    std::vector<Box> boxes;
    // Because of this start a box always contains the origin: vertices with x from 10 to 20 give a
    // box from 0 to 20. This moves the centre and radius too.
    Box all = {zeroVectorA, zeroVectorA};
    int vertices = 0, triangles = 0;
    for (const ShapeSourceElement& e : shape.elements) {
        Box box = {zeroVectorA, zeroVectorA};
        for (const Vec3& v : e.vertices)
            grow(box, v);
        grow(all, box.min);
        grow(all, box.max);
        boxes.push_back(box);
        vertices += (int)e.vertices.size();
        for (const ShapeSourceGroup& g : e.groups)
            triangles += trianglesOf(g);
    }
    Vec3 center = shape.elements.empty() ? zeroVectorA : (all.min + all.max) * 0.5f;
    // Compares squared distances and takes a single root when the header is written. For
    // makeTwoElementShape the bounds run from (-50, 0, -50) to (50, 150, 50), the centre is (0,
    // 75, 0), and the farthest corner gives 2500 + 5625 + 2500 = 10625, a radius of about 103.
    float largest = 0;
    for (const ShapeSourceElement& e : shape.elements)
        for (const Vec3& v : e.vertices) {
            Vec3 d = v - center;
            largest = std::max(largest, dotProduct(d, d));
        }

    ByteWriter data;
    int first = 0;
    for (size_t i = 0; i < shape.elements.size(); i++) {
        const ShapeSourceElement& e = shape.elements[i];
        data.i32(e.flags);
        data.text(e.textureName.c_str(), SHAPE_TEXTURE_NAME_SIZE);
        data.i32(-1);
        // The element's first vertex in the count over the whole shape: with a box of 24 vertices
        // and a roof of 5, the records hold 0 and 24.
        data.i32(first);
        data.i32((int32_t)e.vertices.size());
        data.zeros(16);
        data.i32((int32_t)e.groups.size());
        data.zeros(4);
        // The two boxes add 24 bytes, so a new record has 128 bytes; the magic in the header tells
        // the two forms apart.
        if (!oldFormat) {
            writeVec3To(data, boxes[i].min);
            writeVec3To(data, boxes[i].max);
        }
        first += (int)e.vertices.size();
    }
    for (const ShapeSourceElement& e : shape.elements) {
        for (const Vec3& v : e.vertices)
            writeVec3To(data, v);
        // The vertex count alone sets the length of each array. Missing normals, colours and
        // texture coordinates get a default, and surplus ones are left out.
        for (size_t j = 0; j < e.vertices.size(); j++)
            writeVec3To(data, j < e.normals.size() ? e.normals[j] : unitVectorY);
        for (size_t j = 0; j < e.vertices.size(); j++) {
            PackedColor c = j < e.colors.size() ? e.colors[j] : PackedColor::white;
            data.u8(c.r);
            data.u8(c.g);
            data.u8(c.b);
            data.u8(c.a);
        }
        for (size_t j = 0; j < e.vertices.size(); j++) {
            Vec2 t = j < e.texCoords.size() ? e.texCoords[j] : Vec2{0, 0};
            data.f32(t.x);
            data.f32(t.y);
        }
        for (const ShapeSourceGroup& g : e.groups) {
            data.i32(g.mode);
            data.i32((int32_t)g.indices.size());
            data.zeros(4);
        }
        // The indices come after all group records of the element, group by group. They are
        // written unchanged and count from the element's own first vertex, not from `first`.
        for (const ShapeSourceGroup& g : e.groups)
            for (uint32_t index : g.indices)
                data.u32(index);
    }

    // The header takes 52 bytes; the size in it covers only the data after it.
    ByteWriter file;
    file.zeros(4);
    file.i32((int32_t)data.size());
    file.zeros(8);
    file.i32((int32_t)shape.elements.size());
    file.zeros(4);
    file.i32(vertices);
    file.i32(triangles);
    writeVec3To(file, center);
    file.f32(sqrtf(largest));
    file.i32(oldFormat ? 0 : (int32_t)SHAPE_MAGIC);
    file.bytes(data.data.data(), data.size());
    return file.data;
}

// One face of four corners as two triangles of its own four vertices.
static void addFace(ShapeSourceElement& e, const Vec3 corners[4], const Vec3& normal)
{
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Taken before the corners go in, so that the indices point at this face's own vertices: the
    // second face of a box uses 4, 5, 6, 6, 7, 4.
    uint32_t base = (uint32_t)e.vertices.size();
    for (int i = 0; i < 4; i++) {
        e.vertices.push_back(corners[i]);
        e.normals.push_back(normal);
        e.colors.push_back(PackedColor::white);
        e.texCoords.push_back(uv[i]);
    }
    std::vector<uint32_t>& indices = e.groups[0].indices;
    const uint32_t order[6] = {0, 1, 2, 2, 3, 0};
    for (uint32_t k : order)
        indices.push_back(base + k);
}

static ShapeSourceElement boxElement(const Vec3& min, const Vec3& max, const char* textureName)
{
    // A null name becomes an empty one, since a std::string cannot be built from a null pointer.
    // The single empty group is the one addFace fills.
    ShapeSourceElement e = {0, textureName ? textureName : "", {}, {}, {}, {}, {{PRIMITIVE_TRIANGLES, {}}}};
    const Vec3 a = min, b = max;
    // The corners of each face run counter-clockwise seen from outside, provided `min` is below
    // `max` on every axis.
    const Vec3 faces[6][4] = {
        {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}, // +x
        {{a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}}, // -x
        {{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}, // +y
        {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}, // -y
        {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, // +z
        {{b.x, a.y, a.z}, {a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}}, // -z
    };
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; i++)
        addFace(e, faces[i], normals[i]);
    return e;
}

ShapeSource makeBoxShape(float half, const char* textureName)
{
    return makeBoxShapeFrom({-half, -half, -half}, {half, half, half}, textureName);
}

ShapeSource makeBoxShapeFrom(Vec3 min, Vec3 max, const char* textureName)
{
    return {{boxElement(min, max, textureName)}};
}

ShapeSource makeQuadShape(float half, const char* textureName)
{
    ShapeSourceElement e = {0, textureName ? textureName : "", {}, {}, {}, {}, {{PRIMITIVE_TRIANGLES, {}}}};
    const Vec3 corners[4] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    addFace(e, corners, unitVectorZ);
    return {{e}};
}

ShapeSource makeTwoElementShape(const char* bodyTexture)
{
    ShapeSource shape = {{boxElement({-50, 0, -50}, {50, 100, 50}, bodyTexture)}};
    ShapeSourceElement roof = {ELEMENT_BLENDED, "", {}, {}, {}, {}, {{PRIMITIVE_TRIANGLE_FAN, {}}}};
    const Vec3 points[5] = {{0, 150, 0}, {-50, 100, -50}, {50, 100, -50}, {50, 100, 50}, {-50, 100, 50}};
    for (int i = 0; i < 5; i++) {
        roof.vertices.push_back(points[i]);
        roof.normals.push_back(unitVectorY);
        roof.colors.push_back({200, 40, 40, 160});
        roof.texCoords.push_back({0, 0});
    }
    // Point 0 is the tip and 1 to 4 the rim. Repeating 1 closes the fan: 0-1-2, 0-2-3, 0-3-4,
    // 0-4-1.
    roof.groups[0].indices = {0, 1, 2, 3, 4, 1};
    shape.elements.push_back(roof);
    return shape;
}
