#pragma once

#include <string>

// Marks the whole programs of a loopback test leave for each other: empty
// files in one shared folder, which every forked program inherits.
void useMarkFolder(const std::string& folder);
bool marked(const std::string& name);
void mark(const std::string& name);
