// The ground layers: the derived arrays built from a layer's height map at
// load, the vertex colours from the zone's light, and the binding of the
// layers to the two ground shapes.
#include "world/stage.h"

#include <cstring>

// The skirt around each layer: four fans between the square of the
// rendering distance (vertices 0..3) and the octagon at 1.5 x the far plane
// (vertices 4..11).
static const uint32_t skirtFans[4][5] = {{4, 5, 0, 3, 11}, {6, 7, 1, 0, 5}, {8, 9, 2, 1, 7}, {10, 11, 3, 2, 9}};

// Cell flag bit 0: the cell is drawn.
enum { CELL_DRAWN = 1 };

void* Stage::takeLayerDataBy(int size)
{
    if (layerDataHeapUsed + size > LAYER_DATA_HEAP_SIZE)
        stageErrorReporter.reportTerminationBy("layer data heap overflow(%d/%d)-loadDataFrom()",
                                               layerDataHeapUsed + size, LAYER_DATA_HEAP_SIZE);
    int start = (layerDataHeapEnd + 3) & ~3;
    layerDataHeapUsed += size;
    layerDataHeapEnd = start + size;
    return layerDataHeap + start;
}

static const uint8_t* mapPixel(const uint8_t* map, int row, int column)
{
    return map + row * GROUND_MAP_ROW_BYTES + column * 3;
}

static bool isGrey(const uint8_t* pixel)
{
    return pixel[0] == pixel[1] && pixel[1] == pixel[2];
}

// Grey pixels are heights; a coloured pixel is height 0 and opens a hole in
// the four cells around it.
static void readHeightsBy(GroundLayer& layer, const uint8_t* map)
{
    int C = layer.columns;
    for (int r = 0; r <= layer.rows; r++)
        for (int c = 0; c <= C; c++) {
            const uint8_t* pixel = mapPixel(map, r, c);
            layer.heights[r * (C + 1) + c] = isGrey(pixel) ? pixel[0] : 0;
        }
    for (int r = 0; r < layer.rows; r++)
        for (int c = 0; c < C; c++) {
            bool drawn = isGrey(mapPixel(map, r, c)) && isGrey(mapPixel(map, r, c + 1)) &&
                         isGrey(mapPixel(map, r + 1, c)) && isGrey(mapPixel(map, r + 1, c + 1));
            layer.cellFlags[r * C + c] = drawn ? CELL_DRAWN : 0;
        }
}

static void placeVerticesBy(GroundLayer& layer)
{
    int C = layer.columns;
    for (int r = 0; r <= layer.rows; r++)
        for (int c = 0; c <= C; c++) {
            int i = r * (C + 1) + c;
            Vec3& v = layer.vertices[i];
            v.x = layer.origin.x + (float)c * layer.cellSize;
            v.y = layer.origin.y + (float)layer.heights[i] * layer.heightScale;
            v.z = layer.origin.z + (float)r * layer.cellSize;
            layer.texCoords[i] = {v.x / layer.textureSize, v.z / layer.textureSize};
        }
}

// An inner vertex sums the unit normals of its four triangles with the
// neighbours to its left, below (next row), right and above, in turn; the
// sum is not normalised, so the light of the inner ground is stronger than
// that of the border. Ceilings face down.
static void computeNormalsBy(GroundLayer& layer)
{
    int R = layer.rows, C = layer.columns;
    for (int r = 0; r <= R; r++)
        for (int c = 0; c <= C; c++) {
            int i = r * (C + 1) + c;
            if (r == 0 || r == R || c == 0 || c == C) {
                layer.normals[i] = unitVectorY;
                continue;
            }
            const Vec3* v = layer.vertices;
            const Vec3& centre = v[i];
            const Vec3* around[5] = {&v[i - 1], &v[i + C + 1], &v[i + 1], &v[i - C - 1], &v[i - 1]};
            Vec3 sum = {0, 0, 0}, n;
            for (int k = 0; k < 4; k++)
                sum = sum + getPlaneNormalBy(n, *around[k + 1], centre, *around[k]);
            layer.normals[i] = layer.kind == GROUND_CEILING ? -sum : sum;
        }
}

