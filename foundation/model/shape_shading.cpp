/*
 * Computes one colour per vertex for the elements of a shape from the factors of a light, in
 * integer arithmetic on the CPU. The shape-wide functions walk the elements and offset the buffer
 * by each one's first vertex; the per-element function then runs the light's factors in order over
 * the same vertices. In set mode the first factor that takes effect overwrites the buffer and the
 * later ones add to it, so the order of the factors matters. Factor positions and directions are
 * moved into the element's coordinates, which leaves vertices and normals as they are stored.
 */
#include "foundation/model/shape_shading.h"

#include "foundation/model/shape.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/model/light.h"

// Integer shading: each factor's float step (a dot product or a distance)
// becomes an integer weight, and the channels are mixed with shifts.

static inline uint8_t capped(int value)
{
    // Only the upper end is limited. A negative value would wrap in the cast, so callers must pass
    // sums of non-negative terms.
    return (uint8_t)(value > 255 ? 255 : value);
}

// A facing step (1 - D.N) x 128 as an integer weight: 0..256 for unit
// normals. Normals come from files, so a long or non-finite one is held to
// that range before the conversion and the products that follow.
static int facingWeight(float facing)
{
    float p = facing * 128.0f;
    // The negated comparison also catches NaN, for which p > 0 is false, and gives it weight 0.
    if (!(p > 0.0f))
        return 0;
    // The test comes before the conversion because casting an infinite or too large float to int
    // is undefined. Opposed unit vectors (D.N = -1) give 2 x 128 = 256, perpendicular ones 128.
    return p < 256.0f ? (int)p : 256;
}

static void setAll(PackedColor* buffer, int n, PackedColor color)
{
    for (int i = 0; i < n; i++)
        buffer[i] = color;
}

// Set mode stores the value with alpha 255; add mode adds it, alpha kept.
static void putValue(PackedColor* out, int set, int r, int g, int b)
{
    if (set) {
        *out = {capped(r), capped(g), capped(b), 255};
    } else {
        out->r = capped(out->r + r);
        out->g = capped(out->g + g);
        out->b = capped(out->b + b);
    }
}

// Uses only the 3x3 part of the column-major matrix, so a direction is turned but not shifted by
// the translation in elements 12 to 14.
static Vec3 rotatedBy(const Matrix4* m, const Vec3& v)
{
    if (!m)
        return v;
    const float* a = m->m;
    return {a[0] * v.x + a[4] * v.y + a[8] * v.z, a[1] * v.x + a[5] * v.y + a[9] * v.z,
            a[2] * v.x + a[6] * v.y + a[10] * v.z};
}

static Vec3 transformedBy(const Matrix4* m, const Vec3& v)
{
    if (!m)
        return v;
    Vec3 r = rotatedBy(m, v);
    return {r.x + m->m[12], r.y + m->m[13], r.z + m->m[14]};
}

static void applyAmbient(PackedColor* buffer, int n, int set, PackedColor fc)
{
    // Setting stores the factor's colour with its own alpha, whereas putValue() would write 255.
    // Vertex colours play no part in the ambient term in either mode.
    if (set) {
        setAll(buffer, n, fc);
        return;
    }
    for (int i = 0; i < n; i++)
        putValue(&buffer[i], 0, fc.r, fc.g, fc.b);
}

static void applyDirectional(PackedColor* buffer, const ShapeElement* e, int set, const LightFactor& f,
                             const Matrix4* matrix)
{
    Vec3 d = rotatedBy(matrix, f.direction);
    const Vec3* normals = e->normals();
    const PackedColor* vc = e->colors();
    for (int i = 0; i < e->vertexCount; i++) {
        // The weight counts in 1/256 and the two colours in about 1/256 each, less the 8 bits the
        // result keeps, hence the shift by 16. A vertex channel of 255 with p = 128 and a factor
        // channel of 255 gives 8323200 >> 16 = 127. The largest product is about 16.6 million, so
        // an int holds it.
        int p = facingWeight(1.0f - dotProduct(d, normals[i]));
        putValue(&buffer[i], set, (vc[i].r * p * f.color.r) >> 16, (vc[i].g * p * f.color.g) >> 16,
                 (vc[i].b * p * f.color.b) >> 16);
    }
}

// Tests the cube around the sphere against the element's box, with touching counted as a miss. A
// sphere near a corner can pass although no vertex is in range; applyPoint() then still returns
// true.
static bool reachesBox(const Vec3& c, float r, const ShapeElement* e)
{
    return c.x + r > e->boxMin.x && c.x - r < e->boxMax.x && c.y + r > e->boxMin.y && c.y - r < e->boxMax.y &&
           c.z + r > e->boxMin.z && c.z - r < e->boxMax.z;
}

