/*
 * Packs a GameMessage into a fixed 64-byte buffer and unpacks it again with checks on its fields.
 * The two public functions dispatch on the leading type byte to an encode/decode pair that walks
 * the fields in the same order through a ByteWriter or ByteReader, so a change to one side alone
 * shifts whatever follows it. Coordinates, angles and controls are quantised, so a round trip
 * returns near values rather than equal ones. Decoders may store fields before they reach a
 * verdict, so a false result can leave a partly filled message.
 */
#include "control/game_message_codec.h"

#include "foundation/math/angle.h"
#include "foundation/math/truncation.h"
#include "foundation/platform/byte_io.h"

#include <cmath>
#include <cstring>

// Clamping comes before the caller's narrowing cast, so an oversized value lands on the limit
// instead of wrapping: a sync count of 40000 goes out as 32767, not as -25536.
static int saturate(double value, int low, int high)
{
    int v = truncateToInt(value);
    return v < low ? low : v > high ? high : v;
}

// A coordinate in tenths of world units, as an int16.
static int16_t tenths(float value)
{
    // One step is 10 world units and the remainder is lost: 1234 is sent as 123, and readPoint
    // returns 1230.
    return (int16_t)saturate(value / 10.0, INT16_MIN, INT16_MAX);
}

// An angle in 256ths of a turn, wrapped into 0..3600 first.
static uint8_t angleByte(float angle)
{
    // Pitch -450 wraps to 3150 and gives 3150 * 256 / 3600 = 224. One step is about 14 angle
    // units.
    return (uint8_t)saturate(normalizeAngle(angle) * 256.0 / FULL_TURN, 0, 255);
}

// Pitch and lean come back signed, heading in 0..3600.
static float signedAngle(uint8_t byte)
{
    float angle = byte * (float)FULL_TURN / 256.0f;
    // Byte 224 gives 3150, above half a turn, so the result is -450. Byte 128 is exactly 1800 and
    // stays positive.
    return angle > HALF_TURN ? angle - FULL_TURN : angle;
}

static void writePoint(ByteWriter& out, const Vec3& point)
{
    out.i16(tenths(point.x));
    out.i16(tenths(point.y));
    out.i16(tenths(point.z));
}

static Vec3 readPoint(ByteReader& in)
{
    Vec3 point;
    point.x = in.i16() * 10.0f;
    point.y = in.i16() * 10.0f;
    point.z = in.i16() * 10.0f;
    return point;
}

// A text field that must hold its terminator.
static bool readText(ByteReader& in, char* out, size_t fieldSize)
{
    if (!in.bytes(out, fieldSize))
        return false;
    // An unterminated field is refused, but it still gets a terminator so that whatever is left in
    // the buffer is a bounded string.
    if (!memchr(out, 0, fieldSize)) {
        out[fieldSize - 1] = 0;
        return false;
    }
    return true;
}

static bool isSlot(int slot) { return slot >= 0 && slot < GAME_MESSAGE_SLOT_COUNT; }

static bool isTeam(int team) { return team >= -1 && team < MESSAGE_TEAM_LIMIT; }

static void encodeActorState(const ActorStateMessage& m, ByteWriter& out)
{
    out.u16((uint16_t)m.id);
    // One byte holds three fields: alive in bit 0, slotField in bits 1..3, actorSlot in bits 4..7.
    // Alive 1, slotField 2 and actorSlot 3 give 1 + 4 + 48 = 53.
    out.u8((uint8_t)((m.alive & 1) | ((m.slotField & 7) << 1) | ((m.actorSlot & 15) << 4)));
    out.u8((uint8_t)m.fullFlags);
    // A filler byte that the decoder skips; dropping it on one side would shift the position and
    // everything after it.
    out.u8(0);
    writePoint(out, m.position);
    out.u8(angleByte(m.pitch));
    out.u8(angleByte(m.heading));
    out.i8((int8_t)saturate(m.throttle * 10.0, INT8_MIN, INT8_MAX));
    out.i8((int8_t)saturate(m.strafe * 10.0, INT8_MIN, INT8_MAX));
    // Two 0..1 values share a byte in steps of 1/15: a lift of 0.5 becomes 7 and comes back as
    // about 0.467.
    out.u8((uint8_t)(saturate(m.lift * 15.0, 0, 15) << 4 | saturate(m.boostLevel * 15.0, 0, 15)));
    out.u8(angleByte(m.lean));
    out.u8((uint8_t)m.hitReport);
    // This layout has no spare room: the type byte, 18 bytes of state and five weapons of 9 bytes
    // make exactly 64.
    for (const MessageWeapon& weapon : m.weapons) {
        out.u8((uint8_t)weapon.flags);
        out.u16((uint16_t)weapon.target);
        writePoint(out, weapon.point);
    }
}

