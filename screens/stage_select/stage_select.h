#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"

#include <cstddef>

// The stage select (interface mode 500): the single-player stages up to the
// pilot's progress, one at a time, and the start of the one shown.

enum { STAGE_START = 0, STAGE_BACK = 1, STAGE_PREVIOUS = 2, STAGE_NEXT = 3, STAGE_RECT_COUNT = 4 };

extern int stageState;     // GLIDE_IN, GLIDE_SHOWN or GLIDE_OUT
extern int stageLeaveMark; // 0 while the panel is in use, -1 once the glide out has ended
extern int stageShowTunnel;
extern int stagePosition;
extern int stagePreviewPosition;
extern int stagePreviewReload;
extern TextureId stagePreviewTexture;
extern ScreenRect stageFrame;
extern ScreenRect stageRects[STAGE_RECT_COUNT];
extern RealColor stageHighlightColor, stageNormalColor;

// The last stage the pilot may choose: the progress, held to the stages
// there are.
int lastChoosableStage();
void updateStageSelectCamera();
void leaveStageSelect();
void selectStage();
void startSelectedStage();
// The main menu's panels behind the glide.
void drawStageSelectScene();
void drawStagePanel();
// "ST ", "ND ", "RD " and "TH " after the stage's number.
const char* ordinalSuffix(int position);
// Line k of the shown stage's rules: play type, frag limit, time limit.
void stageRuleLine(int k, char* out, size_t size);
