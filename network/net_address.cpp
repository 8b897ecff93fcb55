#include "network/net_address.h"

#include "network/lobby_client.h"
#include "network/ping_service.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

char localAddress[16];

// While a lobby socket is connected its local address is the one the server
// reaches us at; otherwise the host name's first IPv4 address.
void getLocalAddress()
{
    localAddress[0] = 0;
    if (getLobbySocketLocalAddress(localAddress))
        return;
    char name[201] = {};
    if (gethostname(name, 200) == 0)
        firstInetAddressOf(name, localAddress, sizeof(localAddress));
}

uint32_t parseDottedAddress()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (sscanf(localAddress, "%u.%u.%u.%u", &a, &b, &c, &d) != 4)
        return 0;
    return (a & 255) << 24 | (b & 255) << 16 | (c & 255) << 8 | (d & 255);
}

void formatDottedAddress(uint32_t value, char* out)
{
    snprintf(out, 16, "%u.%u.%u.%u", value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255);
}

uint32_t toInetAddress(const char* text)
{
    in_addr address;
    if (!text || inet_pton(AF_INET, text, &address) != 1)
        return INADDR_NONE;
    return address.s_addr;
}

const char* findSubstring(const char* text, const char* pattern, int caseSensitive)
{
    size_t length = strlen(pattern);
    for (const char* at = text; *at; at++)
        if (caseSensitive ? strncmp(at, pattern, length) == 0 : strncasecmp(at, pattern, length) == 0)
            return at;
    return length == 0 ? text : nullptr;
}
