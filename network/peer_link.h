#pragma once

#include "foundation/platform/peer_transport.h"

// The one narrow interface through which the session code reaches the peer
// transport; tests put a scripted one in its place.
class PeerLink {
public:
    virtual ~PeerLink() = default;
    virtual int open(const uint8_t* connectionData, size_t size, const char* address) = 0;
    virtual void close() = 0;
    virtual int createSession(const PeerSessionSetup& setup) = 0;
    virtual int enumerateSessions(const PeerUniqueId& application, PeerSessionFound found, void* context) = 0;
    virtual int joinSession(const PeerUniqueId& instance) = 0;
    virtual void closeSession() = 0;
    virtual int createPlayer(const char* name, uint32_t* id) = 0;
    virtual int destroyPlayer(uint32_t id) = 0;
    // The host removes another player from its session.
    virtual int dropPlayer(uint32_t id) = 0;
    // The id of the hosting machine's player, 0 while none is known.
    virtual uint32_t hostPlayerId() = 0;
    virtual int getPlayerName(uint32_t id, char* buffer, uint32_t* size) = 0;
    virtual int send(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed) = 0;
    virtual int receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size) = 0;
    // What this link has put on the wire; nothing for a link without one.
    virtual PeerTraffic traffic() { return {}; }
};

// Makes the link of a new connection: the transport over the network
// settings unless a test has put its own maker here.
extern PeerLink* (*makePeerLink)();
// The providers a connection can be opened with.
extern int (*listLinkProviders)(PeerProvider* out, int capacity);
