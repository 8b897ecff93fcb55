/*
 * Keeps one entry per session instance and paces the search queries. Times come from the caller,
 * so every call has to use the same clock.
 */
#include "foundation/platform/peer_session_list.h"


void PeerSessionList::note(const PeerSessionInfo& info, const sockaddr_in& source, int64_t now)
{
    for (PeerFoundSession& session : sessions)
        if (session.info.instance == info.instance) {
            session.info = info;
            session.source = source;
            session.lastHeard = now;
            return;
        }
    // A full list still refreshes known sessions; only new ones are ignored.
    if (sessions.size() >= PEER_SESSION_LIST_SIZE)
        return;
    sessions.push_back({info, source, now});
}

void PeerSessionList::expire(int64_t now, int expiryMs)
{
    std::erase_if(sessions, [&](const PeerFoundSession& session) { return now - session.lastHeard > expiryMs; });
}

// The pointer is valid only until the list next changes.
const PeerFoundSession* PeerSessionList::find(const PeerUniqueId& instance) const
{
    for (const PeerFoundSession& session : sessions)
        if (session.info.instance == instance)
            return &session;
    return nullptr;
}

void PeerSessionList::clear()
{
    sessions.clear();
    // Lets the next query go out without waiting for the interval.
    queried = false;
}

bool PeerSessionList::takeQueryTurn(int64_t now)
{
    if (queried && now - lastQuery < PEER_QUERY_INTERVAL_MS)
        return false;
    queried = true;
    lastQuery = now;
    return true;
}
