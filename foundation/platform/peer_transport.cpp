/*
 * Carries a peer session over one UDP socket and up to PEER_MAX_LINKS TCP streams, with game calls
 * and the socket pass sharing all state under one mutex. Game calls change the tables or queue
 * output directly, while runPass polls with the lock released, then retakes it to read, decode and
 * hand packets to the handlers for the current role. The calls build on each other: open gives a
 * provider, createSession needs that provider, and createPlayer needs a session. Opening, closing
 * or resetting raises generation, so a pass that was still polling the earlier sockets discards
 * what it learned about them.
 */
#include "foundation/platform/peer_transport.h"

#include "foundation/platform/peer_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

// Fixed ids and connection data of the two providers.
static const PeerProvider providers[PEER_PROVIDER_COUNT] = {
    {{{0x5b, 0x0e, 0x9c, 0x21, 0x7d, 0x43, 0x4f, 0x18, 0xa6, 0x3a, 0x91, 0x0c, 0x52, 0xe7, 0x3d, 0x80}},
     "TCP/IP network (IPv4)",
     {'V', 'P', PEER_WIRE_VERSION, PEER_PROVIDER_TCP},
     PEER_CONNECTION_DATA_SIZE},
    {{{0xc4, 0x71, 0x2f, 0x6a, 0x18, 0x95, 0x4e, 0x07, 0xb3, 0x5d, 0x2e, 0xf1, 0x64, 0x08, 0xa9, 0x1b}},
     "Local network search (IPX games)",
     {'V', 'P', PEER_WIRE_VERSION, PEER_PROVIDER_LAN},
     PEER_CONNECTION_DATA_SIZE},
};

// Copies as many entries as fit and returns that number, so a capacity of 1 yields just the TCP/IP
// provider.
int listPeerProviders(PeerProvider* out, int capacity)
{
    int count = std::min(capacity, (int)PEER_PROVIDER_COUNT);
    for (int i = 0; i < count; i++)
        out[i] = providers[i];
    return count;
}

// Returns the provider kind, or 0 unless the size, both letters, the wire version and the kind
// byte all match; callers use 0 as "no provider".
static int providerKindOf(const uint8_t* data, size_t size)
{
    if (!data || size != PEER_CONNECTION_DATA_SIZE || data[0] != 'V' || data[1] != 'P' || data[2] != PEER_WIRE_VERSION)
        return 0;
    return data[3] == PEER_PROVIDER_TCP || data[3] == PEER_PROVIDER_LAN ? data[3] : 0;
}

PeerTransport::PeerTransport(const NetworkSettings& settings, Pumping pumping) : settings(settings), pumping(pumping)
{
    wakeSocket = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Started in the body, when every member is constructed and the eventfd exists, since the
    // thread uses them from its first pass.
    if (pumping == NETWORK_THREAD)
        thread = std::thread(&PeerTransport::runNetworkThread, this);
}

PeerTransport::~PeerTransport()
{
    // The session is flushed while the network thread is still alive; stopping is set next and
    // wake cuts its poll short, so join need not wait out the full poll time.
    close();
    {
        std::lock_guard<std::mutex> held(mutex);
        stopping = true;
    }
    wake();
    if (thread.joinable())
        thread.join();
    // Closed after the join, because the thread polls this descriptor until it returns.
    closeSocket(&wakeSocket);
}

void PeerTransport::wake()
{
    uint64_t one = 1;
    if (wakeSocket >= 0 && write(wakeSocket, &one, sizeof(one)) < 0)
        return; // the counter is already set: the thread wakes anyway
}

