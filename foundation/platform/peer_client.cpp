// A client's side of a session: searching, joining, the replicated table of
// players and the messages the host relays.
#include "foundation/platform/peer_socket.h"
#include "foundation/platform/peer_transport.h"

#include <cstring>
#include <netinet/in.h>

enum { BROADCAST_ADDRESS_COUNT = 16 };

// Sends one query to each place a host may be. A given address replaces all the others; without
// one the query goes out by broadcast and, for the LAN provider, also to the listed addresses,
// which reaches hosts that a broadcast does not.
void PeerTransport::sendSearches(const PeerUniqueId& application)
{
    uint8_t query[PEER_QUERY_SIZE];
    size_t size = encodeSessionQuery(application, query);
    if (searchAddressGiven) {
        sendDatagram(searchAddress, query, size);
        return;
    }
    if (settings.broadcast) {
        sockaddr_in targets[BROADCAST_ADDRESS_COUNT];
        int count = listBroadcastAddresses(targets, BROADCAST_ADDRESS_COUNT, settings.peerPort);
        for (int i = 0; i < count; i++)
            sendDatagram(targets[i], query, size);
    }
    if (providerKind != PEER_PROVIDER_LAN)
        return;
    for (int i = 0; i < settings.searchCount && i < NETWORK_SEARCH_LIST_SIZE; i++) {
        sockaddr_in target;
        // An entry without a port of its own is asked on peerPort; one that cannot be parsed is
        // skipped and the rest are still asked.
        if (parsePeerAddress(settings.searchList[i], settings.peerPort, &target))
            sendDatagram(target, query, size);
    }
}

// TCP/IP with an address lists only what that address answers.
void PeerTransport::noteAnswer(const uint8_t* data, size_t size, const sockaddr_in& from, int64_t now)
{
    PeerSessionInfo info;
    if (!decodeSessionAnswer(data, size, &info) || !(info.application == searchApplication))
        return;
    // Only the IP address is compared, so an answer from another port of the same machine is still
    // listed.
    if (searchAddressGiven && from.sin_addr.s_addr != searchAddress.sin_addr.s_addr)
        return;
    found.note(info, from, now);
}

// Does not wait for answers: it reports the sessions noted so far and, when the query interval has
// passed, asks again. A caller gets a current list by calling repeatedly, while noteAnswer fills
// the list in between.
int PeerTransport::enumerateSessions(const PeerUniqueId& application, PeerSessionFound report, void* context)
{
    if (!report)
        return PEER_INVALID_PARAMS;
    std::vector<PeerFoundSession> listed;
    {
        std::lock_guard<std::mutex> held(mutex);
        if (!providerKind || role != ROLE_NONE)
            return PEER_INVALID_OBJECT;
        // Sessions of another application must not be reported. Clearing also resets the query
        // turn, so the new search asks at once instead of waiting out the interval.
        if (!(application == searchApplication)) {
            found.clear();
            searchApplication = application;
        }
        int64_t now = peerClockMs();
        found.expire(now, settings.sessionExpiryMs);
        if (found.takeQueryTurn(now))
            sendSearches(application);
        // A copy, because the list may change as soon as the lock is released.
        listed = found.entries();
    }
    // The caller's code runs without the lock: it may call the transport.
    for (const PeerFoundSession& entry : listed)
        if (!report(&entry.info, context))
            return PEER_OK;
    // A null entry marks the end of the list; a caller that stopped the report early does not get
    // it.
    report(nullptr, context);
    return PEER_OK;
}

