#include "screens/options/key_assignment.h"

#include "foundation/platform/key_codes.h"
#include "screens/options/options_screen.h"
#include "shell/config_file.h"

// Rows of the three key tabs by action.
static const int tabActions[3][KEY_ROW_COUNT] = {
    {ACTION_FORWARD, ACTION_BACKWARD, ACTION_LEFT_STEP, ACTION_RIGHT_STEP, ACTION_LEFT_TURN, ACTION_RIGHT_TURN,
     ACTION_FIXED_ALTITUDE, ACTION_BOOSTER, ACTION_MOVE_UP, ACTION_MOVE_DOWN, -1},
    {ACTION_FIRE, ACTION_PRE_WEAPON, ACTION_NEXT_WEAPON, ACTION_HAND_WEAPON_1, ACTION_HAND_WEAPON_2,
     ACTION_HAND_WEAPON_3, ACTION_HAND_WEAPON_4, ACTION_RIGHT_SHOULDER_WEAPON, ACTION_LEFT_SHOULDER_WEAPON,
     ACTION_ZOOM, ACTION_ALT_SHOOT},
    {ACTION_TALK, ACTION_TEAM_TALK, ACTION_USE_ITEM, ACTION_FEEDBACK, ACTION_CALL_MENU, ACTION_QUICK_SAVE,
     ACTION_SCORE, ACTION_MISSION_OBJECTIVE, ACTION_CHANGE_VIEWMODE, ACTION_HELP, -1}};

static const int rowCounts[KEY_TAB_COUNT] = {10, 11, 10, 4};
static const int firstLabelLines[KEY_TAB_COUNT] = {216, 231, 246, 261};

int keyRowCount(int tab)
{
    return tab >= 0 && tab < KEY_TAB_COUNT ? rowCounts[tab] : 0;
}

int keyActionOfRow(int tab, int row)
{
    if (tab < 0 || tab >= MOUSE_TAB || row < 0 || row >= rowCounts[tab])
        return -1;
    return tabActions[tab][row];
}

int keyRowLabelLine(int tab, int row)
{
    return firstLabelLines[tab] + row;
}

void setDefaultKeysForOptions()
{
    fillDefaultKeys(workingKeys);
    // The page offers the left control key for the alternate shot where a
    // fresh configuration has the right one.
    workingKeys.keys[ACTION_ALT_SHOOT * 2] = keyLeftControl;
}

// Walks the actions in the file's order: a key found in a slot 2 gives that
// action's slot 1 key the slot and ends the walk; one found in a slot 1
// frees it and the walk goes on.
void unbindKeyElsewhere(int key)
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        int32_t* slots = &workingKeys.keys[keyFileOrder[i] * 2];
        if (slots[1] == key) {
            slots[1] = slots[0];
            slots[0] = keyNone;
            return;
        }
        if (slots[0] == key)
            slots[0] = keyNone;
    }
}

void compactKeyBindings()
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        int32_t* slots = &workingKeys.keys[i * 2];
        if (slots[0] == keyNone) {
            slots[0] = slots[1];
            slots[1] = keyNone;
        }
    }
}

void assignCapturedKey(int key)
{
    if (key == keyF1)
        return;
    unbindKeyElsewhere(key);
    int action = keyActionOfRow(keyPageTab, keyPageRow);
    if (action >= 0) {
        int32_t* slots = &workingKeys.keys[action * 2];
        if (slots[1] != keyNone) {
            slots[0] = key;
            slots[1] = keyNone;
        } else if (slots[0] == keyNone) {
            slots[0] = key;
        } else if (slots[0] != key) {
            slots[1] = key;
        }
    }
    compactKeyBindings();
}
