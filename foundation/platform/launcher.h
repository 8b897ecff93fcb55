#pragma once

#include <string>

// Starts a program by its absolute path with the given arguments, detached,
// without a shell and without a search path. False when it cannot start.
// Tests replace `launchFunction` to see what would start.
typedef bool (*LaunchFunction)(const std::string& path, const char* const* arguments);
extern LaunchFunction launchFunction;
bool launchProgram(const std::string& path, const char* const* arguments);
// The folder of our own executable (with a trailing '/').
std::string executableFolder();
std::string executablePath();