// Joining waits twice: for the TCP connection, without the lock, and then for the host's reply
// through waitFor. Once the client role is taken, each outcome but acceptance goes through
// resetSession, so a failed join leaves no half-open session.
int PeerTransport::joinSession(const PeerUniqueId& instance)
{
    std::unique_lock<std::mutex> held(mutex);
    if (!providerKind || role != ROLE_NONE)
        return PEER_INVALID_OBJECT;
    const PeerFoundSession* entry = found.find(instance);
    if (!entry)
        return PEER_NO_SESSION;
    if (entry->info.currentPlayers >= entry->info.maxPlayers)
        return PEER_SESSION_FULL;
    // The entry points into the found list, which can change while the lock is released for
    // connecting, so both parts are copied first.
    PeerSessionInfo info = entry->info;
    sockaddr_in host = entry->source;
    held.unlock();
    int socket = connectSocket(host, PEER_REPLY_TIMEOUT_MS);
    held.lock();
    if (socket < 0)
        return PEER_FAILED;
    // Another call may have opened a session or dropped the provider during the connection
    // attempt. The new socket is not yet in a link, so it has to be closed here.
    if (!providerKind || role != ROLE_NONE) {
        closeSocket(&socket);
        return PEER_INVALID_OBJECT;
    }
    role = ROLE_CLIENT;
    session = info;
    Link& link = links[0];
    link = Link();
    link.socket = socket;
    // The address that answered the search serves both the TCP connection and the datagrams;
    // handleRelay accepts relays from this address alone.
    link.udpAddress = host;
    link.joined = true;
    link.lastHeard = link.lastSent = peerClockMs();
    generation++;
    PeerFrame join;
    join.kind = PEER_FRAME_JOIN;
    join.application = info.application;
    join.instance = instance;
    // The host sees only the TCP port of this connection. It needs the UDP port to send relays and
    // to recognize this client's datagrams.
    join.udpPort = (uint16_t)boundPort(udpSocket);
    // Must be set before the wait, since handleClientFrame takes a reply only in this state; a
    // late or repeated reply changes nothing.
    joinReply = REPLY_WAITING;
    queueFrame(link, join);
    wake();
    bool replied = waitFor(held, PEER_REPLY_TIMEOUT_MS, &PeerTransport::joinReplied);
    if (replied && joinReply == REPLY_ACCEPTED)
        return PEER_OK;
    // No reply is a timeout and a closed link a lost connection; a refusal is either a full
    // session or, for any other reason, no session.
    int result = !replied ? PEER_TIMED_OUT
                 : joinReply == REPLY_LOST ? PEER_CONNECTION_LOST
                 : refusedReason == PEER_REFUSED_FULL ? PEER_SESSION_FULL
                                                      : PEER_NO_SESSION;
    resetSession();
    return result;
}

void PeerTransport::handleClientFrame(const PeerFrame& frame)
{
    switch (frame.kind) {
    case PEER_FRAME_JOIN_ACCEPTED:
        if (joinReply == REPLY_WAITING)
            joinReply = REPLY_ACCEPTED;
        return;
    case PEER_FRAME_JOIN_REFUSED:
        if (joinReply == REPLY_WAITING) {
            joinReply = REPLY_REFUSED;
            refusedReason = frame.reason;
        }
        return;
    case PEER_FRAME_PLAYER_ACCEPTED:
        // Taken only while a player is being requested, and only if neither the slot nor the id is
        // in use, so a stray acceptance cannot overwrite a listed player.
        if (playerReply == REPLY_WAITING && !players[frame.index].used && findPlayer(frame.id) < 0) {
            Player& own = players[frame.index];
            own.used = true;
            own.id = frame.id;
            own.token = frame.token;
            // From here on the index keeps this player's own messages and removal apart from the
            // others', and the token goes into the header of each unguaranteed datagram.
            ownIndex = frame.index;
            ownToken = frame.token;
            playerReply = REPLY_ACCEPTED;
        }
        return;
    case PEER_FRAME_PLAYER_LISTED:
    case PEER_FRAME_PLAYER_ADDED:
        // Listed players were there before the join and enter the table silently; only added ones
        // may produce a creation message.
        notePlayer(frame, frame.kind == PEER_FRAME_PLAYER_ADDED);
        return;
    case PEER_FRAME_PLAYER_REMOVED: {
        int index = findPlayer(frame.id);
        if (index < 0 || index == ownIndex)
            return;
        players[index] = Player();
        pushDestroyed(frame.id);
        return;
    }
    case PEER_FRAME_DELIVER:
        // The sender must be a known player other than this client's own. Before the own player
        // exists, the message is queued with recipient 0.
        if (findPlayer(frame.id) >= 0 && findPlayer(frame.id) != ownIndex)
            queue.push(frame.id, ownIndex >= 0 ? players[ownIndex].id : 0, PEER_CLASS_GUARANTEED, frame.message,
                       frame.messageSize);
        return;
    }
}

