#pragma once

#include "foundation/platform/peer_wire.h"

#include <cstdint>
#include <netinet/in.h>
#include <vector>

// The sessions a search has found, in the order they were first heard, each
// with its latest description and the address that answered (where a join
// goes).

enum { PEER_SESSION_LIST_SIZE = 200, PEER_QUERY_INTERVAL_MS = 250 };

struct PeerFoundSession {
    PeerSessionInfo info;
    sockaddr_in source = {};
    int64_t lastHeard = 0;
};

class PeerSessionList {
public:
    // A fresh answer replaces the description in place; a new one is
    // appended while there is room.
    void note(const PeerSessionInfo& info, const sockaddr_in& source, int64_t now);
    void expire(int64_t now, int expiryMs);
    const PeerFoundSession* find(const PeerUniqueId& instance) const;
    const std::vector<PeerFoundSession>& entries() const { return sessions; }
    void clear();
    // True at most once per query interval.
    bool takeQueryTurn(int64_t now);

private:
    std::vector<PeerFoundSession> sessions;
    int64_t lastQuery = 0;
    bool queried = false;
};
