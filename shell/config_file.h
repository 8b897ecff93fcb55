#pragma once

#include "shell/settings.h"

#include <cstdio>
#include <string>

// "vemo.cfg" in the data folder: positional lines whose keywords are written
// but never checked.

void loadConfigFile(); // start-up read; defaults and a rewrite when missing or of another header
void writeConfigFile(); // the whole file from the five records
void setDefaultKeys(); // default key bindings and mouse settings
void fillDefaultKeys(KeyBindings& record);

// The actions in the order the file lists them: the hand weapons before the
// shoulder weapons, unlike the record.
extern const int keyFileOrder[KEY_ACTION_COUNT];

void readPlayerSection(FILE* file);
void parseServerSection(FILE* file);
void readSoundSection(FILE* file);
void readGraphicSection(FILE* file);
void readKeySection(FILE* file);

void writePlayerSection(std::string& out);
void writeServerSection(std::string& out);
void writeSoundSection(std::string& out);
void writeGraphicSection(std::string& out);
void writeKeySection(std::string& out);

int textRecordLength(const char* text);
void cutLastChar(char* text);
