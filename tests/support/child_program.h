#pragma once

#include <string>
#include <sys/types.h>

// Whole programs of a loopback test, each a forked child in its own data
// directory: what it writes to stderr comes back on a pipe.
struct ChildProgram {
    pid_t pid = -1;
    int output = -1;
    std::string text;
    int status = -1;

    ChildProgram() = default;
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram();

    // Runs `body` in the child, in `folder`; the child never returns.
    void start(const std::string& folder, void (*body)(int), int argument);
    // Reads what came so far; true once the child has ended.
    bool poll();
    bool exitedWithZero() const;
};

// A port free for both UDP and TCP on loopback, 0 when none was found.
int freePeerPort();

// The network settings of a data directory: sessions on `peerPort`, the
// local search asking loopback there alone, the room server on loopback.
void writeNetworkSettings(const std::string& folder, int peerPort, int lobbyPort);