int PeerTransport::open(const uint8_t* connectionData, size_t size, const char* address)
{
    // Called before the lock is taken: close locks the same mutex, which is not recursive, so
    // calling it further down would deadlock. It also means that a failed open leaves no
    // connection.
    close();
    int kind = providerKindOf(connectionData, size);
    if (!kind)
        return PEER_INVALID_PARAMS;
    sockaddr_in target = {};
    // An address counts only for TCP/IP; the local network provider ignores it. A null or empty
    // one is valid and leaves searchAddressGiven false.
    bool given = kind == PEER_PROVIDER_TCP && address && *address;
    if (given && !parsePeerAddress(address, settings.peerPort, &target))
        return PEER_INVALID_PARAMS;
    std::lock_guard<std::mutex> held(mutex);
    udpSocket = openUdpSocket(anyAddress(0), settings.broadcast);
    if (udpSocket < 0)
        return PEER_FAILED;
    providerKind = kind;
    searchAddress = target;
    searchAddressGiven = given;
    found.clear();
    // A pass may be polling the former descriptor right now; the new number makes it drop that
    // result, and the wake makes it poll the new socket.
    generation++;
    wake();
    return PEER_OK;
}

void PeerTransport::close()
{
    // With a provider still set, closeSession opens a fresh search socket, so udpSocket has to be
    // closed after it.
    closeSession();
    std::lock_guard<std::mutex> held(mutex);
    closeSocket(&udpSocket);
    providerKind = 0;
    found.clear();
    generation++;
}

// Returns every session field to its idle state; the caller holds the mutex. The UDP socket and
// the provider stay, so the connection outlives the session.
void PeerTransport::resetSession()
{
    for (Link& link : links) {
        closeSocket(&link.socket);
        link = Link();
    }
    for (Player& player : players)
        player = Player();
    closeSocket(&listenSocket);
    if (role != ROLE_NONE && queue.droppedCount() > queueDroppedBefore)
        fprintf(stderr, "network: %llu messages dropped unread\n",
                (unsigned long long)(queue.droppedCount() - queueDroppedBefore));
    // droppedCount runs on across sessions, so the mark taken here gives the next session its own
    // count: a mark of 5 and a later total of 8 report 3.
    queueDroppedBefore = queue.droppedCount();
    role = ROLE_NONE;
    sessionLost = false;
    ownIndex = -1;
    ownToken = 0;
    joinReply = REPLY_NONE;
    playerReply = REPLY_NONE;
    queue.clear();
    generation++;
}

// Ends the session in a fixed order: batched relays go out, links are drained, then everything is
// reset. The mutex is held throughout, so other calls can wait up to PEER_CLOSE_FLUSH_MS for slow
// peers. Without a session it does nothing.
void PeerTransport::closeSession()
{
    std::lock_guard<std::mutex> held(mutex);
    if (role == ROLE_NONE)
        return;
    if (role == ROLE_HOST)
        for (Link& link : links)
            if (link.socket >= 0)
                flushRelay(link);
    finishLinks(peerClockMs() + PEER_CLOSE_FLUSH_MS);
    resetSession();
    // A host's sockets were bound to the session port: searches go on from
    // a fresh port.
    if (providerKind) {
        closeSocket(&udpSocket);
        udpSocket = openUdpSocket(anyAddress(0), settings.broadcast);
    }
    wake();
}

// Guaranteed sends still buffered go out, each stream is shut for writing
// and read to its end, so no peer loses the last frames to a reset.
void PeerTransport::finishLinks(int64_t deadline)
{
    // Each round rebuilds the poll set, because a link moves from writing, to shut down, to closed
    // as the rounds go by.
    for (;;) {
        pollfd fds[PEER_MAX_LINKS];
        int owners[PEER_MAX_LINKS];
        int count = 0;
        for (int i = 0; i < PEER_MAX_LINKS; i++) {
            Link& link = links[i];
            if (link.socket < 0)
                continue;
            // A link is shut only once its buffer is empty, as nothing can be written afterwards.
            // The closing flag keeps later rounds from repeating the shutdown.
            if (link.out.empty() && !link.closing) {
                shutdown(link.socket, SHUT_WR);
                link.closing = true;
            }
            fds[count] = {link.socket, (short)(link.out.empty() ? POLLIN : POLLOUT), 0};
            owners[count++] = i;
        }
        int64_t left = deadline - peerClockMs();
        // Ends when all links are closed, the time is up or poll fails; sockets still open then
        // are left to resetSession.
        if (count == 0 || left <= 0 || poll(fds, count, (int)left) <= 0)
            return;
        for (int k = 0; k < count; k++) {
            Link& link = links[owners[k]];
            if (fds[k].revents & POLLOUT) {
                writeLink(link);
                continue;
            }
            // Input is thrown away but must be read: closing a TCP socket with unread data can
            // send a reset, which may destroy frames the peer has not read yet. A result of 0 is
            // the peer's own end of stream.
            uint8_t discard[512];
            if (fds[k].revents && recv(link.socket, discard, sizeof(discard), 0) <= 0)
                closeSocket(&link.socket);
        }
    }
}

