#pragma once

#include "foundation/audio/sound_settings.h"

#include <cstdint>

// The player's settings: the contents of "vemo.cfg" (and, for the online
// game setting, of the registry key). Zero until `loadConfigFile` runs.

// The file is the player's to edit: a value that sizes or scales something
// is held to its range where it is used.
inline int settingInRange(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// The colour bits of the configured depth (0 16-bit, 1 32-bit), whatever the
// file holds.
inline int colorDepthBits(int colorDepth)
{
    return (settingInRange(colorDepth, 0, 1) + 1) * 16;
}

struct PlayerSettings {
    char name[32];
    int32_t color; // 0 RED, 1 BLUE, 2 YELLOW
    int32_t customize;
};

// The hosted-game setting; the registry record has the same layout.
struct GameSetting {
    char name[32];
    int8_t map; // index into mapNames
    int8_t numOfPlayer;
    int8_t customize;
    int8_t type; // play type 0..5
    int8_t gameFlag; // frag limit
    int8_t timeFlag; // time limit in minutes
};

struct GraphicSettings {
    int32_t videoMode; // 0 640x480, 1 800x600, 2 1024x768, 3 1280x1024, 4 1600x1200, 5 512x384
    int32_t colorDepth; // 0 16-bit, 1 32-bit
    int32_t polygonDetail; // 1 HIGH, 0 LOW
    int32_t linearFiltering;
    int32_t mipMapping;
    int32_t viewFps;
    int32_t hardwareTnL;
};

enum { KEY_ACTION_COUNT = 32, KEY_BINDING_COUNT = KEY_ACTION_COUNT * 2 };

// keys[2 x action] is binding 1, keys[2 x action + 1] binding 2.
enum KeyAction {
    ACTION_FORWARD,
    ACTION_BACKWARD,
    ACTION_LEFT_STEP,
    ACTION_RIGHT_STEP,
    ACTION_LEFT_TURN,
    ACTION_RIGHT_TURN,
    ACTION_FIXED_ALTITUDE,
    ACTION_BOOSTER,
    ACTION_MOVE_UP,
    ACTION_MOVE_DOWN,
    ACTION_FIRE,
    ACTION_PRE_WEAPON,
    ACTION_NEXT_WEAPON,
    ACTION_RIGHT_SHOULDER_WEAPON,
    ACTION_LEFT_SHOULDER_WEAPON,
    ACTION_HAND_WEAPON_1,
    ACTION_HAND_WEAPON_2,
    ACTION_HAND_WEAPON_3,
    ACTION_HAND_WEAPON_4,
    ACTION_ZOOM,
    ACTION_ALT_SHOOT,
    ACTION_TALK,
    ACTION_TEAM_TALK,
    ACTION_USE_ITEM,
    ACTION_FEEDBACK,
    ACTION_CALL_MENU,
    ACTION_QUICK_SAVE,
    ACTION_QUICK_LOAD,
    ACTION_SCORE,
    ACTION_MISSION_OBJECTIVE,
    ACTION_CHANGE_VIEWMODE,
    ACTION_HELP
};

struct KeyBindings {
    int32_t keys[KEY_BINDING_COUNT];
    int32_t convertMouse;
    int32_t smoothMouse;
    int32_t sensitivity; // 0..100
    int32_t crosshairs; // crosshair number
};

extern PlayerSettings playerSettings;
extern GameSetting serverSetting;
extern GraphicSettings graphicSettings;
extern KeyBindings keyBindings;
