/*
 * Signals between processes through files in markFolder, which must be set first, and reads the
 * shell's and console's globals to tell how far a game has come.
 */
#include "tests/support/two_programs.h"

#include "control/console.h"
#include "screens/multi/room_list.h"
#include "shell/interface_mode.h"
#include "shell/startup.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

std::string markFolder;

bool marked(const char* name)
{
    struct stat info;
    return stat((markFolder + "/" + name).c_str(), &info) == 0;
}

void mark(const char* name)
{
    FILE* file = fopen((markFolder + "/" + name).c_str(), "w");
    if (file)
        fclose(file);
}

bool waitForMark(const char* name, int ms)
{
    // Looks every 10 ms. The final look also finds a mark made during the last sleep, and makes a
    // wait of 0 a single check.
    for (int waited = 0; waited < ms && !marked(name); waited += 10)
        usleep(10000);
    return marked(name);
}

// The game mode, whether or not a pass saw it before it was entered.
bool atGameStart()
{
    return interfaceMode == 9999;
}

bool inTheMatch()
{
    // consolePtr is tested before it is followed.
    return interfaceMode == 9999 && consolePtr && consolePtr->loaded && consolePtr->consoleMode == CONSOLE_PLAYING;
}

std::string selectedRoomNote()
{
    const RoomListEntry& room = roomList[selectedRoom];
    char line[160];
    snprintf(line, sizeof(line), "listed \"%s\"%s; ", room.name, room.ping > 0 ? " with its ping" : "");
    return line;
}
