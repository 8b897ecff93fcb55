// vemo-lobby: a lobby server of both channels on the address and port it is
// given. Normal mode keeps rooms, accounts, online rooms and rankings in
// memory; script mode plays a fault script against its first connection.
#include "tools/vemo-lobby/lobby_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static void usage()
{
    fprintf(stderr, "usage: vemo-lobby [--address A] [--port P] [--room-expiry S] [--lifetime S]\n"
                    "                  [--script FILE [--capture FILE]]\n");
}

// Options come as name and value pairs, so a name with nothing after it fails the parse just as an
// unknown name does. Of the values, only the port's range is checked.
static bool parseOptions(int argc, char** argv, ServerOptions* options)
{
    for (int i = 1; i < argc; i++) {
        const char* name = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (!strcmp(name, "--address"))
            options->address = value;
        else if (!strcmp(name, "--port"))
            options->port = atoi(value);
        else if (!strcmp(name, "--room-expiry"))
            options->roomExpirySeconds = atoi(value);
        else if (!strcmp(name, "--lifetime"))
            options->lifetimeSeconds = atoi(value);
        else if (!strcmp(name, "--script"))
            options->script = value;
        else if (!strcmp(name, "--capture"))
            options->capture = value;
        else
            return false;
    }
    return options->port >= 0 && options->port <= 65535;
}

// The handler does no more than set the atomic stop flag, which the serving loops test between
// rounds or script steps.
static void onStopSignal(int)
{
    requestServerStop();
}

int main(int argc, char** argv)
{
    ServerOptions options;
    if (!parseOptions(argc, argv, &options)) {
        usage();
        return 2;
    }
    signal(SIGTERM, onStopSignal);
    signal(SIGINT, onStopSignal);
    // Writing to a connection the client has closed would raise SIGPIPE, which by default ends the
    // process; ignored, it shows up as a failed write.
    signal(SIGPIPE, SIG_IGN);
    int port = 0;
    int listener = openServerListener(options, &port);
    if (listener < 0) {
        fprintf(stderr, "vemo-lobby: cannot listen on %s:%d\n", options.address.c_str(), options.port);
        return 1;
    }
    // Prints the bound port, which differs from the option when that is 0. The flush matters when
    // stdout is a pipe, where the line would otherwise sit in the buffer while the server runs.
    printf("vemo-lobby listening on %s:%d\n", options.address.c_str(), port);
    fflush(stdout);
    int status = options.script.empty() ? runNormalServer(options, listener) : runScriptServer(options, listener);
    close(listener);
    return status;
}
