#pragma once

#include "foundation/math/vector.h"

#include <cstdint>

// Mission commands, the way points that carry them and the triggers that run
// them, as read from section 3 of a zone file; and the mission message ring.

enum {
    ACTOR_COMMAND_COUNT = 10000,
    WAY_POINT_COUNT = 1000,
    TRIGGER_COUNT = 200,
    ACTOR_COMMAND_PARAMETERS = 11,
    SPEAKER_ENTRY_COUNT = 100,
    SPEAKER_ENTRY_DATA = 132,
    MISSION_TEXT_COUNT = 1000,
    MISSION_TEXT_LINES = 4,
    MISSION_TEXT_LINE_SIZE = 65,
    MISSION_MESSAGE_RING = 32
};

// Trigger condition bits.
enum { TRIGGER_ON_TIME = 1, TRIGGER_ON_PROXIMITY = 2 };

// A code and eleven 4-byte parameters; a text parameter lies in place from
// byte 4 or 8 of the stored record, which `parameters` keeps byte for byte.
struct ActorCommand {
    int32_t code;
    int32_t parameters[ACTOR_COMMAND_PARAMETERS];
};

struct WayPoint {
    Vec3 position;
    int32_t commandCount;
    ActorCommand* commands; // its first command, set at load
};

struct Trigger {
    int32_t wayPointCount;
    WayPoint* wayPoints; // its first way point, set at load
    int32_t enabled;
    int32_t conditions;
    float time;   // mission clock units
    float radius; // squared, in world units, once loaded
    int32_t fired;
};

struct SpeakerEntry {
    int32_t defined;
    uint8_t data[SPEAKER_ENTRY_DATA];
};

struct MissionText {
    int32_t defined;
    char lines[MISSION_TEXT_LINES][MISSION_TEXT_LINE_SIZE];
};

struct MissionMessage {
    int32_t text;
    int32_t color; // 0..15 in the 16-colour palette
};
