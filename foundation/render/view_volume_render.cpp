/*
 * Draws one frame's queue in passes whose order matters. `renderBy` saves the GL matrices and fog,
 * loads the queue's own projection and modelview for elements and decals, then switches to
 * identity matrices for lines, blended primitives and overlays, whose vertices are already clip
 * coordinates. Opaque elements are merged on the CPU into batches, and `drawBatch` sends one when
 * the texture or face state changes or room runs out. Blended elements met in that pass are queued
 * as triangles, so sorting has to come after it. Face state, blending and textures are tracked to
 * skip calls that change nothing.
 */
#include "foundation/render/view_volume.h"

#include "foundation/image/texture.h"
#include "foundation/model/shape.h"
#include "foundation/model/shape_shading.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

// The drawing passes of the render queue, in their fixed order.

static const float ONE_THIRD = 0.33333334f;

// Pool and slot come from the id by division and remainder. No texture, no manager, a missing pool
// or a slot past the pool's count all give 0, which means no animation.
static int animationKindOf(TextureId texture)
{
    if (texture < 0 || !textureManagerPtr)
        return 0;
    const Texture* pool = textureManagerPtr->pools[texture / TEXTURE_ID_POOL_STRIDE];
    int object = texture % TEXTURE_ID_POOL_STRIDE;
    if (!pool || object >= pool->objectCount)
        return 0;
    return pool->objects[object].animationKind;
}

// Kinds 1 and 3 move v by plus or minus the offset, 2 and 4 move u; another kind leaves the
// coordinates alone. With kind 3 and offset 0.25, v 0.5 becomes 0.25.
static Vec2 shiftedBy(Vec2 uv, int kind, float offset)
{
    switch (kind) {
    case 1:
        uv.y += offset;
        break;
    case 2:
        uv.x += offset;
        break;
    case 3:
        uv.y -= offset;
        break;
    case 4:
        uv.x -= offset;
        break;
    }
    return uv;
}

// Leaves GL_MODELVIEW as the matrix mode, which the later glPushMatrix and glMultMatrixf calls
// count on.
static void loadMatricesBy(const Matrix4& projection, const Matrix4& modelview)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview.m);
}

static void loadIdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// `bound` belongs to the calling pass, which starts it at −2: neither an id nor the −1 of no
// texture, so the first call sets the state. Call it only outside glBegin and glEnd, where GL
// accepts texture changes.
void ViewVolume::bindTextureBy(TextureId texture, int mode, TextureId* bound)
{
    if (texture == *bound)
        return;
    *bound = texture;
    if (texture < 0 || mode == RENDER_UNTEXTURED || !textureManagerPtr) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    textureManagerPtr->activateBy(texture);
    textureBinds++;
}

// The colours a link is drawn with, or none when the scratch it needs is too
// small for the element.
const PackedColor* ViewVolume::linkColorsBy(const RenderLink* link)
{
    const ShapeElement* e = link->element;
    bool stored = e->flags & ELEMENT_STORED_COLORS;
    // A caller's buffer is used as it is when the element has stored colours, whatever the light
    // and tint, or when there is neither light nor tint.
    if (link->colors && (stored || (!link->light && !link->tint)))
        return link->colors;
    // Without a caller's buffer, stored colours give way to a tint but not to a light alone.
    if (!link->colors && ((stored && !link->tint) || (!link->light && !link->tint)))
        return e->colors();
    if (e->vertexCount > scratchCapacity)
        return nullptr;
    // Keeps the largest size asked of the scratch so far.
    if (e->vertexCount > scratchLargest)
        scratchLargest = e->vertexCount;

    Matrix4 inverse;
    // A matrix that cannot be inverted is replaced by the identity, so the shading still gets a
    // defined one.
    if (!invertMatrixBy(inverse, *link->matrix))
        setIdentityMatrix(inverse);
    int tintMode = SHADING_ADD;
    if (link->colors) {
        // Copied first, so that light and tint are added in the scratch and the caller's buffer
        // stays as it was.
        memcpy(scratchColors, link->colors, sizeof(PackedColor) * e->vertexCount);
        if (link->light)
            getShapeRenderingInfoShadingColorBufferBy(scratchColors, SHADING_ADD, e, link->light, &inverse);
    } else if (link->light) {
        getShapeRenderingInfoShadingColorBufferBy(scratchColors, SHADING_SET, e, link->light, &inverse);
    } else {
        // No light has written the scratch, which may still hold another element's colours, so the
        // tint must set and not add.
        tintMode = SHADING_SET;
    }
    if (link->tint)
        fillShadingColorBufferBy(scratchColors, tintMode, e, *link->tint);
    // The next link may overwrite the scratch, so these colours must be copied or drawn before
    // this method is called again.
    return scratchColors;
}

