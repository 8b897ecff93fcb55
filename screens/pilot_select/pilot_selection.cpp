/*
 * Holds the pilot select's state and rectangles and carries out what input asks: moving through
 * the list, opening dialogs, creating and deleting pilots. The list position is a scroll offset
 * plus a row within the window, and selectedUser must equal their sum, so cursor moves end in
 * followCursor. A changed selection sets statsRefresh, which the screen's steps answer with new
 * bar targets. setPilotSelectRects has to run before anything is drawn or hit-tested.
 */
#include "screens/pilot_select/pilot_selection.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/input_devices.h"
#include "screens/input/input_dispatch.h"
#include "shell/data_tables.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/text_entry.h"

#include <cstring>
#include <string>

int32_t selectedUser;
int32_t pilotSelectState;
// References, so scrolling and moving here directly change the profile index's own userIndexTop
// and userIndexCursor.
int32_t& pilotListTop = userIndexTop;
int32_t& pilotCursorRow = userIndexCursor;
int32_t chosenFace;
// The values chase the targets in moveStatBars and are what gets drawn.
float statBarTargets[PILOT_STAT_BARS], statBarValues[PILOT_STAT_BARS];
int32_t statsRefresh;
float faceBlink, faceBlinkStep;
int32_t createMode;
// Set by startOrCreate and consumed by startingStep.
int32_t startRequested;
int32_t nameTakenNotice;
int32_t doubleClickArmed;
float doubleClickTimer;
float repeatUpCounter, repeatDownCounter;
RealColor pilotHighlightColor = {0, 1, 1, 1}, pilotNormalColor = {0, 0.6f, 0.6f, 1};

ScreenRect pilotFrame, nameEntryPanel, deleteConfirmPanel, quitConfirmPanel, facePanel;
ScreenRect pilotListRects[PILOT_LIST_RECTS];
ScreenRect pilotRowRects[PILOT_LIST_ROWS];
ScreenRect nameEntryRects[2];
ScreenRect nameNoticeRect;
ScreenRect deleteConfirmRects[2], quitConfirmRects[2];
ScreenRect faceChoiceRects[PILOT_FACE_RECTS];

static const char* const saveFolder = "save";

// With the panel at 120, 150 the buttons span x 230 to 326 and 350 to 446, y 210 to 242.
// aimCursorGlide aims into them at fixed offsets, so the two must change together.
static void setConfirmRects(const ScreenRect& panel, ScreenRect* rects)
{
    for (int k = 0; k < 2; k++)
        setRect(panel.left + 110 + 120 * k, panel.top + 60, panel.left + 206 + 120 * k, panel.top + 92, &rects[k]);
}

void setPilotSelectRects()
{
    pilotFrame = {60, 60, 580, 420};
    nameEntryPanel = {120, 150, 520, 280};
    deleteConfirmPanel = {120, 150, 520, 270};
    quitConfirmPanel = {120, 150, 520, 270};
    facePanel = {30, 20, 610, 450};
    int x0 = pilotFrame.left, y0 = pilotFrame.top, y1 = pilotFrame.bottom;
    for (int k = 0; k < 4; k++)
        setRect(x0 + 40 + 114 * k, y1 - 48, x0 + 136 + 114 * k, y1 - 16, &pilotListRects[k]);
    setRect(x0 + 32, y0 + 35, x0 + 212, y0 + 294, &pilotListRects[4]);
    setRect(x0 + 224, y0 + 80, x0 + 248, y0 + 128, &pilotListRects[5]);
    setRect(x0 + 224, y0 + 180, x0 + 248, y0 + 228, &pilotListRects[6]);
    for (int k = 0; k < PILOT_LIST_ROWS; k++)
        setRect(x0 + 32, y0 + 35 + 20 * k, x0 + 212, y0 + 54 + 20 * k, &pilotRowRects[k]);
    for (int k = 0; k < 2; k++)
        setRect(120 + 160 + 120 * k, 150 + 90, 120 + 256 + 120 * k, 150 + 122, &nameEntryRects[k]);
    nameNoticeRect = {270, 230, 366, 262};
    setConfirmRects(deleteConfirmPanel, deleteConfirmRects);
    setConfirmRects(quitConfirmPanel, quitConfirmRects);
    // Each cell is 84 units square on an 86-unit pitch, matching the picture in
    // drawCharacterPanel: face 4 covers x 148 to 232 and y 182 to 266.
    for (int face = 0; face < 9; face++) {
        int c = face % 3, r = face / 3;
        setRect(30 + 32 + 86 * c, 20 + 76 + 86 * r, 30 + 116 + 86 * c, 20 + 160 + 86 * r, &faceChoiceRects[face]);
    }
    for (int k = 0; k < 2; k++)
        setRect(30 + 170 + 160 * k, 450 - 64, 30 + 290 + 160 * k, 450 - 32, &faceChoiceRects[9 + k]);
}

