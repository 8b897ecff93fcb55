#pragma once

// The game set-up the screens write and the game reads.
extern int gameKind;
extern int sessionRole;
extern int netGameOrigin;
extern int selectedMap;
extern int playType;
extern int fragLimit;
extern int timeLimit;
extern char roomTitle[32];
extern int nextZoneFlag;
extern int gameStartPending;
extern int autoPlayStarting;
extern char playerName[32];

bool selectedMapIsValid();
void startGame();
void returnToMainMenu();
void returnToLobby();
void endGame();
void onServerClosed();