// Blended elements become depth-sorted triangles; only their triangle
// groups are drawn.
void ViewVolume::queueBlendedElementBy(const RenderLink* link, const PackedColor* colors, TextureId texture,
                                       float offset)
{
    const ShapeElement* e = link->element;
    const Vec3* vertices = e->vertices();
    const Vec2* texCoords = e->texCoords();
    int kind = animationKindOf(texture);
    for (int g = 0; g < e->groupCount; g++) {
        const PrimitiveGroup* group = &e->groups()[g];
        if (group->mode != PRIMITIVE_TRIANGLES)
            continue;
        const uint32_t* indices = group->indices();
        // Indices left after the last full three are ignored: 8 indices give 2 triangles.
        for (int i = 0; i + 2 < group->indexCount; i += 3) {
            Vec3 corners[3];
            PackedColor cornerColors[3];
            float uv[6];
            for (int c = 0; c < 3; c++) {
                uint32_t v = indices[i + c];
                float world[4];
                // The model matrix is applied here, so addTriangleBy gets none with the triangle.
                transformPointBy(world, *link->matrix, vertices[v]);
                corners[c] = {world[0], world[1], world[2]};
                cornerColors[c] = colors[v];
                // Shifted one vertex at a time, so the size of `animationScratch` sets no limit
                // here.
                Vec2 shifted = shiftedBy(texCoords[v], kind, offset);
                uv[2 * c] = shifted.x;
                uv[2 * c + 1] = shifted.y;
            }
            addTriangleBy(texture, uv, cornerColors, corners, nullptr, RENDER_BLENDED, 1);
        }
    }
}

// The arrays are handed over by pointer and must stay unchanged until the draw that follows.
// Stride 0 means tightly packed. Without `texCoords` the earlier pointer stays set but is not
// read, because drawElementsBy has disabled that array.
void ViewVolume::setArraysBy(int n, const Vec3* vertices, const PackedColor* colors, const Vec2* texCoords)
{
    if (hasVertexArrayExt) {
        glVertexPointerEXT(3, GL_FLOAT, 0, n, vertices);
        glColorPointerEXT(4, GL_UNSIGNED_BYTE, 0, n, colors);
        if (texCoords)
            glTexCoordPointerEXT(2, GL_FLOAT, 0, n, texCoords);
        return;
    }
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    if (texCoords)
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
}

