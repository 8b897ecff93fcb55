// The host's side of a session: searches and probes answered, joins and
// players accepted, the table replicated, every message relayed.
#include "foundation/platform/peer_socket.h"
#include "foundation/platform/peer_transport.h"

#include <cstdio>
#include <cstring>
#include <netinet/in.h>

void PeerTransport::answerSearch(const uint8_t* data, size_t size, const sockaddr_in& from)
{
    uint8_t answer[PEER_MAX_PACKET];
    uint64_t nonce;
    if (decodePingProbe(data, size, PEER_DGRAM_PROBE, &nonce)) {
        answer[0] = PEER_DGRAM_PROBE_ANSWER;
        // The reply repeats everything after the kind byte, nonce included, so the asker can match
        // it to its probe. The decoded nonce itself is not needed.
        memcpy(answer + 1, data + 1, PEER_PROBE_SIZE - 1);
        sendDatagram(from, answer, PEER_PROBE_SIZE);
        return;
    }
    PeerUniqueId application;
    if (!decodeSessionQuery(data, size, &application) || !(application == session.application))
        return;
    // The count in the session description is brought up to date only here, just before it is
    // encoded.
    session.currentPlayers = playerCount();
    sendDatagram(from, answer, encodeSessionAnswer(session, answer));
}

// Takes connections until none is waiting, which relies on the listening socket being
// non-blocking. A new link only occupies its slot: until its join is accepted it gets no player
// announcements.
void PeerTransport::acceptLinks(int64_t now)
{
    for (;;) {
        sockaddr_in from;
        int socket = acceptSocket(listenSocket, &from);
        if (socket < 0)
            return;
        Link* free = nullptr;
        for (Link& link : links)
            if (link.socket < 0) {
                free = &link;
                break;
            }
        // With every slot taken the connection is still accepted and then closed; otherwise it
        // would stay in the backlog and the caller would learn nothing.
        if (!free) {
            closeSocket(&socket);
            continue;
        }
        *free = Link();
        free->socket = socket;
        free->udpAddress = from; // the port comes with the join
        free->lastHeard = now;
        free->lastSent = now;
    }
}

// Enforces the order of a client's steps: join first, then create a player, then send. A frame
// that comes too early or is repeated is ignored without an answer.
void PeerTransport::handleHostFrame(int link, const PeerFrame& frame)
{
    Link& client = links[link];
    if (client.closing)
        return;
    switch (frame.kind) {
    case PEER_FRAME_JOIN:
        if (!client.joined)
            acceptJoin(link, frame);
        return;
    case PEER_FRAME_CREATE_PLAYER:
        if (client.joined && client.player < 0)
            addClientPlayer(link, frame.name);
        return;
    case PEER_FRAME_DESTROY_PLAYER:
        if (client.player >= 0)
            removePlayer(client.player);
        return;
    case PEER_FRAME_SEND:
        // The sender is the player bound to this link, not one named by the frame, so a client
        // cannot send in another player's name.
        if (client.player >= 0)
            routeGuaranteed(client.player, frame.id, frame.message, frame.messageSize);
        return;
    }
}

// Places held by clients that have joined but not yet made their player.
static bool sessionFull(int players, int waiting, int maximum)
{
    // With a maximum of 4, three players and one client still waiting to create its player, 3 + 1
    // reaches 4 and the next join is refused.
    return players + waiting >= maximum || players >= PEER_MAX_PLAYERS;
}

void PeerTransport::acceptJoin(int index, const PeerFrame& frame)
{
    Link& link = links[index];
    int waiting = 0;
    // The joining link is not marked as joined yet, so it does not count itself among those
    // waiting.
    for (const Link& other : links)
        waiting += other.socket >= 0 && other.joined && other.player < 0;
    PeerFrame reply;
    reply.kind = PEER_FRAME_JOIN_REFUSED;
    if (!(frame.application == session.application) || !(frame.instance == session.instance))
        reply.reason = PEER_REFUSED_UNKNOWN;
    else if (sessionFull(playerCount(), waiting, session.maxPlayers))
        reply.reason = PEER_REFUSED_FULL;
    else
        reply.kind = PEER_FRAME_JOIN_ACCEPTED;
    queueFrame(link, reply);
    if (reply.kind == PEER_FRAME_JOIN_REFUSED) {
        // The refusal has only been queued, so the link is marked instead of being closed here,
        // which would cut the reply off. handleHostFrame ignores further frames from it.
        link.closing = true;
        return;
    }
    link.joined = true;
    // The IP address is the one seen on the TCP connection; only the port comes from the client.
    // handleClientDatagram compares both with the source of each datagram.
    link.udpAddress.sin_port = htons(frame.udpPort);
    // Queued after the acceptance, so the client knows it is in before the players arrive.
    for (int i = 0; i < PEER_MAX_PLAYERS; i++)
        if (players[i].used)
            queueFrame(link, playerFrame(PEER_FRAME_PLAYER_LISTED, i));
}

