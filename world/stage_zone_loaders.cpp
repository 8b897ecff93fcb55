// The zone loaders: each opens the zone file itself, checks its version,
// skips the sections before its own and hands the records on.
#include "world/stage.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "world/zone_file.h"

#include <cstdio>
#include <vector>

// Two stage names plus 64 bytes for the separators, the fixed text and a number.
enum { STAGE_PATH_SIZE = 2 * STAGE_NAME_SIZE + 64 };

// Paint presets of the computer-driven types by pilot character 1..9:
// hue1, valueA1, valueB1, hue2, valueA2, valueB2.
static const float characterPaint[9][6] = {
    {240, 0.8f, 0.5f, 40, 0.8f, 0.5f},     {0, 0.8f, 0.5f, 0, 0.8f, 0.5f},
    {90, 0.5f, 0.5f, 230, 0.5f, 0.5f},     {260, 0.5f, 0.8f, 45, 0.5f, 0.58f},
    {45, 0.8f, 0.3f, 45, 0.8f, 0.2f},      {100, 0.58f, 0.25f, 10, 0.6f, 0.25f},
    {220, 0.58f, 0.5f, 185, 0.6f, 0.6f},   {220, 0.53f, 0.3f, 220, 0.8f, 0.5f},
    {270, 0.8f, 0.53f, 350, 0.8f, 0.8f}};

// Reads the look, the area and the layers in that order, as they follow each other in the section.
// Collision setup relies on the world box, the floor kind and the layers set here.
void Stage::loadGroundInfoFrom(const char* name)
{
    ZoneFile zone(name, "loadGroundInfoFrom", this);
    zone.openSectionBy(directories[MAP_DIRECTORY], 5, "can not open file %s - loadGroundInfoFrom()");

    ZoneGroundLook look;
    // groundLight is filled here and read by initObjectBy when it shades a shape, so the ground
    // has to be loaded before the objects.
    readGroundLookFrom(zone, look, groundLight);
    renderingDistance = look.renderingDistance;
    clearColorEnabled = look.clearColorFlag;
    fogEnabled = look.fogFlag;
    for (int i = 0; i < 4; i++) {
        clearColor[i] = look.clearColor[i];
        fogColor[i] = look.fogColor[i];
    }
    fogStart = look.fogStart;
    fogEnd = look.fogEnd;
    fogDensity = look.fogDensity;
    sphereBackgroundKind = look.sphereKind;
    skyBackgroundKind = look.skyKind;
    sideBackgroundKind = look.sideKind;
    floorBackgroundKind = look.floorKind;
    // Picks its textures by the four background kinds, so it can only run once they are set.
    loadBackgroundTexturesBy(look.textureFolder);

    reportProgressBy(0, 0, "load area limit");
    ZoneGroundArea area;
    readGroundAreaFrom(zone, area);
    worldMin = area.worldMin;
    worldMax = area.worldMax;
    moveMin = area.moveMin;
    moveMax = area.moveMax;
    areaLimitValue = area.areaLimitValue;
    // The layer heap and the layer count start again at zero, so the new zone's layers take the
    // place of the old ones.
    layerDataHeapUsed = layerDataHeapEnd = 0;
    groundLayerCount = 0;
    // One buffer serves all layers: each read fills it and buildGroundLayerBy takes it, so a layer
    // must be built before the next one is read.
    std::vector<uint8_t> map(GROUND_MAP_SIZE * GROUND_MAP_ROW_BYTES);
    for (int i = 0; i < area.layerCount; i++) {
        reportProgressBy(0, i, "load layer %d", i);
        readGroundLayerFrom(zone, i, groundLayers[i], map.data());
        char texture[STAGE_PATH_SIZE];
        snprintf(texture, sizeof(texture), "%s/Ground%dMap", look.textureFolder, i);
        groundLayers[i].textureId = textureManagerPtr->getIdBy(texture, 0, nullptr);
        buildGroundLayerBy(i, map.data());
        // Raised only after the layer is built, so the count never includes one that is still half
        // read.
        groundLayerCount = i + 1;
    }
    initLayerPrimitives();
}

