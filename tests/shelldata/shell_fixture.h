/*
 * Gives the shell tests a temporary data directory and ways to look at the files in it as raw
 * bytes.
 */
#pragma once

#include "shell/startup.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A data directory with the shell's folder prefixes set as start-up sets them.
class ShellDataDir : public TempDataDir {
public:
    ShellDataDir()
    {
        snprintf(dataFolder, sizeof(dataFolder), "initdata/");
        snprintf(mapInfoFolder, sizeof(mapInfoFolder), "initdata/");
        snprintf(stageFolder, sizeof(stageFolder), "stage/");
    }

    // A file that cannot be opened gives an empty string, the same as an empty file; exists()
    // tells the two apart.
    std::string read(const std::string& name) const
    {
        std::string text;
        FILE* file = fopen((path() + "/" + name).c_str(), "rb");
        if (!file)
            return text;
        char chunk[4096];
        size_t got;
        // Appending by count keeps zero bytes, so binary files come back whole.
        while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
            text.append(chunk, got);
        fclose(file);
        return text;
    }

    bool exists(const std::string& name) const
    {
        FILE* file = fopen((path() + "/" + name).c_str(), "rb");
        if (file)
            fclose(file);
        return file != nullptr;
    }
};

// Turns a byte vector into the form read() returns, so the two can be compared directly.
inline std::string bytesOf(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}
