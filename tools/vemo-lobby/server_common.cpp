/*
 * Opens the listening socket and holds the one stop flag that the signal handlers set and both
 * serving modes test.
 */
#include "tools/vemo-lobby/lobby_server.h"

#include "foundation/platform/peer_socket.h"

#include <atomic>

static std::atomic<bool> stopRequested;

void requestServerStop()
{
    stopRequested = true;
}

bool serverStopRequested()
{
    return stopRequested;
}

int openServerListener(const ServerOptions& options, int* port)
{
    sockaddr_in address;
    if (!parsePeerAddress(options.address.c_str(), options.port, &address))
        return -1;
    int listener = openListenSocket(address);
    // For port 0 the system chooses, so the port is read back.
    if (listener >= 0)
        *port = boundPort(listener);
    return listener;
}

