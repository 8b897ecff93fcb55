#pragma once

// The cut-scene player's own error reports: a code, its text, a box and a
// line in "error.txt" of the data directory. Independent of ErrorReporter.

enum {
    SCENE_ERROR_FILE_NOT_FOUND = -1,
    SCENE_ERROR_ALPHA_OVERFLOW = -7,
    SCENE_ERROR_FILE_ACCESS = -11,
    SCENE_ERROR_FILE_DATA = -13
};

// The log's name in the data directory; null keeps no log (a tool that only
// inspects the data).
extern const char* sceneErrorLogName;

// Null for a code without a text.
const char* getSceneErrorText(int code);

// Quiet reports only make sure the log exists. A missing detail gives the
// box its default caption and is logged as "(null)".
void reportSceneErrorBy(int code, int quiet, const char* detail);
