// Cheat codes typed as chat lines: five per language, entry i of one table
// doing what entry i of the other does. Matched whole, byte for byte.
#include "control/cheat_codes.h"

#include "control/console.h"
#include "shell/startup.h"

#include <cstring>

enum { CHEAT_CODE_SIZE = 256 };

static const char cheatCodes[2][CHEAT_CODE_COUNT][CHEAT_CODE_SIZE] = {
    // Korean, KS X 1001: steel skin, full ammunition, big head, small head,
    // self-destruct button.
    {"\xB0\xAD\xC3\xB6\xC7\xC7\xBA\xCE", "\xC5\xBA\xBE\xE0\xB0\xA1\xB5\xE6", "\xC5\xAB\xB8\xD3\xB8\xAE",
     "\xC0\xDB\xC0\xBA\xB8\xD3\xB8\xAE", "\xC0\xDA\xC6\xF8\xB9\xF6\xC6\xB0"},
    {"iron skin", "full rack", "big head", "small head", "last stand"},
};

const char* cheatCodeTextBy(int index)
{
    if ((language != 1 && language != 2) || index < 0 || index >= CHEAT_CODE_COUNT)
        return "";
    return cheatCodes[language - 1][index];
}

int Console::findCheatCodeBy(int slot, const char* line)
{
    for (int i = 0; i < CHEAT_CODE_COUNT; i++) {
        const char* code = cheatCodeTextBy(i);
        if (code[0] && strcmp(code, line) == 0) {
            if (slot >= 0 && slot < ACTOR_COUNT)
                stage.actors[slot].pendingCheat = i;
            return i;
        }
    }
    return -1;
}
