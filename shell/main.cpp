#include "foundation/platform/terminate_signal.h"
#include "shell/main_window.h"

// SIGTERM and SIGINT take the program's own exit path, as the menus' exit
// does.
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
