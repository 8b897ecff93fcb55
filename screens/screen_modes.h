#pragma once

// The handlers of the front-end screens by interface mode.
extern int endingActive; // the pilot select's ending slideshow runs

void enterPilotSelectScreen();
void drawPilotSelectScreen();
void handlePilotSelectKeys();
void handlePilotSelectMouse();

void enterMainMenuScreen();
void drawMainMenuScreen();
void handleMainMenuKeys();
void handleMainMenuMouse();

void enterMultiScreen();
void drawMultiScreen();
void handleMultiKeys();
void handleMultiMouse();
void drawGameConnectScreen();

void enterStageSelectScreen();
void drawStageSelectScreen();
void handleStageSelectKeys();
void handleStageSelectMouse();

void enterOptionsScreen();
void drawOptionsScreen();
void handleOptionsKeys();
void handleOptionsMouse();

extern int armEntryMode; // 1 from the main menu, 2 from the player set-up
void enterArmScreen();
void drawArmScreen();
void handleArmKeys();
void handleArmMouse();

void enterLobbyScreen();
void drawLobbyScreen();
void handleLobbyKeys();
void handleLobbyMouse();

void enterMissionScreen();
void drawMissionScreen();
void handleMissionKeys();
void handleMissionMouse();

void handleLoungeKeys();
void handleLoungeMouse();

void processInterfaceKeys();
void processInterfaceMouse();
