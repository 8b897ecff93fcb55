/*
 * Starts other programs through a replaceable function pointer and finds the running executable's
 * own path and folder through /proc.
 */
#include "foundation/platform/launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

static bool spawnProgram(const std::string& path, const char* const* arguments)
{
    // A relative path is refused, so the current folder never decides what runs.
    if (path.empty() || path[0] != '/')
        return false;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    // A null list is allowed and leaves the path as the only argument.
    for (const char* const* a = arguments; a && *a; a++)
        argv.push_back(const_cast<char*>(*a));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child gets a session of its own, apart from our terminal and process group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid;
    int result = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result == 0;
}

LaunchFunction launchFunction = spawnProgram;

bool launchProgram(const std::string& path, const char* const* arguments)
{
    return launchFunction(path, arguments);
}

std::string executablePath()
{
    char path[4096];
    // readlink adds no terminator, so one byte is kept for it.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    path[length] = 0;
    return path;
}

std::string executableFolder()
{
    std::string path = executablePath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
