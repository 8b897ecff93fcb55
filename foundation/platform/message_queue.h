#pragma once

#include <cstdint>

// The program's own message queue in place of the window system's: one
// window, its procedure, timers on the monotonic clock, and the messages the
// shell handles. SDL events are pumped into it on every peek.

enum {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_LOBBY_ROOM = 1034,   // socket notices of the room server channel
    WM_LOBBY_ONLINE = 1036, // socket notices of the online server channel
};

enum {
    SC_SIZE = 0xF000,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_NEXTWINDOW = 0xF040,
    SC_PREVWINDOW = 0xF050,
    SC_CLOSE = 0xF060,
    SC_TASKLIST = 0xF130,
    SC_RESTORE = 0xF120,
    SC_MONITORPOWER = 0xF170,
};

struct WindowMessage {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

typedef intptr_t (*WindowProcedure)(uint32_t message, uintptr_t wParam, intptr_t lParam);

void setWindowProcedure(WindowProcedure procedure);
// Keyboard messages (WM_KEYDOWN, WM_KEYUP, WM_CHAR) go to the focus
// procedure while one is set, as they go to a focused child window.
void setFocusProcedure(WindowProcedure procedure);
intptr_t sendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam); // runs the procedure now
bool postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
void postQuitMessage(int code);

bool peekMessage();                      // pumps events and timers; true when a message waits
bool getMessage(WindowMessage* message); // takes the first; false for WM_QUIT
void translateMessage(const WindowMessage* message);
intptr_t dispatchMessage(const WindowMessage* message);
void clearMessageQueue();

// At most one pending WM_TIMER per id; the period runs on the monotonic clock.
bool setTimer(int id, uint32_t milliseconds);
bool killTimer(int id);

// Socket notices in place of the window system's: while a socket is
// selected, every pump pass polls it and posts `message` with the socket in
// wParam and SOCKET_NOTICE_READ (bytes wait) or SOCKET_NOTICE_CLOSE (the
// peer closed, or an error) in lParam's low word; at most one notice of a
// socket waits in the queue, and none follows its close notice.
enum { SOCKET_NOTICE_READ = 1, SOCKET_NOTICE_CLOSE = 32 };
bool selectSocketNotices(int socket, uint32_t message); // false when no slot is free
void cancelSocketNotices(int socket);

// Called for every message the procedure receives (tests watch the program
// through it).
typedef void (*MessageObserver)(uint32_t message, uintptr_t wParam, intptr_t lParam);
extern MessageObserver messageObserver;
