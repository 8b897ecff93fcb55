/*
 * Replaces the network with a link that lives in memory. A test holds a FakeNetwork, lets the
 * session code make its link, then reaches that link through link(). It fills incoming, sessions,
 * names or host to script what the session code sees, and reads sent, dropped, created or joined
 * to learn what that code did. The static members outlast a single link, so they can be read after
 * it is gone.
 */
#pragma once

#include "network/connection_manager.h"
#include "network/peer_link.h"
#include "network/peer_messages.h"
#include "network/peer_session.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

// A scripted transport: the tests queue what the session delivers and read
// back what the session code sent.

struct FakeMessage {
    uint32_t from = 0;
    std::vector<uint8_t> bytes;
};

struct SentMessage {
    uint32_t from = 0;
    uint32_t to = 0;
    std::vector<uint8_t> bytes;
    bool guaranteed = false;
};

class FakePeerLink : public PeerLink {
public:
    static FakePeerLink* current; // the link the manager made last
    // Counts links over the whole run; FakeNetwork does not reset it, nor everSent.
    static int made;
    static std::vector<SentMessage> everSent; // by every link, kept after it goes

    std::deque<FakeMessage> incoming;
    std::vector<SentMessage> sent;
    std::vector<PeerSessionInfo> sessions;
    std::map<uint32_t, std::string> names;
    std::vector<uint32_t> dropped;
    std::string openedAddress;
    bool opened = false;
    int receiveResult = PEER_OK; // a failure every receive reports instead
    uint32_t host = 0;
    // The first player created gets 0x100, the next 0x101, so an id is never 0 in a normal test.
    uint32_t nextId = 0x100;
    // The id of the player created last; receive() reports it as the addressee of each message.
    uint32_t own = 0;

    FakePeerLink() { current = this; made++; }
    ~FakePeerLink() override
    {
        // A newer link may have taken over current already, and deleting the older one must not
        // clear it.
        if (current == this)
            current = nullptr;
    }

    int open(const uint8_t*, size_t size, const char* address) override
    {
        // A connection block of the wrong size is refused before anything is recorded.
        if (size != PEER_CONNECTION_DATA_SIZE)
            return PEER_INVALID_PARAMS;
        opened = true;
        // A null address is kept as an empty string.
        openedAddress = address ? address : "";
        return PEER_OK;
    }
    void close() override { opened = false; }
    int createSession(const PeerSessionSetup& setup) override
    {
        created = setup;
        // Keeps a copy of the name's text that stays readable after the caller's setup is gone.
        createdName = setup.name;
        return PEER_OK;
    }
    int enumerateSessions(const PeerUniqueId&, PeerSessionFound found, void* context) override
    {
        // The callback can stop the listing by returning false, and then gets no closing call.
        // Otherwise a null entry marks the end, also when the list is empty.
        for (const PeerSessionInfo& info : sessions)
            if (!found(&info, context))
                return PEER_OK;
        found(nullptr, context);
        return PEER_OK;
    }
    int joinSession(const PeerUniqueId& instance) override
    {
        joined = instance;
        return PEER_OK;
    }
    void closeSession() override {}
    int createPlayer(const char* name, uint32_t* id) override
    {
        *id = own = nextId++;
        // The new player can be looked up by getPlayerName() at once, like the names a test
        // scripts.
        names[own] = name;
        return PEER_OK;
    }
    int destroyPlayer(uint32_t) override { return PEER_OK; }
    int dropPlayer(uint32_t id) override
    {
        dropped.push_back(id);
        return PEER_OK;
    }
    uint32_t hostPlayerId() override { return host; }
    int getPlayerName(uint32_t id, char* buffer, uint32_t* size) override
    {
        auto named = names.find(id);
        if (named == names.end())
            return PEER_INVALID_PLAYER;
        // The size includes the terminator: "Ace" needs 4. A null or smaller buffer only gets that
        // size back, so the caller can ask first and fetch with a second call.
        uint32_t needed = (uint32_t)named->second.size() + 1;
        if (!buffer || *size < needed) {
            *size = needed;
            return PEER_BUFFER_TOO_SMALL;
        }
        memcpy(buffer, named->second.c_str(), needed);
        return PEER_OK;
    }
    int send(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed) override
    {
        // Empty messages are refused and not recorded, so each entry in sent has at least one
        // byte.
        if (!data || size == 0)
            return PEER_INVALID_PARAMS;
        SentMessage message;
        message.from = from;
        message.to = to;
        message.bytes.assign((const uint8_t*)data, (const uint8_t*)data + size);
        message.guaranteed = guaranteed;
        sent.push_back(message);
        // The second copy remains when the link is deleted, for messages sent while closing.
        everSent.push_back(message);
        return PEER_OK;
    }
    int receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size) override
    {
        // The scripted failure comes before the queue is looked at, so waiting messages stay there
        // until the result is PEER_OK again.
        if (receiveResult != PEER_OK)
            return receiveResult;
        if (incoming.empty())
            return PEER_NO_MESSAGES;
        const FakeMessage& next = incoming.front();
        // The message stays queued when the buffer is too small; the caller gets the needed size
        // and can receive it again. It is removed only after the copy.
        if (!buffer || *size < next.bytes.size()) {
            *size = (uint32_t)next.bytes.size();
            return PEER_BUFFER_TOO_SMALL;
        }
        *from = next.from;
        *to = own;
        *size = (uint32_t)next.bytes.size();
        memcpy(buffer, next.bytes.data(), next.bytes.size());
        incoming.pop_front();
        return PEER_OK;
    }

    PeerSessionSetup created;
    std::string createdName;
    PeerUniqueId joined;
};

// Installs the fake maker and provider list for one test and closes
// everything after it.
class FakeNetwork {
public:
    FakeNetwork();
    ~FakeNetwork();
    static PeerLink* make() { return new FakePeerLink(); }
    // Needs a live link: current is null until the session code has made one, and again after that
    // one is deleted.
    FakePeerLink& link() { return *FakePeerLink::current; }

private:
    PeerLink* (*savedMaker)();
    int (*savedProviders)(PeerProvider*, int);
};

// Byte builders of the messages the tests deliver.
std::vector<uint8_t> packetBytes(int slot, uint8_t fill, uint32_t sizeField = PEER_PACKET_DATA_SIZE);
std::vector<uint8_t> shortBytes(int type, uint32_t value);
std::vector<uint8_t> chatBytes(uint32_t sender, const char* text);
std::vector<uint8_t> createdBytes(uint32_t id, int count);
std::vector<uint8_t> destroyedBytes(uint32_t id);
PeerSessionInfo sessionInfo(uint8_t tag, int current, int maximum, const char* name = "room");
