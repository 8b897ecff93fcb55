/*
 * Checks encodeGameMessage and decodeGameMessage against a fixed 64-byte little-endian layout for
 * message types 0 to 11. Small builders make valid messages, encoded() turns them into bytes, and
 * the tests then compare bytes, decode them, or damage them and expect a refusal. Encoding
 * truncates and saturates, so the round trip is judged on bytes, while the actor state's decoded
 * values are checked separately. The tests share no state.
 */
#include "control/game_message_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

typedef std::vector<uint8_t> Bytes;

static Bytes encoded(const GameMessage& message)
{
    // The 0xEE fill makes an expected zero meaningful: in a zero-filled buffer, a terminator or
    // padding byte the encoder skipped would still look right.
    Bytes bytes(GAME_MESSAGE_SIZE, 0xEE);
    encodeGameMessage(message, bytes.data());
    return bytes;
}

static GameMessage actorState()
{
    GameMessage m = {};
    m.type = MESSAGE_ACTOR_STATE;
    ActorStateMessage& s = m.state;
    s.id = 0xBEEF;
    s.alive = 1;
    s.slotField = 4;
    s.actorSlot = 9;
    s.fullFlags = 0x08;
    s.position = {12340, -5670, 400000}; // z beyond an int16 of tenths saturates
    s.pitch = -28.125f;                  // two 256ths below level
    // Angles take one byte in steps of 3600 / 256 = 14.0625, so this heading is step 255 and the
    // pitch above is step -2, stored as 254.
    s.heading = 3585.9375f;
    s.throttle = 0.5f;
    s.strafe = -1.25f; // x 10 truncates toward zero
    s.lift = 1;
    // Shares byte 16 with lift: 0.2 x 15 = 3 goes in the low four bits and lift 1 becomes 15 in
    // the high four, giving 0xF3.
    s.boostLevel = 0.2f;
    s.lean = 14.0625f;
    s.hitReport = HIT_REPORTED | HIT_DESTROYED | 3;
    // Each weapon takes 9 bytes from byte 19 on: flags, a two-byte target and three int16 tenths.
    // Weapon 1 therefore starts at 28, and its z of -300 is stored as -30, bytes 0xE2 0xFF at 35.
    s.weapons[1] = {WEAPON_BULLET_ACTIVE | WEAPON_NEW_SHOT | WEAPON_TARGET_ACTOR, 0x1234, {100, 200, -300}};
    s.weapons[4] = {WEAPON_BULLET_ACTIVE | WEAPON_PAST_IMPACT, 41, {-990, 0, 10}};
    return m;
}

static GameMessage syncMessage()
{
    GameMessage m = {};
    m.type = MESSAGE_SYNC;
    // The 40000 does not fit an int16 and is written as 32767, bytes 0xFF 0x7F at 18; the -3 after
    // it becomes 0xFFFD.
    m.sync = {15, 2, 754, 0.75f, 0x8002u, 40000, -3, {7, 12}};
    return m;
}

static GameMessage design()
{
    GameMessage m = {};
    m.type = MESSAGE_DESIGN;
    DesignMessage& d = m.design;
    strcpy(d.name, "Sixteen Chars 16");
    d.team = -1;
    d.rank = 12;
    d.slot = 5;
    // Parts and items are stored one higher, so that -1 becomes 0 and 254 becomes 255, the largest
    // a byte holds.
    const int parts[MESSAGE_PART_COUNT] = {0, 1, -1, 254, 3};
    const int items[MESSAGE_ITEM_COUNT] = {-1, 0, 2, -1, 7, 9};
    memcpy(d.parts, parts, sizeof(parts));
    memcpy(d.items, items, sizeof(items));
    for (int i = 0; i < MESSAGE_PAINT_COUNT; i++) {
        d.hue[i] = (int8_t)(10 + i);
        d.factor1[i] = (int8_t)(200 + i);
        d.factor2[i] = (int8_t)(i * 25);
    }
    return m;
}

