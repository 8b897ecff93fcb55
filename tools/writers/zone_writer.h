#pragma once

#include "foundation/math/packed_color.h"
#include "foundation/model/light.h"
#include "world/actor_info.h"
#include "world/mission.h"
#include "world/zone_file.h"
#include "world/zone_records.h"

#include <cstdint>
#include <vector>

// Writer of zone files ("Map\<stem>.bfd") and of the object shading cache,
// the counterparts of world/zone_file.h.

struct ZoneSourceLayer {
    GroundLayer layer;        // the stored fields and edge colours
    std::vector<uint8_t> map; // GROUND_MAP_SIZE rows of GROUND_MAP_ROW_BYTES
};

struct ZoneSource {
    std::vector<ObjectInfo> objects;
    std::vector<PlayInfo> playInfos;
    std::vector<ActorCommand> commands;
    std::vector<WayPoint> wayPoints; // command counts; the commands follow in order
    std::vector<Trigger> triggers;   // way point counts; radius in hundreds of units
    std::vector<ActorTypeInfo> typeInfos;
    std::vector<ActorSpawnInfo> spawns;
    ZoneGroundLook look = {};
    Light light;
    ZoneGroundArea area = {}; // the layer count is that of `layers`
    std::vector<ZoneSourceLayer> layers;
    // Bytes added after the records of sections 1..4, counted in their
    // sizes; negative values shrink the stored sizes instead.
    int sectionPadding[4] = {};
};

std::vector<uint8_t> encodeZoneFile(const ZoneSource& zone);
std::vector<uint8_t> encodeShadingCache(const std::vector<PackedColor>& colors);

// A text parameter of a command, in place from byte `offset` (4 or 8).
void setCommandText(ActorCommand& command, int offset, const char* text);
ActorCommand makeCommand(int code, std::initializer_list<int32_t> parameters);
// A grey map of one height, with `holes` coloured pixels (row, column).
std::vector<uint8_t> makeGroundMap(uint8_t height, const std::vector<std::pair<int, int>>& holes);

// The whole zone file back into a source, through the reader the loaders
// use (a damaged file ends in its report); `sectionSizes` gets the stored
// sizes of sections 1..4.
void readZoneSourceFrom(const char* path, ZoneSource& zone, int32_t sectionSizes[4]);