// Only a change of face state is sent: each state change makes the driver
// validate the next draw again.
void ViewVolume::setFaceStateBy(int faceState)
{
    if (faceState == currentFaceState)
        return;
    currentFaceState = faceState;
    // ELEMENT_NO_CULLING wins over ELEMENT_CULL_FRONT. culledFacingBy has to decide the same way,
    // or batches would lose triangles that GL draws.
    if (faceState & ELEMENT_NO_CULLING) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(faceState & ELEMENT_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    if (faceState & ELEMENT_NO_DEPTH_TEST)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
}

// A draw of full alpha in its texture and its colours covers what lies
// behind it, blended or not: it is sent without blending, the same picture,
// and the driver then neither reads the frame buffer nor blends.
void ViewVolume::setBlendBy(bool covers)
{
    // Blending that was off when the pass began is never turned on here. The result is 0 or 1, so
    // it differs from the unknown −1 and the first call always reaches GL.
    int blend = blendEnabled && !covers;
    if (blend == currentBlend)
        return;
    currentBlend = blend;
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

// The bitwise and of the alphas is 255 only if each of them is. Other results are no measure of
// opacity: 128 and 127 give 0. No colours at all give 255.
static uint8_t alphaOf(const PackedColor* colors, int count)
{
    uint8_t all = 255;
    for (int i = 0; i < count; i++)
        all &= colors[i].a;
    return all;
}

// Triangle lists join a batch; strips and fans are drawn as they are.
bool ViewVolume::canBatch(const ShapeElement* e) const
{
    // An element that passes these limits fits an empty batch by itself, so one flush in
    // addToBatchBy always makes enough room. The vertex limit also bounds `elementPoints` and
    // `batchSlots`.
    if (!batchElements || e->vertexCount > BATCH_VERTEX_LIMIT)
        return false;
    int indices = 0;
    for (int g = 0; g < e->groupCount; g++) {
        const PrimitiveGroup* group = &e->groups()[g];
        if (group->mode != PRIMITIVE_TRIANGLES)
            return false;
        indices += group->indexCount;
    }
    return indices <= BATCH_INDEX_LIMIT;
}

// A list of 12 indices counts as 4 triangles, a strip or fan of 12 as 10.
static void countTrianglesBy(const PrimitiveGroup* group, int32_t* drawn)
{
    if (group->mode == PRIMITIVE_TRIANGLES)
        *drawn += group->indexCount / 3;
    else if (group->indexCount > 2)
        *drawn += group->indexCount - 2;
}

// Our transform and GL's round differently: a vertex is taken to be off by
// up to NDC_ERROR of its size, far above either's rounding, so that only a
// triangle GL is sure to cull is left out of a batch and one near edge-on is
// left to GL.
static const float NDC_ERROR = 1e-5f;

// A vertex taken to the screen by a matrix to clip coordinates (z is not
// needed).
static FacingPoint facingPointOf(const Matrix4& toClip, const Vec3& v)
{
    const float* m = toClip.m;
    // The matrices are column-major, as glLoadMatrixf takes them, so the row that makes w lies at
    // 3, 7, 11 and 15.
    float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    // Without a branch, so that the loop over the vertices runs on vectors;
    // a vertex behind the eye gets a negative allowance: GL decides after
    // clipping.
    float perW = 1 / (w > 0 ? w : 1);
    float x = (m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]) * perW;
    float y = (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]) * perW;
    return {x, y, w > 0 ? NDC_ERROR * (1 + fabsf(x) + fabsf(y)) : -1};
}

// 1 counter-clockwise on the screen, −1 clockwise, 0 when not sure.
static int facingOf(const FacingPoint& a, const FacingPoint& b, const FacingPoint& c)
{
    if (a.error < 0 || b.error < 0 || c.error < 0)
        return 0;
    float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    float cross = e1x * e2y - e1y * e2x;
    float error1 = a.error + b.error, error2 = a.error + c.error;
    // Each edge may be off by the summed errors of its two ends; the bound is the most this can
    // change the cross product. For (0, 0), (1, 0), (0, 1) the cross product is 1 and the bound
    // about 6e-5, so the answer is 1.
    float bound = error1 * (fabsf(e2x) + fabsf(e2y)) + error2 * (fabsf(e1x) + fabsf(e1y)) + 2 * error1 * error2;
    if (cross > bound)
        return 1;
    return cross < -bound ? -1 : 0;
}

// The facing (of counter-clockwise window order) that GL culls under a face
// state, 0 for none.
int ViewVolume::culledFacingBy(int faceState) const
{
    if (faceState & ELEMENT_NO_CULLING)
        return 0;
    // With counter-clockwise fronts a back face is clockwise, −1; culling fronts instead turns
    // that into 1.
    int back = frontFaceClockwise ? 1 : -1;
    return faceState & ELEMENT_CULL_FRONT ? -back : back;
}