// The text is copied without a bound, so it must fit the field with its terminator; the longest
// used here is the chat of 56 characters.
static GameMessage notice(int type, int slot, int team, int cheat, const char* text)
{
    GameMessage m = {};
    m.type = type;
    m.notice.slot = slot;
    m.notice.team = team;
    m.notice.cheatIndex = cheat;
    strcpy(m.notice.text, text);
    return m;
}

// Lists only the offsets worth checking; bytes left out are compared just through the second
// encoding.
struct LayoutCase {
    const char* name;
    GameMessage message;
    std::vector<std::pair<int, int>> bytes; // offset, value
};

static std::vector<LayoutCase> layoutCases()
{
    std::string chat(56, 'c');
    // Byte 3 of the actor state packs alive, slotField and actorSlot as 1 | 4 << 1 | 9 << 4 =
    // 0x99. The chat's 56 characters fill bytes 2 to 57 with the terminator at 58, which pushes
    // its team to 59, whereas the team notices keep theirs at byte 2, before the name.
    return {
        {"actor state", actorState(),
         {{0, 0}, {1, 0xEF}, {2, 0xBE}, {3, 1 | 4 << 1 | 9 << 4}, {4, 0x08}, {6, 0xD2}, {7, 0x04}, {10, 0xFF},
          {11, 0x7F}, {12, 254}, {13, 255}, {14, 5}, {15, 0xF4}, {16, 0xF3}, {17, 1}, {18, 0xC3}, {28, 7},
          {29, 0x34}, {30, 0x12}, {31, 10}, {35, 0xE2}, {36, 0xFF}, {55, 9}, {56, 41}, {58, 0x9D}}},
        {"sync", syncMessage(),
         {{0, 1}, {1, 15}, {2, 2}, {6, 0xF2}, {7, 2}, {13, 0x3F}, {14, 0x02}, {15, 0x80}, {18, 0xFF}, {19, 0x7F},
          {20, 0xFD}, {22, 7}, {24, 12}}},
        {"design", design(),
         {{0, 2}, {1, 'S'}, {16, '6'}, {17, 0}, {18, 0xFF}, {19, 12}, {20, 5}, {21, 1}, {22, 2}, {23, 0}, {24, 255},
          {25, 4}, {26, 0}, {27, 1}, {31, 10}, {32, 10}, {41, 19}, {42, 200}, {61, 225}, {62, 0}}},
        {"server end", notice(MESSAGE_SERVER_END, 0, 0, 0, ""), {{0, 3}, {1, 'k'}, {2, 0}}},
        {"frag limit", notice(MESSAGE_FRAG_LIMIT, 0, 0, 0, ""), {{0, 4}, {1, 'k'}}},
        {"time limit", notice(MESSAGE_TIME_LIMIT, 0, 0, 0, ""), {{0, 5}, {1, 'k'}}},
        {"cheat", notice(MESSAGE_CHEAT, 3, 0, 4, ""), {{0, 6}, {1, 3}, {2, 4}, {3, 0}}},
        {"chat", notice(MESSAGE_CHAT, 2, -1, 0, chat.c_str()), {{0, 7}, {1, 2}, {2, 'c'}, {57, 'c'}, {58, 0}, {59, 0xFF}}},
        {"join", notice(MESSAGE_JOIN, 7, 0, 0, "Newcomer"), {{0, 8}, {1, 7}, {2, 'N'}, {9, 'r'}, {10, 0}}},
        {"leave", notice(MESSAGE_LEAVE, 15, 0, 0, ""), {{0, 9}, {1, 15}, {2, 0}}},
        {"team join", notice(MESSAGE_TEAM_JOIN, 1, -1, 0, "Spectator"), {{0, 10}, {1, 1}, {2, 0xFF}, {3, 'S'}}},
        {"team change", notice(MESSAGE_TEAM_CHANGE, 4, 99, 0, "Blue"), {{0, 11}, {1, 4}, {2, 99}, {3, 'B'}, {7, 0}}},
    };
}

