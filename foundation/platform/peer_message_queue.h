#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The messages a transport has received and the game has not yet fetched.
// While nobody fetches (the game is loading) the queue stays bounded by
// dropping the oldest unguaranteed message; system and guaranteed messages
// are never dropped, since the game's state depends on each of them.

enum PeerMessageClass { PEER_CLASS_SYSTEM, PEER_CLASS_GUARANTEED, PEER_CLASS_UNGUARANTEED };
// About half a minute of a full match's traffic: a guest held up that long
// (loading its zone on a busy machine) still catches up on the events that
// travel unguaranteed, such as a match's end.
enum { PEER_QUEUE_LIMIT = 4096 };

struct PeerQueuedMessage {
    uint32_t from = 0; // 0 for a system message
    uint32_t to = 0;
    PeerMessageClass messageClass = PEER_CLASS_SYSTEM;
    std::vector<uint8_t> bytes;
};

class PeerMessageQueue {
public:
    explicit PeerMessageQueue(size_t limit = PEER_QUEUE_LIMIT) : limit(limit) {}

    void push(uint32_t from, uint32_t to, PeerMessageClass messageClass, const uint8_t* data, size_t size);
    const PeerQueuedMessage* front() const { return messages.empty() ? nullptr : &messages.front(); }
    void pop() { messages.pop_front(); }
    size_t size() const { return messages.size(); }
    void clear() { messages.clear(); }
    uint64_t droppedCount() const { return dropped; }

private:
    bool dropOldestUnguaranteed();

    std::deque<PeerQueuedMessage> messages;
    size_t limit;
    uint64_t dropped = 0;
};
