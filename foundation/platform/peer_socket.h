#pragma once

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>

// The small POSIX pieces under the peer transport: the clock, the random
// source, IPv4 addresses and non-blocking sockets.

enum { PEER_LISTEN_BACKLOG = 32 };

int64_t peerClockMs(); // monotonic milliseconds

// The system's random source; ids and tokens are never predictable.
void peerRandomBytes(void* out, size_t size);
uint32_t peerRandomNonZero();

// "a.b.c.d" or "a.b.c.d:port"; without a port `defaultPort`.
bool parsePeerAddress(const char* text, int defaultPort, sockaddr_in* out);
bool sameAddress(const sockaddr_in& a, const sockaddr_in& b);
sockaddr_in anyAddress(int port);

// Non-blocking sockets, -1 on failure.
int openUdpSocket(const sockaddr_in& bindTo, bool broadcast);
int openListenSocket(const sockaddr_in& bindTo);
int acceptSocket(int listener, sockaddr_in* from);
// Connects within `timeoutMs`.
int connectSocket(const sockaddr_in& to, int timeoutMs);
int boundPort(int socket);
// Sends every byte on a stream socket, finishing partial writes and waiting
// at most `timeoutMs` for each chance to write; never raises SIGPIPE. False
// on an error or a stall.
bool sendAllBytes(int socket, const void* data, size_t size, int timeoutMs);
void closeSocket(int* socket);

// The broadcast address of every interface that is up, at `port`.
int listBroadcastAddresses(sockaddr_in* out, int capacity, int port);