PeerFrame PeerTransport::playerFrame(int kind, int index) const
{
    PeerFrame frame;
    frame.kind = kind;
    frame.id = players[index].id;
    frame.index = index;
    frame.count = playerCount();
    frame.flags = players[index].flags;
    memcpy(frame.name, players[index].name, sizeof(frame.name));
    return frame;
}

// A new player: a fresh id and secret, announced to everybody else.
int PeerTransport::addPlayer(const char* name, int flags, int link)
{
    // Takes the lowest free slot. The result is -1 when the table is full or the session has
    // reached its own maximum, which may be lower.
    int index = 0;
    while (index < PEER_MAX_PLAYERS && players[index].used)
        index++;
    if (index == PEER_MAX_PLAYERS || playerCount() >= session.maxPlayers)
        return -1;
    Player& player = players[index];
    player.id = freshPlayerId();
    player.used = true;
    player.flags = flags;
    // The secret is sent only to the player's owner, in the acceptance from addClientPlayer; the
    // frame for the others does not carry it.
    player.token = peerRandomNonZero();
    player.link = link;
    snprintf(player.name, sizeof(player.name), "%s", name);
    // Built after the slot is marked as used, so its count includes the new player.
    PeerFrame added = playerFrame(PEER_FRAME_PLAYER_ADDED, index);
    // The owner's link is skipped because it gets PLAYER_ACCEPTED instead. For a player on the
    // host itself link is negative and no client is left out.
    for (int i = 0; i < PEER_MAX_LINKS; i++)
        if (i != link && links[i].socket >= 0 && links[i].joined)
            queueFrame(links[i], added);
    // The host's own player brings no creation message into the host's queue.
    if (link >= 0)
        pushCreated(player.id, added.count);
    return index;
}

void PeerTransport::addClientPlayer(int link, const char* name)
{
    int index = addPlayer(name, 0, link);
    // The client joined but cannot be given a player, so its link is dropped instead of being left
    // without an answer.
    if (index < 0) {
        loseLink(link);
        return;
    }
    links[link].player = index;
    PeerFrame accepted;
    accepted.kind = PEER_FRAME_PLAYER_ACCEPTED;
    accepted.id = players[index].id;
    accepted.index = index;
    accepted.token = players[index].token;
    queueFrame(links[link], accepted);
}

void PeerTransport::removePlayer(int index)
{
    // The slot is cleared before the notices go out, so the id and link have to be kept in a copy.
    Player gone = players[index];
    if (!gone.used)
        return;
    players[index] = Player();
    // The link itself stays joined, so the same client may create another player afterwards.
    if (gone.link >= 0)
        links[gone.link].player = -1;
    PeerFrame removed;
    removed.kind = PEER_FRAME_PLAYER_REMOVED;
    removed.id = gone.id;
    // The former owner gets this frame too; a client ignores it for its own index.
    for (Link& link : links)
        if (link.socket >= 0 && link.joined)
            queueFrame(link, removed);
    if (index != ownIndex)
        pushDestroyed(gone.id);
}

// Delivers to one player or to everyone but the sender. A message addressed to the sender itself
// or to an unknown id reaches nobody.
void PeerTransport::routeGuaranteed(int fromIndex, uint32_t to, const uint8_t* data, size_t size)
{
    PeerFrame deliver;
    deliver.kind = PEER_FRAME_DELIVER;
    deliver.id = players[fromIndex].id;
    deliver.message = data;
    deliver.messageSize = size;
    for (int i = 0; i < PEER_MAX_PLAYERS; i++) {
        const Player& player = players[i];
        if (!player.used || i == fromIndex || (to != PEER_ALL_PLAYERS && player.id != to))
            continue;
        // A negative link means the player is on this machine: its messages go straight into the
        // local queue, and no frame is sent.
        if (player.link < 0)
            queue.push(deliver.id, player.id, PEER_CLASS_GUARANTEED, data, size);
        else
            queueFrame(links[player.link], deliver);
    }
}