// The batch keeps the order of the elements and of their triangles, so the
// picture is the one the elements make drawn one by one. Only the vertices
// of the triangles kept are taken into the batch.
void ViewVolume::addToBatchBy(const RenderLink* link, const PackedColor* colors, const Vec2* texCoords,
                              int faceState)
{
    const ShapeElement* e = link->element;
    int indices = 0;
    // Every index is counted, though culling may drop some: an upper bound is enough to keep the
    // arrays from overflowing.
    for (int g = 0; g < e->groupCount; g++)
        indices += e->groups()[g].indexCount;
    // A batch is one draw with one face state, so what is pending goes out before `batchFaceState`
    // changes: drawBatch reads it.
    if (faceState != batchFaceState || batchVertexCount + e->vertexCount > BATCH_VERTEX_LIMIT ||
        batchIndexCount + indices > BATCH_INDEX_LIMIT)
        drawBatch();
    batchFaceState = faceState;
    // Equal for all elements of a texture list, and drawElementsBy flushes between lists, so a
    // batch never mixes the two cases.
    batchTextured = texCoords != nullptr;

    const Matrix4& m = *link->matrix;
    const Vec3* vertices = e->vertices();
    int culled = culledFacingBy(faceState);
    if (culled) {
        Matrix4 toClip;
        // `product` is the projection times the modelview that renderBy loads into GL, so the
        // facing test sees the element where GL would put it.
        multiplyMatrixBy(toClip, product, m);
        for (int i = 0; i < e->vertexCount; i++)
            elementPoints[i] = facingPointOf(toClip, vertices[i]);
    }
    // Slots hold for one element only; old ones would tie its triangles to another element's
    // vertices.
    for (int i = 0; i < e->vertexCount; i++)
        batchSlots[i] = -1;
    for (int g = 0; g < e->groupCount; g++) {
        const PrimitiveGroup* group = &e->groups()[g];
        const uint32_t* from = group->indices();
        for (int i = 0; i + 2 < group->indexCount; i += 3) {
            const FacingPoint* points = elementPoints;
            if (culled && facingOf(points[from[i]], points[from[i + 1]], points[from[i + 2]]) == culled)
                continue;
            for (int c = 0; c < 3; c++) {
                uint32_t v = from[i + c];
                // A vertex shared by several triangles is transformed and stored at its first use;
                // later uses take the same slot.
                if (batchSlots[v] < 0) {
                    int slot = batchSlots[v] = batchVertexCount++;
                    const Vec3& p = vertices[v];
                    // The model matrix is applied here, so a batch is drawn under the plain
                    // modelview. The bottom row is not used: model matrices are taken to be
                    // affine.
                    batchVertices[slot] = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                                           m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                           m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
                    batchColors[slot] = colors[v];
                    // Only kept vertices count, so a culled translucent triangle does not force
                    // blending on the batch.
                    batchAlpha &= colors[v].a;
                    if (texCoords)
                        batchTexCoords[slot] = texCoords[v];
                }
                batchIndices[batchIndexCount++] = (uint32_t)batchSlots[v];
            }
        }
        // Counts the whole group, culled triangles included, so the figure equals that of elements
        // drawn one by one.
        countTrianglesBy(group, &trianglesDrawn);
    }
}

void ViewVolume::drawBatch()
{
    // No indices also means no vertices, since addToBatchBy stores a vertex only for a triangle it
    // keeps.
    if (batchIndexCount) {
        setFaceStateBy(batchFaceState);
        // `textureOpaque` describes the current list's texture, so the batch must go out before
        // the next texture is activated.
        setBlendBy(textureOpaque && batchAlpha == 255);
        setArraysBy(batchVertexCount, batchVertices, batchColors, batchTextured ? batchTexCoords : nullptr);
        glDrawElements(GL_TRIANGLES, batchIndexCount, GL_UNSIGNED_INT, batchIndices);
    }
    batchVertexCount = 0;
    batchIndexCount = 0;
    batchAlpha = 255;
}

