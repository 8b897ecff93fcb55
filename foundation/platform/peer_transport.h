#pragma once

#include "foundation/platform/network_settings.h"
#include "foundation/platform/peer_message_queue.h"
#include "foundation/platform/peer_session_list.h"
#include "foundation/platform/peer_wire.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <vector>

// Peer sessions over POSIX sockets. A host owns the session: it answers
// searches, accepts joins on TCP, keeps the table of players and replicates
// it, and relays every message: guaranteed ones over each client's TCP
// stream, unguaranteed ones as datagrams it checks and combines per client.
// A network thread of the transport's own runs the sockets, so keep-alives
// go on while the game is busy; the game only sends and fetches.

enum PeerResult {
    PEER_OK = 0,
    PEER_NO_MESSAGES,
    PEER_BUFFER_TOO_SMALL, // the size needed is returned
    PEER_INVALID_PARAMS,
    PEER_INVALID_PLAYER,
    PEER_INVALID_OBJECT, // no connection or no session for the call
    PEER_SEND_TOO_BIG,
    PEER_CONNECTION_LOST,
    PEER_NO_SESSION,   // a join to an instance nobody hosts
    PEER_SESSION_FULL, // a join to a session at its maximum
    PEER_TIMED_OUT,
    PEER_FAILED, // a socket could not be made or bound
};

// Service providers, told apart by name: "TCP" for TCP/IP, "IPX" for the
// local network search that takes IPX's place.
enum { PEER_PROVIDER_COUNT = 2, PEER_CONNECTION_DATA_SIZE = 4 };
enum PeerProviderKind { PEER_PROVIDER_TCP = 1, PEER_PROVIDER_LAN = 2 };

struct PeerProvider {
    PeerUniqueId id;
    const char* name = nullptr;
    uint8_t connectionData[PEER_CONNECTION_DATA_SIZE] = {};
    size_t connectionSize = 0;
};
int listPeerProviders(PeerProvider* out, int capacity);

// System messages, from player id 0.
enum {
    PEER_SYSTEM_PLAYER_CREATED = 3,   // {3, player type, id at 8, player count at 12}
    PEER_SYSTEM_PLAYER_DESTROYED = 5, // {5, player type, id at 8}
    PEER_PLAYER_TYPE = 1,
    PEER_CREATED_MESSAGE_SIZE = 16,
    PEER_DESTROYED_MESSAGE_SIZE = 12,
};

struct PeerSessionSetup {
    PeerUniqueId application;
    uint32_t flags = 0;
    int maxPlayers = PEER_MAX_PLAYERS;
    const char* name = "";
    uint32_t user[4] = {};
};

// What this transport has put on the wire (payloads, and the number of
// datagrams and TCP writes).
struct PeerTraffic {
    uint64_t udpDatagrams = 0;
    uint64_t udpBytes = 0;
    uint64_t tcpWrites = 0;
    uint64_t tcpBytes = 0;
};

// Called for each session found, then once with none when the list is over;
// returning false stops the list.
typedef bool (*PeerSessionFound)(const PeerSessionInfo* session, void* context);

enum {
    PEER_RELAY_WINDOW_MS = 8, // relays wait this long to share one datagram
    PEER_REPLY_TIMEOUT_MS = 3000,
    PEER_CLOSE_FLUSH_MS = 1000,
    PEER_MAX_LINKS = 24, // joined clients and those being refused
    PEER_LINK_BACKLOG = 1 << 20, // bytes unsent to one peer before it counts as lost
};

class PeerTransport {
public:
    enum Pumping { NETWORK_THREAD, MANUAL_PUMP };

    explicit PeerTransport(const NetworkSettings& settings, Pumping pumping = NETWORK_THREAD);
    ~PeerTransport();
    PeerTransport(const PeerTransport&) = delete;
    PeerTransport& operator=(const PeerTransport&) = delete;

    // Opens a provider's connection ("" or a dotted address for TCP/IP);
    // closes what was open first.
    int open(const uint8_t* connectionData, size_t size, const char* address);
    // Leaves or ends the session (guaranteed sends are flushed first) and
    // closes the connection.
    void close();

    int createSession(const PeerSessionSetup& setup);
    // Returns at once after replaying the sessions found so far; a search
    // goes out at most every 250 ms.
    int enumerateSessions(const PeerUniqueId& application, PeerSessionFound found, void* context);
    int joinSession(const PeerUniqueId& instance);
    void closeSession();

    int createPlayer(const char* name, uint32_t* id);
    int destroyPlayer(uint32_t id);
    // The host ends another player's place in its session (the client loses
    // its connection).
    int dropPlayer(uint32_t id);
    // The hosting machine's player, 0 while none is known.
    uint32_t hostPlayerId();
    // PEER_BUFFER_TOO_SMALL with *size set when the name does not fit.
    int getPlayerName(uint32_t id, char* buffer, uint32_t* size);

