#pragma once

#include <cstdint>

// The small address operations of the network subsystem.
extern char localAddress[16];
void getLocalAddress();                              // fills localAddress
uint32_t parseDottedAddress();                       // localAddress as a<<24|b<<16|c<<8|d; "" gives 0
void formatDottedAddress(uint32_t value, char* out); // out holds 16 bytes
uint32_t toInetAddress(const char* text);            // inet_addr semantics (network byte order), INADDR_NONE when not dotted IPv4
const char* findSubstring(const char* text, const char* pattern, int caseSensitive);