void ViewVolume::drawLinkBy(const RenderLink* link, TextureId texture, int mode, float offset)
{
    const ShapeElement* e = link->element;
    const PackedColor* colors = linkColorsBy(link);
    if (!colors)
        return;
    // These are drawn later by drawBlendedBy, so the pending batch can stay open.
    if (e->flags & ELEMENT_BLENDED) {
        // The element's own id goes along even in untextured mode; bindTextureBy turns texturing
        // off when the triangle is drawn.
        queueBlendedElementBy(link, colors, e->textureId, offset);
        return;
    }
    const Vec2* texCoords = nullptr;
    if (texture >= 0) {
        texCoords = e->texCoords();
        int kind = animationKindOf(texture);
        if (kind) {
            // The shifted coordinates live in a fixed scratch.
            if (e->vertexCount > ANIMATION_SCRATCH_SIZE)
                return;
            for (int i = 0; i < e->vertexCount; i++)
                animationScratch[i] = shiftedBy(texCoords[i], kind, offset);
            texCoords = animationScratch;
        }
    }
    int faceState = e->flags & (ELEMENT_NO_CULLING | ELEMENT_CULL_FRONT | ELEMENT_NO_DEPTH_TEST);
    if (canBatch(e)) {
        addToBatchBy(link, colors, texCoords, faceState);
        return;
    }
    // The pending batch holds earlier elements of the list and must be drawn first to keep their
    // order.
    drawBatch();
    setArraysBy(e->vertexCount, e->vertices(), colors, texCoords);
    glPushMatrix();
    // Unlike a batch's, these vertices are still in model coordinates, so GL applies the matrix,
    // for this element only.
    glMultMatrixf(link->matrix->m);
    setFaceStateBy(faceState);
    setBlendBy(textureOpaque && alphaOf(colors, e->vertexCount) == 255);
    for (int g = 0; g < e->groupCount; g++) {
        const PrimitiveGroup* group = &e->groups()[g];
        glDrawElements(group->mode, group->indexCount, GL_UNSIGNED_INT, group->indices());
        countTrianglesBy(group, &trianglesDrawn);
    }
    glPopMatrix();
}

