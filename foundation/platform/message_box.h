#pragma once

// The modal box of the system. Always echoed to stderr; shown on screen only
// when a real display is there. Tests replace `messageBoxFunction`.
typedef void (*MessageBoxFunction)(const char* text, const char* caption);

extern MessageBoxFunction messageBoxFunction;

void showMessageBox(const char* text, const char* caption);
void defaultMessageBox(const char* text, const char* caption);

// A formatted text in a box with the caption "User Message ^_^;".
void showUserMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the program with `code`. Tests may install a hook that does not return
// to its caller (it throws or jumps); when it returns, the program exits anyway.
typedef void (*TerminationFunction)(int code);

extern TerminationFunction terminationFunction;

[[noreturn]] void terminateProgram(int code);