// Makes a UDP and a TCP socket on the same port. If the system picks 50000 for UDP and TCP cannot
// have it, both are given up and another port is tried, up to eight times; a configured port gets
// one attempt.
int PeerTransport::openHostSockets()
{
    // With port 0 the system picks the UDP port; TCP must get the same one.
    for (int attempt = 0; attempt < 8; attempt++) {
        int udp = openUdpSocket(anyAddress(settings.peerPort), false);
        if (udp < 0)
            return PEER_FAILED;
        int tcp = openListenSocket(anyAddress(boundPort(udp)));
        if (tcp >= 0) {
            // The search socket is replaced only after both new ones exist, so a failed attempt
            // leaves searching usable.
            closeSocket(&udpSocket);
            udpSocket = udp;
            listenSocket = tcp;
            return PEER_OK;
        }
        closeSocket(&udp);
        if (settings.peerPort != 0)
            break;
    }
    return PEER_FAILED;
}

// Makes this transport the host under a fresh random instance id. Any earlier session ends first,
// even if the new one then fails. No player exists yet: the host adds its own through
// createPlayer.
int PeerTransport::createSession(const PeerSessionSetup& setup)
{
    if (setup.maxPlayers < 1 || setup.maxPlayers > PEER_MAX_PLAYERS || !setup.name || isZeroId(setup.application))
        return PEER_INVALID_PARAMS;
    closeSession();
    std::lock_guard<std::mutex> held(mutex);
    if (!providerKind)
        return PEER_INVALID_OBJECT;
    int result = openHostSockets();
    if (result != PEER_OK)
        return result;
    session = PeerSessionInfo();
    peerRandomBytes(session.instance.bytes, PEER_ID_SIZE);
    session.application = setup.application;
    session.flags = setup.flags;
    session.maxPlayers = setup.maxPlayers;
    memcpy(session.user, setup.user, sizeof(session.user));
    snprintf(session.name, sizeof(session.name), "%s", setup.name);
    // Set last, so the role is ROLE_HOST only when the sockets and session data are complete.
    role = ROLE_HOST;
    generation++;
    wake();
    return PEER_OK;
}

// A transport has at most one player of its own. The host adds it to the table directly; a client
// asks the host and blocks for up to PEER_REPLY_TIMEOUT_MS. A unique_lock is used because waitFor
// has to release the mutex for the answer to be read.
int PeerTransport::createPlayer(const char* name, uint32_t* id)
{
    if (!name || !id)
        return PEER_INVALID_PARAMS;
    std::unique_lock<std::mutex> held(mutex);
    if (role == ROLE_NONE || ownIndex >= 0)
        return PEER_INVALID_OBJECT;
    if (sessionLost)
        return PEER_CONNECTION_LOST;
    if (role == ROLE_HOST) {
        int index = addPlayer(name, PEER_PLAYER_OF_HOST, -1);
        if (index < 0)
            return PEER_SESSION_FULL;
        ownIndex = index;
        *id = players[index].id;
        return PEER_OK;
    }
    PeerFrame frame;
    frame.kind = PEER_FRAME_CREATE_PLAYER;
    snprintf(frame.name, sizeof(frame.name), "%s", name);
    // Must be REPLY_WAITING before the wait starts, since playerReplied takes any other value as
    // an answer.
    playerReply = REPLY_WAITING;
    queueFrame(links[0], frame);
    if (!waitFor(held, PEER_REPLY_TIMEOUT_MS, &PeerTransport::playerReplied)) {
        playerReply = REPLY_NONE; // a late answer makes no player
        return PEER_TIMED_OUT;
    }
    if (playerReply != REPLY_ACCEPTED)
        return PEER_CONNECTION_LOST;
    // An accepted reply is relied on to have set ownIndex, which is used here without a check.
    snprintf(players[ownIndex].name, sizeof(players[ownIndex].name), "%s", name);
    *id = players[ownIndex].id;
    return PEER_OK;
}