// Dropping the values to 0 as well makes the bars grow from nothing; followCursor sets just the
// flag, so there they glide from the old lengths.
void clearStatBars()
{
    for (int i = 0; i < PILOT_STAT_BARS; i++)
        statBarTargets[i] = statBarValues[i] = 0;
    statsRefresh = 1;
}

// Closes a tenth of the gap per frame unit: from 0 toward 100 it gives 10, 19, then 27.1 at
// frameFactor 1. Above a frameFactor of 10 a bar would overshoot.
void moveStatBars()
{
    for (int i = 0; i < PILOT_STAT_BARS; i++)
        statBarValues[i] += (statBarTargets[i] - statBarValues[i]) * 0.1f * frameFactor;
}

static void followCursor()
{
    // On an empty list the sum is no valid index, so users of selectedUser test it against
    // userIndexCount.
    selectedUser = pilotListTop + pilotCursorRow;
    statsRefresh = 1;
}

void pilotCursorDown()
{
    // The row moves until it reaches the window's last line, and after that the list scrolls
    // beneath it. At the last pilot neither changes.
    if (pilotListTop + pilotCursorRow < userIndexCount - 1) {
        if (pilotCursorRow < PILOT_LIST_ROWS - 1)
            pilotCursorRow++;
        else
            pilotListTop++;
    }
    followCursor();
}

void pilotCursorUp()
{
    if (pilotCursorRow > 0)
        pilotCursorRow--;
    else if (pilotListTop > 0)
        pilotListTop--;
    followCursor();
}

void selectPilotRow(int row)
{
    // The row must hold a pilot; listRowClick checks that first.
    pilotCursorRow = row;
    followCursor();
}

void openPilotNameEntry()
{
    releaseKeyboardDevice();
    // Must be set by the time nameEntryStep runs, which would take an inactive entry for a
    // finished one.
    textEntryActive = 1;
    beginTextEntry(PILOT_NAME_LENGTH);
    inputCooldown = 5;
    textEntryPosition[0] = 156;
    textEntryPosition[1] = 206;
    pilotSelectState = PILOT_NAME_ENTRY;
    panelAnimating = 1;
    nameTakenNotice = 0;
    openTextBox(PILOT_NAME_LENGTH);
}

static void openConfirm(const ScreenRect& panel, int state)
{
    playInterfaceSound(0);
    panelAnimating = 1;
    // Passing false aims at the first button, so a dialog opens with Yes chosen.
    aimCursorGlide(panel, false);
    pilotSelectState = state;
    interfaceTicks = 0;
}

void openDeleteConfirm() { openConfirm(deleteConfirmPanel, PILOT_DELETE_CONFIRM); }
void openQuitConfirm() { openConfirm(quitConfirmPanel, PILOT_QUIT_CONFIRM); }

// Yes lies at panel x + 156, No at + 276, both at panel y + 74.
void aimCursorGlide(const ScreenRect& panel, bool toNo)
{
    startCursorGlide(panel.left + (toNo ? 276 : 156), panel.top + 74);
}

