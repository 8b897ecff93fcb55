/*
 * Adapts the peer transport to the PeerLink interface by forwarding each call and its result
 * unchanged, and sets the two function pointers that supply links and providers. Putting another
 * function in a pointer affects later calls through it, not links already made.
 */
#include "network/peer_link.h"

namespace {

class TransportLink : public PeerLink {
public:
    // Every link made here starts from the same global network settings.
    TransportLink() : transport(networkSettings) {}
    int open(const uint8_t* data, size_t size, const char* address) override
    {
        return transport.open(data, size, address);
    }
    void close() override { transport.close(); }
    int createSession(const PeerSessionSetup& setup) override { return transport.createSession(setup); }
    int enumerateSessions(const PeerUniqueId& application, PeerSessionFound found, void* context) override
    {
        return transport.enumerateSessions(application, found, context);
    }
    int joinSession(const PeerUniqueId& instance) override { return transport.joinSession(instance); }
    void closeSession() override { transport.closeSession(); }
    int createPlayer(const char* name, uint32_t* id) override { return transport.createPlayer(name, id); }
    int destroyPlayer(uint32_t id) override { return transport.destroyPlayer(id); }
    int dropPlayer(uint32_t id) override { return transport.dropPlayer(id); }
    uint32_t hostPlayerId() override { return transport.hostPlayerId(); }
    int getPlayerName(uint32_t id, char* buffer, uint32_t* size) override
    {
        return transport.getPlayerName(id, buffer, size);
    }
    int send(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed) override
    {
        return transport.send(from, to, data, size, guaranteed);
    }
    int receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size) override
    {
        return transport.receive(from, to, buffer, size);
    }
    PeerTraffic traffic() override { return transport.traffic(); }

private:
    // Held by value, so the transport is destroyed together with its link.
    PeerTransport transport;
};

// The caller owns the new link. It can be deleted through the PeerLink pointer because the base
// destructor is virtual.
PeerLink* makeTransportLink()
{
    return new TransportLink();
}

} // namespace

// Both pointers have working defaults, so no setup is needed before the first call.
PeerLink* (*makePeerLink)() = makeTransportLink;
int (*listLinkProviders)(PeerProvider* out, int capacity) = listPeerProviders;