// Accepts just the transport's own player. A client clears its slot at once without waiting for
// the host, and sends no request when the session is already lost.
int PeerTransport::destroyPlayer(uint32_t id)
{
    std::lock_guard<std::mutex> held(mutex);
    if (ownIndex < 0 || players[ownIndex].id != id)
        return PEER_INVALID_PLAYER;
    if (role == ROLE_HOST) {
        removePlayer(ownIndex);
    } else {
        PeerFrame frame;
        frame.kind = PEER_FRAME_DESTROY_PLAYER;
        if (!sessionLost)
            queueFrame(links[0], frame);
        players[ownIndex] = Player();
    }
    ownIndex = -1;
    return PEER_OK;
}

int PeerTransport::dropPlayer(uint32_t id)
{
    std::lock_guard<std::mutex> held(mutex);
    int index = findPlayer(id);
    if (role != ROLE_HOST || index < 0 || index == ownIndex)
        return PEER_INVALID_PLAYER;
    // A remote player goes together with its stream, and loseLink removes the player as part of
    // that.
    int link = players[index].link;
    if (link >= 0)
        loseLink(link);
    else
        removePlayer(index);
    wake();
    return PEER_OK;
}

// Goes by the flag and not by ownIndex, so it gives the same answer on a client once the host's
// player is in its table.
uint32_t PeerTransport::hostPlayerId()
{
    std::lock_guard<std::mutex> held(mutex);
    for (const Player& player : players)
        if (player.used && (player.flags & PEER_PLAYER_OF_HOST))
            return player.id;
    return 0;
}

int PeerTransport::getPlayerName(uint32_t id, char* buffer, uint32_t* size)
{
    if (!size)
        return PEER_INVALID_PARAMS;
    std::lock_guard<std::mutex> held(mutex);
    int index = findPlayer(id);
    if (index < 0)
        return PEER_INVALID_PLAYER;
    // The terminator is counted: "Ann" needs 4 bytes, and *size reports that 4 on success as well
    // as when the buffer is too small.
    uint32_t needed = (uint32_t)strlen(players[index].name) + 1;
    if (!buffer || *size < needed) {
        *size = needed;
        return PEER_BUFFER_TOO_SMALL;
    }
    memcpy(buffer, players[index].name, needed);
    *size = needed;
    return PEER_OK;
}

// Checks the arguments, then the session, then the players, and the first failure decides the
// result. On the host PEER_OK means the message was passed to routing, not that it arrived.
int PeerTransport::send(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed)
{
    if (!data || size == 0)
        return PEER_INVALID_PARAMS;
    if (size > PEER_MAX_MESSAGE)
        return PEER_SEND_TOO_BIG;
    std::lock_guard<std::mutex> held(mutex);
    if (role == ROLE_NONE)
        return PEER_INVALID_OBJECT;
    if (sessionLost)
        return PEER_CONNECTION_LOST;
    // Messages can be sent only as the own player, and not to itself.
    if (ownIndex < 0 || players[ownIndex].id != from || to == from)
        return PEER_INVALID_PLAYER;
    int target = to == PEER_ALL_PLAYERS ? PEER_INDEX_ALL : findPlayer(to);
    if (target < 0)
        return PEER_INVALID_PLAYER;
    const uint8_t* bytes = (const uint8_t*)data;
    if (role == ROLE_CLIENT)
        return sendFromClient(to, bytes, size, guaranteed);
    if (guaranteed)
        routeGuaranteed(ownIndex, to, bytes, size);
    else
        routeUnguaranteed(ownIndex, target, bytes, size);
    return PEER_OK;
}

