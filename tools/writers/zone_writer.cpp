/*
 * Builds zone files and shading caches as byte vectors in memory, and offers small helpers that
 * make commands and ground maps for them. The static functions each write one kind of record in
 * file order; encodeZoneFile collects them into four sections, frames each with its size, adds the
 * ground and rotates the bytes last. The order and width of every write is the file format, so a
 * change here needs the same change in the reader.
 */
#include "tools/writers/zone_writer.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/file_utils.h"
#include "tools/writers/light_writer.h"

#include <cstring>

static void vec3(ByteWriter& w, const Vec3& v)
{
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}

static void color(ByteWriter& w, const PackedColor& c)
{
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
    w.u8(c.a);
}

// A name copied whole, unlike ByteWriter::text, so that tests can store a
// field without its terminator.
static void name(ByteWriter& w, const char* text, size_t size)
{
    // The field takes exactly `size` bytes whatever the text: "Arena" in a 64-byte field is 5
    // bytes and 59 zeros, while a text filling all 64 gets no terminator.
    size_t length = strnlen(text, size);
    w.bytes(text, length);
    w.zeros(size - length);
}

// Each record has to come out OBJECT_INFO_SIZE bytes long, the step at which readTable cuts the
// table.
static void objectInfo(ByteWriter& w, const ObjectInfo& info)
{
    name(w, info.name, sizeof(info.name));
    w.i32(info.flags);
    w.i32(info.range);
    w.i32(info.period);
    name(w, info.animation, sizeof(info.animation));
    vec3(w, info.position);
    w.f32(info.rotation.x);
    w.f32(info.rotation.y);
    w.f32(info.rotation.z);
    w.f32(info.rotation.w);
    w.f32(info.glowSize);
    color(w, info.glowColor);
}

static void playInfo(ByteWriter& w, const PlayInfo& info)
{
    w.i32(info.kind);
    w.i32(info.itemType);
    w.i32(info.link);
    w.i32(info.value);
    vec3(w, info.position);
    w.f32(info.angle1);
    w.f32(info.angle2);
}

// Commands form one flat table, shared out by the way points' counts: with counts 2 and 3, the
// first owns commands 0 and 1, the second 2 to 4. The counts are written as given, without a check
// against the tables.
static void mission(ByteWriter& w, const ZoneSource& zone)
{
    w.i32((int32_t)zone.commands.size());
    for (const ActorCommand& command : zone.commands) {
        w.i32(command.code);
        for (int32_t parameter : command.parameters)
            w.i32(parameter);
    }
    w.i32((int32_t)zone.wayPoints.size());
    for (const WayPoint& point : zone.wayPoints) {
        vec3(w, point.position);
        w.i32(point.commandCount);
        // Holds the place of a field the source does not carry; without it the following records
        // would shift by four bytes.
        w.i32(0);
    }
    w.i32((int32_t)zone.triggers.size());
    for (const Trigger& trigger : zone.triggers) {
        w.i32(trigger.wayPointCount);
        w.i32(0);
        w.i32(trigger.enabled);
        w.i32(trigger.conditions);
        w.f32(trigger.time);
        w.f32(trigger.radius);
        w.i32(trigger.fired);
    }
}

static void actors(ByteWriter& w, const ZoneSource& zone)
{
    w.i32((int32_t)zone.typeInfos.size());
    for (const ActorTypeInfo& info : zone.typeInfos) {
        w.i32(0);
        w.i32(info.character);
        name(w, info.name, sizeof(info.name));
        w.i32(info.team);
        // The parts are listed by hand so that the file order does not hang on the values of the
        // index constants.
        for (int32_t index : {info.partIndex[ACTOR_HEAD], info.partIndex[ACTOR_CHEST], info.partIndex[ACTOR_ARM], info.partIndex[ACTOR_LEG], info.partIndex[ACTOR_BOOSTER]})
            w.i32(index);
        for (int32_t item : info.itemIndex)
            w.i32(item);
    }
    w.i32((int32_t)zone.spawns.size());
    for (const ActorSpawnInfo& s : zone.spawns) {
        w.i32(s.type);
        vec3(w, s.position);
        w.f32(s.pitch);
        w.f32(s.heading);
        w.i32(s.aiMode);
        w.i32(0);
        w.i32(s.armor);
        w.i32(s.shield);
        w.f32(s.speed);
        w.f32(s.turnRate);
        w.f32(s.radarRange);
        w.f32(0);
        w.f32(s.aimError);
        w.i32(0);
        for (float value : {s.strafeRange, s.heightRange, s.strafeInterval, s.heightInterval, s.keepDistance,
                            s.firePause, s.fireBurst})
            w.f32(value);
    }
}

static void groundLayer(ByteWriter& w, const GroundLayer& layer)
{
    w.i32(layer.kind);
    vec3(w, layer.origin);
    // This gap and the two below keep the later fields, and the map after the record, at their
    // offsets.
    w.zeros(12);
    w.i32(layer.rows);
    w.i32(layer.columns);
    w.f32(layer.cellSize);
    w.f32(layer.heightScale);
    w.f32(layer.textureSize);
    w.i32(layer.edgeFlag);
    w.zeros(200);
    for (const PackedColor& c : layer.edgeColors)
        color(w, c);
    w.zeros(224);
}

static void floats(ByteWriter& w, const float* values, int count)
{
    for (int i = 0; i < count; i++)
        w.f32(values[i]);
}

