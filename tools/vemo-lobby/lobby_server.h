#pragma once

#include "network/lobby_records.h"

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

// The servers' side of both lobby channels, for tests and local play: one
// listener answers the room and the online requests alike (their types do
// not overlap).

typedef std::vector<uint8_t> Bytes;

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 2000;             // 0 picks a free one
    int roomExpirySeconds = 180; // a room not kept alive this long is dropped
    int lifetimeSeconds = 0;     // the server ends by itself after this long; 0 never
    std::string script;          // a fault script for the first connection
    std::string capture;         // where the script writes what it read
};

// The listening socket on the options' address, -1 on failure; `port` gets
// the port it listens on.
int openServerListener(const ServerOptions& options, int* port);
// Serves every connection until the lifetime ends or a stop is asked.
int runNormalServer(const ServerOptions& options, int listener);
// Runs the script against the first connection; 0 when every step went as
// written.
int runScriptServer(const ServerOptions& options, int listener);

// Ends the serving loops (the signal handlers call it).
void requestServerStop();
bool serverStopRequested();

enum { SERVER_WRITE_TIMEOUT_MS = 5000 };
