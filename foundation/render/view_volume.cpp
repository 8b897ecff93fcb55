/*
 * Collects a frame's triangles, quads, lines and shape elements in fixed-size arrays carved from
 * one block. initBy() sets the capacities and must come first; then each frame calls beginFrame()
 * to empty the arrays and setMatrixBy() before adding. Triangles, quads and lines are transformed
 * to clip space as they are added, so a later matrix change does not move them. Shape elements are
 * instead chained into one list per texture and keep pointers to their data. An item that finds
 * its array full is dropped and sets an overflow flag.
 */
#include "foundation/render/view_volume.h"

#include "foundation/model/data_memory.h"
#include "foundation/model/shape.h"
#include "foundation/platform/error_reporter.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

static ErrorReporter errorReporter("class ViewVolume");

ViewVolume::ViewVolume()
{
    // reset() starts by freeing the block, so both fields need a value before it reads them.
    dataMemory = nullptr;
    owns = 0;
    reset();
}

ViewVolume::~ViewVolume()
{
    freeMemory();
}

void ViewVolume::freeMemory()
{
    if (owns)
        delete[] dataMemory;
    dataMemory = nullptr;
    owns = 0;
}

// Every field from dataSize up to the animation scratch is plain data.
void ViewVolume::clear()
{
    // The block pointer and its ownership are carried over the wipe; releasing the block is left
    // to freeMemory().
    uint8_t* keep = dataMemory;
    int32_t keepOwns = owns;
    // The range follows declaration order: a field moved behind animationScratch would no longer
    // be zeroed, and one with a constructor or virtual table must not be placed inside it.
    memset((void*)&dataSize, 0, (size_t)((uint8_t*)&animationScratch - (uint8_t*)&dataSize));
    dataMemory = keep;
    owns = keepOwns;
}

