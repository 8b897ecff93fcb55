#pragma once

#include <cstdint>

// The network's small address operations: the own IPv4 address, dotted
// strings to and from 32-bit values, and the substring search that sorts the
// service providers.

extern char localAddress[16];

// Fills `localAddress` with the first IPv4 address of an interface that is
// up and not loopback, else 127.0.0.1: the host name may well resolve to a
// loopback alias that no other machine can reach.
void getLocalAddress();
// `localAddress` as a<<24 | b<<16 | c<<8 | d; "" (or anything not dotted
// IPv4) gives 0.
uint32_t parseDottedAddress();
// a.b.c.d of such a value, most significant byte first; out holds 16 bytes.
void formatDottedAddress(uint32_t value, char* out);
// The dotted address in network byte order; INADDR_NONE when the text is not
// a dotted IPv4 address.
uint32_t toInetAddress(const char* text);
// The first occurrence of pattern in text, or null; bytes compare without
// regard to ASCII case when caseSensitive is 0.
const char* findSubstring(const char* text, const char* pattern, int caseSensitive);
