#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"
#include "screens/menus/cursor_glide.h"
#include "screens/menus/hit_test.h"

#include <cstdint>

// The pilot select screen (interface mode 210): the pilot list, a new
// pilot's name and face, deleting, starting with a pilot and quitting.

enum {
    PILOT_LIST = 1,
    PILOT_NAME_ENTRY = 2,
    PILOT_DELETE_CONFIRM = 3,
    PILOT_STARTING = 4,
    PILOT_QUIT_CONFIRM = 5,
    PILOT_FACE_CHOICE = 6
};

enum {
    PILOT_LIST_ROWS = 13,
    PILOT_NAME_LENGTH = 16,
    PILOT_STAT_BARS = 9,
    PILOT_LIST_RECTS = 7,
    PILOT_FACE_RECTS = 11,
    PILOT_CHOOSABLE_FACES = 3
};

extern int32_t selectedUser; // index of the selected pilot in the pilot list
extern int32_t pilotSelectState;
// The list's top and cursor row are the pilot list's own (stored with it).
extern int32_t& pilotListTop;
extern int32_t& pilotCursorRow;
extern int32_t chosenFace;
extern float statBarTargets[PILOT_STAT_BARS], statBarValues[PILOT_STAT_BARS];
extern int32_t statsRefresh;
extern float faceBlink, faceBlinkStep;
extern int32_t createMode;
extern int32_t startRequested;
extern int32_t nameTakenNotice;
extern int32_t doubleClickArmed;
extern float doubleClickTimer;
extern float repeatUpCounter, repeatDownCounter;
extern RealColor pilotHighlightColor, pilotNormalColor;

// Panels: the frame and the dialogs, {left, top, right, bottom}.
extern ScreenRect pilotFrame, nameEntryPanel, deleteConfirmPanel, quitConfirmPanel, facePanel;
extern ScreenRect pilotListRects[PILOT_LIST_RECTS];  // New, Delete, Start, Quit, list, up, down
extern ScreenRect pilotRowRects[PILOT_LIST_ROWS];
extern ScreenRect nameEntryRects[2];                 // OK, Cancel
extern ScreenRect nameNoticeRect;                    // OK of the name-exists notice
extern ScreenRect deleteConfirmRects[2], quitConfirmRects[2]; // Yes, No
extern ScreenRect faceChoiceRects[PILOT_FACE_RECTS]; // faces 0..8, OK, Cancel

void setPilotSelectRects();
void clearStatBars();
void moveStatBars();
void pilotCursorDown();
void pilotCursorUp();
void selectPilotRow(int row);

void openPilotNameEntry();
void openDeleteConfirm();
void openQuitConfirm();
void aimCursorGlide(const ScreenRect& panel, bool toNo);

// ASCII letters compared without case; equal strings count as taken.
bool isPilotNameTaken(const char* name);
// A name the list may take: neither taken nor unfit for a file name.
bool isPilotNameFree(const char* name);
void createPilot();
void deletePilot();
