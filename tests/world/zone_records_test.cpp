// Each record laid out by hand at its stored offsets, then decoded.
#include "foundation/platform/byte_io.h"
#include "world/zone_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// Stores the value with its lowest byte first, whatever the byte order of the machine: 1000
// (0x3e8) becomes e8 03 00 00. The four bytes must already exist; the vector doesn't grow.
static void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[offset + i] = (uint8_t)(value >> (8 * i));
}

// Goes through the float's bit pattern; converting the value would turn 1.5 into 1.
static void putFloat(std::vector<uint8_t>& bytes, size_t offset, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    put32(bytes, offset, bits);
}

// Writes no terminator; the zero-filled buffer supplies it.
static void putText(std::vector<uint8_t>& bytes, size_t offset, const char* text)
{
    memcpy(&bytes[offset], text, strlen(text));
}

// The checked fields hold different values, so that two offsets taken for each other would fail.
TEST(ZoneRecords, ObjectInfoFieldsAtTheirOffsets)
{
    std::vector<uint8_t> bytes(OBJECT_INFO_SIZE, 0);
    putText(bytes, 0, "CRATE");
    put32(bytes, 64, 9);
    put32(bytes, 68, 30);
    put32(bytes, 72, 1000);
    putText(bytes, 76, "Lift");
    putFloat(bytes, 140, 1.5f);
    putFloat(bytes, 144, -2.5f);
    putFloat(bytes, 148, 3.5f);
    putFloat(bytes, 152, 0.5f);
    putFloat(bytes, 164, 0.75f);
    putFloat(bytes, 168, 120);
    bytes[172] = 10, bytes[173] = 20, bytes[174] = 30, bytes[175] = 40;
    ObjectInfo info;
    ASSERT_TRUE(decodeObjectInfo(bytes.data(), info));
    EXPECT_STREQ(info.name, "CRATE");
    EXPECT_EQ(info.flags, 9);
    EXPECT_EQ(info.range, 30);
    EXPECT_EQ(info.period, 1000);
    EXPECT_STREQ(info.animation, "Lift");
    EXPECT_EQ(info.position.x, 1.5f);
    EXPECT_EQ(info.position.y, -2.5f);
    EXPECT_EQ(info.position.z, 3.5f);
    EXPECT_EQ(info.rotation.x, 0.5f);
    EXPECT_EQ(info.rotation.w, 0.75f);
    EXPECT_EQ(info.glowSize, 120);
    EXPECT_EQ(info.glowColor.r, 10);
    EXPECT_EQ(info.glowColor.a, 40);

    // A name that fills its whole field has no terminator.
    memset(&bytes[76], 'A', 64);
    // Bytes 76 to 139 now hold no zero, so the record is refused instead of letting the text run
    // on into the position at 140.
    EXPECT_FALSE(decodeObjectInfo(bytes.data(), info));
}

TEST(ZoneRecords, PlayInfoAndMissionRecordsAtTheirOffsets)
{
    std::vector<uint8_t> play(PLAY_INFO_SIZE, 0);
    put32(play, 0, 2);
    put32(play, 4, 24);
    put32(play, 8, 7);
    put32(play, 12, 15);
    putFloat(play, 16, 100);
    putFloat(play, 24, 300);
    putFloat(play, 28, 12.5f);
    putFloat(play, 32, 90);
    PlayInfo info;
    decodePlayInfo(play.data(), info);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.itemType, 24);
    EXPECT_EQ(info.link, 7);
    EXPECT_EQ(info.value, 15);
    EXPECT_EQ(info.position.x, 100);
    EXPECT_EQ(info.position.z, 300);
    EXPECT_EQ(info.angle1, 12.5f);
    EXPECT_EQ(info.angle2, 90);

    // The code is followed by a row of 4-byte parameters, with parameter i at 4 + 4i. The text at
    // 8 therefore starts in parameter 1 and the float at 40 is parameter 9.
    std::vector<uint8_t> command(ACTOR_COMMAND_SIZE, 0);
    put32(command, 0, 28);
    put32(command, 4, 3);
    putText(command, 8, "Door");
    putFloat(command, 40, 2);
    put32(command, 44, 1);
    ActorCommand decoded;
    decodeActorCommand(command.data(), decoded);
    EXPECT_EQ(decoded.code, 28);
    EXPECT_EQ(decoded.parameters[0], 3);
    // Five bytes, to take in the terminator.
    EXPECT_EQ(memcmp(&decoded.parameters[1], "Door", 5), 0);
    float period;
    // The parameter is an integer holding the bits of a float, so they are copied, not converted.
    memcpy(&period, &decoded.parameters[9], 4);
    EXPECT_EQ(period, 2);
    EXPECT_EQ(decoded.parameters[10], 1);

    std::vector<uint8_t> point(WAY_POINT_SIZE, 0);
    putFloat(point, 4, 50);
    put32(point, 12, 4);
    // The stored word after the count must not come out as the commands pointer, which would lead
    // nowhere; the pointer decodes to null.
    put32(point, 16, 0xdeadbeef);
    WayPoint wayPoint;
    decodeWayPoint(point.data(), wayPoint);
    EXPECT_EQ(wayPoint.position.y, 50);
    EXPECT_EQ(wayPoint.commandCount, 4);
    EXPECT_EQ(wayPoint.commands, nullptr);

    std::vector<uint8_t> stored(TRIGGER_SIZE, 0);
    put32(stored, 0, 2);
    put32(stored, 4, 0xdeadbeef);
    put32(stored, 8, 1);
    put32(stored, 12, 3);
    putFloat(stored, 16, 5);
    putFloat(stored, 20, 20);
    put32(stored, 24, 1);
    Trigger trigger;
    decodeTrigger(stored.data(), trigger);
    EXPECT_EQ(trigger.wayPointCount, 2);
    EXPECT_EQ(trigger.enabled, 1);
    EXPECT_EQ(trigger.conditions, 3);
    EXPECT_EQ(trigger.time, 5);
    EXPECT_EQ(trigger.radius, 20);
    EXPECT_EQ(trigger.fired, 1);
}

