#pragma once

#include "foundation/text2d/interface_primitives.h"

// The pilot select's frame, list, pilot panel and dialogs.
void drawPilotSelectFrame();
void drawPilotList();
void drawPilotPanel();
void drawNameEntryPanel();
void drawNameEntryBox(); // the name-exists notice
void drawConfirmPanel(const ScreenRect& panel, int titleLine, bool filled);
void drawCharacterPanel();