void Stage::buildGroundLayerBy(int index, const uint8_t* map)
{
    GroundLayer& layer = groundLayers[index];
    int vertexCount = (layer.rows + 1) * (layer.columns + 1);
    int cellCount = layer.rows * layer.columns;
    layer.heights = (uint8_t*)takeLayerDataBy(vertexCount);
    layer.cellFlags = (uint8_t*)takeLayerDataBy(cellCount);
    layer.vertices = (Vec3*)takeLayerDataBy(vertexCount * (int)sizeof(Vec3));
    layer.normals = (Vec3*)takeLayerDataBy(vertexCount * (int)sizeof(Vec3));
    layer.colors = (PackedColor*)takeLayerDataBy(vertexCount * (int)sizeof(PackedColor));
    layer.texCoords = (Vec2*)takeLayerDataBy(vertexCount * (int)sizeof(Vec2));
    layer.indexCapacity = (layer.columns + 200) * layer.rows * 2;
    layer.indexHeap = (uint32_t*)takeLayerDataBy(layer.indexCapacity * (int)sizeof(uint32_t));
    layer.primitiveCapacity = layer.rows * 200 + 4;
    layer.primitives = (PrimitiveGroup*)takeLayerDataBy(layer.primitiveCapacity * PRIMITIVE_GROUP_SIZE);
    layer.indexUsed = layer.primitiveCount = 0;

    readHeightsBy(layer, map);
    placeVerticesBy(layer);
    computeNormalsBy(layer);
    // A layer without a directional light keeps these colours: black, never
    // the previous zone's.
    memset(layer.colors, 0, vertexCount * sizeof(PackedColor));
    computeLayerLight(index);
    memcpy(layer.edgeIndices, skirtFans, sizeof(skirtFans));
    for (int k = 0; k < 4; k++) {
        layer.edgeGroups[k].mode = PRIMITIVE_TRIANGLE_FAN;
        layer.edgeGroups[k].indexCount = 5;
        layer.edgeGroups[k].setIndices(layer.edgeIndices[k]);
    }
}

static uint8_t litChannel(int old, int intensity, int channel)
{
    int value = old + intensity * channel / 256;
    return (uint8_t)(value < 255 ? value : 255);
}

// A directional light's colour at intensity I, set or added.
static void lightColorBy(PackedColor& color, int set, int intensity, PackedColor light)
{
    color.r = litChannel(set ? 0 : color.r, intensity, light.r);
    color.g = litChannel(set ? 0 : color.g, intensity, light.g);
    color.b = litChannel(set ? 0 : color.b, intensity, light.b);
    color.a = 255;
}

// Saturated before the cast: a direction read from a zone file may be of
// any length, and any intensity past 65,536 gives full colour anyway.
static int intensityOf(float cosine)
{
    float intensity = (1 - cosine) * 128;
    if (!(intensity > 0))
        return 0;
    return intensity < 65536 ? (int)intensity : 65536;
}

static void lightLayerBy(const GroundLayer& layer, PackedColor* colors, int set, const LightFactor& factor,
                         int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    int C = layer.columns;
    for (int r = firstRow; r <= lastRow; r++)
        for (int c = firstColumn; c <= lastColumn; c++) {
            int i = r * (C + 1) + c;
            lightColorBy(colors[i], set, intensityOf(dotProduct(layer.normals[i], factor.direction)), factor.color);
        }
}

