#include "foundation/platform/message_queue.h"
#include "shell/main_window.h"

// SIGTERM and SIGINT take the program's own exit path, so the desktop's
// display mode is always restored.
static void exitOnSignal()
{
    requestExit(0);
}

int main()
{
    setTerminateRequestHandler(exitOnSignal);
    WinMain(1);
    return 0;
}
