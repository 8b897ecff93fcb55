#pragma once

#include <string>

// What two whole programs of a loopback test share: marks they leave for
// each other in one folder, and the moments of a game both pass.

extern std::string markFolder;

bool marked(const char* name);
void mark(const char* name);
// Waits at most `ms` for the other's mark; whether it came.
bool waitForMark(const char* name, int ms);

// The first pass of the game start, before the game was entered.
bool atGameStart();
// The match loaded and playing.
bool inTheMatch();

// "listed "NAME" with its ping; " for the selected room of a list.
std::string selectedRoomNote();