// Chooses recipients as routeGuaranteed does, but by table index, because datagrams name players
// that way. Remote recipients get the message through addRelay, which may hold it back briefly.
void PeerTransport::routeUnguaranteed(int fromIndex, int toIndex, const uint8_t* data, size_t size)
{
    for (int i = 0; i < PEER_MAX_PLAYERS; i++) {
        const Player& player = players[i];
        if (!player.used || i == fromIndex || (toIndex != PEER_INDEX_ALL && i != toIndex))
            continue;
        if (player.link < 0)
            queue.push(players[fromIndex].id, player.id, PEER_CLASS_UNGUARANTEED, data, size);
        else
            addRelay(links[player.link], fromIndex, data, size);
    }
}

// A datagram counts only from the address and with the secret of the
// player it names.
void PeerTransport::handleClientDatagram(const PeerDatagram& datagram, const sockaddr_in& from, int64_t now)
{
    const Player& sender = players[datagram.senderIndex];
    if (!sender.used || sender.link < 0 || sender.token != datagram.token ||
        !sameAddress(links[sender.link].udpAddress, from))
        return;
    // Updated only after the checks above, so a datagram from elsewhere does not keep a silent
    // client alive.
    links[sender.link].lastHeard = now;
    uint8_t message[GAME_PACKET_SIZE];
    for (int i = 0; i < datagram.entryCount; i++) {
        const PeerDatagramEntry& entry = datagram.entries[i];
        if (entry.compact) {
            expandGamePacket(entry.slot, entry.data, message);
            routeUnguaranteed(datagram.senderIndex, entry.peer, message, GAME_PACKET_SIZE);
        } else {
            routeUnguaranteed(datagram.senderIndex, entry.peer, entry.data, entry.size);
        }
    }
}

void PeerTransport::addRelay(Link& link, int fromIndex, const uint8_t* data, size_t size)
{
    // Flushing first empties the buffer, so the entry that did not fit opens the next datagram and
    // no entry is split.
    if (link.relaySize + datagramEntrySize(data, size) > PEER_MAX_PACKET || link.relayEntries == PEER_MAX_ENTRIES)
        flushRelay(link);
    if (link.relaySize == 0) {
        link.relaySize = encodeRelayHeader(link.relay);
        // The window runs from the first entry; later ones do not extend it.
        link.relaySince = peerClockMs();
        wake();
    }
    link.relaySize += encodeDatagramEntry(fromIndex, data, size, link.relay + link.relaySize);
    link.relayEntries++;
    link.relaySenders |= 1u << fromIndex;
    // Once every other player is in, waiting longer gains nothing.
    uint32_t others = 0;
    // With players 0, 1 and 2 and this link owning 2, the mask is binary 011: the datagram leaves
    // once both 0 and 1 have an entry. With two players each message leaves at once.
    for (int i = 0; i < PEER_MAX_PLAYERS; i++)
        if (players[i].used && i != link.player)
            others |= 1u << i;
    if ((link.relaySenders & others) == others)
        flushRelay(link);
}

void PeerTransport::flushRelay(Link& link)
{
    if (link.relaySize == 0)
        return;
    sendDatagram(link.udpAddress, link.relay, link.relaySize);
    link.lastSent = peerClockMs();
    // A size of zero marks the buffer as empty, which makes addRelay write a new header; the
    // sender mask must start over with it.
    link.relaySize = 0;
    link.relayEntries = 0;
    link.relaySenders = 0;
}

void PeerTransport::flushDueRelays(int64_t now)
{
    // Sends what is still waiting for a quiet player, so one silent sender cannot hold back the
    // others' messages.
    for (Link& link : links)
        if (link.socket >= 0 && link.relaySize > 0 && now - link.relaySince >= PEER_RELAY_WINDOW_MS)
            flushRelay(link);
}
