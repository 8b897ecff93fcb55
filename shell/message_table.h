#pragma once

#include "shell/startup.h" // language

// The interface texts: line n is used by its number everywhere. Lines the
// file does not fill are empty.
enum { MESSAGE_LINE_COUNT = 1000, MESSAGE_LINE_SIZE = 128 };

enum { LANGUAGE_KOREAN = 1, LANGUAGE_ENGLISH = 2 };

extern char messageTable[MESSAGE_LINE_COUNT][MESSAGE_LINE_SIZE];

// Line `line`, or an empty text for a number outside the table.
const char* messageLine(int line);

// Reads "msgkor.dat" (language 1) or "msgeng.dat" from the data folder; a
// missing file shows its box and ends the program.
void loadMessageTable();
