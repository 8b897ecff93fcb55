/*
 * Drives a PeerMessageQueue directly, without any transport or socket. Each row pushes short
 * labelled messages into a new queue with a bound of four, then compares the drop counter and the
 * remaining labels in order. Guaranteed and system messages are never lost, so the bound may be
 * exceeded by them.
 */
#include "foundation/platform/peer_message_queue.h"

#include <gtest/gtest.h>

#include <string>

static void pushText(PeerMessageQueue& queue, PeerMessageClass messageClass, const std::string& text)
{
    // System messages carry sender 0, the others a made-up player 9.
    queue.push(messageClass == PEER_CLASS_SYSTEM ? 0 : 9, 1, messageClass, (const uint8_t*)text.data(), text.size());
}

// Empties the queue as it reads. The text is copied before pop, since the pointer from front
// belongs to the queue, and each label is followed by a space, which the expected strings include.
static std::string drained(PeerMessageQueue& queue)
{
    std::string all;
    while (const PeerQueuedMessage* message = queue.front()) {
        all += std::string(message->bytes.begin(), message->bytes.end()) + " ";
        queue.pop();
    }
    return all;
}

// Rows: what is pushed into a queue of four, in order; what is left.
TEST(PeerQueue, AFullQueueDropsOnlyTheOldestUnguaranteed)
{
    // In the second row g1 u1 u2 s1 fill the queue, so u3 pushes out u1 and g1 u2 s1 u3 remain
    // with one drop. In the last row s1 pushes out u1 and s2 pushes out u2, which makes two.
    struct Case {
        const char* what;
        std::vector<std::pair<PeerMessageClass, std::string>> pushed;
        const char* left;
        uint64_t dropped;
    } cases[] = {
        {"room left", {{PEER_CLASS_UNGUARANTEED, "u1"}, {PEER_CLASS_GUARANTEED, "g1"}}, "u1 g1 ", 0},
        {"oldest unguaranteed goes",
         {{PEER_CLASS_GUARANTEED, "g1"}, {PEER_CLASS_UNGUARANTEED, "u1"}, {PEER_CLASS_UNGUARANTEED, "u2"},
          {PEER_CLASS_SYSTEM, "s1"}, {PEER_CLASS_UNGUARANTEED, "u3"}},
         "g1 u2 s1 u3 ", 1},
        {"guaranteed pushes past the bound",
         {{PEER_CLASS_GUARANTEED, "g1"}, {PEER_CLASS_SYSTEM, "s1"}, {PEER_CLASS_GUARANTEED, "g2"},
          {PEER_CLASS_GUARANTEED, "g3"}, {PEER_CLASS_SYSTEM, "s2"}, {PEER_CLASS_GUARANTEED, "g4"}},
         "g1 s1 g2 g3 s2 g4 ", 0},
        {"a new unguaranteed is dropped when nothing else may go",
         {{PEER_CLASS_GUARANTEED, "g1"}, {PEER_CLASS_SYSTEM, "s1"}, {PEER_CLASS_GUARANTEED, "g2"},
          {PEER_CLASS_GUARANTEED, "g3"}, {PEER_CLASS_UNGUARANTEED, "u1"}},
         "g1 s1 g2 g3 ", 1},
        {"a system message makes room from an unguaranteed one",
         {{PEER_CLASS_UNGUARANTEED, "u1"}, {PEER_CLASS_GUARANTEED, "g1"}, {PEER_CLASS_UNGUARANTEED, "u2"},
          {PEER_CLASS_GUARANTEED, "g2"}, {PEER_CLASS_SYSTEM, "s1"}, {PEER_CLASS_SYSTEM, "s2"}},
         "g1 g2 s1 s2 ", 2},
    };
    for (const Case& c : cases) {
        PeerMessageQueue queue(4);
        for (const auto& push : c.pushed)
            pushText(queue, push.first, push.second);
        EXPECT_EQ(queue.droppedCount(), c.dropped) << c.what;
        EXPECT_EQ(drained(queue), c.left) << c.what;
    }
}
