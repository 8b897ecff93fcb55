#include "shell/game_start.h"

#include "shell/interface_mode.h"

int gameKind;
int sessionRole;
int netGameOrigin;
int selectedMap;
int playType;
int fragLimit;
int timeLimit;
char roomTitle[32];
int nextZoneFlag;
int gameStartPending;
int autoPlayStarting;
char playerName[32];

// No screen starts a game yet; a game that ends goes back to the main menu.
void startGame() {}

void endGame()
{
    interfaceMode = 300;
}

void onServerClosed()
{
    interfaceMode = 300;
}
