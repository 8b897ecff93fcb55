/*
 * Records signals in a flag that ordinary code polls later, since little may be done inside a
 * signal handler.
 */
#include "foundation/platform/terminate_signal.h"

#include <SDL2/SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

static volatile sig_atomic_t terminateRequested;
static volatile sig_atomic_t modalBoxOpen;
static TerminateRequestFunction terminateHandler;

static void onTerminateSignal(int)
{
    if (modalBoxOpen)
        _exit(0); // all the handler may do; stdio was flushed when the box opened
    terminateRequested = 1;
}

void setTerminateRequestHandler(TerminateRequestFunction handler)
{
    terminateHandler = handler;
    struct sigaction action = {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void runTerminateRequest()
{
    if (!terminateRequested)
        return;
    // Cleared before the handler runs, so a signal arriving meanwhile is kept for the next call.
    terminateRequested = 0;
    if (terminateHandler)
        terminateHandler();
}

void enterModalBox()
{
    fflush(nullptr);
    // Set before the check below: a signal arriving in between exits directly instead of waiting
    // unnoticed behind the box.
    modalBoxOpen = 1;
    if (terminateRequested) {
        SDL_Quit();
        exit(0);
    }
}

void leaveModalBox()
{
    modalBoxOpen = 0;
}
