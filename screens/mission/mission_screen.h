#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"
#include "screens/mission/mission_file.h"

#include <cstdint>
#include <vector>

// The mission viewer (interface mode 900): the list of "vemo.mis" and the
// text of a chosen mission, typed out page by page.

enum { MISSION_LIST = 10, MISSION_TEXT = 20, MISSION_LEFT = -1 };
enum {
    MISSION_LIST_ROWS = 8,
    MISSION_PAGE_CAPACITY = 50,
    MISSION_VISIBLE_SIZE = 1600,
    MISSION_LIST_RECTS = 10,
    MISSION_TEXT_RECTS = 4
};

extern int missionState;   // GLIDE_IN, GLIDE_SHOWN or GLIDE_OUT
extern int missionSubPage; // MISSION_LIST, MISSION_TEXT or MISSION_LEFT
extern int missionShowTunnel;
extern ScreenRect missionFrame;
extern ScreenRect missionListRects[MISSION_LIST_RECTS];
extern ScreenRect missionTextRects[MISSION_TEXT_RECTS];
extern MissionIndex missionIndex;
extern int missionListTop, missionListRow, missionSelected;
extern float missionUpRepeat, missionDownRepeat;
extern RealColor missionHighlightColor, missionNormalColor;

extern std::vector<uint8_t> missionBody;
extern int missionPageStarts[MISSION_PAGE_CAPACITY];
extern int missionPageDepth;
extern int missionPageStart;
extern int missionVisibleLength;
extern int missionFinished;
extern int missionMoreText;
extern float missionTypeClock;
extern char missionVisibleText[MISSION_VISIBLE_SIZE];

void readMissionIndex();
void loadMissionText(int entry);
// One frame of the typewriter.
void typeMissionText();
void nextMissionPage();
void prevMissionPage();
void leaveMissionScreen();
void updateMissionCamera();
void drawMissionList();
void drawMissionText();
