#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"

#include <cstdint>

// The main menu's window that lists the recordings in "autoplay".
enum { AUTOPLAY_NAME_CAPACITY = 128, AUTOPLAY_NAME_SIZE = 80, AUTOPLAY_RECTS = 6 };

extern int32_t autoPlayListOpen;
extern char autoPlayNames[AUTOPLAY_NAME_CAPACITY][AUTOPLAY_NAME_SIZE];
extern int32_t autoPlayCount;
extern int32_t autoPlayTop, autoPlayCursorRow, autoPlaySelected;
extern int32_t autoPlayChecked;
extern ScreenRect autoPlayFrame;
extern ScreenRect autoPlayRects[AUTOPLAY_RECTS]; // up, down, check box, three buttons
extern RealColor autoPlayHighlightColor, autoPlayNormalColor;
extern float keyRepeatUp, keyRepeatDown; // shared by the front-end lists

void openAutoPlayList();
void listAutoPlayFiles();
void drawAutoPlayList();
void handleAutoPlayListKeys();
void handleAutoPlayListMouse();
void stepAutoPlayUp();
void stepAutoPlayDown();
