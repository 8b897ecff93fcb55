#pragma once

#include "control/game_message_codec.h"

#include <cstdint>
#include <cstdio>

// Replay files: the game set-up of a recording, then every game message
// handled while it ran, with its sender and the recording clock.

enum {
    REPLAY_HEADER_SIZE = 56,
    REPLAY_RECORD_HEAD_SIZE = 12,
    REPLAY_RECORD_SIZE = REPLAY_RECORD_HEAD_SIZE + GAME_MESSAGE_SIZE,
    REPLAY_TITLE_SIZE = 32,
    REPLAY_PLAY_TYPE_COUNT = 6,
    // A record of another size is read past up to this size; beyond it the
    // file is taken as damaged.
    REPLAY_MAX_MESSAGE_SIZE = 1024
};

static const uint32_t REPLAY_MAGIC = 0xFFFF0001u;

struct ReplayHeader {
    uint32_t magic;
    int32_t zone;
    char roomTitle[REPLAY_TITLE_SIZE];
    int32_t nextZoneFlag;
    int32_t playType;
    int32_t fragLimit;
    int32_t timeLimit; // minutes
};

struct ReplayRecord {
    float clock; // seconds since the recording started
    int32_t sender;
    int32_t size; // 64; other sizes carry no message
    uint8_t message[GAME_MESSAGE_SIZE];
};

void encodeReplayHeader(const ReplayHeader& header, uint8_t* out);
void encodeReplayRecord(const ReplayRecord& record, uint8_t* out);
bool writeReplayHeader(FILE* file, const ReplayHeader& header);
bool writeReplayRecord(FILE* file, const ReplayRecord& record);

// False for a short header, a wrong magic, a zone outside 0..mapCount - 1
// or a play type outside 0..5.
bool readReplayHeader(FILE* file, int mapCount, ReplayHeader* header);

enum ReplayReadResult {
    REPLAY_RECORD = 0, // a record; only a size of 64 carries a message
    REPLAY_END,        // the file ends between records
    REPLAY_DAMAGED     // a cut record, a non-finite clock, a sender outside 0..15, a size out of range
};

ReplayReadResult readReplayRecord(FILE* file, ReplayRecord* record);