    // `to` is a player id or PEER_ALL_PLAYERS (everybody but the sender).
    int send(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed);
    // The oldest message; PEER_BUFFER_TOO_SMALL with *size set leaves it queued.
    int receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size);

    bool isSessionLost();
    bool isHosting();
    int sessionPort(); // the hosted session's UDP and TCP port
    PeerTraffic traffic();
    size_t queuedMessages();

    // One pass of the sockets, for a transport made with MANUAL_PUMP.
    void pump(int timeoutMs);

private:
    enum Role { ROLE_NONE, ROLE_HOST, ROLE_CLIENT };
    enum Reply { REPLY_NONE, REPLY_WAITING, REPLY_ACCEPTED, REPLY_REFUSED, REPLY_LOST };

    struct Player {
        bool used = false;
        uint32_t id = 0;
        int flags = 0;
        uint32_t token = 0;
        int link = -1; // host: the client's link; -1 for the host's own player
        char name[PEER_PLAYER_NAME_SIZE] = {};
    };

    // One TCP stream: on the host one per client, on a client the one to the
    // host.
    struct Link {
        int socket = -1;
        sockaddr_in udpAddress = {};
        bool joined = false;
        bool closing = false; // refused: closed once its reply is out
        int player = -1;
        PeerFrameReader reader;
        std::vector<uint8_t> out;
        int64_t lastHeard = 0;
        int64_t lastSent = 0;
        uint8_t relay[PEER_MAX_PACKET];
        size_t relaySize = 0;
        int relayEntries = 0;
        uint32_t relaySenders = 0; // a bit per player index in the batch
        int64_t relaySince = 0;
    };

    // peer_transport.cpp: lifecycle, the pass and the socket plumbing.
    void runNetworkThread();
    void runPass(int timeoutMs);
    int passTimeout(int64_t now, int limit);
    void wake();
    void resetSession();
    int openHostSockets();
    void readDatagrams(int64_t now);
    void handleDatagram(const uint8_t* data, size_t size, const sockaddr_in& from, int64_t now);
    void readLink(int index, int64_t now);
    void writeLink(Link& link);
    void queueFrame(Link& link, const PeerFrame& frame);
    void sendDatagram(const sockaddr_in& to, const uint8_t* data, size_t size);
    void checkKeepAlive(int64_t now);
    void finishLinks(int64_t deadline);
    void noteLoss(int index, const char* why) const;
    void loseLink(int index);
    bool waitFor(std::unique_lock<std::mutex>& held, int timeoutMs, bool (PeerTransport::*done)() const);
    bool joinReplied() const { return joinReply != REPLY_WAITING; }
    bool playerReplied() const { return playerReply != REPLY_WAITING; }
    int findPlayer(uint32_t id) const;
    int playerCount() const;
    uint32_t freshPlayerId() const;
    void pushCreated(uint32_t id, int count);
    void pushDestroyed(uint32_t id);

    // peer_host.cpp: the host's side.
    void answerSearch(const uint8_t* data, size_t size, const sockaddr_in& from);
    void acceptLinks(int64_t now);
    void handleHostFrame(int link, const PeerFrame& frame);
    void acceptJoin(int link, const PeerFrame& frame);
    void addClientPlayer(int link, const char* name);
    void removePlayer(int index);
    void handleClientDatagram(const PeerDatagram& datagram, const sockaddr_in& from, int64_t now);
    int addPlayer(const char* name, int flags, int link);
    void routeGuaranteed(int fromIndex, uint32_t to, const uint8_t* data, size_t size);
    void routeUnguaranteed(int fromIndex, int toIndex, const uint8_t* data, size_t size);
    void addRelay(Link& link, int fromIndex, const uint8_t* data, size_t size);
    void flushRelay(Link& link);
    void flushDueRelays(int64_t now);
    PeerFrame playerFrame(int kind, int index) const;

    // peer_client.cpp: a client's side.
    void sendSearches(const PeerUniqueId& application);
    void noteAnswer(const uint8_t* data, size_t size, const sockaddr_in& from, int64_t now);
    void handleClientFrame(const PeerFrame& frame);
    void notePlayer(const PeerFrame& frame, bool announce);
    void handleRelay(const PeerDatagram& datagram, const sockaddr_in& from, int64_t now);
    void loseHost();
    int sendFromClient(uint32_t to, const uint8_t* data, size_t size, bool guaranteed);

    NetworkSettings settings;
    Pumping pumping;
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    bool stopping = false;
    int wakeSocket = -1; // an eventfd that ends the thread's poll

    int providerKind = 0; // 0 while no connection is open
    sockaddr_in searchAddress = {};
    bool searchAddressGiven = false;
    int udpSocket = -1;
    int listenSocket = -1;
    uint32_t generation = 0; // grows whenever sockets are replaced

    Role role = ROLE_NONE;
    bool sessionLost = false;
    PeerSessionInfo session;
    PeerUniqueId searchApplication;
    PeerSessionList found;
    Player players[PEER_MAX_PLAYERS];
    Link links[PEER_MAX_LINKS];
    int ownIndex = -1;
    uint32_t ownToken = 0;
    Reply joinReply = REPLY_NONE;
    int refusedReason = 0;
    Reply playerReply = REPLY_NONE;
    PeerMessageQueue queue;
    uint64_t queueDroppedBefore = 0;
    PeerTraffic sent;
};
