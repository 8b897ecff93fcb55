// A client's or the host's TCP stream from outside: the framing and every
// control frame's fields.
#include "foundation/platform/peer_wire.h"

#include <cstddef>
#include <cstdint>

static void checkFrame(const PeerFrame& frame)
{
    bool inRange = frame.index >= 0 && frame.index < PEER_MAX_PLAYERS && frame.count <= PEER_MAX_PLAYERS &&
                   frame.messageSize <= PEER_MAX_MESSAGE;
    if (!inRange)
        __builtin_trap();
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < frame.messageSize; i++)
        sum = sum + frame.message[i];
    for (const char* c = frame.name; *c; c++)
        sum = sum + (uint8_t)*c;
}

// The stream arrives in pieces of sizes the input's first byte chooses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t piece = 1 + data[0] % 97;
    PeerFrameReader reader;
    for (size_t at = 1; at < size; at += piece) {
        size_t count = size - at < piece ? size - at : piece;
        if (!reader.append(data + at, count))
            return 0;
        const uint8_t* body;
        size_t bodySize;
        int status;
        while ((status = reader.next(&body, &bodySize)) == 1) {
            PeerFrame frame;
            if (decodeFrame(body, bodySize, &frame))
                checkFrame(frame);
        }
        if (status < 0)
            return 0;
    }
    return 0;
}
