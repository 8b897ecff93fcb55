/*
 * Keeps a single peer link and the state around it: the kind it was opened as, the own player, and
 * a table of sessions heard. Opening a kind scans the providers, makes a link from the one kept
 * for that kind, and sets its flag; hosting, joining and searching work only while that flag and
 * the link are both there. Search answers come back through a callback that checks them and files
 * them in the table, from which a join reads the player counts. Closing undoes this in order: the
 * closing message first, then the table, then the player and the link. All of it is file-level
 * state shared by these functions, without locks.
 */
#include "network/connection_manager.h"

#include "network/net_address.h"
#include "network/peer_link.h"
#include "network/peer_session.h"

#include <cctype>
#include <cstring>

int32_t connectionKind = CONNECTION_CLOSED;
int32_t connectionOpen;
int32_t sessionActive;
int32_t tcpOpen, ipxOpen, modemOpen, serialOpen;
int32_t isHost;
// Zero means no player has been created on the link.
uint32_t ownPlayerId;
SessionEntry sessionList[SESSION_LIST_SIZE];
// One past the highest entry filled, which bounds the searches of the list; it is not a separate
// tally of used entries.
int32_t sessionCount;
// Owned here: made in pnInitConnectionBy, deleted there or in pnReleaseDirectPlay.
PeerLink* directPlay;

// {D195D3A1-3550-11D4-94B5-0080ADADE08C} in its in-memory byte order.
const PeerUniqueId gameApplication = {{0xA1, 0xD3, 0x95, 0xD1, 0x50, 0x35, 0xD4, 0x11, 0x94, 0xB5, 0x00, 0x80, 0xAD,
                                       0xAD, 0xE0, 0x8C}};

enum { SESSION_FLAGS = 0x44 }; // keep-alive and host migration

// What each kind found among the providers.
struct KindProvider {
    bool found = false;
    PeerUniqueId id;
    uint8_t connectionData[PEER_CONNECTION_DATA_SIZE] = {};
    size_t connectionSize = 0;
};
static KindProvider kindProviders[CONNECTION_KINDS];

// Indexed by ConnectionKind, so the order must follow the enum, as in openMembers.
// CONNECTION_CLOSED equals CONNECTION_KINDS (4) and lies past the end, hence the range checks
// before each use of a stored kind.
static int32_t* const openFlags[CONNECTION_KINDS] = {&tcpOpen, &ipxOpen, &modemOpen, &serialOpen};

// --- providers and the platform object

// Provider names are matched upper-cased; the Korean names of the modem and
// serial providers are KS X 1001 bytes.
static int providerKindOf(const char* name)
{
    char upper[256];
    size_t length = 0;
    // Stops at 255 characters to leave room for the terminator. The cast to unsigned char matters
    // for the Korean bytes, because toupper is undefined for negative values other than EOF.
    for (; name[length] && length + 1 < sizeof(upper); length++)
        upper[length] = (char)toupper((unsigned char)name[length]);
    upper[length] = 0;
    // The first match wins, so a name holding both "TCP" and "IPX" counts as TCP.
    if (findSubstring(upper, "TCP", 1))
        return CONNECTION_TCP;
    if (findSubstring(upper, "IPX", 1))
        return CONNECTION_IPX;
    if (findSubstring(upper, "MODEM", 1) || findSubstring(upper, "\xB8\xF0\xB5\xA9", 1))
        return CONNECTION_MODEM;
    if (findSubstring(upper, "SERIAL", 1) || findSubstring(upper, "\xC1\xF7\xB7\xC4", 1))
        return CONNECTION_SERIAL;
    return -1;
}

static void pnEnumConnectionCallback(const PeerProvider& provider)
{
    int kind = provider.name ? providerKindOf(provider.name) : -1;
    // The size check guards the copy into the fixed connectionData array below.
    if (kind < 0 || provider.connectionSize > PEER_CONNECTION_DATA_SIZE)
        return;
    // One provider is kept for each kind; a later one of the same kind replaces the earlier.
    KindProvider& kept = kindProviders[kind];
    kept.found = true;
    kept.id = provider.id;
    memcpy(kept.connectionData, provider.connectionData, provider.connectionSize);
    kept.connectionSize = provider.connectionSize;
}

static void pnReleaseDirectPlay()
{
    if (directPlay) {
        // The player is destroyed while the link is still open; after close and delete there is
        // nothing left to call.
        if (ownPlayerId)
            directPlay->destroyPlayer(ownPlayerId);
        directPlay->close();
        delete directPlay;
        directPlay = nullptr;
    }
    ownPlayerId = 0;
    isHost = 0;
    // Forgets the providers as well, so a kind can be opened again only after pnInitDirectPlay has
    // listed them anew.
    for (KindProvider& provider : kindProviders)
        provider = KindProvider();
}

static int pnInitDirectPlay()
{
    for (SessionEntry& entry : sessionList)
        entry = SessionEntry();
    sessionCount = 0;
    pnResetMessageBuffers();
    PeerProvider providers[PEER_PROVIDER_COUNT];
    int count = listLinkProviders(providers, PEER_PROVIDER_COUNT);
    for (int i = 0; i < count; i++)
        pnEnumConnectionCallback(providers[i]);
    return 1;
}