// The number fills the conversion in the format: "FloorAni%02d" with 3 gives "FloorAni03" under
// the folder. A format without a conversion ignores it, which is why the callers can pass 0.
static TextureId backgroundTextureBy(const char* folder, const char* format, int number)
{
    char suffix[64], name[STAGE_PATH_SIZE];
    snprintf(suffix, sizeof(suffix), format, number);
    snprintf(name, sizeof(name), "%s/%s", folder, suffix);
    return textureManagerPtr->getIdBy(name, 0, nullptr);
}

// In the sphere and the sky, kind 2 is kind 1 with one more texture. A kind other than 1 or 2
// loads nothing and leaves the texture ids as they were.
void Stage::loadBackgroundTexturesBy(const char* folder)
{
    static const char* const sphereFaces[5] = {"SphereCeiling", "SphereEast", "SphereSouth", "SphereWest",
                                               "SphereNorth"};
    reportProgressBy(0, 0, "load background sphere");
    if (sphereBackgroundKind == 2)
        sphereTextures[5] = backgroundTextureBy(folder, "SphereFloor", 0);
    if (sphereBackgroundKind == 1 || sphereBackgroundKind == 2)
        for (int face = 0; face < 5; face++)
            sphereTextures[face] = backgroundTextureBy(folder, sphereFaces[face], 0);
    reportProgressBy(0, 0, "load background sky");
    if (skyBackgroundKind == 2)
        skyInnerTexture = backgroundTextureBy(folder, "SkyInnerLayer", 0);
    if (skyBackgroundKind == 1 || skyBackgroundKind == 2)
        skyOuterTexture = backgroundTextureBy(folder, "SkyOuterLayer", 0);
    reportProgressBy(0, 0, "load background side");
    if (sideBackgroundKind == 1 || sideBackgroundKind == 2)
        for (int i = 0; i < SIDE_BANDS; i++)
            sideTextures[i] = backgroundTextureBy(folder, "SideLayer%d", i + 1);
    reportProgressBy(0, 0, "load background floor");
    if (floorBackgroundKind == 1 || floorBackgroundKind == 2)
        for (int i = 0; i < FLOOR_FRAMES; i++)
            floorTextures[i] = backgroundTextureBy(folder, "FloorAni%02d", i + 1);
}

// The path buffer must hold STAGE_PATH_SIZE bytes, as the pointer carries no size to check. Reader
// and writer both build the name here, so they cannot disagree about it.
static void shadingCachePathBy(char* path, const char* directory, const char* name)
{
    char stem[STAGE_NAME_SIZE];
    // Works on a copy, because the extension is removed in place and the caller's name is
    // constant. A null name gives an empty stem.
    snprintf(stem, sizeof(stem), "%s", name ? name : "");
    removeFileExtension(stem, stem);
    snprintf(path, STAGE_PATH_SIZE, "%s/Temp-%s-objectShadingInfo.dat", directory, stem);
}

