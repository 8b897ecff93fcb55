#pragma once

#include "foundation/math/vector.h"

#include <cstddef>
#include <cstdint>

// The 64-byte messages that keep the worlds of a match in step, and that a
// replay stores: bytes to fields and back, with every check a message can
// fail on its own. What needs the world (actor types, tables, planes) is
// checked where the message is applied.

enum {
    GAME_MESSAGE_SIZE = 64,
    GAME_MESSAGE_SLOT_COUNT = 16,
    MESSAGE_WEAPON_COUNT = 5,
    MESSAGE_PART_COUNT = 5,
    MESSAGE_ITEM_COUNT = 6,
    MESSAGE_PAINT_COUNT = 10, // two colours of the five parts
    MESSAGE_NAME_SIZE = 17,   // at most 16 characters
    MESSAGE_CHAT_SIZE = 57,   // at most 56 characters
    MESSAGE_CHEAT_COUNT = 5,
    MESSAGE_TEAM_LIMIT = 100 // team ids 0..99, -1 none
};

enum GameMessageType {
    MESSAGE_ACTOR_STATE = 0,
    MESSAGE_SYNC = 1,
    MESSAGE_DESIGN = 2,
    MESSAGE_SERVER_END = 3,
    MESSAGE_FRAG_LIMIT = 4,
    MESSAGE_TIME_LIMIT = 5,
    MESSAGE_CHEAT = 6,
    MESSAGE_CHAT = 7,
    MESSAGE_JOIN = 8,
    MESSAGE_LEAVE = 9,
    MESSAGE_TEAM_JOIN = 10,
    MESSAGE_TEAM_CHANGE = 11,
    MESSAGE_TYPE_COUNT = 12
};

// The slot field of an actor state: an item slot 0..5, or the talk states.
enum { SLOT_FIELD_TALK_ALL = 6, SLOT_FIELD_TALK_TEAM = 7 };

enum MessageWeaponFlag {
    WEAPON_BULLET_ACTIVE = 0x01,
    WEAPON_NEW_SHOT = 0x02,
    WEAPON_TARGET_ACTOR = 0x04,
    WEAPON_PAST_IMPACT = 0x08
};

enum MessageHitFlag { HIT_REPORTED = 0x80, HIT_DESTROYED = 0x40, HIT_ATTACKER_MASK = 0x0F };

struct MessageWeapon {
    int32_t flags;
    int32_t target; // an actor id, or a collision plane index + 1 (0 none)
    Vec3 point;     // world units
};

struct ActorStateMessage {
    int32_t id;
    int32_t alive;
    int32_t slotField;
    int32_t actorSlot;
    int32_t fullFlags;
    Vec3 position;
    float pitch, heading; // pitch in -1800..1800, heading in 0..3600
    float throttle, strafe;
    float lift, boostLevel;
    float lean;
    int32_t hitReport;
    MessageWeapon weapons[MESSAGE_WEAPON_COUNT];
};

struct SyncMessage {
    int32_t slot;
    int32_t zone;
    int32_t clockSeconds;
    float clockFraction;
    uint32_t newlyPresent; // bit i asks slot i for its design
    int32_t kills, deaths;
    int32_t teamScores[2];
};

struct DesignMessage {
    char name[MESSAGE_NAME_SIZE];
    int32_t team;
    int32_t rank;
    int32_t slot;
    int32_t parts[MESSAGE_PART_COUNT]; // head, chest, arm, leg, booster; -1 none
    int32_t items[MESSAGE_ITEM_COUNT]; // -1 none
    // Packed paint values; entry 2p is part p's first colour, 2p + 1 its second.
    int8_t hue[MESSAGE_PAINT_COUNT];
    int8_t factor1[MESSAGE_PAINT_COUNT];
    int8_t factor2[MESSAGE_PAINT_COUNT];
};

// Types 3..11; each uses the fields its type carries.
struct NoticeMessage {
    int32_t slot;
    int32_t team;       // chat: -1 to all; team notices: -1 spectator
    int32_t cheatIndex; // 0..4
    char text[MESSAGE_CHAT_SIZE]; // chat text, or the name of types 8, 10, 11
};

struct GameMessage {
    int32_t type;
    ActorStateMessage state;
    SyncMessage sync;
    DesignMessage design;
    NoticeMessage notice;
};

// Fills all 64 bytes; bytes a type does not use are zero. Floats that do not
// fit their fields saturate.
void encodeGameMessage(const GameMessage& message, uint8_t* out);

// False for a size other than 64, an unknown type, and any field that fails
// its own check: slots above 15, teams outside -1..99, a cheat index outside
// 0..4, texts not terminated within their fields, a sync clock fraction
// outside 0..1 or a negative zone, an end notice without its 'k'.
bool decodeGameMessage(const uint8_t* data, size_t size, GameMessage* out);
