// The help page from outside: any bytes become at most 30 terminated lines.
#include "control/console.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char lines[HELP_LINE_COUNT][HELP_LINE_SIZE];
    memset(lines, 'x', sizeof(lines));
    parseHelpTextBy((const char*)data, size, lines);
    for (const char* line : lines)
        if (!memchr(line, 0, HELP_LINE_LIMIT + 1))
            __builtin_trap();
    return 0;
}
