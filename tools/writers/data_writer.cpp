/*
 * Writes files below the data directory, creating their folders first. The player's own files are
 * recognised by a normalised name and, while the flag is set, left alone if they exist.
 */
#include "tools/writers/data_writer.h"

#include "foundation/platform/data_path.h"

#include <algorithm>
#include <cctype>
#include <cstring>

static bool playerFilesKept;

static const char* const playerFiles[] = {"initdata/vemouser.dat", "initdata/vemo.cfg", "initdata/network.cfg",
                                          "character.reg"};
static const char* const playerFolders[] = {"save/", "autoplay/"};

bool isPlayerFile(const std::string& name)
{
    std::string path = name;
    // Compares without regard to case or slash style: "Save\A.dat" becomes "save/a.dat" and
    // matches the folder "save/". The lists above must therefore stay lower case with '/'.
    for (char& c : path)
        c = c == '\\' ? '/' : (char)tolower((unsigned char)c);
    for (const char* file : playerFiles)
        if (path == file)
            return true;
    for (const char* folder : playerFolders)
        if (path.compare(0, strlen(folder), folder) == 0)
            return true;
    return false;
}

void keepPlayerFiles(bool keep)
{
    playerFilesKept = keep;
}

bool makeDataFolders(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // "a/b/c.dat" makes "a", then "a/b". Starting at 1 avoids an empty folder name for a leading
    // slash.
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/' && !makeDataFolder(path.substr(0, i).c_str()))
            return false;
    return true;
}

bool writeDataFile(const std::string& name, const void* data, size_t size)
{
    // A kept file counts as success.
    if (playerFilesKept && isPlayerFile(name) && dataFileExists(name.c_str()))
        return true;
    return makeDataFolders(name) && writeWholeFile(name.c_str(), data, size);
}

bool writeDataFile(const std::string& name, const ByteWriter& writer)
{
    return writeDataFile(name, writer.data.data(), writer.data.size());
}

void writeVec3To(ByteWriter& out, const Vec3& v)
{
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}
