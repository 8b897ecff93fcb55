/*
 * Picks the language from the environment; an empty variable counts as unset, so the next one
 * decides.
 */
#include "foundation/platform/system_language.h"

#include <cstdlib>
#include <cstring>

int getSystemDefaultLangId()
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value && *value)
            return strncmp(value, "ko", 2) == 0 ? 0x412 : 0x409;
    }
    return 0x409;
}
