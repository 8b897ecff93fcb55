#pragma once

// SIGTERM and SIGINT. Normally they only ask the program to end: the message
// pump runs the handler, which takes the program's own exit path. While a
// modal box is open nothing pumps, so the signal ends the program at once
// with code 0 (the box holds no work of the program's).

typedef void (*TerminateRequestFunction)();

// Installs the signal handlers; `handler` runs from the message pump.
void setTerminateRequestHandler(TerminateRequestFunction handler);
// Runs the handler when a signal came since the last call.
void runTerminateRequest();

// Around a modal box; a signal that came before the box opens ends the
// program there too.
void enterModalBox();
void leaveModalBox();