// Replaces any link still held. The host address counts only for TCP; the other kinds, and TCP
// without one, open with an empty address.
static int pnInitConnectionBy(int kind, const char* hostAddress)
{
    if (directPlay) {
        directPlay->close();
        delete directPlay;
        directPlay = nullptr;
    }
    directPlay = makePeerLink();
    const KindProvider& provider = kindProviders[kind];
    const char* address = kind == CONNECTION_TCP && hostAddress ? hostAddress : "";
    return directPlay->open(provider.connectionData, provider.connectionSize, address) == PEER_OK;
}

// --- the members of each kind

static void closeKind(int kind)
{
    pnReleaseDirectPlay();
    *openFlags[kind] = 0;
}

static int openKind(int kind, const char* hostAddress)
{
    // The order matters: the scan fills kindProviders, the found test reads it, and only then is a
    // link made. A failure at any step goes through closeKind, which copes with no link having
    // been made.
    if (!pnInitDirectPlay() || !kindProviders[kind].found || !pnInitConnectionBy(kind, hostAddress)) {
        closeKind(kind);
        return 0;
    }
    *openFlags[kind] = 1;
    return 1;
}

// TCP/IP and the local network search reopen; a modem or serial line that
// is open stays as it is.
static int openTcpConnection(const char* hostAddress)
{
    if (tcpOpen)
        closeKind(CONNECTION_TCP);
    return openKind(CONNECTION_TCP, hostAddress);
}

static int openIpxConnection(const char*)
{
    if (ipxOpen)
        closeKind(CONNECTION_IPX);
    return openKind(CONNECTION_IPX, nullptr);
}

static int openModemConnection(const char*)
{
    return modemOpen ? 1 : openKind(CONNECTION_MODEM, nullptr);
}

static int openSerialConnection(const char*)
{
    return serialOpen ? 1 : openKind(CONNECTION_SERIAL, nullptr);
}

// The shared signature is why the other three take an address they ignore.
static int (*const openMembers[CONNECTION_KINDS])(const char*) = {openTcpConnection, openIpxConnection,
                                                                   openModemConnection, openSerialConnection};

static bool kindIsOpen(int kind)
{
    return kind >= 0 && kind < CONNECTION_KINDS && *openFlags[kind] && directPlay;
}

// --- sessions

static int pnCreateSessionBy(const char* sessionName, const char* playerName, int user1, int maxPlayers, int user2,
                             int user3High, int user3Low)
{
    PeerSessionSetup setup;
    setup.application = gameApplication;
    setup.flags = SESSION_FLAGS;
    setup.maxPlayers = maxPlayers;
    setup.name = sessionName ? sessionName : "";
    setup.user[0] = (uint32_t)user1;
    setup.user[1] = (uint32_t)user2;
    // Two bytes packed into one word: high 2 and low 5 give 0x0205. fillSessionRecord splits them
    // again with a shift by 8 and a cast to a byte.
    setup.user[2] = (uint32_t)((user3High & 0xFF) << 8 | (user3Low & 0xFF));
    if (connectionKind == CONNECTION_TCP) {
        getLocalAddress();
        setup.user[3] = parseDottedAddress();
    }
    uint32_t id = 0;
    if (directPlay->createSession(setup) != PEER_OK || directPlay->createPlayer(playerName ? playerName : "", &id) != PEER_OK) {
        // Drops the session even when only the player failed, but leaves the link open so the
        // caller can try again. The ids and isHost change only after both steps succeed.
        directPlay->closeSession();
        return 0;
    }
    ownPlayerId = id;
    hostPlayerId = id;
    isHost = 1;
    pnAssignOwnSlot();
    return 1;
}

static int pnJoinSessionAt(const PeerUniqueId& instance, const char* playerName)
{
    uint32_t id = 0;
    if (directPlay->joinSession(instance) != PEER_OK || directPlay->createPlayer(playerName ? playerName : "", &id) != PEER_OK) {
        directPlay->closeSession();
        return JOIN_FAILED;
    }
    ownPlayerId = id;
    // The host is another peer, so its id is asked of the link, whereas a hosting player uses its
    // own.
    hostPlayerId = directPlay->hostPlayerId();
    isHost = 0;
    return JOIN_DONE;
}

int pnOpenConnectionBy(int kind, const char* hostAddress)
{
    if (kind < 0 || kind >= CONNECTION_KINDS)
        return 0;
    pnClearSlots();
    // A former connection, of the same kind or another, is closed in full before connectionKind is
    // overwritten, because closing reads it to find the flag to clear.
    if (connectionOpen)
        pnCloseConnection();
    connectionKind = kind;
    sessionCount = 0;
    if (!openMembers[kind](hostAddress)) {
        connectionKind = CONNECTION_CLOSED;
        return 0;
    }
    connectionOpen = 1;
    sessionActive = 1;
    return 1;
}