// Peeks at the oldest message and pops it only after the copy, so a caller can ask for the size
// with a null buffer and call again without losing anything.
int PeerTransport::receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size)
{
    if (!from || !to || !size)
        return PEER_INVALID_PARAMS;
    std::lock_guard<std::mutex> held(mutex);
    const PeerQueuedMessage* message = queue.front();
    if (!message)
        return PEER_NO_MESSAGES;
    uint32_t needed = (uint32_t)message->bytes.size();
    if (!buffer || *size < needed) {
        *size = needed;
        return PEER_BUFFER_TOO_SMALL;
    }
    memcpy(buffer, message->bytes.data(), needed);
    *size = needed;
    *from = message->from;
    *to = message->to;
    // Last, because `message` points into the queue and its fields are read up to here.
    queue.pop();
    return PEER_OK;
}

bool PeerTransport::isSessionLost()
{
    std::lock_guard<std::mutex> held(mutex);
    return sessionLost;
}

bool PeerTransport::isHosting()
{
    std::lock_guard<std::mutex> held(mutex);
    return role == ROLE_HOST;
}

// The UDP socket's port answers for both, as openHostSockets gives TCP the same one.
int PeerTransport::sessionPort()
{
    std::lock_guard<std::mutex> held(mutex);
    return role == ROLE_HOST ? boundPort(udpSocket) : 0;
}

PeerTraffic PeerTransport::traffic()
{
    std::lock_guard<std::mutex> held(mutex);
    return sent;
}

size_t PeerTransport::queuedMessages()
{
    std::lock_guard<std::mutex> held(mutex);
    return queue.size();
}

// Returns a table index or -1; the caller holds the mutex. Id 0 marks system messages and empty
// slots, so it matches no player.
int PeerTransport::findPlayer(uint32_t id) const
{
    if (id == 0)
        return -1;
    for (int i = 0; i < PEER_MAX_PLAYERS; i++)
        if (players[i].used && players[i].id == id)
            return i;
    return -1;
}

int PeerTransport::playerCount() const
{
    int count = 0;
    for (const Player& player : players)
        count += player.used;
    return count;
}

// Draws again while the id is in use, so ids in the table stay unique.
uint32_t PeerTransport::freshPlayerId() const
{
    uint32_t id;
    do
        id = peerRandomNonZero();
    while (findPlayer(id) >= 0);
    return id;
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
static void putWord(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        out[i] = (uint8_t)(value >> (8 * i));
}

// Queues the message from id 0 to the own player, or to 0 while there is none. With a count of 3,
// bytes 12 to 15 are 03 00 00 00.
void PeerTransport::pushCreated(uint32_t id, int count)
{
    uint8_t message[PEER_CREATED_MESSAGE_SIZE];
    putWord(message, PEER_SYSTEM_PLAYER_CREATED);
    putWord(message + 4, PEER_PLAYER_TYPE);
    putWord(message + 8, id);
    putWord(message + 12, (uint32_t)count);
    queue.push(0, ownIndex >= 0 ? players[ownIndex].id : 0, PEER_CLASS_SYSTEM, message, sizeof(message));
}

void PeerTransport::pushDestroyed(uint32_t id)
{
    uint8_t message[PEER_DESTROYED_MESSAGE_SIZE];
    putWord(message, PEER_SYSTEM_PLAYER_DESTROYED);
    putWord(message + 4, PEER_PLAYER_TYPE);
    putWord(message + 8, id);
    queue.push(0, ownIndex >= 0 ? players[ownIndex].id : 0, PEER_CLASS_SYSTEM, message, sizeof(message));
}

// Waits until `done` holds or the time runs out, and returns with the mutex held either way. The
// condition is tested under the lock and again after each wake, because every pass notifies,
// whether or not the reply came.
bool PeerTransport::waitFor(std::unique_lock<std::mutex>& held, int timeoutMs, bool (PeerTransport::*done)() const)
{
    int64_t deadline = peerClockMs() + timeoutMs;
    while (!(this->*done)()) {
        int64_t left = deadline - peerClockMs();
        if (left <= 0)
            return false;
        // wait_for releases the mutex while it sleeps, which lets the network thread run the pass
        // that brings the reply.
        if (pumping == NETWORK_THREAD) {
            changed.wait_for(held, std::chrono::milliseconds(left));
            continue;
        }
        // With manual pumping this thread must do the pass itself, and runPass takes the mutex.
        // Slices of at most 10 ms keep to the deadline: with 4 ms left it pumps for 4.
        held.unlock();
        pump((int)std::min<int64_t>(left, 10));
        held.lock();
    }
    return true;
}

// Checks `stopping` before each pass; the 1000 ms is just an upper limit, which wake and
// passTimeout shorten.
void PeerTransport::runNetworkThread()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> held(mutex);
            if (stopping)
                return;
        }
        runPass(1000);
    }
}