TEST(ZoneRecords, ActorRecordsAtTheirOffsets)
{
    std::vector<uint8_t> type(ACTOR_TYPE_INFO_SIZE, 0);
    put32(type, 0, 77);
    put32(type, 4, 3);
    putText(type, 8, "Raider");
    // Negative numbers are stored as their two's complement bits, ff ff ff ff here, and have to
    // come back signed.
    put32(type, 40, (uint32_t)-1);
    // Part i lies at 44 + 4i and holds 10 + i, so the booster, part 4, is 14 at offset 60.
    for (int i = 0; i < 5; i++)
        put32(type, 44 + 4 * i, 10 + i);
    // The items follow directly: 44 + 5 x 4 = 64.
    for (int i = 0; i < 6; i++)
        put32(type, 64 + 4 * i, 20 + i);
    ActorTypeInfo info;
    ASSERT_TRUE(decodeActorTypeInfo(type.data(), info));
    EXPECT_EQ(info.character, 3);
    EXPECT_STREQ(info.name, "Raider");
    EXPECT_EQ(info.team, -1);
    EXPECT_EQ(info.partIndex[ACTOR_HEAD], 10);
    EXPECT_EQ(info.partIndex[ACTOR_BOOSTER], 14);
    EXPECT_EQ(info.itemIndex[0], 20);
    EXPECT_EQ(info.itemIndex[5], 25);

    std::vector<uint8_t> spawn(ACTOR_SPAWN_INFO_SIZE, 0);
    // The offsets of the float fields in rising order, with the integers in some of the gaps. Each
    // field gets its place in the list as its value, so a failed check tells which offset was
    // read: speed at 40 is sixth and holds 6, aim error at 56 is ninth and holds 9.
    const int floats[] = {4, 8, 12, 16, 20, 40, 44, 48, 56, 64, 68, 72, 76, 80, 84, 88};
    for (int i = 0; i < 16; i++)
        putFloat(spawn, floats[i], (float)(i + 1));
    put32(spawn, 0, 2);
    put32(spawn, 24, 2);
    put32(spawn, 32, 300);
    put32(spawn, 36, 150);
    ActorSpawnInfo s;
    decodeActorSpawnInfo(spawn.data(), s);
    EXPECT_EQ(s.type, 2);
    EXPECT_EQ(s.position.x, 1);
    EXPECT_EQ(s.position.z, 3);
    EXPECT_EQ(s.pitch, 4);
    EXPECT_EQ(s.heading, 5);
    EXPECT_EQ(s.aiMode, 2);
    EXPECT_EQ(s.armor, 300);
    EXPECT_EQ(s.shield, 150);
    EXPECT_EQ(s.speed, 6);
    EXPECT_EQ(s.turnRate, 7);
    EXPECT_EQ(s.radarRange, 8);
    EXPECT_EQ(s.aimError, 9);
    EXPECT_EQ(s.strafeRange, 10);
    EXPECT_EQ(s.heightRange, 11);
    EXPECT_EQ(s.strafeInterval, 12);
    EXPECT_EQ(s.heightInterval, 13);
    EXPECT_EQ(s.keepDistance, 14);
    EXPECT_EQ(s.firePause, 15);
    EXPECT_EQ(s.fireBurst, 16);
}

TEST(ZoneRecords, GroundLayerFieldsAtTheirOffsets)
{
    // Filled with 0xee, not 0, so that nothing decodes right by luck: the null heights and the
    // texture id of -1 checked below can only come from the decoder.
    std::vector<uint8_t> bytes(GROUND_LAYER_SIZE, 0xee);
    put32(bytes, 0, 1);
    putFloat(bytes, 4, -100);
    putFloat(bytes, 8, 200);
    putFloat(bytes, 12, -300);
    put32(bytes, 28, 12);
    put32(bytes, 32, 34);
    putFloat(bytes, 36, 500);
    putFloat(bytes, 40, 8);
    putFloat(bytes, 44, 2000);
    put32(bytes, 48, 1);
    // The lowest byte is red and the highest alpha, so colour 11, stored at 296, decodes to red 11
    // and alpha 255.
    for (int i = 0; i < 12; i++)
        put32(bytes, 252 + 4 * i, 0xff000000u | (uint32_t)i);
    GroundLayer layer;
    decodeGroundLayer(bytes.data(), layer);
    EXPECT_EQ(layer.kind, GROUND_CEILING);
    EXPECT_EQ(layer.origin.x, -100);
    EXPECT_EQ(layer.origin.y, 200);
    EXPECT_EQ(layer.origin.z, -300);
    EXPECT_EQ(layer.rows, 12);
    EXPECT_EQ(layer.columns, 34);
    EXPECT_EQ(layer.cellSize, 500);
    EXPECT_EQ(layer.heightScale, 8);
    EXPECT_EQ(layer.textureSize, 2000);
    EXPECT_EQ(layer.edgeFlag, 1);
    EXPECT_EQ(layer.textureId, -1);
    EXPECT_EQ(layer.edgeColors[0].r, 0);
    EXPECT_EQ(layer.edgeColors[11].r, 11);
    EXPECT_EQ(layer.edgeColors[11].a, 255);
    EXPECT_EQ(layer.heights, nullptr);
}