// Returns false when the factor did not reach the element (set mode then
// stays on for the next factor).
static bool applyPoint(PackedColor* buffer, const ShapeElement* e, int set, const LightFactor& f,
                       const Matrix4* matrix)
{
    Vec3 c = transformedBy(matrix, f.position);
    float r = f.range;
    if (!reachesBox(c, r, e)) {
        // The buffer must hold something defined even if no later factor reaches the element. In
        // add mode it stays untouched.
        if (set)
            setAll(buffer, e->vertexCount, PackedColor::none);
        return false;
    }
    float outer = r * r;
    // Distances are compared squared, which saves the square root. The full-strength zone thus
    // ends at about 0.45 of the range.
    float inner = 0.2f * outer;
    const Vec3* vertices = e->vertices();
    const PackedColor* vc = e->colors();
    PackedColor fc = f.color;
    for (int i = 0; i < e->vertexCount; i++) {
        Vec3 d = vertices[i] - c;
        float d2 = dotProduct(d, d);
        if (d2 >= outer) {
            // In set mode the old buffer contents mean nothing, so a vertex out of range must be
            // written as well; later factors add to this black.
            if (set)
                buffer[i] = PackedColor::black;
            continue;
        }
        if (d2 > inner) {
            // The weight falls linearly in the squared distance, from 256 at inner to 0 at outer.
            // With range 10, outer is 100 and inner 20, so d2 = 60 gives (1 - 40 / 80) x 256 =
            // 128.
            int k = (int)((1.0f - (d2 - inner) / (outer - inner)) * 256.0f);
            if (k > 256)
                k = 256;
            putValue(&buffer[i], set, (vc[i].r * ((k * fc.r) >> 8)) >> 8, (vc[i].g * ((k * fc.g) >> 8)) >> 8,
                     (vc[i].b * ((k * fc.b) >> 8)) >> 8);
        } else {
            putValue(&buffer[i], set, (vc[i].r * fc.r) >> 8, (vc[i].g * fc.g) >> 8, (vc[i].b * fc.b) >> 8);
        }
    }
    return true;
}

static void applyPositional(PackedColor* buffer, const ShapeElement* e, int set, const LightFactor& f,
                            const Matrix4* matrix)
{
    Vec3 c = transformedBy(matrix, f.position);
    float outer = f.range * f.range;
    // Full strength ends at a fifth of the range here, and inside that zone the normal is ignored.
    float inner = 0.04f * outer;
    const Vec3* vertices = e->vertices();
    const Vec3* normals = e->normals();
    const PackedColor* vc = e->colors();
    PackedColor fc = f.color;
    for (int i = 0; i < e->vertexCount; i++) {
        Vec3 u = vertices[i] - c;
        float d2 = dotProduct(u, u);
        if (d2 >= outer) {
            if (set)
                buffer[i] = PackedColor::black;
            continue;
        }
        if (d2 > inner) {
            // Inverse-square falloff that starts at 256 on the inner edge. With range 10, inner is
            // 4, so d2 = 16 gives 64; just inside the range the weight is still 10 and then drops
            // to nothing.
            int k = (int)(inner * 256.0f / d2);
            if (k > 256)
                k = 256;
            // The vector runs from the light to the vertex, so a normal facing the light gives a
            // dot product of -1 and the full weight. Here d2 is above inner, so the length is not
            // zero.
            u.normalize();
            int s = facingWeight(1.0f - dotProduct(u, normals[i]));
            putValue(&buffer[i], set, (((k * fc.r) >> 8) * vc[i].r * s) >> 16, (((k * fc.g) >> 8) * vc[i].g * s) >> 16,
                     (((k * fc.b) >> 8) * vc[i].b * s) >> 16);
        } else {
            putValue(&buffer[i], set, (vc[i].r * fc.r) >> 8, (vc[i].g * fc.g) >> 8, (vc[i].b * fc.b) >> 8);
        }
    }
}

void getShapeRenderingInfoShadingColorBufferBy(PackedColor* buffer, int mode, const ShapeElement* element,
                                               const Light* light, const Matrix4* matrix)
{
    int n = element->vertexCount;
    // With no factors the loop below would leave the buffer unwritten. This check comes first, so
    // it also decides for elements with stored colours.
    if (light->endIndex == 0 && mode == SHADING_SET) {
        setAll(buffer, n, PackedColor::none);
        return;
    }
    // Such elements ignore the factors, and white replaces the buffer contents even in add mode.
    if (element->flags & ELEMENT_STORED_COLORS) {
        setAll(buffer, n, PackedColor::white);
        return;
    }
    int set = mode == SHADING_SET;
    for (int i = 0; i < light->endIndex; i++) {
        const LightFactor& f = light->factorPool[i];
        switch (f.kind) {
        case LIGHT_AMBIENT:
            applyAmbient(buffer, n, set, f.color);
            break;
        case LIGHT_DIRECTIONAL:
            applyDirectional(buffer, element, set, f, matrix);
            break;
        case LIGHT_POINT:
            // The continue acts on the for loop and skips the reset of set below, so the next
            // factor still overwrites the buffer.
            if (!applyPoint(buffer, element, set, f, matrix))
                continue;
            break;
        case LIGHT_POSITIONAL:
            applyPositional(buffer, element, set, f, matrix);
            break;
        default:
            reportErrorTerminationBy(
                "light factor type(%d) not yet implemented-getShapeRenderingInfoShadingColorBufferBy()", f.kind);
        }
        set = 0;
    }
}

void fillShadingColorBufferBy(PackedColor* buffer, int mode, const ShapeElement* element, PackedColor color)
{
    // An element with stored colours is overwritten in both modes. Overwriting keeps the given
    // alpha, while adding leaves the buffer's alpha alone.
    if (mode == SHADING_SET || (element->flags & ELEMENT_STORED_COLORS)) {
        setAll(buffer, element->vertexCount, color);
        return;
    }
    for (int i = 0; i < element->vertexCount; i++)
        putValue(&buffer[i], 0, color.r, color.g, color.b);
}

void computeShapeShadingColorsBy(PackedColor* buffer, int mode, const Shape* shape, const Light* light,
                                 const Matrix4* matrix)
{
    for (int i = 0; i < shape->elementCount; i++) {
        const ShapeElement* e = &shape->elements[i];
        getShapeRenderingInfoShadingColorBufferBy(buffer + e->firstVertex, mode, e, light, matrix);
    }
}

void fillShapeColorsBy(PackedColor* buffer, int mode, const Shape* shape, PackedColor color)
{
    for (int i = 0; i < shape->elementCount; i++) {
        const ShapeElement* e = &shape->elements[i];
        fillShadingColorBufferBy(buffer + e->firstVertex, mode, e, color);
    }
}
