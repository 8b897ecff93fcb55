#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Every file the program touches goes through here. Names are built with '\'
// and in upper case; on disk they are matched with '/' and without regard to
// case, folder by folder. A name part that does not exist keeps its spelling,
// so new files are created as named.

std::string resolveDataPath(const char* name);
FILE* openDataFile(const char* name, const char* mode);
bool dataFileExists(const char* name);
bool removeDataFile(const char* name);
bool makeDataFolder(const char* name);

// File names (not paths) inside a folder, sorted; an empty list when the
// folder is missing.
std::vector<std::string> listDataFolder(const char* folder);

// A single name part made from outside input (a typed name, a name from a
// file or a peer): not empty, no '/', '\' or ':', and not "." or "..".
bool isSafeNamePart(const char* name);
// A name of such parts joined by '\' (a name from a file below a folder).
bool isSafeNamePath(const char* name);

// Whole-file helpers. The write goes to a temporary file that is renamed over
// the target, so a crash while saving leaves the old file whole.
bool readWholeFile(const char* name, std::vector<unsigned char>& out);
bool writeWholeFile(const char* name, const void* data, size_t size);

// Whether a whole-file write waits for the disk before the rename. Only
// throwaway folders turn it off (the fuzz targets save thousands of files).
extern bool dataFileSync;
