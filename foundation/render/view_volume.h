#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>

// The per-frame render queue: the world's drawers add shape elements,
// triangles, quads, sprites and lines; what lies wholly outside the frustum
// is rejected; `renderBy` draws everything in a fixed order (opaque elements
// by texture, decal triangles, lines, blended primitives farthest first,
// overlay quads). Full arrays drop the new primitive and set their flag.

class Shape;
class Light;
struct ShapeElement;

enum {
    // TextureId + 1: entry 0 is untextured, ids 0..3071 follow.
    VIEW_TEXTURE_LIST_SIZE = TEXTURE_POOL_COUNT * TEXTURE_ID_POOL_STRIDE + 1,
    ANIMATION_SCRATCH_SIZE = 1000,
    // Opaque elements drawn as one batch, vertices taken through their
    // model matrices on the CPU: one draw in place of one per element.
    BATCH_VERTEX_LIMIT = 4096,
    BATCH_INDEX_LIMIT = 3 * BATCH_VERTEX_LIMIT
};

// Their sizes in the system's 32-bit layout, which the data size counts.
enum {
    RENDER_LINK_SIZE = 24,
    RENDER_MATRIX_SIZE = 64,
    RENDER_SCRATCH_SIZE = 4,
    RENDER_TRIANGLE_SIZE = 96,
    RENDER_QUAD_SIZE = 92,
    RENDER_LINE_SIZE = 36,
    DEPTH_PAIR_SIZE = 8
};

// Kinds of triangles and quads.
enum {
    RENDER_DECAL = 1,   // drawn with the GL transformation, offset towards the eye
    RENDER_BLENDED = 2, // depth-sorted with the other blended primitives
    RENDER_OVERLAY = 3  // quads sorted among themselves, drawn last without depth test
};

// Modes of `renderBy`.
enum { RENDER_NORMAL = 0, RENDER_WIRE = 1, RENDER_UNTEXTURED = 2 };

struct RenderLink {
    const ShapeElement* element;
    const PackedColor* colors; // the caller's shape-wide buffer from the element's first vertex, or none
    const Light* light;
    const PackedColor* tint;
    const Matrix4* matrix;
    RenderLink* next;
};

struct RenderTriangle {
    TextureId texture;
    float texCoords[6];
    PackedColor colors[3];
    float vertices[3][4]; // clip coordinates; for decals as given, w = 1
    const Matrix4* matrix; // decals only
    int32_t kind;
};

struct RenderQuad {
    TextureId texture;
    float ua, va, ub, vb;
    PackedColor color;
    float corners[4][4]; // clip coordinates
    int32_t kind;
};

struct RenderLine {
    PackedColor color;
    float points[2][4]; // clip coordinates
};

// A vertex on the screen for the facing test of a batch: normalised x and
// y, and how far off they may be; negative behind the eye.
struct FacingPoint {
    float x, y, error;
};

struct DepthPair {
    void* primitive; // a RenderTriangle or a RenderQuad
    float key;
};

// Outcode bits of the frustum test on clip coordinates.
enum {
    OUT_LEFT = 0x1,
    OUT_RIGHT = 0x10,
    OUT_BOTTOM = 0x100,
    OUT_TOP = 0x1000,
    OUT_NEAR = 0x10000,
    OUT_FAR = 0x100000
};

typedef void (*VertexPointerExtFunction)(int size, unsigned type, int stride, int count, const void* pointer);

class ViewVolume {
public:
    ViewVolume();
    virtual ~ViewVolume();

    void reset();
    void clear();
    // A caller buffer must be 8-byte aligned.
    void initBy(int links, int matrices, int scratchColors, int triangles, int quads, int lines, void* buffer,
                int bufferSize);
    void beginFrame();
    // None reads the current GL matrix instead.
    void setMatrixBy(const Matrix4* projection, const Matrix4* modelview);
    void clearCounters();

    void addShapeBy(const Shape* shape, const PackedColor* colors, const Matrix4* matrix, const Light* light,
                    const PackedColor* tint, int test);
    void addTriangleBy(TextureId texture, const float* texCoords, const PackedColor colors[3], const Vec3 vertices[3],
                       const Matrix4* matrix, int kind, int test);
    void addQuadBy(TextureId texture, float ua, float va, float ub, float vb, PackedColor color,
                   const Vec3 corners[4], int kind, int test);
    void addSpriteBy(TextureId texture, float ua, float va, float ub, float vb, float depthOffset, PackedColor color,
                     const Vec2& offset0, const Vec2& offset1, const Vec3& position, int kind, int test);
    void addLineBy(PackedColor color, const Vec3& from, const Vec3& to, int test);
    void renderBy(int mode, float animationOffset);
    RenderLink* allocLink();

