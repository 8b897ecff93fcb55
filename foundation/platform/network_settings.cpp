/*
 * Keeps the network settings as a text file of names and values. Loading reads it line by line,
 * cuts each line up in place and passes the pair to one chain of name comparisons; saving builds
 * the whole text in memory and writes it in one call. When the file can't be opened, loading turns
 * into saving, so the values the caller came with become the file. A name has to be spelled the
 * same in both directions, or a saved value is ignored at the next load.
 */
#include "foundation/platform/network_settings.h"

#include "foundation/platform/data_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char* const networkSettingsFile = "initdata\\network.cfg";
NetworkSettings networkSettings;

// A whole number within its bounds; anything else leaves the setting.
static void readNumber(const char* value, long low, long high, int* out)
{
    char* end;
    long number = strtol(value, &end, 10);
    // At least one digit must be read and nothing may follow it, so an empty value and "80x" are
    // refused. With "70000" for peer-port the text parses but exceeds 65535, and the earlier port
    // stays.
    if (end != value && !*end && number >= low && number <= high)
        *out = (int)number;
}

static void copyAddress(char* out, const char* value)
{
    snprintf(out, NETWORK_ADDRESS_SIZE, "%s", value);
}

static void applySetting(NetworkSettings* settings, const char* name, const char* value)
{
    if (!strcmp(name, "peer-port"))
        readNumber(value, 0, 65535, &settings->peerPort);
    else if (!strcmp(name, "lan-search") && *value && settings->searchCount < NETWORK_SEARCH_LIST_SIZE)
        copyAddress(settings->searchList[settings->searchCount++], value);
    else if (!strcmp(name, "lan-broadcast"))
        settings->broadcast = strcmp(value, "0") != 0;
    else if (!strcmp(name, "keep-alive-timeout"))
        readNumber(value, 1, 600000, &settings->keepAliveTimeoutMs);
    else if (!strcmp(name, "room-server") && *value)
        copyAddress(settings->roomServerHost, value);
    else if (!strcmp(name, "online-server") && *value)
        copyAddress(settings->onlineServerAddress, value);
    else if (!strcmp(name, "lobby-port"))
        readNumber(value, 1, 65535, &settings->lobbyPort);
}

// One line: the name, blanks, the value up to the end of the line; '#'
// starts a comment line.
static void applyLine(NetworkSettings* settings, char* line)
{
    line[strcspn(line, "\r\n")] = 0;
    char* name = line + strspn(line, " \t");
    if (!*name || *name == '#')
        return;
    char* value = name + strcspn(name, " \t");
    // Without a value the pointer already stands on the line's final zero and must not move past
    // it; the value is then an empty string.
    if (*value)
        *value++ = 0;
    value += strspn(value, " \t");
    size_t length = strlen(value);
    while (length > 0 && (value[length - 1] == ' ' || value[length - 1] == '\t'))
        value[--length] = 0;
    applySetting(settings, name, value);
}

bool loadNetworkSettings(NetworkSettings* settings)
{
    FILE* file = openDataFile(networkSettingsFile, "rb");
    if (!file)
        return saveNetworkSettings(*settings);
    // The addresses in the file replace the caller's list instead of adding to it; other fields
    // keep their values unless a line sets them.
    settings->searchCount = 0;
    char line[256];
    while (fgets(line, sizeof(line), file))
        applyLine(settings, line);
    fclose(file);
    return true;
}

bool saveNetworkSettings(const NetworkSettings& settings)
{
    std::string text = "# network settings: one \"name value\" per line\n";
    // The longest text holds two addresses: with 63 characters each, the names and a port it needs
    // at most 178 of the 192 bytes.
    char line[2 * NETWORK_ADDRESS_SIZE + 64];
    snprintf(line, sizeof(line), "peer-port %d\n", settings.peerPort);
    text += line;
    for (int i = 0; i < settings.searchCount && i < NETWORK_SEARCH_LIST_SIZE; i++) {
        snprintf(line, sizeof(line), "lan-search %s\n", settings.searchList[i]);
        text += line;
    }
    if (settings.searchCount == 0)
        text += "# lan-search 192.168.0.10\n";
    snprintf(line, sizeof(line), "lan-broadcast %d\nkeep-alive-timeout %d\n", settings.broadcast ? 1 : 0,
             settings.keepAliveTimeoutMs);
    text += line;
    snprintf(line, sizeof(line), "room-server %s\nonline-server %s\nlobby-port %d\n", settings.roomServerHost,
             settings.onlineServerAddress, settings.lobbyPort);
    text += line;
    return makeDataFolder("initdata") && writeWholeFile(networkSettingsFile, text.data(), text.size());
}
