#pragma once

#include "world/actor_info.h"
#include "world/mission.h"
#include "world/zone_records.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class Light;
class Stage;

// The one reader of zone files, for the stage's loaders and the tools alike.
// The version is stored plain and every later byte rotated. Every failure is
// a fatal "class Stage" report naming the zone file and the loader, so a
// damaged file never leaves stale or partial records behind.

enum { ZONE_LOADER_NAME_SIZE = 64 };

class ZoneFile {
public:
    // `loader` names the operation in the reports, `stage` (or none) takes
    // the progress reports.
    ZoneFile(const char* name, const char* loader, Stage* stage);
    ~ZoneFile();
    ZoneFile(const ZoneFile&) = delete;
    ZoneFile& operator=(const ZoneFile&) = delete;

    // Opens the path, reporting `openFailure` (with the path) when it cannot,
    // then checks the version.
    void openBy(const char* path, const char* openFailure);
    // Opens directory/name, checks the version, skips the sections before
    // `section` (1..5) by their sizes and begins it.
    void openSectionBy(const char* directory, int section, const char* openFailure);
    void skipSectionsBefore(int section);
    // A section's size; what follows in it is claimed record by record.
    void beginSection();
    int32_t readCount(int capacity, const char* what);
    // Room for `count` records of `size` bytes in the section; fatal when the
    // section is smaller.
    void claim(int count, int size);
    // Rotated reads; a short read is fatal.
    void readBytes(void* out, size_t size);
    int32_t readInt();
    float readFloat();
    Vec3 readVec3();
    // A block of records that may reach past the end of the file: the
    // records that `needed` bytes hold must be there.
    void readBlock(void* out, size_t size, size_t needed);
    [[noreturn]] void fail(const char* problem);
    void progress(int value, const char* format, ...) __attribute__((format(printf, 3, 4)));

    FILE* file = nullptr;
    char name[ZONE_FOLDER_NAME_SIZE];
    char loader[ZONE_LOADER_NAME_SIZE];
    Stage* stage;
    int64_t sectionSize = -1; // -1 for the ground section, which runs to the end
    int64_t sectionUsed = 0;
};

// Decoders of one record each, from its rotated-back bytes. A name field
// without its terminator makes them return false.
bool decodeObjectInfo(const uint8_t* bytes, ObjectInfo& info);
void decodePlayInfo(const uint8_t* bytes, PlayInfo& info);
void decodeActorCommand(const uint8_t* bytes, ActorCommand& command);
void decodeWayPoint(const uint8_t* bytes, WayPoint& wayPoint);
void decodeTrigger(const uint8_t* bytes, Trigger& trigger);
bool decodeActorTypeInfo(const uint8_t* bytes, ActorTypeInfo& info);
void decodeActorSpawnInfo(const uint8_t* bytes, ActorSpawnInfo& info);
void decodeGroundLayer(const uint8_t* bytes, GroundLayer& layer);

// Section 5 up to the background kinds, and its area limit with the layer
// count.
struct ZoneGroundLook {
    char textureFolder[ZONE_FOLDER_NAME_SIZE];
    float renderingDistance;
    int32_t clearColorFlag;
    float clearColor[4];
    int32_t fogFlag;
    float fogColor[4];
    float fogStart, fogEnd, fogDensity;
    int32_t sphereKind, skyKind, sideKind, floorKind;
};

struct ZoneGroundArea {
    Vec3 worldMin, worldMax, moveMin, moveMax;
    float areaLimitValue;
    int32_t layerCount;
};

void readGroundLookFrom(ZoneFile& zone, ZoneGroundLook& look, Light& light);
void readGroundAreaFrom(ZoneFile& zone, ZoneGroundArea& area);
// One layer record and its map (GROUND_MAP_SIZE rows of GROUND_MAP_ROW_BYTES).
void readGroundLayerFrom(ZoneFile& zone, int index, GroundLayer& layer, uint8_t* map);
