#pragma once

#include <cstdint>

// One echo to an IPv4 address (network byte order). Each returns the round
// trip in milliseconds (at least 1), 0 when nothing answered within the
// time-out, -1 when its socket cannot be opened.

// An ICMP echo over an unprivileged datagram socket; the system allows it
// only to the groups of net.ipv4.ping_group_range.
int icmpEchoOnce(uint32_t address, int timeoutMs);
// A probe datagram to a host's session port, which its transport answers.
int probeEchoOnce(uint32_t address, int port, int timeoutMs);
