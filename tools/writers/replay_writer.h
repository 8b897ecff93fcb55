#pragma once

#include "control/game_message_codec.h"
#include "control/replay_file.h"

#include <cstdint>
#include <vector>

// Replay files and game messages for fixtures, seeds and the sample data.

// One message of each type 0..11, every field the type carries filled.
std::vector<GameMessage> sampleGameMessages();

ReplayHeader sampleReplayHeader(int zone);

// A replay file image, record by record.
class ReplayWriter {
public:
    explicit ReplayWriter(const ReplayHeader& header);
    void add(float clock, int sender, const GameMessage& message);
    // A record of any size, for damaged files; the bytes are the message's
    // first ones, zero beyond 64.
    void addRaw(float clock, int32_t sender, int32_t size, const uint8_t* message);
    const std::vector<uint8_t>& bytes() const { return image; }
    bool save(const char* name) const;

private:
    std::vector<uint8_t> image;
};
