#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"
#include "foundation/model/shape.h"

#include <cstdint>

// The records of a zone file as the loaders hold them after reading. Byte
// sizes are those of the file; the records themselves are plain data read
// field by field.

enum {
    ZONE_FILE_VERSION = 2084,
    ZONE_SECTION_COUNT = 5,
    ZONE_NAME_SIZE = 64,
    ZONE_FOLDER_NAME_SIZE = 256,
    OBJECT_INFO_SIZE = 176,
    OBJECT_INFO_BLOCK = 56,
    PLAY_INFO_SIZE = 36,
    PLAY_INFO_BLOCK = 1820,
    ACTOR_COMMAND_SIZE = 48,
    WAY_POINT_SIZE = 20,
    TRIGGER_SIZE = 28,
    ACTOR_TYPE_INFO_COUNT = 16,
    ACTOR_SPAWN_INFO_COUNT = 100,
    GROUND_LAYER_SIZE = 524,
    GROUND_MAP_SIZE = 256,        // pixels per row and rows of a layer's map
    GROUND_MAP_ROW_BYTES = 768,   // 256 RGB pixels
    GROUND_LAYER_MAX_CELLS = 255, // rows and columns
    GROUND_EDGE_POINTS = 12
};

// Kinds of the play info records.
enum { PLAY_INFO_SINGLE_START = 0, PLAY_INFO_MULTI_START = 1, PLAY_INFO_ITEM_POINT = 2 };

// Kinds of ground layers.
enum { GROUND_FLOOR = 0, GROUND_CEILING = 1, GROUND_UNLIT = 2 };

// Section 1: one placed object.
struct ObjectInfo {
    char name[ZONE_NAME_SIZE]; // shape name
    int32_t flags;
    int32_t range;  // hundreds of world units
    int32_t period; // ms
    char animation[ZONE_NAME_SIZE]; // skeleton name, empty for none
    Vec3 position;
    Quaternion rotation;
    float glowSize;
    PackedColor glowColor;
};

// Section 2: a start point or an item point.
struct PlayInfo {
    int32_t kind;
    int32_t itemType;
    int32_t link;
    int32_t value;
    Vec3 position;
    float angle1, angle2; // degrees
};

// One layer of the ground, as read from section 5, with the references to
// what is derived from it in the layer heap.
struct GroundLayer {
    int32_t kind;
    Vec3 origin;
    int32_t rows;    // cells along z
    int32_t columns; // cells along x
    float cellSize;
    float heightScale;
    float textureSize;
    int32_t edgeFlag;

    TextureId textureId;
    uint8_t* heights;
    uint8_t* cellFlags;
    Vec3* vertices;
    Vec3* normals;
    PackedColor* colors;
    Vec2* texCoords;
    uint32_t* indexHeap;
    int32_t indexCapacity, indexUsed;
    PrimitiveGroup* primitives;
    int32_t primitiveCapacity, primitiveCount;

    PackedColor edgeColors[GROUND_EDGE_POINTS];
    Vec3 edgeVertices[GROUND_EDGE_POINTS];
    Vec2 edgeTexCoords[GROUND_EDGE_POINTS];
    uint32_t edgeIndices[4][5];
    PrimitiveGroup edgeGroups[4];
};
