#pragma once

#include <cstddef>

// What each lobby request carries: its channel, its body's size, whether a
// reply is awaited and how many bytes the client reads of it. Client and test
// server frame the channels by this one table.
struct LobbyRequestKind {
    int type;
    int channel;
    size_t bodySize;
    bool pending;     // becomes the awaited reply
    size_t replySize; // bytes read for it, 0 none
};

// Null for a type the table does not know (it travels as its type alone).
const LobbyRequestKind* lobbyRequestKind(int type);