// Every type: the bytes sit where the format puts them, decoding gives the
// fields back and encoding those gives the same bytes.
TEST(GameMessageCodec, EveryTypeRoundTripsThroughItsLayout)
{
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.name);
        Bytes bytes = encoded(c.message);
        for (auto [offset, value] : c.bytes)
            EXPECT_EQ(bytes[offset], value) << "byte " << offset;
        GameMessage back;
        ASSERT_TRUE(decodeGameMessage(bytes.data(), bytes.size(), &back));
        EXPECT_EQ(back.type, c.message.type);
        // Fields could not be compared with the source, since a z of 400000 comes back as 327670.
        // The bytes must still match: a strafe of -1.25 is stored as -12, and the decoded -1.2 has
        // to give -12 again, not -11.
        EXPECT_EQ(encoded(back), bytes);
    }
}

TEST(GameMessageCodec, ActorStateDecodesToWorldUnits)
{
    Bytes bytes = encoded(actorState());
    GameMessage m;
    ASSERT_TRUE(decodeGameMessage(bytes.data(), bytes.size(), &m));
    const ActorStateMessage& s = m.state;
    EXPECT_EQ(s.id, 0xBEEF);
    EXPECT_EQ(s.alive, 1);
    EXPECT_EQ(s.slotField, 4);
    EXPECT_EQ(s.actorSlot, 9);
    EXPECT_EQ(s.position.x, 12340);
    EXPECT_EQ(s.position.y, -5670);
    EXPECT_EQ(s.position.z, 327670);
    EXPECT_FLOAT_EQ(s.pitch, -28.125f);
    EXPECT_FLOAT_EQ(s.heading, 3585.9375f);
    EXPECT_FLOAT_EQ(s.lean, 14.0625f);
    EXPECT_FLOAT_EQ(s.throttle, 0.5f);
    EXPECT_FLOAT_EQ(s.strafe, -1.2f);
    EXPECT_FLOAT_EQ(s.lift, 1);
    EXPECT_FLOAT_EQ(s.boostLevel, 3 / 15.0f);
    EXPECT_EQ(s.weapons[1].target, 0x1234);
    EXPECT_EQ(s.weapons[4].point.x, -990);
    EXPECT_EQ(s.weapons[0].flags, 0);
}

