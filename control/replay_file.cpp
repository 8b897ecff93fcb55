/*
 * Turns replay headers and records into fixed byte layouts and back, and moves them through a FILE
 * at its current position. Writing encodes into a stack buffer and hands it over in one fwrite;
 * reading takes the fields in the same order and then checks their ranges. A reader therefore
 * calls readReplayHeader once, then readReplayRecord until it returns something other than
 * REPLAY_RECORD.
 */
#include "control/replay_file.h"

#include "foundation/platform/byte_io.h"

#include <cmath>
#include <cstring>

void encodeReplayHeader(const ReplayHeader& header, uint8_t* out)
{
    ByteWriter writer;
    writer.u32(header.magic);
    writer.i32(header.zone);
    writer.text(header.roomTitle, REPLAY_TITLE_SIZE);
    writer.i32(header.nextZoneFlag);
    writer.i32(header.playType);
    writer.i32(header.fragLimit);
    writer.i32(header.timeLimit);
    // Six 4-byte fields and the 32-byte title make the 56 bytes copied; a field added above needs
    // REPLAY_HEADER_SIZE raised too.
    memcpy(out, writer.data.data(), REPLAY_HEADER_SIZE);
}

void encodeReplayRecord(const ReplayRecord& record, uint8_t* out)
{
    ByteWriter writer;
    writer.f32(record.clock);
    writer.i32(record.sender);
    // The size written is the constant; record.size is ignored.
    writer.i32(GAME_MESSAGE_SIZE);
    writer.bytes(record.message, GAME_MESSAGE_SIZE);
    memcpy(out, writer.data.data(), REPLAY_RECORD_SIZE);
}

bool writeReplayHeader(FILE* file, const ReplayHeader& header)
{
    uint8_t bytes[REPLAY_HEADER_SIZE];
    encodeReplayHeader(header, bytes);
    return fwrite(bytes, sizeof(bytes), 1, file) == 1;
}

bool writeReplayRecord(FILE* file, const ReplayRecord& record)
{
    uint8_t bytes[REPLAY_RECORD_SIZE];
    encodeReplayRecord(record, bytes);
    return fwrite(bytes, sizeof(bytes), 1, file) == 1;
}

bool readReplayHeader(FILE* file, int mapCount, ReplayHeader* header)
{
    uint8_t bytes[REPLAY_HEADER_SIZE];
    if (fread(bytes, sizeof(bytes), 1, file) != 1)
        return false;
    ByteReader in(bytes, sizeof(bytes));
    header->magic = in.u32();
    header->zone = in.i32();
    in.text(header->roomTitle, REPLAY_TITLE_SIZE, REPLAY_TITLE_SIZE);
    header->nextZoneFlag = in.i32();
    header->playType = in.i32();
    header->fragLimit = in.i32();
    header->timeLimit = in.i32();
    return header->magic == REPLAY_MAGIC && header->zone >= 0 && header->zone < mapCount &&
           header->playType >= 0 && header->playType < REPLAY_PLAY_TYPE_COUNT;
}

ReplayReadResult readReplayRecord(FILE* file, ReplayRecord* record)
{
    *record = ReplayRecord();
    uint8_t head[REPLAY_RECORD_HEAD_SIZE];
    // Read as single bytes, so that a clean end, 0, differs from a cut head, 1 to 11.
    size_t got = fread(head, 1, sizeof(head), file);
    if (got == 0)
        return REPLAY_END;
    if (got != sizeof(head))
        return REPLAY_DAMAGED;
    ByteReader in(head, sizeof(head));
    record->clock = in.f32();
    record->sender = in.i32();
    record->size = in.i32();
    if (!std::isfinite(record->clock) || record->sender < 0 || record->sender >= GAME_MESSAGE_SLOT_COUNT ||
        record->size < 0 || record->size > REPLAY_MAX_MESSAGE_SIZE)
        return REPLAY_DAMAGED;
    uint8_t body[REPLAY_MAX_MESSAGE_SIZE];
    // The body is consumed whatever its size, or the next read would start inside this record.
    if (fread(body, 1, (size_t)record->size, file) != (size_t)record->size)
        return REPLAY_DAMAGED;
    if (record->size == GAME_MESSAGE_SIZE)
        memcpy(record->message, body, GAME_MESSAGE_SIZE);
    return REPLAY_RECORD;
}