// A player of the host's table; an index or id already taken by another
// player is a broken table and is dropped.
void PeerTransport::notePlayer(const PeerFrame& frame, bool announce)
{
    Player& player = players[frame.index];
    int known = findPlayer(frame.id);
    if ((player.used && player.id != frame.id) || (known >= 0 && known != frame.index))
        return;
    // A repeated frame for a known player updates its flags and name without announcing it a
    // second time.
    bool fresh = !player.used;
    player.used = true;
    player.id = frame.id;
    player.flags = frame.flags;
    memcpy(player.name, frame.name, sizeof(player.name));
    if (announce && fresh)
        pushCreated(frame.id, frame.count);
}

void PeerTransport::handleRelay(const PeerDatagram& datagram, const sockaddr_in& from, int64_t now)
{
    if (sessionLost || !sameAddress(from, links[0].udpAddress))
        return;
    links[0].lastHeard = now;
    uint32_t own = ownIndex >= 0 ? players[ownIndex].id : 0;
    uint8_t message[GAME_PACKET_SIZE];
    for (int i = 0; i < datagram.entryCount; i++) {
        const PeerDatagramEntry& entry = datagram.entries[i];
        // In a relay the entry's peer is the index of the sender; in the datagrams sent by
        // sendFromClient the same field holds the target.
        const Player& sender = players[entry.peer];
        if (!sender.used || entry.peer == ownIndex)
            continue;
        if (entry.compact) {
            expandGamePacket(entry.slot, entry.data, message);
            queue.push(sender.id, own, PEER_CLASS_UNGUARANTEED, message, GAME_PACKET_SIZE);
        } else {
            queue.push(sender.id, own, PEER_CLASS_UNGUARANTEED, entry.data, entry.size);
        }
    }
}

// The host is gone: its player is destroyed and the session is over (there
// is no host migration).
void PeerTransport::loseHost()
{
    closeSocket(&links[0].socket);
    // A thread waiting for a reply would otherwise sit out its full timeout. This comes before the
    // sessionLost test, so waits end even on a repeated call, while the host's player is reported
    // destroyed only once.
    if (joinReply == REPLY_WAITING)
        joinReply = REPLY_LOST;
    if (playerReply == REPLY_WAITING)
        playerReply = REPLY_LOST;
    if (sessionLost)
        return;
    sessionLost = true;
    for (Player& player : players)
        if (player.used && (player.flags & PEER_PLAYER_OF_HOST)) {
            pushDestroyed(player.id);
            player = Player();
        }
}

int PeerTransport::sendFromClient(uint32_t to, const uint8_t* data, size_t size, bool guaranteed)
{
    Link& link = links[0];
    // Guaranteed messages travel as frames on the TCP link, with the recipient's id. The others go
    // out at once as a datagram with one entry, where sender and target are table indexes.
    if (guaranteed) {
        PeerFrame frame;
        frame.kind = PEER_FRAME_SEND;
        frame.id = to;
        frame.message = data;
        frame.messageSize = size;
        queueFrame(link, frame);
        return PEER_OK;
    }
    uint8_t datagram[PEER_MAX_PACKET];
    size_t length = encodeSendHeader(ownIndex, ownToken, datagram);
    int target = to == PEER_ALL_PLAYERS ? PEER_INDEX_ALL : findPlayer(to);
    length += encodeDatagramEntry(target, data, size, datagram + length);
    sendDatagram(link.udpAddress, datagram, length);
    link.lastSent = peerClockMs();
    return PEER_OK;
}
