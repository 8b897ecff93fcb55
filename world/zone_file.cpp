/*
 * Opens a zone file, checks its version, steps over sections by their stored sizes and turns the
 * bytes into records. A caller opens a section, takes its count through readCount, claims room for
 * the records, then reads raw bytes and hands them to a decode function. Reads share one file
 * position, so calls must follow the order of the data. The section budget lives in sectionSize
 * and sectionUsed, and a size below zero switches it off. Failures end in a termination report, so
 * code after a check may rely on it.
 */
#include "world/zone_file.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "foundation/model/light.h"
#include "world/stage.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

// A null name becomes empty text, and a longer one is cut to fit its buffer with its terminator.
ZoneFile::ZoneFile(const char* zoneName, const char* loaderName, Stage* progressStage) : stage(progressStage)
{
    snprintf(name, sizeof(name), "%s", zoneName ? zoneName : "");
    snprintf(loader, sizeof(loader), "%s", loaderName ? loaderName : "");
}

// Also runs when a fatal report unwinds in a test or a fuzz run.
ZoneFile::~ZoneFile()
{
    // The pointer is null when nothing was opened or the open failed.
    if (file)
        fclose(file);
}

void ZoneFile::fail(const char* problem)
{
    stageErrorReporter.reportTerminationBy("%s in %s - %s()", problem, name, loader);
}