void ViewVolume::drawElementsBy(int mode, float offset)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // −1 equals no combination of the face flags, so the first draw sends its state whatever GL
    // had before.
    currentFaceState = -1;
    GLint frontFace = GL_CCW;
    // The CPU facing test must agree with GL on which winding is the front, or it would drop the
    // visible side.
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    frontFaceClockwise = frontFace == GL_CW;
    batchVertexCount = 0;
    batchIndexCount = 0;
    batchAlpha = 255;
    blendEnabled = glIsEnabled(GL_BLEND);
    currentBlend = -1;
    for (int i = 0; i < usedTextureCount; i++) {
        int list = usedTextures[i];
        // List 0 gives −1, untextured, and list 7 gives id 6. In untextured mode every list gives
        // −1 but is still walked, so no element is lost.
        TextureId texture = mode == RENDER_UNTEXTURED || !textureManagerPtr ? -1 : list - 1;
        if (texture >= 0) {
            glEnable(GL_TEXTURE_2D);
            textureManagerPtr->activateBy(texture);
            textureBinds++;
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        textureOpaque = texture < 0 || textureManagerPtr->isOpaqueBy(texture);
        for (const RenderLink* link = textureHeads[list]; link; link = link->next) {
            elementsDrawn++;
            drawLinkBy(link, texture, mode, offset);
        }
        // Must come before the texture is disabled or the next one activated, as the batch was
        // gathered for this one.
        drawBatch();
        if (texture >= 0)
            glDisable(GL_TEXTURE_2D);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Covering draws may have turned blending off; the later passes need it as it was.
    if (blendEnabled)
        glEnable(GL_BLEND);
}

void ViewVolume::drawDecals(int mode)
{
    loadMatricesBy(projection, modelview);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the decals towards the eye in depth, so they win the test against a
    // surface in the same plane.
    glPolygonOffset(-1, -1);
    TextureId bound = -2;
    for (int i = 0; i < triangleCount; i++) {
        const RenderTriangle* t = &triangles[i];
        if (t->kind != RENDER_DECAL)
            continue;
        glPushMatrix();
        // Without a matrix the vertices are already in the space the modelview expects.
        if (t->matrix)
            glMultMatrixf(t->matrix->m);
        // Has to precede glBegin, as GL allows no texture change inside it.
        bindTextureBy(t->texture, mode, &bound);
        glBegin(GL_TRIANGLES);
        for (int v = 0; v < 3; v++) {
            glColor4ubv(&t->colors[v].r);
            glTexCoord2f(t->texCoords[2 * v], t->texCoords[2 * v + 1]);
            glVertex3fv(t->vertices[v]);
        }
        glEnd();
        trianglesDrawn++;
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ViewVolume::drawLines()
{
    // The points are clip coordinates with their own w, so identity matrices must be loaded; GL
    // still divides by w.
    glBegin(GL_LINES);
    glColor3f(1, 1, 1);
    for (int i = 0; i < lineCount; i++) {
        const RenderLine* line = &lines[i];
        glColor3ub(line->color.r, line->color.g, line->color.b);
        glVertex4fv(line->points[0]);
        glVertex4fv(line->points[1]);
    }
    glEnd();
}

void ViewVolume::sortBlended()
{
    trianglePairCount = 0;
    for (int i = 0; i < triangleCount; i++) {
        RenderTriangle* t = &triangles[i];
        // The key is minus the mean clip z, so ascending keys run from far to near. Depths 9, 12
        // and 15 give about −12, which sorts before a quad at depth 10 with key −10.
        if (t->kind == RENDER_BLENDED)
            trianglePairs[trianglePairCount++] = {t, -(t->vertices[0][2] + t->vertices[1][2] + t->vertices[2][2]) *
                                                         ONE_THIRD};
    }
    blendedQuadPairCount = 0;
    overlayQuadPairCount = 0;
    for (int i = 0; i < quadCount; i++) {
        RenderQuad* q = &quads[i];
        // A quad's depth is the mean of corners 0 and 1.
        float key = -(q->corners[0][2] + q->corners[1][2]) * 0.5f;
        if (q->kind == RENDER_BLENDED)
            blendedQuadPairs[blendedQuadPairCount++] = {q, key};
        else if (q->kind == RENDER_OVERLAY)
            overlayQuadPairs[overlayQuadPairCount++] = {q, key};
    }
    sortTrianglePairsBy(trianglePairs, 0, trianglePairCount - 1);
    sortQuadPairsBy(blendedQuadPairs, 0, blendedQuadPairCount - 1);
}

// Expects an open glBegin(GL_QUADS). Corners go out from 3 down to 0, so corner 3 gets (ua, va)
// and corner 0 gets (ua, vb).
static void drawQuad(const RenderQuad* q)
{
    glColor4ubv(&q->color.r);
    glTexCoord2f(q->ua, q->va);
    glVertex4fv(q->corners[3]);
    glTexCoord2f(q->ub, q->va);
    glVertex4fv(q->corners[2]);
    glTexCoord2f(q->ub, q->vb);
    glVertex4fv(q->corners[1]);
    glTexCoord2f(q->ua, q->vb);
    glVertex4fv(q->corners[0]);
}

static void drawTriangle(const RenderTriangle* t)
{
    for (int v = 0; v < 3; v++) {
        // Reads four bytes from `r` on, so the colour has to be laid out as r, g, b, a.
        glColor4ubv(&t->colors[v].r);
        glTexCoord2f(t->texCoords[2 * v], t->texCoords[2 * v + 1]);
        glVertex4fv(t->vertices[v]);
    }
}

// The two sorted lists merged; on equal keys the quad goes first. A batch
// ends whenever the primitive type or the texture changes.
void ViewVolume::drawBlendedBy(int mode, int fogOn)
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    int i = 0;
    int j = 0;
    GLenum batch = 0;
    bool batchOpen = false;
    TextureId bound = -2;
    while (i < trianglePairCount || j < blendedQuadPairCount) {
        // Takes the smaller key, the farther primitive. Triangle −12 against quad −10: −12 >= −10
        // is false, so the triangle goes first. Once one list runs out, the other is used up.
        bool quad = j < blendedQuadPairCount && (i >= trianglePairCount || trianglePairs[i].key >= blendedQuadPairs[j].key);
        const RenderQuad* q = quad ? (const RenderQuad*)blendedQuadPairs[j].primitive : nullptr;
        const RenderTriangle* t = quad ? nullptr : (const RenderTriangle*)trianglePairs[i].primitive;
        GLenum type = quad ? GL_QUADS : GL_TRIANGLES;
        TextureId texture = quad ? q->texture : t->texture;
        if (!batchOpen || type != batch || texture != bound) {
            if (batchOpen)
                glEnd();
            // Fog applies to triangles only. It can change only between glEnd and glBegin, and a
            // change of type always opens a new batch.
            if (fogOn && !quad)
                glEnable(GL_FOG);
            else
                glDisable(GL_FOG);
            bindTextureBy(texture, mode, &bound);
            glBegin(type);
            batch = type;
            batchOpen = true;
        }
        if (quad) {
            drawQuad(q);
            trianglesDrawn += 2;
            j++;
        } else {
            drawTriangle(t);
            trianglesDrawn++;
            i++;
        }
    }
    if (batchOpen)
        glEnd();
    glDisable(GL_FOG);
}

void ViewVolume::drawOverlaysBy(int mode)
{
    glDisable(GL_TEXTURE_2D);
    loadIdentityMatrices();
    glDisable(GL_FOG);
    // Sorted here, as sortBlended only collects the overlays. With the depth test off this order
    // alone decides what ends up on top.
    sortQuadPairsBy(overlayQuadPairs, 0, overlayQuadPairCount - 1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    TextureId bound = -2;
    bool batchOpen = false;
    for (int i = 0; i < overlayQuadPairCount; i++) {
        const RenderQuad* q = (const RenderQuad*)overlayQuadPairs[i].primitive;
        if (!batchOpen || q->texture != bound) {
            if (batchOpen)
                glEnd();
            bindTextureBy(q->texture, mode, &bound);
            glBegin(GL_QUADS);
            batchOpen = true;
        }
        drawQuad(q);
        trianglesDrawn += 2;
    }
    if (batchOpen)
        glEnd();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

// A fog distance in eye space as the depth the clip-coordinate passes see.
static float clipFogDistanceBy(const Matrix4& p, float d)
{
    // Takes the eye-space point at z = −d through the projection and divides by w. With p[10] =
    // −1, p[14] = −2, p[11] = −1, p[15] = 0 and d = 4 this is 2 / 4 = 0.5.
    return (-d * p[10] + p[14]) / (-d * p[11] + p[15]);
}

void ViewVolume::renderBy(int mode, float animationOffset)
{
    Matrix4 savedProjection, savedModelview;
    // The passes overwrite both matrices, so the caller's are kept and loaded again at the end.
    glGetFloatv(GL_PROJECTION_MATRIX, savedProjection.m);
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview.m);
    if (mode == RENDER_WIRE) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor3f(1, 1, 1);
    }
    int fogOn = glIsEnabled(GL_FOG);
    float fogStart, fogEnd;
    glGetFloatv(GL_FOG_START, &fogStart);
    glGetFloatv(GL_FOG_END, &fogEnd);
    // Computed before the passes but set only after the decals: elements and decals are fogged in
    // eye space with the caller's distances.
    float clipFogStart = clipFogDistanceBy(projection, fogStart);
    float clipFogEnd = clipFogDistanceBy(projection, fogEnd);
    loadMatricesBy(projection, modelview);

    drawElementsBy(mode, animationOffset);
    drawDecals(mode);

    // From here on vertices are clip coordinates and must not be transformed again.
    loadIdentityMatrices();
    glFogf(GL_FOG_START, clipFogStart);
    glFogf(GL_FOG_END, clipFogEnd);
    drawLines();

    // Only now is the triangle list complete, since drawElementsBy adds the blended elements to
    // it.
    sortBlended();
    drawBlendedBy(mode, fogOn);
    drawOverlaysBy(mode);

    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
    // The blended and overlay passes leave fog off.
    if (fogOn)
        glEnable(GL_FOG);
    if (mode == RENDER_WIRE)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    loadMatricesBy(savedProjection, savedModelview);
}
