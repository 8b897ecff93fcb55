/*
 * Sends a single datagram and times the answer that belongs to it, either as an ICMP echo or as a
 * probe to a UDP port. Both senders fill the request with random bytes, read the clock, connect
 * and send, then share one wait loop, to which each passes a lambda that recognises its own
 * answer. The socket lives only for the call and nothing is kept between calls. The caller is
 * blocked until the answer comes or the time-out ends.
 */
#include "network/ping_echo.h"

#include "foundation/platform/peer_socket.h"
#include "foundation/platform/peer_wire.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

enum { ECHO_PAYLOAD_SIZE = 8, ECHO_BUFFER_SIZE = 128 };

static int roundTrip(int64_t sentAt)
{
    // An answer within the same millisecond gives 0, which callers read as no answer, so it is
    // raised to 1.
    int64_t elapsed = peerClockMs() - sentAt;
    return elapsed < 1 ? 1 : (int)elapsed;
}

// Waits on a connected datagram socket until `matches` accepts a datagram or
// the time runs out; the round trip or 0.
template <typename Match> static int awaitAnswer(int s, int64_t sentAt, int timeoutMs, Match matches)
{
    uint8_t buffer[ECHO_BUFFER_SIZE];
    for (;;) {
        // The time left is counted from the send on every round, so datagrams that do not match
        // cannot stretch the wait: with a time-out of 2000 and 1500 gone, poll gets 500.
        int left = timeoutMs - (int)(peerClockMs() - sentAt);
        pollfd wait = {s, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, left) != 1)
            return 0;
        // Readiness from poll does not guarantee that a datagram can still be read, and a blocking
        // recv could then outlast the time-out. EAGAIN just goes round again.
        ssize_t got = recv(s, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return 0; // refused: nobody listens there
        if (got > 0 && matches(buffer, (size_t)got))
            return roundTrip(sentAt);
    }
}

static sockaddr_in addressAt(uint32_t address, int port)
{
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons((uint16_t)port);
    return to;
}

int icmpEchoOnce(uint32_t address, int timeoutMs)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s < 0)
        return -1;
    sockaddr_in to = addressAt(address, 0);
    uint8_t request[sizeof(icmphdr) + ECHO_PAYLOAD_SIZE] = {};
    icmphdr header = {};
    header.type = ICMP_ECHO;
    header.un.echo.sequence = htons(1);
    memcpy(request, &header, sizeof(header)); // the kernel sets the id and the checksum
    peerRandomBytes(request + sizeof(header), ECHO_PAYLOAD_SIZE);
    int result = 0;
    int64_t sentAt = peerClockMs();
    // Connecting limits the socket to datagrams from this address and lets a refusal show up as a
    // recv error.
    if (connect(s, (const sockaddr*)&to, sizeof(to)) == 0 && send(s, request, sizeof(request), 0) == sizeof(request)) {
        result = awaitAnswer(s, sentAt, timeoutMs, [&](const uint8_t* data, size_t size) {
            // The id and checksum are not compared, because the kernel filled them in; the random
            // payload ties the reply to this request.
            return size == sizeof(request) && data[0] == ICMP_ECHOREPLY &&
                   memcmp(data + sizeof(header), request + sizeof(header), ECHO_PAYLOAD_SIZE) == 0;
        });
    }
    close(s);
    return result;
}

int probeEchoOnce(uint32_t address, int port, int timeoutMs)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_in to = addressAt(address, port);
    uint64_t nonce;
    peerRandomBytes(&nonce, sizeof(nonce));
    uint8_t probe[PEER_PROBE_SIZE];
    size_t size = encodePingProbe(nonce, probe);
    int result = 0;
    int64_t sentAt = peerClockMs();
    if (connect(s, (const sockaddr*)&to, sizeof(to)) == 0 && send(s, probe, size, 0) == (ssize_t)size) {
        result = awaitAnswer(s, sentAt, timeoutMs, [&](const uint8_t* data, size_t got) {
            uint64_t answered;
            // A late answer to an earlier probe carries another nonce and is passed over.
            return decodePingProbe(data, got, PEER_DGRAM_PROBE_ANSWER, &answered) && answered == nonce;
        });
    }
    close(s);
    return result;
}
