// Each frame the cells of every layer within the rendering distance of the
// eye are cut into triangle strips, in the buffers sized at load, and the
// layers and their skirts are queued.
#include "world/stage.h"

#include "foundation/render/view_volume.h"

// The ground is placed in world coordinates: its model matrix is the
// identity, and the queue keeps this pointer until it draws.
static const Matrix4 groundMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The first cell and one past the last cell of a layer's axis that lie
// within `distance` of the eye coordinate; an empty range outside.
static void visibleRangeBy(float origin, float cellSize, int cells, float eye, float distance, int* first,
                           int* end)
{
    float far = origin + cellSize * (float)cells;
    float skipped = origin < eye - distance ? (eye - distance - origin) / cellSize : 0;
    float dropped = far > eye + distance ? (far - (eye + distance)) / cellSize : 0;
    // Compared as floats first: an eye far away must not overflow the cast.
    *first = skipped < (float)cells ? (int)skipped : cells;
    *end = dropped < (float)cells ? cells - (int)dropped : 0;
}

static void appendPairBy(GroundLayer& layer, PrimitiveGroup* group, int row, int column)
{
    if (layer.indexUsed + 2 > layer.indexCapacity)
        stageErrorReporter.reportTerminationBy("primitiveElementIndexHeap overflow(%d/%d)-processRenderingBy()",
                                               layer.indexUsed + 2, layer.indexCapacity);
    uint32_t stride = (uint32_t)layer.columns + 1;
    layer.indexHeap[layer.indexUsed++] = (uint32_t)column + stride * (uint32_t)row;
    layer.indexHeap[layer.indexUsed++] = (uint32_t)column + stride * (uint32_t)(row + 1);
    group->indexCount += 2;
}

static PrimitiveGroup* openStripBy(GroundLayer& layer)
{
    if (layer.primitiveCount >= layer.primitiveCapacity)
        stageErrorReporter.reportTerminationBy("primitiveBuffer overflow(%d/%d)-processRenderingBy()",
                                               layer.primitiveCount + 1, layer.primitiveCapacity);
    PrimitiveGroup* group = &layer.primitives[layer.primitiveCount++];
    group->mode = PRIMITIVE_TRIANGLE_STRIP;
    group->indexCount = 0;
    group->setIndices(layer.indexHeap + layer.indexUsed);
    return group;
}

// A strip runs along a row over drawn cells; the first hole after it, or the
// row's end, adds the closing pair of vertices.
void Stage::cutLayerStripsBy(GroundLayer& layer)
{
    int c0, c1, r0, r1;
    float d = renderingDistance;
    visibleRangeBy(layer.origin.x, layer.cellSize, layer.columns, eye.x, d, &c0, &c1);
    visibleRangeBy(layer.origin.z, layer.cellSize, layer.rows, eye.z, d, &r0, &r1);
    layer.indexUsed = layer.primitiveCount = 0;
    for (int r = r0; r < r1; r++) {
        PrimitiveGroup* strip = nullptr;
        for (int c = c0; c < c1; c++) {
            bool drawn = layer.cellFlags[r * layer.columns + c] & 1;
            if (drawn && !strip)
                strip = openStripBy(layer);
            if (strip)
                appendPairBy(layer, strip, r, c);
            if (!drawn)
                strip = nullptr;
        }
        if (strip)
            appendPairBy(layer, strip, r, c1);
    }
}

// The skirt lies at the layer's height around the eye: its inner square at
// the rendering distance, its outer octagon at 1.5 x the far plane.
void Stage::placeLayerSkirtBy(GroundLayer& layer, float farPlane)
{
    float d = renderingDistance;
    Vec3 centre = {eye.x, 0, eye.z};
    for (int i = 0; i < 4; i++) {
        Vec3 corner = {-d, layer.origin.y, -d};
        corner.rotateBy(2, 900 * i);
        layer.edgeVertices[i] = corner + centre;
    }
    for (int i = 0; i < 8; i++) {
        Vec3 point = {0, layer.origin.y, -1.5f * farPlane};
        point.rotateBy(2, 450 * i);
        layer.edgeVertices[4 + i] = point + centre;
    }
    for (int i = 0; i < GROUND_EDGE_POINTS; i++)
        layer.edgeTexCoords[i] = {layer.edgeVertices[i].x / layer.textureSize,
                                  layer.edgeVertices[i].z / layer.textureSize};
}

void Stage::processRenderingBy(ViewVolume* viewVolume, float farPlane)
{
    for (int i = 0; i < groundLayerCount; i++) {
        GroundLayer& layer = groundLayers[i];
        cutLayerStripsBy(layer);
        groundElements[i].groupCount = layer.primitiveCount;
        groundEdgeElements[i].groupCount = layer.edgeFlag == 1 ? 4 : 0;
        if (layer.edgeFlag == 1)
            placeLayerSkirtBy(layer, farPlane);
    }
    viewVolume->addShapeBy(&groundEdgeShape, nullptr, &groundMatrix, nullptr, nullptr, 0);
    viewVolume->addShapeBy(&groundShape, nullptr, &groundMatrix, nullptr, nullptr, 0);
}