static bool decodeActorState(ByteReader& in, ActorStateMessage& m)
{
    m.id = in.u16();
    int bits = in.u8();
    m.alive = bits & 1;
    m.slotField = (bits >> 1) & 7;
    m.actorSlot = bits >> 4;
    m.fullFlags = in.u8();
    in.skip(1);
    m.position = readPoint(in);
    m.pitch = signedAngle(in.u8());
    m.heading = in.u8() * (float)FULL_TURN / 256.0f;
    m.throttle = in.i8() * 0.1f;
    m.strafe = in.i8() * 0.1f;
    int nibbles = in.u8();
    m.lift = (nibbles >> 4) / 15.0f;
    m.boostLevel = (nibbles & 15) / 15.0f;
    m.lean = signedAngle(in.u8());
    m.hitReport = in.u8();
    for (MessageWeapon& weapon : m.weapons) {
        weapon.flags = in.u8();
        weapon.target = in.u16();
        weapon.point = readPoint(in);
    }
    // There are no range checks here, since the packed bits already limit actorSlot to 0..15 and
    // slotField to 0..7.
    return in.ok();
}

static void encodeSync(const SyncMessage& m, ByteWriter& out)
{
    out.u8((uint8_t)m.slot);
    out.i32(m.zone);
    out.i32(m.clockSeconds);
    out.f32(m.clockFraction);
    out.u32(m.newlyPresent);
    out.i16((int16_t)saturate(m.kills, INT16_MIN, INT16_MAX));
    out.i16((int16_t)saturate(m.deaths, INT16_MIN, INT16_MAX));
    out.i16((int16_t)saturate(m.teamScores[0], INT16_MIN, INT16_MAX));
    out.i16((int16_t)saturate(m.teamScores[1], INT16_MIN, INT16_MAX));
}

static bool decodeSync(ByteReader& in, SyncMessage& m)
{
    m.slot = in.u8();
    m.zone = in.i32();
    m.clockSeconds = in.i32();
    m.clockFraction = in.f32();
    m.newlyPresent = in.u32();
    m.kills = in.i16();
    m.deaths = in.i16();
    m.teamScores[0] = in.i16();
    m.teamScores[1] = in.i16();
    // The fraction test is written so that NaN fails it too.
    return in.ok() && isSlot(m.slot) && m.zone >= 0 && m.clockFraction >= 0.0f && m.clockFraction < 1.0f;
}

// Part and item indexes travel as index + 1 in one byte, 0 for none.
static uint8_t indexByte(int index) { return (uint8_t)saturate(index + 1.0, 0, 255); }

static void encodeDesign(const DesignMessage& m, ByteWriter& out)
{
    out.text(m.name, MESSAGE_NAME_SIZE);
    out.i8((int8_t)saturate(m.team, INT8_MIN, INT8_MAX));
    out.i8((int8_t)saturate(m.rank, INT8_MIN, INT8_MAX));
    out.u8((uint8_t)m.slot);
    for (int part : m.parts)
        out.u8(indexByte(part));
    for (int item : m.items)
        out.u8(indexByte(item));
    out.bytes(m.hue, MESSAGE_PAINT_COUNT);
    out.bytes(m.factor1, MESSAGE_PAINT_COUNT);
    out.bytes(m.factor2, MESSAGE_PAINT_COUNT);
}

static bool decodeDesign(ByteReader& in, DesignMessage& m)
{
    // The result is kept rather than returned at once, so the remaining fields are still read in
    // step.
    bool named = readText(in, m.name, MESSAGE_NAME_SIZE);
    m.team = in.i8();
    m.rank = in.i8();
    m.slot = in.u8();
    // Yields -1..254; the upper bound depends on the loaded tables and is tested by the receiver.
    for (int& part : m.parts)
        part = in.u8() - 1;
    for (int& item : m.items)
        item = in.u8() - 1;
    in.bytes(m.hue, MESSAGE_PAINT_COUNT);
    in.bytes(m.factor1, MESSAGE_PAINT_COUNT);
    in.bytes(m.factor2, MESSAGE_PAINT_COUNT);
    return in.ok() && named && isSlot(m.slot) && isTeam(m.team);
}