// Appends the rotated light block, unrotated, so that the whole is rotated once.
static void lightBlock(ByteWriter& w, const Light& light)
{
    ByteWriter rotated;
    encodeLightBlock(light, rotated);
    // encodeZoneFile later turns every body byte right; turning these left first cancels that, so
    // the block reaches the file just as encodeLightBlock made it.
    for (uint8_t b : rotated.data)
        w.u8(rotateByteLeft(b));
}

static void ground(ByteWriter& w, const ZoneSource& zone)
{
    const ZoneGroundLook& look = zone.look;
    name(w, look.textureFolder, sizeof(look.textureFolder));
    w.f32(look.renderingDistance);
    lightBlock(w, zone.light);
    w.i32(look.clearColorFlag);
    floats(w, look.clearColor, 4);
    w.i32(look.fogFlag);
    floats(w, look.fogColor, 4);
    w.f32(look.fogStart);
    w.f32(look.fogEnd);
    w.f32(look.fogDensity);
    for (int32_t kind : {look.sphereKind, look.skyKind, look.sideKind, look.floorKind})
        w.i32(kind);
    vec3(w, zone.area.worldMin);
    vec3(w, zone.area.worldMax);
    vec3(w, zone.area.moveMin);
    vec3(w, zone.area.moveMax);
    w.f32(zone.area.areaLimitValue);
    // The count comes from the vector itself; zone.area.layerCount is not consulted when writing.
    w.i32((int32_t)zone.layers.size());
    for (const ZoneSourceLayer& layer : zone.layers) {
        groundLayer(w, layer.layer);
        w.bytes(layer.map.data(), layer.map.size());
        // A short or empty map is filled up with zeros. It must not be longer than the full size,
        // since the subtraction is unsigned.
        w.zeros(GROUND_MAP_SIZE * GROUND_MAP_ROW_BYTES - layer.map.size());
    }
}

// A section: its size, then its records and padding.
static void section(ByteWriter& w, const ByteWriter& records, int padding)
{
    // For 100 bytes of records, padding 8 stores 108 and adds 8 zeros; padding -8 stores 92 but
    // still writes all 100, which gives a size that disagrees with its contents. The stored size
    // stops at 0.
    int64_t size = (int64_t)records.size() + padding;
    w.i32((int32_t)(size < 0 ? 0 : size));
    w.bytes(records.data.data(), records.size());
    if (padding > 0)
        w.zeros((size_t)padding);
}

std::vector<uint8_t> encodeZoneFile(const ZoneSource& zone)
{
    // Each section gets its own writer because its size stands in front of records whose length is
    // known only once they are written.
    ByteWriter sections[4];
    sections[0].i32((int32_t)zone.objects.size());
    for (const ObjectInfo& info : zone.objects)
        objectInfo(sections[0], info);
    sections[1].i32((int32_t)zone.playInfos.size());
    for (const PlayInfo& info : zone.playInfos)
        playInfo(sections[1], info);
    mission(sections[2], zone);
    actors(sections[3], zone);

    ByteWriter body;
    for (int i = 0; i < 4; i++)
        section(body, sections[i], zone.sectionPadding[i]);
    ground(body, zone);

    ByteWriter file;
    // The version stays unrotated; only the body after it is turned.
    file.i32(ZONE_FILE_VERSION);
    for (uint8_t b : body.data)
        file.u8(rotateByteRight(b));
    return file.data;
}

std::vector<uint8_t> encodeShadingCache(const std::vector<PackedColor>& colors)
{
    ByteWriter w;
    w.i32((int32_t)colors.size());
    for (const PackedColor& c : colors)
        color(w, c);
    // Here the count is rotated along with the colours. Three colours give 4 + 12 = 16 bytes.
    for (uint8_t& b : w.data)
        b = rotateByteRight(b);
    return w.data;
}

void setCommandText(ActorCommand& command, int offset, const char* text)
{
    // `offset` counts from the start of the stored command, whose first 4 bytes are the code, so 4
    // is parameters[0] and 8 is parameters[1]. Longer text is cut to leave a terminating zero.
    uint8_t bytes[ACTOR_COMMAND_PARAMETERS * 4] = {};
    size_t room = sizeof(bytes) - (offset - 4) - 1;
    memcpy(bytes + (offset - 4), text, strnlen(text, room));
    // Parameters before the text keep their values; those from it to the end are all replaced,
    // with zeros after the text. Going through ByteReader makes the later i32 writes give back the
    // same bytes.
    for (int i = (offset - 4) / 4; i < ACTOR_COMMAND_PARAMETERS; i++)
        command.parameters[i] = ByteReader(bytes + i * 4, 4).i32();
}

ActorCommand makeCommand(int code, std::initializer_list<int32_t> parameters)
{
    // Parameters not listed stay 0. The list must not exceed ACTOR_COMMAND_PARAMETERS, as the loop
    // does not check.
    ActorCommand command = {code, {}};
    int i = 0;
    for (int32_t parameter : parameters)
        command.parameters[i++] = parameter;
    return command;
}

std::vector<uint8_t> makeGroundMap(uint8_t height, const std::vector<std::pair<int, int>>& holes)
{
    std::vector<uint8_t> map(GROUND_MAP_SIZE * GROUND_MAP_ROW_BYTES, height);
    for (const auto& [row, column] : holes) {
        // Pixels take 3 bytes, so hole (2, 5) starts 15 bytes into the third row. Rows and columns
        // must lie inside the map.
        uint8_t* pixel = &map[row * GROUND_MAP_ROW_BYTES + column * 3];
        pixel[0] = 255;
        pixel[1] = pixel[2] = 0;
    }
    return map;
}
