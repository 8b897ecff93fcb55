/*
 * Turns names with backslashes and any letter case into paths that exist on disk, then opens,
 * lists, removes or replaces what they lead to. resolveDataPath does the matching for the file
 * operations, and nothing is cached, so each call sees the folder as it is then. The name checks
 * look only at the text and do not touch the disk.
 */
#include "foundation/platform/data_path.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static bool pathExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `part` without regard to case.
static bool findFolded(const std::string& folder, const std::string& part, std::string& found)
{
    // The empty prefix of a relative path means the current folder, which opendir needs spelled as
    // ".".
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool ok = false;
    while (struct dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = entry->d_name;
            ok = true;
            break;
        }
    }
    closedir(dir);
    return ok;
}

std::string resolveDataPath(const char* name)
{
    std::string path = name ? name : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    // An exact match avoids listing folders and wins over an entry that differs only in case.
    if (path.empty() || pathExists(path))
        return path;

    std::string result;
    size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    // Cleared at the first part that is not found, as nothing below it can match. With "data/Maps"
    // on disk, "DATA\MAPS\NEW.DAT" becomes "data/Maps/NEW.DAT" when no such file exists.
    bool matching = true;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        std::string next = result + part;
        if (matching && !pathExists(next)) {
            std::string found;
            if (part != "." && part != ".." && findFolded(result, part, found))
                next = result + found;
            else
                matching = false;
        }
        result = next;
        // A slash is put back only where one stood, so a trailing slash survives, while doubled
        // ones collapse through the empty-part test.
        if (end < path.size())
            result += '/';
    }
    return result;
}

FILE* openDataFile(const char* name, const char* mode)
{
    if (!name)
        return nullptr;
    return fopen(resolveDataPath(name).c_str(), mode);
}

bool dataFileExists(const char* name)
{
    return name && pathExists(resolveDataPath(name));
}

bool removeDataFile(const char* name)
{
    return name && unlink(resolveDataPath(name).c_str()) == 0;
}

bool makeDataFolder(const char* name)
{
    if (!name)
        return false;
    std::string path = resolveDataPath(name);
    // Makes one level only, so the parent must exist. A path that is already there counts as
    // success.
    return mkdir(path.c_str(), 0755) == 0 || pathExists(path);
}

std::vector<std::string> listDataFolder(const char* folder)
{
    std::vector<std::string> names;
    std::string path = resolveDataPath(folder);
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (!dir)
        return names;
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
            names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool isSafeNamePart(const char* name)
{
    if (!name || !*name)
        return false;
    if (!strcmp(name, ".") || !strcmp(name, ".."))
        return false;
    // Two dots in a row are refused inside a name as well, so "A..B" fails.
    return strpbrk(name, "/\\:") == nullptr && strstr(name, "..") == nullptr;
}

bool isSafeNamePath(const char* name)
{
    if (!name)
        return false;
    // "MAPS\A.DAT" is tested as "MAPS" and "A.DAT". A leading, doubled or trailing backslash
    // yields an empty part and fails.
    for (const char* start = name;;) {
        size_t length = strcspn(start, "\\");
        if (!isSafeNamePart(std::string(start, length).c_str()))
            return false;
        if (!start[length])
            return true;
        start += length + 1;
    }
}

bool readWholeFile(const char* name, std::vector<unsigned char>& out)
{
    out.clear();
    FILE* file = openDataFile(name, "rb");
    if (!file)
        return false;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        out.insert(out.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. After an
    // error the bytes read so far stay in the output.
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

bool dataFileSync = true;

bool writeWholeFile(const char* name, const void* data, size_t size)
{
    std::string target = resolveDataPath(name);
    // Beside the target, for the rename; named by the process, so two
    // running copies never write one temporary, and short, so a name at the
    // length limit still has one.
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string temporary = folder + "." + std::to_string(getpid()) + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    // The flush hands the buffered bytes to the system before fsync can wait for them. Each call
    // stands before "&& ok" so that it runs even after a failure and the file is closed.
    ok = (fflush(file) == 0) && ok;
    ok = (!dataFileSync || fsync(fileno(file)) == 0) && ok;
    ok = (fclose(file) == 0) && ok;
    // The rename replaces the target in one step. If anything failed, the temporary is removed and
    // the target keeps its old content.
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