// Does nothing when the network thread runs the sockets, so passes do not run on two threads.
void PeerTransport::pump(int timeoutMs)
{
    if (pumping == MANUAL_PUMP)
        runPass(timeoutMs);
}

// The time to the next relay flush or keep-alive check.
int PeerTransport::passTimeout(int64_t now, int limit)
{
    // With now at 1000 and a batch begun at 995, the 8 ms window ends at 1003 and the timeout is
    // 3. An overdue batch gives 0, and during a session the wait is at most 50 ms.
    int64_t next = now + limit;
    for (const Link& link : links)
        if (link.socket >= 0 && link.relaySize > 0)
            next = std::min(next, link.relaySince + PEER_RELAY_WINDOW_MS);
    if (role != ROLE_NONE)
        next = std::min<int64_t>(next, now + 50);
    return (int)std::max<int64_t>(0, next - now);
}

// One pass: collect the descriptors under the lock, poll without it so game calls are not held up,
// then lock again to handle what is ready and do the timed work.
void PeerTransport::runPass(int timeoutMs)
{
    const int SLOT_WAKE = 0, SLOT_UDP = 1, SLOT_LISTEN = 2, SLOT_LINKS = 3;
    pollfd fds[SLOT_LINKS + PEER_MAX_LINKS];
    int owners[SLOT_LINKS + PEER_MAX_LINKS];
    int count = SLOT_LINKS;
    uint32_t polled;
    int timeout;
    {
        std::lock_guard<std::mutex> held(mutex);
        // The first three slots are fixed; poll skips negative descriptors, so a socket that is
        // not open needs no special case.
        fds[SLOT_WAKE] = {wakeSocket, POLLIN, 0};
        fds[SLOT_UDP] = {udpSocket, POLLIN, 0};
        fds[SLOT_LISTEN] = {listenSocket, POLLIN, 0};
        for (int i = 0; i < PEER_MAX_LINKS; i++) {
            if (links[i].socket < 0)
                continue;
            // POLLOUT is requested only for links with unsent bytes; a stream is nearly always
            // writable, and asking without need would make poll return at once.
            fds[count] = {links[i].socket, (short)(POLLIN | (links[i].out.empty() ? 0 : POLLOUT)), 0};
            owners[count++] = i;
        }
        polled = generation;
        timeout = passTimeout(peerClockMs(), timeoutMs);
    }
    // An interrupted poll goes on, so relays and keep-alives are still served.
    if (poll(fds, count, timeout) < 0 && errno != EINTR)
        return;
    std::lock_guard<std::mutex> held(mutex);
    uint64_t drained;
    // Reading resets the eventfd counter; otherwise every later poll would return immediately.
    if ((fds[SLOT_WAKE].revents & POLLIN) && read(wakeSocket, &drained, sizeof(drained)) < 0)
        drained = 0;
    int64_t now = peerClockMs();
    // If sockets were replaced during the poll, a descriptor number may now belong to another one.
    // The results are skipped, and input still waiting shows up in the next poll.
    if (polled == generation) {
        if (fds[SLOT_UDP].revents & POLLIN)
            readDatagrams(now);
        for (int k = SLOT_LINKS; k < count; k++) {
            Link& link = links[owners[k]];
            // Handling an earlier link may have closed this one. Accepting comes after this loop,
            // so a new stream that reuses the slot and number is not taken for the old one.
            if (link.socket != fds[k].fd)
                continue;
            if (fds[k].revents & POLLOUT)
                writeLink(link);
            if (fds[k].revents & (POLLIN | POLLERR | POLLHUP))
                readLink(owners[k], now);
        }
        if (fds[SLOT_LISTEN].revents & POLLIN)
            acceptLinks(now);
    }
    flushDueRelays(now);
    checkKeepAlive(now);
    // Wakes callers in waitFor, whose replies may have been handled in this pass.
    changed.notify_all();
}