    int32_t dataSize; // in the system's record sizes
    int32_t blockSize; // what the records really take
    uint8_t* dataMemory;
    int32_t owns;

    int32_t hasVertexArrayExt;
    VertexPointerExtFunction glVertexPointerEXT;
    VertexPointerExtFunction glColorPointerEXT;
    VertexPointerExtFunction glTexCoordPointerEXT;

    int32_t usedTextures[VIEW_TEXTURE_LIST_SIZE]; // TextureId + 1, in order of first use
    int32_t usedTextureCount;
    RenderLink* textureHeads[VIEW_TEXTURE_LIST_SIZE];
    RenderLink* textureTails[VIEW_TEXTURE_LIST_SIZE];

    int32_t linkCapacity, linkCount;
    RenderLink* links;
    int32_t matrixCapacity, matrixCount;
    Matrix4* matrices;
    int32_t scratchCapacity, scratchLargest;
    PackedColor* scratchColors;
    int32_t triangleCapacity, triangleCount, trianglePairCount;
    RenderTriangle* triangles;
    DepthPair* trianglePairs;
    int32_t quadCapacity, quadCount, blendedQuadPairCount, overlayQuadPairCount;
    RenderQuad* quads;
    DepthPair* blendedQuadPairs;
    DepthPair* overlayQuadPairs;
    int32_t lineCapacity, lineCount;
    RenderLine* lines;

    int32_t linkOverflow, matrixOverflow, triangleOverflow, quadOverflow, lineOverflow;
    int32_t trianglesDrawn, elementsDrawn, textureBinds;

    Matrix4 projection;
    Matrix4 modelview;
    Matrix4 product; // projection x modelview

private:
    void freeMemory();
    void carveBy(int scratchColors);
    RenderTriangle* takeTriangle();
    RenderQuad* takeQuad();
    bool queueElementBy(const ShapeElement* element, const PackedColor* colors, const Matrix4* matrix,
                        const Light* light, const PackedColor* tint);

    // Drawing passes of renderBy.
    void drawElementsBy(int mode, float animationOffset);
    void drawLinkBy(const RenderLink* link, TextureId texture, int mode, float animationOffset);
    void queueBlendedElementBy(const RenderLink* link, const PackedColor* colors, TextureId texture,
                               float animationOffset);
    const PackedColor* linkColorsBy(const RenderLink* link);
    void setArraysBy(int count, const Vec3* vertices, const PackedColor* colors, const Vec2* texCoords);
    void setFaceStateBy(int faceState);
    void setBlendBy(bool covers);
    bool canBatch(const ShapeElement* element) const;
    int culledFacingBy(int faceState) const;
    void addToBatchBy(const RenderLink* link, const PackedColor* colors, const Vec2* texCoords, int faceState);
    void drawBatch();
    void drawDecals(int mode);
    void drawLines();
    void sortBlended();
    void drawBlendedBy(int mode, int fogOn);
    void drawOverlaysBy(int mode);
    void bindTextureBy(TextureId texture, int mode, TextureId* bound);

    Vec2 animationScratch[ANIMATION_SCRATCH_SIZE];
    int currentFaceState; // culling and depth flags in effect while elements draw

    Vec3 batchVertices[BATCH_VERTEX_LIMIT];
    PackedColor batchColors[BATCH_VERTEX_LIMIT];
    Vec2 batchTexCoords[BATCH_VERTEX_LIMIT];
    uint32_t batchIndices[BATCH_INDEX_LIMIT];
    int batchVertexCount = 0, batchIndexCount = 0;
    int batchFaceState = 0;
    bool batchTextured = false;
    uint8_t batchAlpha = 255; // of all the batch's colours together
    // Of the opaque pass: whether blending was on when it began, whether it
    // is on now (−1 unknown), and whether the bound texture is opaque.
    bool blendEnabled = true;
    int currentBlend = -1;
    bool textureOpaque = true;
    bool frontFaceClockwise = false;
    // Of the element being added: its vertices as the facing test sees
    // them, and where each went in the batch (−1: not yet).
    FacingPoint elementPoints[BATCH_VERTEX_LIMIT];
    int32_t batchSlots[BATCH_VERTEX_LIMIT];

public:
    // 0 draws every opaque element by itself with the GL transformation:
    // the picture the batches are held to.
    int32_t batchElements = 1;
};

// m x (x, y, z, 1).
void transformPointBy(float out[4], const Matrix4& m, const Vec3& v);
int outcodeOf(const float point[4]);
// Ascending by key, so farthest first; equal keys have no fixed order.
void sortTrianglePairsBy(DepthPair* pairs, int first, int last);
void sortQuadPairsBy(DepthPair* pairs, int first, int last);
