/*
 * Appends received messages and, at the limit, makes room by giving up an unguaranteed one.
 */
#include "foundation/platform/peer_message_queue.h"

bool PeerMessageQueue::dropOldestUnguaranteed()
{
    for (auto it = messages.begin(); it != messages.end(); ++it)
        if (it->messageClass == PEER_CLASS_UNGUARANTEED) {
            messages.erase(it);
            dropped++;
            return true;
        }
    return false;
}

void PeerMessageQueue::push(uint32_t from, uint32_t to, PeerMessageClass messageClass, const uint8_t* data,
                            size_t size)
{
    // When nothing can be dropped, a new unguaranteed message is refused, while system and
    // guaranteed ones still go in and take the queue past its limit.
    if (messages.size() >= limit && !dropOldestUnguaranteed() && messageClass == PEER_CLASS_UNGUARANTEED) {
        dropped++;
        return;
    }
    PeerQueuedMessage& message = messages.emplace_back();
    message.from = from;
    message.to = to;
    message.messageClass = messageClass;
    message.bytes.assign(data, data + size);
}