static char asciiLower(char c)
{
    // Changes A to Z alone, so other bytes compare as they are.
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Ignores case but compares the whole name: Ace and ACE clash, Ace and Aces do not, because one
// goes on where the other ends. Reaching USER_NAME_SIZE counts as a match for names that fill the
// array without a terminating zero.
bool isPilotNameTaken(const char* name)
{
    for (int i = 0; i < userIndexCount; i++) {
        const char* stored = userIndexEntries[i].name;
        int k = 0;
        while (k < USER_NAME_SIZE && name[k] && asciiLower(name[k]) == asciiLower(stored[k]))
            k++;
        if (k == USER_NAME_SIZE || (!name[k] && !stored[k]))
            return true;
    }
    return false;
}

bool isPilotNameFree(const char* name)
{
    return !isPilotNameTaken(name) && isValidPilotName(name);
}

void createPilot()
{
    // With the index full nothing is created, though the callers still return to the list.
    if (userIndexCount >= USER_INDEX_CAPACITY)
        return;
    UserIndexEntry& entry = userIndexEntries[userIndexCount];
    memset(entry.name, 0, sizeof(entry.name));
    // The array was zeroed, so a shorter name is padded with zeros, and strnlen keeps the copy
    // within PILOT_NAME_LENGTH.
    memcpy(entry.name, textEntryBuffer, strnlen(textEntryBuffer, PILOT_NAME_LENGTH));
    entry.face = chosenFace;
    entry.ordinal = userIndexCount;
    makeDataFolder(saveFolder);
    int index = userIndexCount++;
    // Scrolls so that the new pilot, who is last, shows on the tenth row: with 12 pilots the top
    // becomes 2 and the row 9, which is index 11.
    if (userIndexCount > 9) {
        pilotCursorRow = 9;
        pilotListTop = userIndexCount - 10;
    } else {
        pilotCursorRow = index;
    }
    selectedUser = pilotListTop + pilotCursorRow;
    createProfile();
    clearStatBars();
}

static void removeProfileFile(const char* name)
{
    // A pilot named Ace has the path save\Ace.vsg. A removal that fails is tried once more.
    std::string path = std::string(saveFolder) + "\\" + name + ".vsg";
    if (!removeDataFile(path.c_str()))
        removeDataFile(path.c_str());
}

void deletePilot()
{
    if (userIndexCount <= 0 || selectedUser < 0 || selectedUser >= userIndexCount)
        return;
    // An entry with an invalid name is still removed from the list, but no path is built from it.
    if (isValidPilotName(userIndexEntries[selectedUser].name))
        removeProfileFile(userIndexEntries[selectedUser].name);
    // Going upwards from the deleted slot, each entry is copied down before the next pass
    // overwrites it.
    for (int i = selectedUser; i < userIndexCount - 1; i++) {
        memcpy(userIndexEntries[i].name, userIndexEntries[i + 1].name, USER_NAME_SIZE);
        userIndexEntries[i].ordinal = userIndexEntries[i + 1].ordinal;
        userIndexEntries[i].face = userIndexEntries[i + 1].face;
    }
    UserIndexEntry& last = userIndexEntries[userIndexCount - 1];
    memset(last.name, 0, USER_NAME_SIZE);
    last.ordinal = 0;
    last.face = -1;
    userIndexCount--;
    // If another pilot followed, the same position now shows that one. Deleting the last of 5
    // leaves index 4 with a count of 4, so the selection steps back, by row first and by scrolling
    // when the cursor is on the top row.
    if (selectedUser >= userIndexCount) {
        if (userIndexCount == 0) {
            pilotListTop = pilotCursorRow = selectedUser = 0;
            return;
        }
        if (pilotCursorRow > 0)
            pilotCursorRow--;
        else
            pilotListTop--;
        selectedUser = pilotListTop + pilotCursorRow;
    }
    writeProfileIndex();
    clearStatBars();
}