void Stage::computeLayerLightBy(int index, PackedColor* colors, int set, int firstRow, int lastRow,
                                int firstColumn, int lastColumn)
{
    GroundLayer& layer = groundLayers[index];
    if (layer.kind == GROUND_UNLIT) {
        for (int i = 0; i < (layer.rows + 1) * (layer.columns + 1); i++)
            colors[i] = PackedColor::white;
        if (layer.edgeFlag == 1)
            for (PackedColor& color : layer.edgeColors)
                color = PackedColor::white;
        return;
    }
    float facing = layer.kind == GROUND_CEILING ? -1.0f : 1.0f;
    for (int f = 0; f < groundLight.endIndex; f++) {
        const LightFactor& factor = groundLight.factorPool[f];
        if (!factor.inUse)
            continue;
        // Point lights of both kinds and the ambient light do not shade the ground.
        if (factor.kind == LIGHT_AMBIENT || factor.kind == LIGHT_POINT || factor.kind == LIGHT_POSITIONAL)
            continue;
        if (factor.kind != LIGHT_DIRECTIONAL)
            stageErrorReporter.reportTerminationBy("light factor type(%d) not yet implemented-computeLayerLightBy()",
                                                   factor.kind);
        lightLayerBy(layer, colors, set, factor, firstRow, lastRow, firstColumn, lastColumn);
        if (layer.edgeFlag == 1)
            for (PackedColor& color : layer.edgeColors)
                lightColorBy(color, set, intensityOf(factor.direction.y * facing), factor.color);
        set = 0;
    }
}

void Stage::computeLayerLight(int index)
{
    GroundLayer& layer = groundLayers[index];
    computeLayerLightBy(index, layer.colors, 1, 0, layer.rows, 0, layer.columns);
}

static int32_t offsetFrom(const void* record, const void* target)
{
    return (int32_t)((const char*)target - (const char*)record);
}

static int32_t elementFlagsOf(int kind)
{
    if (kind == GROUND_CEILING)
        return ELEMENT_CULL_FRONT;
    if (kind == GROUND_UNLIT)
        return ELEMENT_NO_CULLING | ELEMENT_STORED_COLORS;
    return 0;
}

static void bindElementBy(ShapeElement& e, const GroundLayer& layer, int firstVertex, int vertexCount,
                          const Vec3* vertices, const PackedColor* colors, const Vec2* texCoords,
                          const PrimitiveGroup* groups)
{
    e = ShapeElement{};
    e.flags = elementFlagsOf(layer.kind);
    e.textureId = layer.textureId;
    e.firstVertex = firstVertex;
    e.vertexCount = vertexCount;
    e.vertexOffset = offsetFrom(&e, vertices);
    e.colorOffset = offsetFrom(&e, colors);
    e.texCoordOffset = offsetFrom(&e, texCoords);
    e.groupOffset = offsetFrom(&e, groups);
    e.groupCount = 0;
}

void Stage::initLayerPrimitives()
{
    groundShape.elementCount = groundEdgeShape.elementCount = groundLayerCount;
    int firstVertex = 0;
    for (int i = 0; i < groundLayerCount; i++) {
        const GroundLayer& layer = groundLayers[i];
        int vertexCount = (layer.rows + 1) * (layer.columns + 1);
        ShapeElement& ground = groundElements[i];
        bindElementBy(ground, layer, firstVertex, vertexCount, layer.vertices, layer.colors, layer.texCoords,
                      layer.primitives);
        ground.normalOffset = offsetFrom(&ground, layer.normals);
        firstVertex += vertexCount;
        ShapeElement& edge = groundEdgeElements[i];
        bindElementBy(edge, layer, GROUND_EDGE_POINTS * i, GROUND_EDGE_POINTS, layer.edgeVertices,
                      layer.edgeColors, layer.edgeTexCoords, layer.edgeGroups);
        edge.groupCount = layer.edgeFlag == 1 ? 4 : 0;
    }
    groundShape.vertexCount = firstVertex;
    groundEdgeShape.vertexCount = GROUND_EDGE_POINTS * groundLayerCount;
}