// A cache that does not hold what its count says is ignored: the colours are
// computed instead.
void Stage::readShadingCacheBy(const char* name)
{
    char path[STAGE_PATH_SIZE];
    shadingCachePathBy(path, directories[MAP_DIRECTORY], name);
    FILE* file = openDataFile(path, "rb");
    if (!file)
        return;
    reportProgressBy(0, 0, "load object shading data");
    uint8_t countBytes[4];
    std::vector<uint8_t> bytes;
    bool whole = readRotatedFrom(countBytes, 1, sizeof(countBytes), file) == sizeof(countBytes);
    int32_t count = ByteReader(countBytes, sizeof(countBytes)).i32();
    // The count is checked before it is used as a size: a negative or oversized one would ask for
    // a wild amount of memory or run past the colour heap.
    whole = whole && count >= 0 && count <= OBJECT_SHADING_HEAP_SIZE;
    if (whole) {
        // Four bytes for each colour, so a count of 3 needs 12 bytes; a shorter read rejects the
        // whole cache before the heap is touched.
        bytes.resize((size_t)count * 4);
        whole = readRotatedFrom(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    fclose(file);
    if (!whole)
        return;
    ByteReader reader(bytes.data(), bytes.size());
    for (int i = 0; i < count; i++) {
        PackedColor& color = objectShapeElementShadingColorHeap[i];
        color.r = reader.u8();
        color.g = reader.u8();
        color.b = reader.u8();
        color.a = reader.u8();
    }
    objectShadingCacheCount = count;
    // Back to zero although the heap is full of colours: the objects added next take their runs
    // from the start and so find the cached colours in place. The flag set below tells
    // initObjectBy not to compute them again.
    objectShadingColorUsed = 0;
    objectShadingColorLoaded = 1;
}

void Stage::writeShadingCacheBy(const char* name)
{
    char path[STAGE_PATH_SIZE];
    shadingCachePathBy(path, directories[MAP_DIRECTORY], name);
    FILE* file = openDataFile(path, "wb");
    if (!file)
        return;
    reportProgressBy(0, 0, "save object shading data");
    ByteWriter writer;
    // The layout must match readShadingCacheBy: the count first, then red, green, blue and alpha
    // of each colour in heap order.
    writer.i32(objectShadingColorUsed);
    for (int i = 0; i < objectShadingColorUsed; i++) {
        const PackedColor& color = objectShapeElementShadingColorHeap[i];
        writer.u8(color.r);
        writer.u8(color.g);
        writer.u8(color.b);
        writer.u8(color.a);
    }
    writeRotatedTo(writer.data.data(), 1, writer.size(), file);
    fclose(file);
}

// Clears the old shapes, skeletons and objects, then reads the cache if asked to, then adds the
// objects. The cache has to come before the first addObjectBy, because each object looks at
// objectShadingColorLoaded as it is set up.
void Stage::loadObjectInfoFrom(const char* name, int cacheMode)
{
    objectShapes.clearShapes();
    objectSkeletons.clearSkeletons();
    resetObjects();
    objectShadingColorLoaded = 0;
    if (cacheMode == SHADING_CACHE_READ)
        readShadingCacheBy(name);

    ZoneFile zone(name, "loadObjectInfoFrom", this);
    zone.openSectionBy(directories[MAP_DIRECTORY], 1, "can not open file %s-loadObjectInfoFrom()");
    int32_t count = zone.readCount(INT32_MAX, "object");
    zone.claim(count, OBJECT_INFO_SIZE);
    std::vector<uint8_t> block(OBJECT_INFO_BLOCK * OBJECT_INFO_SIZE);
    for (int i = 0; i < count; i++) {
        if (i % 2 == 0)
            reportProgressBy(0, i, "load object %d", i);
        if (i % OBJECT_INFO_BLOCK == 0) {
            // The last block may be short: 40 records in blocks of 16 are read as 16, 16 and 8.
            // The buffer is reused, so a record has to be decoded before the next block comes in.
            int records = count - i < OBJECT_INFO_BLOCK ? count - i : OBJECT_INFO_BLOCK;
            zone.readBlock(block.data(), block.size(), (size_t)records * OBJECT_INFO_SIZE);
        }
        ObjectInfo info;
        // The names are used as C strings later, so a record whose name has no end is refused.
        if (!decodeObjectInfo(&block[(i % OBJECT_INFO_BLOCK) * OBJECT_INFO_SIZE], info)) {
            char problem[64];
            snprintf(problem, sizeof(problem), "unterminated name in object %d", i);
            zone.fail(problem);
        }
        // A full pool ends the loading but not the zone: addObjectBy has reported it, and the
        // objects already placed stay.
        if (addObjectBy(info) < 0)
            break;
    }
    // Waits for the last object, when objectShadingColorUsed has its final value.
    checkShadingCache();
    // In write mode no cache was read, so the heap holds what initObjectBy put there.
    if (cacheMode == SHADING_CACHE_WRITE && !objectShadingColorLoaded)
        writeShadingCacheBy(name);
}

// Sorts one record into the single start, the multiplayer starts or the item points; a record of
// another kind is passed over. Angles are stored times ten: 90 in the file becomes 900.
void Stage::readPlayInfoBy(const PlayInfo& info)
{
    if (info.kind == PLAY_INFO_SINGLE_START) {
        singlePlayStartPosition = info.position;
        singlePlayStartAngle1 = info.angle1 * 10;
        singlePlayStartAngle2 = info.angle2 * 10;
    } else if (info.kind == PLAY_INFO_MULTI_START) {
        // Tested before the entry is added, as the table has a fixed size; the item points below
        // do the same.
        if (numOfMultiPlayStartPoint >= MULTIPLAY_START_POINT_COUNT)
            stageErrorReporter.reportTerminationBy("numOfMultiPlayStartPoint overflow(limit:%d) - loadPlayInfoFrom()",
                                                   MULTIPLAY_START_POINT_COUNT);
        multiPlayStartPoints[numOfMultiPlayStartPoint++] = {info.position, info.angle1 * 10, info.angle2 * 10};
    } else if (info.kind == PLAY_INFO_ITEM_POINT) {
        if (numOfItemPoint >= ITEM_POINT_COUNT)
            stageErrorReporter.reportTerminationBy("numOfItemPoint overflow(limit:%d) - loadPlayInfoFrom()",
                                                   ITEM_POINT_COUNT);
        int type = info.itemType;
        // Division cuts toward zero, so -1 / 10 is 0 as well: without the test for type >= 0 a
        // point of type -1 would count as ammunition. Types 0 to 9 are ammunition, 10 to 19 armour
        // or shield.
        bool ammunition = type >= 0 && type / 10 == 0;
        bool armourOrShield = type / 10 == 1;
        if (rocketArena && ammunition)
            type = 5;
        // Sudden death has the last word, since `ammunition` was settled before the type changed:
        // with both modes on, type 7 becomes 5 and then 0. Under sudden death type 12 becomes -1,
        // while type 20 stays as it is.
        if (suddenDeath && ammunition)
            type = 0;
        else if (suddenDeath && armourOrShield)
            type = -1;
        itemPoints[numOfItemPoint++] = {type, info.link, info.value, info.position, info.angle2 * 10, 0, 0, 0};
    }
}

void Stage::loadPlayInfoFrom(const char* name)
{
    singlePlayStartPosition = {0, 0, 0};
    singlePlayStartAngle1 = singlePlayStartAngle2 = 0;
    // readPlayInfoBy appends, so the counts must start at zero or the points of the last zone
    // would remain.
    numOfMultiPlayStartPoint = numOfItemPoint = 0;

    ZoneFile zone(name, "loadPlayInfoFrom", this);
    zone.openSectionBy(directories[MAP_DIRECTORY], 2, "can not open file %s - loadPlayInfoFrom()");
    reportProgressBy(0, 0, "load play info");
    int32_t count = zone.readCount(INT32_MAX, "play info");
    zone.claim(count, PLAY_INFO_SIZE);
    std::vector<uint8_t> block(PLAY_INFO_BLOCK * PLAY_INFO_SIZE);
    for (int i = 0; i < count; i++) {
        if (i % PLAY_INFO_BLOCK == 0) {
            int records = count - i < PLAY_INFO_BLOCK ? count - i : PLAY_INFO_BLOCK;
            zone.readBlock(block.data(), block.size(), (size_t)records * PLAY_INFO_SIZE);
        }
        PlayInfo info;
        decodePlayInfo(&block[(i % PLAY_INFO_BLOCK) * PLAY_INFO_SIZE], info);
        readPlayInfoBy(info);
    }
}

// Reads `count` records of `size` bytes claimed in the section.
static std::vector<uint8_t> readRecords(ZoneFile& zone, int count, int size)
{
    zone.claim(count, size);
    // Widened before multiplying, so that a large count cannot overflow an int.
    std::vector<uint8_t> bytes((size_t)count * size);
    zone.readBytes(bytes.data(), bytes.size());
    return bytes;
}

// The order is fixed twice over: the sections follow each other in the file, and each table points
// into the one before it. Way points need the commands and their count, triggers need the way
// points and theirs.
void Stage::loadMissionInfoFrom(const char* name)
{
    ZoneFile zone(name, "loadMissionInfoFrom", this);
    zone.openSectionBy(directories[MAP_DIRECTORY], 3, "can not open file %s - loadMissionInfoFrom()");
    reportProgressBy(0, 0, "load command");
    loadCommandInfoFrom(zone);
    reportProgressBy(0, 0, "load way point");
    loadWayPointInfoFrom(zone);
    reportProgressBy(0, 0, "load trigger");
    loadTriggerInfoFrom(zone);
    loadMissionTextsFrom(name);
}

void Stage::loadCommandInfoFrom(ZoneFile& zone)
{
    // The zone was opened under the name of loadMissionInfoFrom; from here on it carries the name
    // of this step.
    snprintf(zone.loader, sizeof(zone.loader), "loadCommandInfoFrom");
    // The limit is the size of the table, because the loop below writes that many entries into it.
    int32_t count = zone.readCount(ACTOR_COMMAND_COUNT, "actor command");
    std::vector<uint8_t> bytes = readRecords(zone, count, ACTOR_COMMAND_SIZE);
    for (int i = 0; i < count; i++)
        decodeActorCommand(&bytes[(size_t)i * ACTOR_COMMAND_SIZE], actorCommands[i]);
    actorCommandCount = count;
}

// Each record takes the next run of `count` targets in file order (a way
// point its commands, a trigger its way points); the runs must use up the
// targets exactly and never reach past them. `total` gets the sum reached.
template <typename Record, typename Target>
static bool linkRunsBy(Record* records, int count, int32_t Record::*runLength, Target* Record::*first,
                       Target* targets, int targetCount, int64_t& total)
{
    // Run lengths 2, 0 and 3 over five targets start at 0, 2 and 2 and end with a total of 5,
    // which is accepted. A last length of 4 gives 6 and fails. An empty run still gets a pointer,
    // perhaps one past the last target, so the length must be looked at before the pointer is
    // followed.
    for (int i = 0; i < count; i++) {
        Record& record = records[i];
        // The 64-bit total keeps the sum from wrapping round and passing as small; a negative
        // length fails at once.
        bool fits = record.*runLength >= 0 && total + record.*runLength <= targetCount;
        if (fits)
            record.*first = targets + total;
        // Added even when the run does not fit, so that the error message shows the sum that broke
        // the limit.
        total += record.*runLength;
        if (!fits)
            return false;
    }
    return total == targetCount;
}

void Stage::loadWayPointInfoFrom(ZoneFile& zone)
{
    snprintf(zone.loader, sizeof(zone.loader), "loadWayPointInfoFrom");
    int32_t count = zone.readCount(WAY_POINT_COUNT, "way point");
    std::vector<uint8_t> bytes = readRecords(zone, count, WAY_POINT_SIZE);
    for (int i = 0; i < count; i++)
        decodeWayPoint(&bytes[(size_t)i * WAY_POINT_SIZE], wayPoints[i]);
    int64_t total = 0;
    // Needs actorCommandCount from loadCommandInfoFrom: commands left over are as much an error as
    // commands lacking.
    if (!linkRunsBy(wayPoints, count, &WayPoint::commandCount, &WayPoint::commands, actorCommands,
                    actorCommandCount, total))
        stageErrorReporter.reportTerminationBy("mismatch between total num of actor command(%d vs %d)-loadWayPointInfoFrom()",
                                               (int)total, actorCommandCount);
    wayPointCount = count;
}

void Stage::loadTriggerInfoFrom(ZoneFile& zone)
{
    snprintf(zone.loader, sizeof(zone.loader), "loadTriggerInfoFrom");
    int32_t count = zone.readCount(TRIGGER_COUNT, "trigger");
    std::vector<uint8_t> bytes = readRecords(zone, count, TRIGGER_SIZE);
    for (int i = 0; i < count; i++) {
        decodeTrigger(&bytes[(size_t)i * TRIGGER_SIZE], triggers[i]);
        // Stored squared, because conditionsHold compares it with a squared distance and takes no
        // root. The factor 10000 is 100 squared: a radius of 3 becomes 90000 and is met at
        // distances under 300.
        triggers[i].radius = triggers[i].radius * triggers[i].radius * 10000;
    }
    int64_t total = 0;
    if (!linkRunsBy(triggers, count, &Trigger::wayPointCount, &Trigger::wayPoints, wayPoints, wayPointCount, total))
        stageErrorReporter.reportTerminationBy("mismatch between total num of way point(%d vs %d)-loadTriggerInfoFrom()",
                                               (int)total, wayPointCount);
    triggerCount = count;
}

// Computer-driven types carry at most their first hand item and the first
// shoulder item; the play type may replace even those.
static void limitItemsBy(ActorTypeInfo& info, int rocketArena, int suddenDeath)
{
    // Rocket arena wins when both modes are on.
    if (rocketArena)
        info.itemIndex[0] = 25;
    else if (suddenDeath)
        info.itemIndex[0] = 3;
    // Slot 4 keeps its item only when neither mode is on; the other slots from 1 up are emptied in
    // any case.
    for (int slot = 1; slot < ACTOR_ITEM_SLOT_COUNT; slot++)
        if (slot != 4 || rocketArena || suddenDeath)
            info.itemIndex[slot] = -1;
}

void Stage::loadActorInfoFrom(const char* name)
{
    ZoneFile zone(name, "loadActorInfoFrom", this);
    zone.openSectionBy(directories[MAP_DIRECTORY], 4, "can not open file %s - loadActorInfoFrom()");
    reportProgressBy(0, 0, "load actor type info info");
    int32_t typeCount = zone.readCount(ACTOR_TYPE_INFO_COUNT, "actor type");
    std::vector<uint8_t> typeBytes = readRecords(zone, typeCount, ACTOR_TYPE_INFO_SIZE);
    for (int i = 0; i < typeCount; i++)
        if (!decodeActorTypeInfo(&typeBytes[(size_t)i * ACTOR_TYPE_INFO_SIZE], actorTypeInfos[i])) {
            char problem[64];
            snprintf(problem, sizeof(problem), "unterminated name in actor type %d", i);
            zone.fail(problem);
        }
    reportProgressBy(0, 0, "load actor spawn info");
    int32_t spawnCount = zone.readCount(ACTOR_SPAWN_INFO_COUNT, "actor spawn");
    std::vector<uint8_t> spawnBytes = readRecords(zone, spawnCount, ACTOR_SPAWN_INFO_SIZE);
    for (int i = 0; i < spawnCount; i++)
        decodeActorSpawnInfo(&spawnBytes[(size_t)i * ACTOR_SPAWN_INFO_SIZE], actorSpawnInfos[i]);
    // The counts are set only when both tables are decoded.
    actorTypeInfoCount = typeCount;
    actorSpawnInfoCount = spawnCount;

    // Starts at 1: type 0 keeps its record as decoded and gets no paint preset, no item limit and
    // no setActorTypeFromInfoBy. The spawn loop at the end spares entry 0 in the same way.
    for (int i = 1; i < typeCount; i++) {
        ActorTypeInfo& info = actorTypeInfos[i];
        // A character outside the nine rows has no preset: none.
        info.character = info.character >= 1 && info.character <= 9 ? info.character - 1 : -1;
        // The character is now a row index: 3 in the file picks row 2, while 0 or 10 became -1 and
        // leave the paint alone. Each part gets the same six values.
        if (info.character >= 0)
            for (int part = 0; part < ACTOR_PART_COUNT; part++) {
                const float* paint = characterPaint[info.character];
                setActorTypePaintBy(i, part, paint[0], paint[1], paint[2], paint[3], paint[4], paint[5]);
            }
        // Has to come before setActorTypeFromInfoBy, which is handed the record with the limits
        // already applied.
        limitItemsBy(info, rocketArena, suddenDeath);
        setActorTypeFromInfoBy(i, info);
    }
    actorTypeCount = typeCount;
    for (int i = 1; i < spawnCount; i++)
        actorSpawnInfos[i].aiMode = 1;
}
