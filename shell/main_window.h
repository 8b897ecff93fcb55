#pragma once

#include <cstdint>

// The main window and its procedure, the frame loop and the exit request.
struct SessionRecord;

extern int appRunning;
extern int exitReason; // 0 end, 1 restart the program, 2 support page, 3 host server
extern int mainWindow;
extern int mainDC;
extern void* mainGLContext;
extern int serverReplyResult, roomListArrived, onlineRoomListArrived, listEndKind, rankingListDone;
extern int joinPollCount, joinGivenUp, joinFound;
extern SessionRecord* joinFoundSession;

// Where exit reason 2 opens the support page: the opener program (an
// absolute path) and the host of the page.
extern char supportPageOpener[256];
extern char supportPageHost[128];

int WinMain(int showCommand);
intptr_t mainWndProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void runFrame();
void dispatchFrame();
int requestExit(int reason);