// Values from long frames or damaged worlds never reach undefined casts.
TEST(GameMessageCodec, OutOfRangeFloatsSaturate)
{
    GameMessage m = actorState();
    // NaN becomes 0, while the other two stop at the int16 limits in tenths: -32768 x 10 = -327680
    // and 32767 x 10 = 327670.
    m.state.position = {NAN, -INFINITY, 1e30f};
    // Unlike an infinite position, an infinite angle decodes to 0 and not to a limit.
    m.state.pitch = INFINITY;
    m.state.throttle = 1e9f;
    m.state.strafe = -1e9f;
    m.state.lift = -2;
    m.state.boostLevel = NAN;
    Bytes bytes = encoded(m);
    GameMessage back;
    ASSERT_TRUE(decodeGameMessage(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.state.position.x, 0);
    EXPECT_EQ(back.state.position.y, -327680);
    EXPECT_EQ(back.state.position.z, 327670);
    EXPECT_EQ(back.state.pitch, 0);
    EXPECT_FLOAT_EQ(back.state.throttle, 12.7f);
    EXPECT_FLOAT_EQ(back.state.strafe, -12.8f);
    EXPECT_EQ(back.state.lift, 0);
    EXPECT_EQ(back.state.boostLevel, 0);
}

// make builds a valid message and damage edits its encoded bytes, so the refusal has to come from
// the decoder.
struct HostileCase {
    const char* name;
    std::function<GameMessage()> make;
    std::function<void(Bytes&)> damage;
};

// One damaged message per check the bytes alone can fail.
TEST(GameMessageCodec, DamagedMessagesAreRefused)
{
    // The cases sit just outside the accepted ranges: slots 0 to 15, teams -1 to 99, cheat indexes
    // 0 to 4 and a fraction from 0 up to but not including 1. The fraction is a float at bytes 10
    // to 13, so 00 00 80 3F is exactly 1, and 0xBF in the last byte turns 0.75 into -0.75. Byte 5
    // is the top byte of the zone, where 0x80 sets the sign.
    const HostileCase cases[] = {
        {"sync slot 16", syncMessage, [](Bytes& b) { b[1] = 16; }},
        {"sync negative zone", syncMessage, [](Bytes& b) { b[5] = 0x80; }},
        {"sync fraction 1", syncMessage, [](Bytes& b) { b[10] = 0, b[11] = 0, b[12] = 0x80, b[13] = 0x3F; }},
        {"sync negative fraction", syncMessage, [](Bytes& b) { b[13] = 0xBF; }},
        {"sync fraction NaN", syncMessage, [](Bytes& b) { b[12] = 0xC0, b[13] = 0x7F; }},
        {"sync fraction infinite", syncMessage, [](Bytes& b) { b[10] = 0, b[11] = 0, b[12] = 0x80, b[13] = 0x7F; }},
        {"design name unterminated", design, [](Bytes& b) { b[17] = 'x'; }},
        {"design slot 16", design, [](Bytes& b) { b[20] = 16; }},
        {"design team 100", design, [](Bytes& b) { b[18] = 100; }},
        {"design team -2", design, [](Bytes& b) { b[18] = 0xFE; }},
        {"server end without k", [] { return notice(MESSAGE_SERVER_END, 0, 0, 0, ""); }, [](Bytes& b) { b[1] = 'K'; }},
        {"frag limit without k", [] { return notice(MESSAGE_FRAG_LIMIT, 0, 0, 0, ""); }, [](Bytes& b) { b[1] = 0; }},
        {"cheat index 5", [] { return notice(MESSAGE_CHEAT, 1, 0, 0, ""); }, [](Bytes& b) { b[2] = 5; }},
        {"cheat slot 16", [] { return notice(MESSAGE_CHEAT, 1, 0, 0, ""); }, [](Bytes& b) { b[1] = 16; }},
        {"chat unterminated", [] { return notice(MESSAGE_CHAT, 1, -1, 0, "hi"); },
         [](Bytes& b) { memset(&b[2], 'x', MESSAGE_CHAT_SIZE); }},
        {"chat slot 200", [] { return notice(MESSAGE_CHAT, 1, -1, 0, "hi"); }, [](Bytes& b) { b[1] = 200; }},
        {"join name unterminated", [] { return notice(MESSAGE_JOIN, 1, 0, 0, "n"); },
         [](Bytes& b) { memset(&b[2], 'n', MESSAGE_NAME_SIZE); }},
        {"leave slot 16", [] { return notice(MESSAGE_LEAVE, 1, 0, 0, ""); }, [](Bytes& b) { b[1] = 16; }},
        {"team join team 100", [] { return notice(MESSAGE_TEAM_JOIN, 1, 0, 0, "n"); }, [](Bytes& b) { b[2] = 100; }},
        {"team change team -2", [] { return notice(MESSAGE_TEAM_CHANGE, 1, 0, 0, "n"); }, [](Bytes& b) { b[2] = 0xFE; }},
        {"team change name unterminated", [] { return notice(MESSAGE_TEAM_CHANGE, 1, 0, 0, "n"); },
         [](Bytes& b) { memset(&b[3], 'n', MESSAGE_NAME_SIZE); }},
        {"type 12", syncMessage, [](Bytes& b) { b[0] = 12; }},
        {"type 255", syncMessage, [](Bytes& b) { b[0] = 255; }},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = encoded(c.make());
        GameMessage m;
        // The undamaged bytes must decode first, or a badly built case would pass for the wrong
        // reason.
        ASSERT_TRUE(decodeGameMessage(bytes.data(), bytes.size(), &m));
        c.damage(bytes);
        EXPECT_FALSE(decodeGameMessage(bytes.data(), bytes.size(), &m));
    }
}

TEST(GameMessageCodec, OnlySixtyFourBytesAreAMessage)
{
    Bytes bytes = encoded(syncMessage());
    // The extra byte gives size 65 real memory behind it; the same buffer decoding at 64 shows
    // that only the size caused the refusals.
    bytes.push_back(0);
    GameMessage m;
    for (size_t size : {0, 1, 63, 65}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(decodeGameMessage(bytes.data(), size, &m));
    }
    EXPECT_TRUE(decodeGameMessage(bytes.data(), 64, &m));
}