// The end notices carry only their 'k'.
static const uint8_t END_MARK = 'k';

static void encodeNotice(int type, const NoticeMessage& m, ByteWriter& out)
{
    // Types 0..2 are dispatched elsewhere, so this catches just the three end notices, 3..5.
    if (type <= MESSAGE_TIME_LIMIT) {
        out.u8(END_MARK);
        return;
    }
    out.u8((uint8_t)m.slot);
    switch (type) {
    case MESSAGE_CHEAT:
        out.u8((uint8_t)m.cheatIndex);
        break;
    case MESSAGE_CHAT:
        out.text(m.text, MESSAGE_CHAT_SIZE);
        out.i8((int8_t)saturate(m.team, INT8_MIN, INT8_MAX));
        break;
    case MESSAGE_JOIN:
        out.text(m.text, MESSAGE_NAME_SIZE);
        break;
    case MESSAGE_TEAM_JOIN:
    case MESSAGE_TEAM_CHANGE:
        out.i8((int8_t)saturate(m.team, INT8_MIN, INT8_MAX));
        out.text(m.text, MESSAGE_NAME_SIZE);
        break;
    default:
        break;
    }
}

static bool decodeNotice(int type, ByteReader& in, NoticeMessage& m)
{
    if (type <= MESSAGE_TIME_LIMIT)
        return in.u8() == END_MARK;
    m.slot = in.u8();
    bool fieldsOk = true;
    switch (type) {
    case MESSAGE_CHEAT:
        m.cheatIndex = in.u8();
        fieldsOk = m.cheatIndex < MESSAGE_CHEAT_COUNT;
        break;
    case MESSAGE_CHAT:
        fieldsOk = readText(in, m.text, MESSAGE_CHAT_SIZE);
        // Chat carries its text before the team, while the team notices carry the team first; the
        // encoder has the same difference.
        m.team = in.i8();
        break;
    case MESSAGE_JOIN:
        fieldsOk = readText(in, m.text, MESSAGE_NAME_SIZE);
        break;
    case MESSAGE_TEAM_JOIN:
    case MESSAGE_TEAM_CHANGE:
        m.team = in.i8();
        fieldsOk = readText(in, m.text, MESSAGE_NAME_SIZE) && isTeam(m.team);
        break;
    default:
        break;
    }
    return in.ok() && fieldsOk && isSlot(m.slot);
}

void encodeGameMessage(const GameMessage& message, uint8_t* out)
{
    ByteWriter writer;
    writer.u8((uint8_t)message.type);
    switch (message.type) {
    case MESSAGE_ACTOR_STATE:
        encodeActorState(message.state, writer);
        break;
    case MESSAGE_SYNC:
        encodeSync(message.sync, writer);
        break;
    case MESSAGE_DESIGN:
        encodeDesign(message.design, writer);
        break;
    default:
        encodeNotice(message.type, message.notice, writer);
        break;
    }
    // The padding count relies on no layout exceeding 64 bytes. A design uses 62 with its type
    // byte, so it gets 2 zeros.
    writer.zeros(GAME_MESSAGE_SIZE - writer.size());
    memcpy(out, writer.data.data(), GAME_MESSAGE_SIZE);
}

bool decodeGameMessage(const uint8_t* data, size_t size, GameMessage* out)
{
    *out = GameMessage();
    // With the size fixed here, every layout below fits inside the buffer.
    if (size != GAME_MESSAGE_SIZE)
        return false;
    ByteReader in(data, size);
    out->type = in.u8();
    switch (out->type) {
    case MESSAGE_ACTOR_STATE:
        return decodeActorState(in, out->state);
    case MESSAGE_SYNC:
        return decodeSync(in, out->sync);
    case MESSAGE_DESIGN:
        return decodeDesign(in, out->design);
    default:
        return out->type < MESSAGE_TYPE_COUNT && decodeNotice(out->type, in, out->notice);
    }
}
