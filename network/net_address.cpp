/*
 * Finds the machine's own IPv4 address, converts between dotted text and 32-bit values, and
 * searches text. getLocalAddress fills the shared localAddress that parseDottedAddress reads, so
 * it has to run first. Note the byte orders: parseDottedAddress gives host order, while
 * toInetAddress keeps network order.
 */
#include "network/net_address.h"

#include "network/lobby_client.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

char localAddress[16];

void getLocalAddress()
{
    // Emptied first, so that the check at the end can tell that no interface supplied an address.
    localAddress[0] = 0;
    // While a lobby socket is connected, its own end is the address the
    // server reaches us at.
    if (getLobbySocketLocalAddress(localAddress))
        return;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
                continue;
            const sockaddr_in* address = (const sockaddr_in*)entry->ifa_addr;
            formatDottedAddress(ntohl(address->sin_addr.s_addr), localAddress);
            break;
        }
        freeifaddrs(list);
    }
    if (!localAddress[0])
        formatDottedAddress(INADDR_LOOPBACK, localAddress);
}

uint32_t parseDottedAddress()
{
    in_addr address;
    if (inet_pton(AF_INET, localAddress, &address) != 1)
        return 0;
    return ntohl(address.s_addr);
}

void formatDottedAddress(uint32_t value, char* out)
{
    // 0xC0A80001 gives 192.168.0.1. The longest result has 15 characters, which with the
    // terminator fills the 16 bytes exactly.
    snprintf(out, 16, "%u.%u.%u.%u", value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255);
}

uint32_t toInetAddress(const char* text)
{
    in_addr address;
    if (!text || inet_pton(AF_INET, text, &address) != 1)
        return INADDR_NONE;
    return address.s_addr;
}

static bool matchesAt(const char* text, const char* pattern, int caseSensitive)
{
    for (; *pattern; text++, pattern++) {
        if (!*text)
            return false;
        // tolower is undefined for negative values, which a plain char above 127 may be.
        unsigned char a = (unsigned char)*text, b = (unsigned char)*pattern;
        if (!caseSensitive) {
            a = (unsigned char)tolower(a);
            b = (unsigned char)tolower(b);
        }
        if (a != b)
            return false;
    }
    return true;
}

const char* findSubstring(const char* text, const char* pattern, int caseSensitive)
{
    if (!text || !pattern)
        return nullptr;
    for (const char* at = text;; at++) {
        if (matchesAt(at, pattern, caseSensitive))
            return at;
        // Tested after the comparison, so an empty pattern matches even at the end of an empty
        // text.
        if (!*at)
            return nullptr;
    }
}