int pnCloseConnection()
{
    if (!connectionOpen)
        return 0;
    // Sent first, while the link and the kind are still in place.
    pnSendSessionClosed();
    int kind = connectionKind;
    connectionKind = CONNECTION_CLOSED;
    // Must come before connectionOpen is cleared, since pnClearSessionList does nothing on a
    // closed connection. Its count of list entries becomes the return value.
    int released = pnClearSessionList();
    if (kind >= 0 && kind < CONNECTION_KINDS)
        closeKind(kind);
    connectionOpen = 0;
    sessionActive = 0;
    return released;
}

int pnHostSessionBy(const char* sessionName, const char* playerName, int user1, int maxPlayers, int user2,
                    int user3High, int user3Low, int)
{
    if (!kindIsOpen(connectionKind))
        return 0;
    return pnCreateSessionBy(sessionName, playerName, user1, maxPlayers, user2, user3High, user3Low);
}

int pnJoinSessionBy(int index, const PeerUniqueId& instance, const char* playerName, int)
{
    const SessionRecord* record = pnGetSessionBy(index);
    if (!record)
        return JOIN_NO_ENTRY;
    // The counts are those of the last answer heard, so a session that has filled up since can
    // pass here and be left for the link to refuse.
    if (record->currentPlayers >= record->maxPlayers)
        return JOIN_FULL;
    if (!kindIsOpen(connectionKind))
        return JOIN_FAILED;
    return pnJoinSessionAt(instance, playerName);
}

// --- the session list

int pnEnumSessions()
{
    // No search is made on these lines; success is reported and the list stays as it was.
    if (connectionKind == CONNECTION_MODEM || connectionKind == CONNECTION_SERIAL)
        return 1;
    if (!kindIsOpen(connectionKind))
        return 0;
    // Answers are merged into the list without clearing it, so a session that has gone silent
    // stays until pnClearSessionList or a reopen.
    return directPlay->enumerateSessions(gameApplication, pnEnumSessionCallback, nullptr) == PEER_OK;
}

bool isValidSessionAnswer(const PeerSessionInfo& session)
{
    // The name is searched only within its array, as it may arrive without a terminator.
    return memchr(session.name, 0, sizeof(session.name)) && session.maxPlayers >= 1 &&
           session.maxPlayers <= SESSION_MAX_PLAYERS && session.currentPlayers >= 0 &&
           session.currentPlayers <= session.maxPlayers;
}

static void fillSessionRecord(const PeerSessionInfo& session, SessionRecord* record)
{
    *record = SessionRecord();
    record->instance = session.instance;
    record->application = session.application;
    // Keeps the low 16 bits with their sign: a host's -1 travels as 0xFFFFFFFF and comes back as
    // -1.
    record->user1 = (int16_t)(session.user[0] & 0xFFFF);
    // The narrowing loses nothing, because the callback has already limited the maximum to 1..16.
    record->maxPlayers = (uint8_t)session.maxPlayers;
    record->user2 = (uint8_t)session.user[1];
    record->user3High = (uint8_t)(session.user[2] >> 8);
    record->user3Low = (uint8_t)session.user[2];
    record->currentPlayers = session.currentPlayers;
    memcpy(record->name, session.name, sizeof(record->name));
    if (connectionKind == CONNECTION_TCP)
        formatDottedAddress(session.user[3], record->hostAddress);
}

static SessionRecord* findListedSession(const PeerUniqueId& instance)
{
    for (int i = 0; i < sessionCount; i++)
        if (sessionList[i].used && sessionList[i].record.instance == instance)
            return &sessionList[i].record;
    return nullptr;
}

static void pnAddSessionRecord(const SessionRecord& record)
{
    if (isZeroId(record.instance))
        return;
    // Takes the first free entry. With all 200 in use the new session is dropped silently.
    for (int i = 0; i < SESSION_LIST_SIZE; i++)
        if (!sessionList[i].used) {
            sessionList[i].used = 1;
            sessionList[i].record = record;
            if (i >= sessionCount)
                sessionCount = i + 1;
            return;
        }
}

// Every session found is listed once; one heard again gets its fresh
// description (its player count above all) in place.
bool pnEnumSessionCallback(const PeerSessionInfo* session, void*)
{
    if (!session)
        return false;
    // A malformed answer is skipped with the same true as a stored one; only a null session
    // returns false.
    if (isZeroId(session->instance) || !isValidSessionAnswer(*session))
        return true;
    SessionRecord record;
    fillSessionRecord(*session, &record);
    SessionRecord* listed = findListedSession(session->instance);
    if (listed)
        *listed = record;
    else
        pnAddSessionRecord(record);
    return true;
}

int pnGetSessionCount()
{
    return sessionCount;
}

SessionRecord* pnGetSessionBy(int index)
{
    if (index < 0 || index >= sessionCount || !sessionList[index].used)
        return nullptr;
    // Points into the list itself: a later answer from the same session rewrites the record in
    // place, and a clear empties it.
    return &sessionList[index].record;
}

const char* pnGetLocalAddress()
{
    getLocalAddress();
    return localAddress;
}

int pnClearSessionList()
{
    if (!connectionOpen)
        return 0;
    int former = sessionCount;
    for (int i = 0; i < sessionCount; i++)
        sessionList[i] = SessionEntry();
    sessionCount = 0;
    return former;
}
