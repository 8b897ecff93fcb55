/*
 * Reads a zone file back into a ZoneSource, in the order encodeZoneFile writes it: four sized
 * sections of counted tables, then the ground. readTable decodes one table, and skipRest closes a
 * section by stepping over what its tables left unread. Padding is not stored in the source; it
 * shows only in sectionSizes.
 */
#include "tools/writers/zone_writer.h"

#include <vector>

template <typename Record, typename Decode>
static void readTable(ZoneFile& zone, int capacity, const char* what, int size, std::vector<Record>& out,
                      Decode decode)
{
    // The count is claimed against the section before it sizes the buffer. A decoder returning
    // false ends in the failure report below.
    int32_t count = zone.readCount(capacity, what);
    zone.claim(count, size);
    std::vector<uint8_t> bytes((size_t)count * size);
    zone.readBytes(bytes.data(), bytes.size());
    out.resize(count);
    for (int i = 0; i < count; i++)
        if (!decode(&bytes[(size_t)i * size], out[i]))
            zone.fail("unterminated name");
}

static void skipRest(ZoneFile& zone)
{
    // With a stored size of 100 and 72 bytes used, this seeks 28 on, to the next section.
    if (fseek(zone.file, (long)(zone.sectionSize - zone.sectionUsed), SEEK_CUR) != 0)
        zone.fail("invalid section size");
}

void readZoneSourceFrom(const char* path, ZoneSource& zone, int32_t sectionSizes[4])
{
    ZoneFile file(path, "readZoneSourceFrom", nullptr);
    file.openBy(path, "can not open file %s - readZoneSourceFrom()");
    // Adapts decoders whose records have no name to check to the true-or-false result readTable
    // expects.
    auto always = [](auto decode) {
        return [decode](const uint8_t* bytes, auto& record) {
            decode(bytes, record);
            return true;
        };
    };
    file.beginSection();
    sectionSizes[0] = (int32_t)file.sectionSize;
    readTable(file, INT32_MAX, "object", OBJECT_INFO_SIZE, zone.objects, decodeObjectInfo);
    skipRest(file);
    file.beginSection();
    sectionSizes[1] = (int32_t)file.sectionSize;
    readTable(file, INT32_MAX, "play info", PLAY_INFO_SIZE, zone.playInfos, always(decodePlayInfo));
    skipRest(file);
    file.beginSection();
    sectionSizes[2] = (int32_t)file.sectionSize;
    // Three tables share this section, so skipRest may run only after the last of them.
    readTable(file, ACTOR_COMMAND_COUNT, "actor command", ACTOR_COMMAND_SIZE, zone.commands,
              always(decodeActorCommand));
    readTable(file, WAY_POINT_COUNT, "way point", WAY_POINT_SIZE, zone.wayPoints, always(decodeWayPoint));
    readTable(file, TRIGGER_COUNT, "trigger", TRIGGER_SIZE, zone.triggers, always(decodeTrigger));
    skipRest(file);
    file.beginSection();
    sectionSizes[3] = (int32_t)file.sectionSize;
    readTable(file, ACTOR_TYPE_INFO_COUNT, "actor type", ACTOR_TYPE_INFO_SIZE, zone.typeInfos, decodeActorTypeInfo);
    readTable(file, ACTOR_SPAWN_INFO_COUNT, "actor spawn", ACTOR_SPAWN_INFO_SIZE, zone.spawns,
              always(decodeActorSpawnInfo));
    skipRest(file);
    // The ground part has no size in front of it, so the fourth section's size must not stay in
    // force for the reads below.
    file.sectionSize = -1;
    readGroundLookFrom(file, zone.look, zone.light);
    readGroundAreaFrom(file, zone.area);
    zone.layers.resize(zone.area.layerCount);
    for (int i = 0; i < zone.area.layerCount; i++) {
        // Sized before the call, because the reader gets only a bare pointer to fill.
        zone.layers[i].map.resize(GROUND_MAP_SIZE * GROUND_MAP_ROW_BYTES);
        readGroundLayerFrom(file, i, zone.layers[i].layer, zone.layers[i].map.data());
    }
}