void PeerTransport::readDatagrams(int64_t now)
{
    // One byte more than the largest packet, so an oversized datagram shows as too long and is
    // dropped instead of being taken in cut form.
    uint8_t data[PEER_MAX_PACKET + 1];
    // Bounded, so one flood cannot hold the lock for ever.
    for (int i = 0; i < 256; i++) {
        sockaddr_in from;
        socklen_t length = sizeof(from);
        ssize_t got = recvfrom(udpSocket, data, sizeof(data), 0, (sockaddr*)&from, &length);
        if (got < 0)
            return;
        // handleDatagram reads the first byte without a check, so empty datagrams have to stop
        // here.
        if (got == 0 || got > PEER_MAX_PACKET || length != sizeof(from))
            continue;
        handleDatagram(data, (size_t)got, from, now);
    }
}

// Search traffic is told by its first byte and handled undecoded: hosts answer queries, and
// answers count only outside a session. The rest is decoded and accepted in one direction per
// role, SEND by a host and RELAY by a client.
void PeerTransport::handleDatagram(const uint8_t* data, size_t size, const sockaddr_in& from, int64_t now)
{
    switch (data[0]) {
    case PEER_DGRAM_QUERY:
    case PEER_DGRAM_PROBE:
        if (role == ROLE_HOST)
            answerSearch(data, size, from);
        return;
    case PEER_DGRAM_ANSWER:
        if (role == ROLE_NONE)
            noteAnswer(data, size, from, now);
        return;
    }
    PeerDatagram datagram;
    if (!decodeDatagram(data, size, &datagram))
        return;
    if (role == ROLE_HOST && datagram.kind == PEER_DGRAM_SEND)
        handleClientDatagram(datagram, from, now);
    else if (role == ROLE_CLIENT && datagram.kind == PEER_DGRAM_RELAY)
        handleRelay(datagram, from, now);
}