void ZoneFile::progress(int value, const char* format, ...)
{
    if (!stage)
        return;
    char text[STAGE_PROGRESS_TEXT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    // The text is formatted here and passed on through "%s", so a percent sign in it is not read
    // as a format again.
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    stage->reportProgressBy(0, value, "%s", text);
}

void ZoneFile::openBy(const char* path, const char* openFailure)
{
    // Stored in the member before any check, so the destructor closes the file if the version
    // check below unwinds.
    file = openDataFile(path, "rb");
    // openFailure is itself the format and receives the path, so it needs one %s.
    if (!file)
        stageErrorReporter.reportTerminationBy(openFailure, path);
    progress(0, "check version");
    uint8_t bytes[4];
    ByteReader reader(bytes, sizeof(bytes));
    // The version is read with plain fread because it is not rotated like the rest. The order
    // around || matters: the bytes hold nothing until fread has filled them.
    if (fread(bytes, 1, sizeof(bytes), file) != sizeof(bytes) || reader.i32() != ZONE_FILE_VERSION)
        stageErrorReporter.reportTerminationBy(
            "incorrect file version, please remake the file %s - loadGroundInfoFrom()", name);
}

void ZoneFile::openSectionBy(const char* directory, int section, const char* openFailure)
{
    char path[2 * ZONE_FOLDER_NAME_SIZE + 2];
    snprintf(path, sizeof(path), "%s/%s", directory, name);
    openBy(path, openFailure);
    skipSectionsBefore(section);
    // Section 5 has no size in front, so sectionSize stays -1 and claim lets everything through.
    // For section 3, two sizes are read and skipped, and the third becomes the budget.
    if (section < ZONE_SECTION_COUNT)
        beginSection();
}

void ZoneFile::skipSectionsBefore(int section)
{
    // Sections count from 1, so asking for section 1 skips nothing. Seeking past the end can
    // succeed, in which case the next read reports the short file.
    for (int i = 1; i < section; i++) {
        int32_t size = readInt();
        if (size < 0 || fseek(file, size, SEEK_CUR) != 0)
            fail("invalid section size");
    }
}

void ZoneFile::beginSection()
{
    int32_t size = readInt();
    if (size < 0)
        fail("invalid section size");
    sectionSize = size;
    // The size field itself is not counted, so the budget starts at zero used bytes.
    sectionUsed = 0;
}

int32_t ZoneFile::readCount(int capacity, const char* what)
{
    // The count's own four bytes belong to the section: ten play records of 36 bytes bring the use
    // to 364. An empty section therefore fails here.
    claim(1, 4);
    int32_t count = readInt();
    if (count < 0 || count > capacity) {
        char problem[128];
        snprintf(problem, sizeof(problem), "invalid num of %s(%d/%d)", what, count, capacity);
        fail(problem);
    }
    return count;
}

void ZoneFile::claim(int count, int size)
{
    if (sectionSize < 0)
        return;
    // Widened before multiplying, so a large count cannot overflow int and slip under the limit.
    sectionUsed += (int64_t)count * size;
    if (sectionUsed > sectionSize) {
        char problem[128];
        snprintf(problem, sizeof(problem), "records past their section(%lld/%lld)", (long long)sectionUsed,
                 (long long)sectionSize);
        fail(problem);
    }
}

void ZoneFile::readBytes(void* out, size_t size)
{
    if (readRotatedFrom(out, 1, size, file) != size)
        fail("short read");
}

void ZoneFile::readBlock(void* out, size_t size, size_t needed)
{
    // With object records of 176 bytes, three needed records make needed 528, however large size
    // is.
    if (readRotatedFrom(out, 1, size, file) < needed)
        fail("short read");
}

int32_t ZoneFile::readInt()
{
    uint8_t bytes[4];
    readBytes(bytes, sizeof(bytes));
    ByteReader reader(bytes, sizeof(bytes));
    return reader.i32();
}

float ZoneFile::readFloat()
{
    uint8_t bytes[4];
    readBytes(bytes, sizeof(bytes));
    ByteReader reader(bytes, sizeof(bytes));
    return reader.f32();
}

Vec3 ZoneFile::readVec3()
{
    Vec3 v;
    // Separate statements fix the order x, y, z in which the file is consumed.
    v.x = readFloat();
    v.y = readFloat();
    v.z = readFloat();
    return v;
}

// A fixed text field that must hold its terminator.
// `base` is the start of the bytes the reader walks.
static bool readName(const uint8_t* base, ByteReader& reader, char* out, size_t size)
{
    // The length is checked first, so memchr stays inside the record. A bad field is still skipped
    // whole, which keeps the fields after it at their offsets.
    if (!reader.has(size) || !memchr(base + reader.position(), 0, size)) {
        reader.skip(size);
        out[0] = 0;
        return false;
    }
    return reader.text(out, size, size);
}

static Vec3 readVec3From(ByteReader& reader)
{
    Vec3 v;
    v.x = reader.f32();
    v.y = reader.f32();
    v.z = reader.f32();
    return v;
}

bool decodeObjectInfo(const uint8_t* bytes, ObjectInfo& info)
{
    ByteReader reader(bytes, OBJECT_INFO_SIZE);
    bool named = readName(bytes, reader, info.name, sizeof(info.name));
    info.flags = reader.i32();
    info.range = reader.i32();
    info.period = reader.i32();
    bool animated = readName(bytes, reader, info.animation, sizeof(info.animation));
    info.position = readVec3From(reader);
    info.rotation.x = reader.f32();
    info.rotation.y = reader.f32();
    info.rotation.z = reader.f32();
    info.rotation.w = reader.f32();
    info.glowSize = reader.f32();
    info.glowColor.r = reader.u8();
    info.glowColor.g = reader.u8();
    info.glowColor.b = reader.u8();
    info.glowColor.a = reader.u8();
    // Both names are read before the results are joined, so a bad first name does not stop the
    // second from being consumed.
    return named && animated;
}

void decodePlayInfo(const uint8_t* bytes, PlayInfo& info)
{
    ByteReader reader(bytes, PLAY_INFO_SIZE);
    info.kind = reader.i32();
    info.itemType = reader.i32();
    info.link = reader.i32();
    info.value = reader.i32();
    info.position = readVec3From(reader);
    info.angle1 = reader.f32();
    info.angle2 = reader.f32();
}

void decodeActorCommand(const uint8_t* bytes, ActorCommand& command)
{
    ByteReader reader(bytes, ACTOR_COMMAND_SIZE);
    command.code = reader.i32();
    for (int32_t& parameter : command.parameters)
        parameter = reader.i32();
}

void decodeWayPoint(const uint8_t* bytes, WayPoint& wayPoint)
{
    ByteReader reader(bytes, WAY_POINT_SIZE);
    wayPoint.position = readVec3From(reader);
    wayPoint.commandCount = reader.i32();
    // The pointer is not taken from the file; it stays null until the commands are attached.
    wayPoint.commands = nullptr;
}

void decodeTrigger(const uint8_t* bytes, Trigger& trigger)
{
    ByteReader reader(bytes, TRIGGER_SIZE);
    trigger.wayPointCount = reader.i32();
    // Steps over four bytes so that enabled is read from offset 8.
    reader.skip(4);
    trigger.wayPoints = nullptr;
    trigger.enabled = reader.i32();
    trigger.conditions = reader.i32();
    trigger.time = reader.f32();
    trigger.radius = reader.f32();
    trigger.fired = reader.i32();
}

bool decodeActorTypeInfo(const uint8_t* bytes, ActorTypeInfo& info)
{
    ByteReader reader(bytes, ACTOR_TYPE_INFO_SIZE);
    reader.skip(4);
    info.character = reader.i32();
    bool named = readName(bytes, reader, info.name, sizeof(info.name));
    info.team = reader.i32();
    // Parts are stored by named index, so the file order here does not depend on the values of
    // those constants.
    info.partIndex[ACTOR_HEAD] = reader.i32();
    info.partIndex[ACTOR_CHEST] = reader.i32();
    info.partIndex[ACTOR_ARM] = reader.i32();
    info.partIndex[ACTOR_LEG] = reader.i32();
    info.partIndex[ACTOR_BOOSTER] = reader.i32();
    for (int32_t& item : info.itemIndex)
        item = reader.i32();
    return named;
}

void decodeActorSpawnInfo(const uint8_t* bytes, ActorSpawnInfo& info)
{
    ByteReader reader(bytes, ACTOR_SPAWN_INFO_SIZE);
    info.type = reader.i32();
    info.position = readVec3From(reader);
    info.pitch = reader.f32();
    info.heading = reader.f32();
    info.aiMode = reader.i32();
    reader.skip(4);
    info.armor = reader.i32();
    info.shield = reader.i32();
    info.speed = reader.f32();
    info.turnRate = reader.f32();
    info.radarRange = reader.f32();
    reader.skip(4);
    info.aimError = reader.f32();
    reader.skip(4);
    info.strafeRange = reader.f32();
    info.heightRange = reader.f32();
    info.strafeInterval = reader.f32();
    info.heightInterval = reader.f32();
    info.keepDistance = reader.f32();
    info.firePause = reader.f32();
    info.fireBurst = reader.f32();
}

void decodeGroundLayer(const uint8_t* bytes, GroundLayer& layer)
{
    ByteReader reader(bytes, GROUND_LAYER_SIZE);
    // Clears the heap pointers and counts that the record does not supply.
    layer = GroundLayer{};
    layer.kind = reader.i32();
    layer.origin = readVec3From(reader);
    reader.skip(12);
    layer.rows = reader.i32();
    layer.columns = reader.i32();
    layer.cellSize = reader.f32();
    layer.heightScale = reader.f32();
    layer.textureSize = reader.f32();
    layer.edgeFlag = reader.i32();
    layer.textureId = -1;
    // The fields above end at byte 52; the twelve edge colours take bytes 252 to 299.
    reader.seek(252);
    for (PackedColor& color : layer.edgeColors) {
        color.r = reader.u8();
        color.g = reader.u8();
        color.b = reader.u8();
        color.a = reader.u8();
    }
}

static void readColor(ZoneFile& zone, float color[4])
{
    for (int i = 0; i < 4; i++)
        color[i] = zone.readFloat();
}

void readGroundLookFrom(ZoneFile& zone, ZoneGroundLook& look, Light& light)
{
    uint8_t folder[ZONE_FOLDER_NAME_SIZE];
    zone.readBytes(folder, sizeof(folder));
    ByteReader reader(folder, sizeof(folder));
    if (!readName(folder, reader, look.textureFolder, sizeof(look.textureFolder)))
        zone.fail("unterminated texture folder name");
    zone.progress(0, "get default rendering distance");
    look.renderingDistance = zone.readFloat();
    zone.progress(0, "load light");
    // The light reads from the same FILE and moves its position, so it must stay between the
    // distance and the clear colour.
    light.loadFrom(zone.file);
    zone.progress(0, "load clearing color");
    look.clearColorFlag = zone.readInt();
    readColor(zone, look.clearColor);
    zone.progress(0, "load fog info");
    look.fogFlag = zone.readInt();
    readColor(zone, look.fogColor);
    look.fogStart = zone.readFloat();
    look.fogEnd = zone.readFloat();
    look.fogDensity = zone.readFloat();
    look.sphereKind = zone.readInt();
    look.skyKind = zone.readInt();
    look.sideKind = zone.readInt();
    look.floorKind = zone.readInt();
}

void readGroundAreaFrom(ZoneFile& zone, ZoneGroundArea& area)
{
    area.worldMin = zone.readVec3();
    area.worldMax = zone.readVec3();
    area.moveMin = zone.readVec3();
    area.moveMax = zone.readVec3();
    area.areaLimitValue = zone.readFloat();
    // Zero to four layers pass. In section 5 the claim inside readCount has no effect.
    area.layerCount = zone.readCount(4, "ground layer");
}

static bool validSize(float value)
{
    // Infinity is greater than zero, so the comparison alone would accept it.
    return std::isfinite(value) && value > 0;
}

void readGroundLayerFrom(ZoneFile& zone, int index, GroundLayer& layer, uint8_t* map)
{
    uint8_t record[GROUND_LAYER_SIZE];
    zone.readBytes(record, sizeof(record));
    decodeGroundLayer(record, layer);
    char problem[128];
    // Checked before the map is read, so a rejected record leaves the caller's map untouched.
    if (layer.rows < 1 || layer.rows > GROUND_LAYER_MAX_CELLS || layer.columns < 1 ||
        layer.columns > GROUND_LAYER_MAX_CELLS) {
        snprintf(problem, sizeof(problem), "invalid layer %d size(%dx%d)", index, layer.rows, layer.columns);
        zone.fail(problem);
    }
    if (!validSize(layer.cellSize) || !validSize(layer.textureSize)) {
        snprintf(problem, sizeof(problem), "invalid layer %d cell or texture size", index);
        zone.fail(problem);
    }
    // map must have room for 256 * 768 = 196608 bytes. The map follows its record directly, so it
    // has to be read before the next layer.
    zone.readBytes(map, GROUND_MAP_SIZE * GROUND_MAP_ROW_BYTES);
}
