// Game messages from peers and replays, through the codec: an accepted
// message encodes to bytes that decode again to the same bytes.
#include "control/game_message_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameMessage message;
    if (!decodeGameMessage(data, size, &message))
        return 0;
    uint8_t first[GAME_MESSAGE_SIZE], second[GAME_MESSAGE_SIZE];
    encodeGameMessage(message, first);
    if (!decodeGameMessage(first, sizeof(first), &message))
        __builtin_trap();
    encodeGameMessage(message, second);
    if (memcmp(first, second, GAME_MESSAGE_SIZE) != 0)
        __builtin_trap();
    return 0;
}