// Reads until the stream would block, handling each complete frame as it appears. After 64 reads
// the rest stays in the socket for the next pass.
void PeerTransport::readLink(int index, int64_t now)
{
    Link& link = links[index];
    uint8_t data[PEER_MAX_PACKET];
    // Bounded, so one fast sender cannot hold the lock for ever.
    for (int reads = 0; reads < 64; reads++) {
        ssize_t got = recv(link.socket, data, std::min(sizeof(data), link.reader.freeSpace()), 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // End of stream, a read error and bytes the reader refuses all end the link. noteLoss goes
        // first, since loseLink clears the fields it prints.
        if (got <= 0 || !link.reader.append(data, (size_t)got)) {
            noteLoss(index, got <= 0 ? "stream closed" : "frame too long");
            loseLink(index);
            return;
        }
        // Any bytes count as a sign of life, even part of a frame.
        link.lastHeard = now;
        const uint8_t* body;
        size_t size;
        int status;
        while ((status = link.reader.next(&body, &size)) == 1) {
            PeerFrame frame;
            // A frame that cannot be decoded is skipped and the stream goes on; a negative status
            // from the reader, below, ends the link.
            if (!decodeFrame(body, size, &frame))
                continue;
            if (role == ROLE_HOST)
                handleHostFrame(index, frame);
            else
                handleClientFrame(frame);
            // A handler may have dropped this link and reset its reader, so the loop must not
            // touch it again.
            if (link.socket < 0)
                return;
        }
        if (status < 0) {
            noteLoss(index, "bad frame");
            loseLink(index);
            return;
        }
    }
}

// A lost peer is worth a line: the game only sees the player leave.
void PeerTransport::noteLoss(int index, const char* why) const
{
    const Link& link = links[index];
    if (link.closing)
        return;
    if (role == ROLE_HOST)
        fprintf(stderr, "network: player %d lost (%s)\n", link.player, why);
    else
        fprintf(stderr, "network: host lost (%s)\n", why);
}

// On the host one client goes and its slot becomes free; the player is removed first, while the
// link still holds its index. On a client the only stream is the host's, so the index does not
// matter.
void PeerTransport::loseLink(int index)
{
    if (role == ROLE_HOST) {
        if (links[index].player >= 0)
            removePlayer(links[index].player);
        closeSocket(&links[index].socket);
        links[index] = Link();
    } else {
        loseHost();
    }
}

// Sends what the stream takes and keeps the rest in order: if 600 of 1000 bytes go out, 400 stay
// for the next POLLOUT. MSG_NOSIGNAL turns a broken stream into an error instead of a signal.
void PeerTransport::writeLink(Link& link)
{
    while (!link.out.empty()) {
        ssize_t wrote = ::send(link.socket, link.out.data(), link.out.size(), MSG_NOSIGNAL);
        if (wrote <= 0)
            return; // a broken stream shows as a read failure
        sent.tcpWrites++;
        sent.tcpBytes += (uint64_t)wrote;
        link.out.erase(link.out.begin(), link.out.begin() + wrote);
    }
}

// Appends a whole frame, so frames leave in the order queued. A closed link or a frame that
// encodes to nothing is dropped silently.
void PeerTransport::queueFrame(Link& link, const PeerFrame& frame)
{
    uint8_t bytes[PEER_MAX_PACKET];
    size_t size = encodeFrame(frame, bytes);
    if (link.socket < 0 || size == 0)
        return;
    // Only an empty buffer is worth an immediate write; otherwise the stream was already full and
    // the pass is waiting for room.
    bool idle = link.out.empty();
    link.out.insert(link.out.end(), bytes, bytes + size);
    link.lastSent = peerClockMs();
    if (idle)
        writeLink(link);
    // A poll under way may not be watching for POLLOUT, so it is woken to rebuild its set.
    if (!link.out.empty())
        wake();
}

// Failures are not reported or retried; only datagrams sent whole enter the traffic counts.
void PeerTransport::sendDatagram(const sockaddr_in& to, const uint8_t* data, size_t size)
{
    if (sendto(udpSocket, data, size, 0, (const sockaddr*)&to, sizeof(to)) == (ssize_t)size) {
        sent.udpDatagrams++;
        sent.udpBytes += size;
    }
}

void PeerTransport::checkKeepAlive(int64_t now)
{
    // A quarter of the timeout, kept within 10 to 1000 ms: 2000 gives 500, 10000 gives 1000 and 20
    // gives 10. An idle peer thus gets several keep-alives before the limit at usual settings.
    int interval = std::max(10, std::min(1000, settings.keepAliveTimeoutMs / 4));
    for (int i = 0; i < PEER_MAX_LINKS; i++) {
        Link& link = links[i];
        if (link.socket < 0)
            continue;
        // A refused link ends here once its reply is written, before the silence check can report
        // it as lost.
        if (link.closing && link.out.empty()) {
            closeSocket(&link.socket);
            link = Link();
            continue;
        }
        // A peer that stops reading is as lost as one that stops talking.
        if (now - link.lastHeard > settings.keepAliveTimeoutMs || link.out.size() > PEER_LINK_BACKLOG) {
            char why[80];
            snprintf(why, sizeof(why), "silent %lld ms, %zu bytes unsent", (long long)(now - link.lastHeard),
                     link.out.size());
            noteLoss(i, why);
            loseLink(i);
            continue;
        }
        if (now - link.lastSent >= interval) {
            PeerFrame frame;
            frame.kind = PEER_FRAME_KEEP_ALIVE;
            queueFrame(link, frame);
        }
    }
}
