/*
 * Shows modal messages and ends the program, each through a hook that can be replaced. Text goes
 * from showUserMessage to showMessageBox and on to the installed function, by default one that
 * writes to stderr before it tries the screen.
 */
#include "foundation/platform/message_box.h"

#include "foundation/platform/terminate_signal.h"

#include <SDL2/SDL.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

MessageBoxFunction messageBoxFunction = defaultMessageBox;
TerminationFunction terminationFunction = nullptr;

static bool displayPresent()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy")))
        return false;
    // SDL reports no current driver until its video part runs, so the requested one is checked
    // too.
    const char* wanted = getenv("SDL_VIDEODRIVER");
    if (wanted && (!strcmp(wanted, "offscreen") || !strcmp(wanted, "dummy")))
        return false;
    return getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
}

void defaultMessageBox(const char* text, const char* caption)
{
    fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    fflush(stderr);
    if (displayPresent())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text ? text : "", nullptr);
}

void showMessageBox(const char* text, const char* caption)
{
    // With no function installed, the modal enter and leave calls are skipped as a pair.
    if (!messageBoxFunction)
        return;
    enterModalBox();
    messageBoxFunction(text, caption);
    leaveModalBox();
}

enum { USER_MESSAGE_SIZE = 1024 };

void showUserMessage(const char* format, ...)
{
    char text[USER_MESSAGE_SIZE];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 1023 characters plus the terminator.
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    showMessageBox(text, "User Message ^_^;");
}

// SDL goes down before the exit: its window, grabs and audio device are let
// go in order rather than left to the process's end.
void terminateProgram(int code)
{
    if (terminationFunction)
        terminationFunction(code);
    SDL_Quit();
    exit(code);
}