// The extension string lists names separated by blanks; a name only counts
// as a whole token.
static bool hasExtension(const char* extensions, const char* name)
{
    size_t length = strlen(name);
    // A search for GL_EXT_vertex_array also hits GL_EXT_vertex_array_bgra; there the next
    // character is an underscore, so the hit is skipped and the search goes on behind it. A null
    // string ends the loop at once.
    for (const char* at = extensions; at && (at = strstr(at, name)); at += length) {
        bool starts = at == extensions || at[-1] == ' ';
        bool ends = at[length] == 0 || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

void ViewVolume::reset()
{
    freeMemory();
    clear();
    // Needs a current GL context for a meaningful answer.
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    if (!hasExtension(extensions, "GL_EXT_vertex_array"))
        return;
    glVertexPointerEXT = (VertexPointerExtFunction)SDL_GL_GetProcAddress("glVertexPointerEXT");
    glColorPointerEXT = (VertexPointerExtFunction)SDL_GL_GetProcAddress("glColorPointerEXT");
    glTexCoordPointerEXT = (VertexPointerExtFunction)SDL_GL_GetProcAddress("glTexCoordPointerEXT");
    // One missing entry point is enough to count the extension as absent.
    hasVertexArrayExt = glVertexPointerEXT && glColorPointerEXT && glTexCoordPointerEXT;
}

static size_t alignUp(size_t offset)
{
    // An offset of 20 becomes 24, so records that hold pointers start on an 8-byte boundary.
    return (offset + 7) & ~(size_t)7;
}

// Array sizes in the order they are carved, with the real record sizes.
static size_t realBlockSizeBy(int links, int matrices, int scratch, int triangles, int quads, int lines)
{
    // These steps must match carveBy() in order, element size and rounding; a difference would let
    // the last arrays run past the block.
    size_t size = alignUp(sizeof(RenderLink) * links);
    size = alignUp(size + sizeof(Matrix4) * matrices);
    size = alignUp(size + sizeof(PackedColor) * scratch);
    size = alignUp(size + sizeof(RenderTriangle) * triangles);
    size = alignUp(size + sizeof(DepthPair) * triangles);
    size = alignUp(size + sizeof(RenderQuad) * quads);
    size = alignUp(size + sizeof(DepthPair) * quads * 2);
    // Nothing follows the lines, so their end is not rounded.
    return size + sizeof(RenderLine) * lines;
}

// Expects dataMemory and the capacities to be set already, and scratch to be the count used for
// sizing the block.
void ViewVolume::carveBy(int scratch)
{
    size_t at = 0;
    links = (RenderLink*)(dataMemory + at);
    at = alignUp(at + sizeof(RenderLink) * linkCapacity);
    matrices = (Matrix4*)(dataMemory + at);
    at = alignUp(at + sizeof(Matrix4) * matrixCapacity);
    scratchColors = (PackedColor*)(dataMemory + at);
    at = alignUp(at + sizeof(PackedColor) * scratch);
    triangles = (RenderTriangle*)(dataMemory + at);
    at = alignUp(at + sizeof(RenderTriangle) * triangleCapacity);
    trianglePairs = (DepthPair*)(dataMemory + at);
    at = alignUp(at + sizeof(DepthPair) * triangleCapacity);
    quads = (RenderQuad*)(dataMemory + at);
    at = alignUp(at + sizeof(RenderQuad) * quadCapacity);
    blendedQuadPairs = (DepthPair*)(dataMemory + at);
    // The two quad pair lists share one stretch: with a quad capacity of 100, the blended pairs
    // take entries 0 to 99 and the overlay pairs start at entry 100.
    overlayQuadPairs = blendedQuadPairs + quadCapacity;
    at = alignUp(at + sizeof(DepthPair) * quadCapacity * 2);
    lines = (RenderLine*)(dataMemory + at);
}

void ViewVolume::initBy(int linkCount_, int matrixCount_, int scratch, int triangleCount_, int quadCount_,
                        int lineCount_, void* buffer, int bufferSize)
{
    // Has to precede the capacities, because it zeroes them along with the other plain fields. It
    // also releases the block of an earlier call.
    reset();
    // A negative count becomes 0, an array that is full from the start.
    linkCapacity = std::max(linkCount_, 0);
    matrixCapacity = std::max(matrixCount_, 0);
    scratchCapacity = std::max(scratch, 0);
    triangleCapacity = std::max(triangleCount_, 0);
    quadCapacity = std::max(quadCount_, 0);
    lineCapacity = std::max(lineCount_, 0);
    int64_t systemSize = (int64_t)RENDER_LINK_SIZE * linkCapacity + (int64_t)RENDER_MATRIX_SIZE * matrixCapacity +
                         (int64_t)RENDER_SCRATCH_SIZE * scratchCapacity +
                         (int64_t)(RENDER_TRIANGLE_SIZE + DEPTH_PAIR_SIZE) * triangleCapacity +
                         (int64_t)(RENDER_QUAD_SIZE + 2 * DEPTH_PAIR_SIZE) * quadCapacity +
                         (int64_t)RENDER_LINE_SIZE * lineCapacity;
    size_t realSize = realBlockSizeBy(linkCapacity, matrixCapacity, scratchCapacity, triangleCapacity, quadCapacity,
                                      lineCapacity);
    // Both sums are checked in 64 bits before they are narrowed to 32.
    if (systemSize > 0x7fffffff || realSize > 0x7fffffff)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d) - initBy()", 0x7fffffff);
    dataSize = (int32_t)systemSize;
    blockSize = (int32_t)realSize;
    // Our records hold 64-bit pointers, so a caller buffer must hold the
    // larger real block.
    dataMemory = takeDataMemoryBy(errorReporter, " - initBy()", blockSize, buffer, bufferSize, &owns);
    carveBy(scratchCapacity);
    // Until setMatrixBy() is called, points pass through unchanged with w = 1.
    setIdentityMatrix(projection);
    setIdentityMatrix(modelview);
    setIdentityMatrix(product);
    clearCounters();
}

// Resets counts and lists but leaves the records in place to be overwritten. The drawing counters
// are not touched, so they can add up over several frames until clearCounters().
void ViewVolume::beginFrame()
{
    usedTextureCount = 0;
    // A head left from the last frame would make queueElementBy() append to a stale link instead
    // of starting a new list.
    memset(textureHeads, 0, sizeof(textureHeads));
    memset(textureTails, 0, sizeof(textureTails));
    linkCount = 0;
    matrixCount = 0;
    triangleCount = 0;
    trianglePairCount = 0;
    quadCount = 0;
    blendedQuadPairCount = 0;
    overlayQuadPairCount = 0;
    lineCount = 0;
    linkOverflow = matrixOverflow = triangleOverflow = quadOverflow = lineOverflow = 0;
}

void ViewVolume::setMatrixBy(const Matrix4* newProjection, const Matrix4* newModelview)
{
    if (newProjection)
        projection = *newProjection;
    else
        glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    if (newModelview)
        modelview = *newModelview;
    else
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
    // The modelview acts on a point first, then the projection. Sprites use the two factors
    // separately, so all three matrices must be kept in step.
    multiplyMatrixBy(product, projection, modelview);
}

void ViewVolume::clearCounters()
{
    trianglesDrawn = 0;
    elementsDrawn = 0;
    textureBinds = 0;
    scratchLargest = 0;
}

void transformPointBy(float out[4], const Matrix4& m, const Vec3& v)
{
    // Matrices are stored by column and the point's w is taken as 1. With identity plus m[12] = 5,
    // the point (1, 2, 3) becomes (6, 2, 3, 1).
    for (int r = 0; r < 4; r++)
        out[r] = m[r] * v.x + m[4 + r] * v.y + m[8 + r] * v.z + m[12 + r];
}

// Compares against w without dividing, so a point with w = 0 is no problem. A point on a plane
// counts as inside: with w = 2, x = 3 gives OUT_RIGHT and x = 2 gives no bit.
int outcodeOf(const float p[4])
{
    float w = p[3];
    int code = 0;
    if (p[0] < -w)
        code |= OUT_LEFT;
    else if (p[0] > w)
        code |= OUT_RIGHT;
    if (p[1] < -w)
        code |= OUT_BOTTOM;
    else if (p[1] > w)
        code |= OUT_TOP;
    if (p[2] < -w)
        code |= OUT_NEAR;
    else if (p[2] > w)
        code |= OUT_FAR;
    return code;
}

// Element boxes count a point on a plane as outside.
static int boxOutcodeOf(const float p[4])
{
    // With w = 2, x = 2 already gives OUT_RIGHT here, so a flat element lying exactly in a clip
    // plane is culled.
    float w = p[3];
    int code = 0;
    if (p[0] <= -w)
        code |= OUT_LEFT;
    else if (p[0] >= w)
        code |= OUT_RIGHT;
    if (p[1] <= -w)
        code |= OUT_BOTTOM;
    else if (p[1] >= w)
        code |= OUT_TOP;
    if (p[2] <= -w)
        code |= OUT_NEAR;
    else if (p[2] >= w)
        code |= OUT_FAR;
    return code;
}

static bool allOutsideOnePlane(const float (*points)[4], int count)
{
    // A bit survives only if every point has it. Codes LEFT, LEFT|TOP, LEFT leave LEFT and the
    // item is dropped; LEFT, TOP, RIGHT leave 0 and it is kept, even if it misses the view. No
    // visible item is lost this way.
    int common = ~0;
    for (int i = 0; i < count; i++)
        common &= outcodeOf(points[i]);
    return common != 0;
}

RenderTriangle* ViewVolume::takeTriangle()
{
    if (triangleCount >= triangleCapacity) {
        triangleOverflow = 1;
        return nullptr;
    }
    // The slot is not counted yet. The caller raises triangleCount once the triangle is accepted,
    // so a culled one leaves its slot for the next.
    return &triangles[triangleCount];
}

RenderQuad* ViewVolume::takeQuad()
{
    if (quadCount >= quadCapacity) {
        quadOverflow = 1;
        return nullptr;
    }
    return &quads[quadCount];
}

void ViewVolume::addTriangleBy(TextureId texture, const float* texCoords, const PackedColor colors[3],
                               const Vec3 vertices[3], const Matrix4* matrix, int kind, int test)
{
    RenderTriangle* t = takeTriangle();
    if (!t)
        return;
    for (int i = 0; i < 3; i++) {
        Vec3 v = vertices[i];
        // Without a matrix the vertices are taken as world positions. With one, the resulting w is
        // dropped, so the matrix must not be a projection.
        if (matrix) {
            float world[4];
            transformPointBy(world, *matrix, v);
            v = {world[0], world[1], world[2]};
        }
        transformPointBy(t->vertices[i], product, v);
    }
    if (test && allOutsideOnePlane(t->vertices, 3))
        return;
    t->texture = texture;
    // An untextured triangle leaves whatever coordinates the slot held before, so they mean
    // nothing when the texture is negative.
    if (texture >= 0 && texCoords)
        memcpy(t->texCoords, texCoords, sizeof(t->texCoords));
    memcpy(t->colors, colors, sizeof(t->colors));
    t->kind = kind;
    // Only the pointer is kept; the matrix must outlive the queued triangle.
    t->matrix = matrix;
    // For a decal the clip-space points served just the visibility test. The record gets the
    // untransformed vertices back, and whoever draws it still has to apply the matrix.
    if (kind == RENDER_DECAL) {
        for (int i = 0; i < 3; i++) {
            t->vertices[i][0] = vertices[i].x;
            t->vertices[i][1] = vertices[i].y;
            t->vertices[i][2] = vertices[i].z;
            t->vertices[i][3] = 1;
        }
    }
    triangleCount++;
}

static void storeQuadBy(RenderQuad* q, TextureId texture, float ua, float va, float ub, float vb, PackedColor color,
                        int kind)
{
    q->texture = texture;
    // As with triangles, a negative texture leaves old coordinates in the record.
    if (texture >= 0) {
        q->ua = ua;
        q->va = va;
        q->ub = ub;
        q->vb = vb;
    }
    q->color = color;
    q->kind = kind;
}

void ViewVolume::addQuadBy(TextureId texture, float ua, float va, float ub, float vb, PackedColor color,
                           const Vec3 corners[4], int kind, int test)
{
    RenderQuad* q = takeQuad();
    if (!q)
        return;
    for (int i = 0; i < 4; i++)
        transformPointBy(q->corners[i], product, corners[i]);
    if (test && allOutsideOnePlane(q->corners, 4))
        return;
    storeQuadBy(q, texture, ua, va, ub, vb, color, kind);
    quadCount++;
}

void ViewVolume::addSpriteBy(TextureId texture, float ua, float va, float ub, float vb, float depthOffset,
                             PackedColor color, const Vec2& o0, const Vec2& o1, const Vec3& position, int kind,
                             int test)
{
    RenderQuad* q = takeQuad();
    if (!q)
        return;
    float eye[4];
    // The corners are spread in eye space, so the sprite faces the viewer however the camera is
    // turned. An eye position of (1, 2, -10) with offsets (-1, -1) and (1, 1) and a depth offset
    // of 0.5 gives a square from (0, 1) to (2, 3) at z = -9.5.
    transformPointBy(eye, modelview, position);
    float z = eye[2] + depthOffset;
    const Vec3 corners[4] = {
        {eye[0] + o0.x, eye[1] + o0.y, z},
        {eye[0] + o1.x, eye[1] + o0.y, z},
        {eye[0] + o1.x, eye[1] + o1.y, z},
        {eye[0] + o0.x, eye[1] + o1.y, z},
    };
    // The modelview is already in the corners, so only the projection remains.
    for (int i = 0; i < 4; i++)
        transformPointBy(q->corners[i], projection, corners[i]);
    if (test && allOutsideOnePlane(q->corners, 4))
        return;
    storeQuadBy(q, texture, ua, va, ub, vb, color, kind);
    quadCount++;
}

void ViewVolume::addLineBy(PackedColor color, const Vec3& from, const Vec3& to, int test)
{
    if (lineCount >= lineCapacity) {
        lineOverflow = 1;
        return;
    }
    RenderLine* line = &lines[lineCount];
    transformPointBy(line->points[0], product, from);
    transformPointBy(line->points[1], product, to);
    // Returning before the count is raised frees the slot for the next line.
    if (test && allOutsideOnePlane(line->points, 2))
        return;
    line->color = color;
    lineCount++;
}

RenderLink* ViewVolume::allocLink()
{
    if (linkCount >= linkCapacity) {
        linkOverflow = 1;
        return nullptr;
    }
    // Unlike the triangle and quad slots, a link is counted at once, so visibility must be decided
    // before calling.
    return &links[linkCount++];
}

static bool elementBoxOutside(const ShapeElement* e, const Matrix4& pm)
{
    int common = ~0;
    for (int i = 0; i < 8; i++) {
        // The three low bits of i choose minimum or maximum for x, y and z: i = 5 takes the
        // maximum x, minimum y and maximum z.
        Vec3 corner = {i & 1 ? e->boxMax.x : e->boxMin.x, i & 2 ? e->boxMax.y : e->boxMin.y,
                       i & 4 ? e->boxMax.z : e->boxMin.z};
        float p[4];
        transformPointBy(p, pm, corner);
        common &= boxOutcodeOf(p);
    }
    return common != 0;
}

static bool isPoolTexture(TextureId texture)
{
    // The texture number plus 1 indexes the lists, so -1, no texture, uses list 0 and the highest
    // number allowed uses the last list.
    return texture >= -1 && texture < VIEW_TEXTURE_LIST_SIZE - 1;
}

bool ViewVolume::queueElementBy(const ShapeElement* e, const PackedColor* colors, const Matrix4* matrix,
                                const Light* light, const PackedColor* tint)
{
    RenderLink* link = allocLink();
    if (!link)
        return false;
    // The caller has checked the range with isPoolTexture(); nothing here guards the index.
    int list = e->textureId + 1;
    // A list is entered in usedTextures when its first link arrives, so each appears once, in
    // order of first use. Later links go to the tail and keep the order of adding.
    if (!textureHeads[list]) {
        usedTextures[usedTextureCount++] = list;
        textureHeads[list] = link;
    } else {
        textureTails[list]->next = link;
    }
    textureTails[list] = link;
    link->element = e;
    // The colours cover the whole shape: an element whose firstVertex is 40 starts at colors + 40.
    link->colors = colors ? colors + e->firstVertex : nullptr;
    link->light = light;
    link->tint = tint;
    link->matrix = matrix;
    // The slot may still hold a next pointer from an earlier frame, which would continue the list
    // into old links.
    link->next = nullptr;
    return true;
}

void ViewVolume::addShapeBy(const Shape* shape, const PackedColor* colors, const Matrix4* matrix, const Light* light,
                            const PackedColor* tint, int test)
{
    if (!shape || shape->elementCount <= 0)
        return;
    // Links store a matrix pointer, so the current GL modelview is copied to a slot that stays put
    // until the next beginFrame(). The slot is used up even if all elements are culled; with none
    // left the whole shape is skipped.
    if (!matrix) {
        if (matrixCount >= matrixCapacity) {
            matrixOverflow = 1;
            return;
        }
        Matrix4* slot = &matrices[matrixCount++];
        glGetFloatv(GL_MODELVIEW_MATRIX, slot->m);
        matrix = slot;
    }
    Matrix4 pm;
    // Takes box corners straight from shape space to clip space, computed once for all elements.
    multiplyMatrixBy(pm, product, *matrix);
    for (int i = 0; i < shape->elementCount; i++) {
        const ShapeElement* e = &shape->elements[i];
        // A texture outside the pool would index past the list arrays.
        if (e->groupCount < 1 || !isPoolTexture(e->textureId))
            continue;
        if (test && elementBoxOutside(e, pm))
            continue;
        // A full link array ends the queueing of the rest of the shape.
        if (!queueElementBy(e, colors, matrix, light, tint))
            return;
    }
}

// The standard sort needs no stack of its own, so sorted input cannot
// overflow one; both lists share it.
static void sortDepthPairsBy(DepthPair* pairs, int first, int last)
{
    // last is inclusive, hence the + 1 for the end. An empty or one-entry range is left alone.
    // Keys end up ascending, and pairs with equal keys may come out in any order.
    if (first < last)
        std::sort(pairs + first, pairs + last + 1,
                  [](const DepthPair& a, const DepthPair& b) { return a.key < b.key; });
}

// Called with first = 0 and last = count - 1, an empty list gives last = -1 and nothing is
// touched.
void sortTrianglePairsBy(DepthPair* pairs, int first, int last)
{
    sortDepthPairsBy(pairs, first, last);
}

void sortQuadPairsBy(DepthPair* pairs, int first, int last)
{
    sortDepthPairsBy(pairs, first, last);
}
