/*
 * Wraps the system's IPv4 sockets, a clock and a random source for the session code. The sockets
 * made here are non-blocking; connectSocket and sendAllBytes wait by polling with a timeout. A
 * failed open returns -1 and leaves no descriptor behind, while a socket handed out belongs to the
 * caller, who ends it with closeSocket. Ports are plain numbers in parameters and results, and in
 * network byte order inside an address.
 */
#include "foundation/platform/peer_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

int64_t peerClockMs()
{
    timespec now;
    // The monotonic clock does not jump when the system time is set, so differences are reliable;
    // the value is no time of day.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void peerRandomBytes(void* out, size_t size)
{
    uint8_t* bytes = (uint8_t*)out;
    while (size > 0) {
        // The call may return fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on until the buffer is full.
        ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Without the random source no session could be trusted.
            perror("getrandom");
            abort();
        }
        bytes += got;
        size -= (size_t)got;
    }
}

uint32_t peerRandomNonZero()
{
    uint32_t value = 0;
    while (value == 0)
        peerRandomBytes(&value, sizeof(value));
    return value;
}

bool parsePeerAddress(const char* text, int defaultPort, sockaddr_in* out)
{
    char host[32];
    const char* colon = strchr(text, ':');
    size_t length = colon ? (size_t)(colon - text) : strlen(text);
    if (length == 0 || length >= sizeof(host))
        return false;
    memcpy(host, text, length);
    host[length] = 0;
    int port = defaultPort;
    if (colon) {
        char* end;
        long number = strtol(colon + 1, &end, 10);
        if (end == colon + 1 || *end || number < 1 || number > 65535)
            return false;
        port = (int)number;
    }
    *out = sockaddr_in();
    out->sin_family = AF_INET;
    out->sin_port = htons((uint16_t)port);
    return inet_pton(AF_INET, host, &out->sin_addr) == 1;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

sockaddr_in anyAddress(int port)
{
    sockaddr_in address = sockaddr_in();
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons((uint16_t)port);
    return address;
}

static int makeSocket(int type)
{
    return socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

int openUdpSocket(const sockaddr_in& bindTo, bool broadcast)
{
    int s = makeSocket(SOCK_DGRAM);
    if (s < 0)
        return -1;
    int on = 1;
    // The system refuses to send to a broadcast address unless the socket has this option.
    if ((broadcast && setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0) ||
        bind(s, (const sockaddr*)&bindTo, sizeof(bindTo)) != 0) {
        close(s);
        return -1;
    }
    return s;
}

int openListenSocket(const sockaddr_in& bindTo)
{
    int s = makeSocket(SOCK_STREAM);
    if (s < 0)
        return -1;
    int on = 1;
    // Lets a host listen again on the same port while connections of an earlier session are still
    // in TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (bind(s, (const sockaddr*)&bindTo, sizeof(bindTo)) != 0 || listen(s, PEER_LISTEN_BACKLOG) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Small frames go out at once: they are the game's guaranteed messages.
static void sendAtOnce(int s)
{
    int on = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

int acceptSocket(int listener, sockaddr_in* from)
{
    socklen_t length = sizeof(*from);
    int s = accept4(listener, (sockaddr*)from, &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s >= 0)
        sendAtOnce(s);
    return s;
}

int connectSocket(const sockaddr_in& to, int timeoutMs)
{
    int s = makeSocket(SOCK_STREAM);
    if (s < 0)
        return -1;
    sendAtOnce(s);
    if (connect(s, (const sockaddr*)&to, sizeof(to)) == 0)
        return s;
    pollfd wait = {s, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof(error);
    // A non-blocking connect normally reports EINPROGRESS. The socket turns writable when the
    // attempt ends, whether it succeeded or failed, so SO_ERROR has to be read to tell which. The
    // test of errno comes first because poll may change it.
    if (errno != EINPROGRESS || poll(&wait, 1, timeoutMs) != 1 ||
        getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        close(s);
        return -1;
    }
    return s;
}

bool sendAllBytes(int s, const void* data, size_t size, int timeoutMs)
{
    const uint8_t* at = (const uint8_t*)data;
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed connection into an error result instead of a SIGPIPE that
        // would end the program.
        ssize_t sent = send(s, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            at += sent;
            size -= (size_t)sent;
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        pollfd wait = {s, POLLOUT, 0};
        // The timeout covers one wait, not the whole transfer: a slow receiver that keeps taking
        // bytes can make the call last longer. On failure part of the data may already be sent.
        if (poll(&wait, 1, timeoutMs) != 1)
            return false;
    }
    return true;
}

// Finds the port the system picked when the socket was bound to port 0; a result of 0 means the
// query failed.
int boundPort(int s)
{
    sockaddr_in address;
    socklen_t length = sizeof(address);
    if (getsockname(s, (sockaddr*)&address, &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// The -1 makes a second call do nothing and marks a link's slot as free.
void closeSocket(int* s)
{
    if (*s >= 0)
        close(*s);
    *s = -1;
}

int listBroadcastAddresses(sockaddr_in* out, int capacity, int port)
{
    ifaddrs* list;
    if (getifaddrs(&list) != 0)
        return 0;
    int count = 0;
    for (ifaddrs* entry = list; entry && count < capacity; entry = entry->ifa_next) {
        // Interfaces that are down, cannot broadcast or have no IPv4 broadcast address are passed
        // over without using up capacity.
        bool usable = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr &&
                      entry->ifa_broadaddr->sa_family == AF_INET;
        if (!usable)
            continue;
        out[count] = *(const sockaddr_in*)entry->ifa_broadaddr;
        out[count].sin_port = htons((uint16_t)port);
        count++;
    }
    freeifaddrs(list);
    return count;
}
