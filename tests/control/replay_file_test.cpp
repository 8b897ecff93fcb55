/*
 * Checks the replay format from three sides: the exact bytes a writer lays down, what the reader
 * makes of damaged input, and the text the command line tool prints for a saved replay. Replays
 * are built in memory by the writer, and the first two tests read them back through a memory
 * stream. Reading has a fixed order: the header must be accepted first, then records are taken one
 * by one until the reader reports an end or damage.
 */
#include "control/replay_file.h"

#include "tests/support/test_support.h"
#include "tools/writers/replay_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The reader takes this as an exclusive limit: zone 2 is accepted, while 3 and -1 fail the header.
enum { MAP_COUNT = 3 };

struct ReadOutcome {
    bool headerOk = false;
    std::vector<ReplayRecord> records;
    // Stays at this value when the header is rejected, because no record is read then; such cases
    // expect REPLAY_END with 0 records.
    ReplayReadResult last = REPLAY_END;
};

// Reads until the first result other than REPLAY_RECORD and keeps that result, so a test can tell
// a proper end from damage.
static ReadOutcome readAll(const std::vector<uint8_t>& bytes)
{
    ReadOutcome outcome;
    // The stream reads straight from the vector's storage, so the bytes must outlive it; it is
    // closed before returning.
    FILE* file = fmemopen((void*)bytes.data(), bytes.size(), "rb");
    if (!file)
        return outcome;
    ReplayHeader header;
    outcome.headerOk = readReplayHeader(file, MAP_COUNT, &header);
    ReplayRecord record;
    while (outcome.headerOk && (outcome.last = readReplayRecord(file, &record)) == REPLAY_RECORD)
        outcome.records.push_back(record);
    fclose(file);
    return outcome;
}

TEST(ReplayFile, HeaderAndRecordsKeepTheirLayout)
{
    ReplayHeader header = sampleReplayHeader(2);
    header.nextZoneFlag = 1;
    header.playType = 5;
    ReplayWriter replay(header);
    GameMessage sync = sampleGameMessages()[MESSAGE_SYNC];
    replay.add(1.5f, 7, sync);
    const std::vector<uint8_t>& bytes = replay.bytes();
    ASSERT_EQ(bytes.size(), (size_t)REPLAY_HEADER_SIZE + REPLAY_RECORD_SIZE);
    // Offsets and values, low byte first. The header fills bytes 0 to 55, then the record has its
    // clock at 56, sender at 60, size at 64 and message from 68. The clock 1.5 is 0x3FC00000 as a
    // float, hence 0xC0 at 58 and 0x3F at 59.
    const std::pair<int, int> layout[] = {{0, 0x01}, {1, 0x00}, {2, 0xFF}, {3, 0xFF}, {4, 2},    {8, 'S'},
                                          {40, 1},   {44, 5},   {48, 10},  {52, 5},   {58, 0xC0}, {59, 0x3F},
                                          {60, 7},   {64, 64},  {68, 1}};
    for (auto [offset, value] : layout)
        EXPECT_EQ(bytes[offset], value) << "byte " << offset;

    FILE* file = fmemopen((void*)bytes.data(), bytes.size(), "rb");
    ASSERT_TRUE(file);
    ReplayHeader back;
    ASSERT_TRUE(readReplayHeader(file, MAP_COUNT, &back));
    EXPECT_EQ(back.zone, 2);
    EXPECT_STREQ(back.roomTitle, "Sample Room");
    EXPECT_EQ(back.nextZoneFlag, 1);
    EXPECT_EQ(back.playType, 5);
    EXPECT_EQ(back.fragLimit, 10);
    EXPECT_EQ(back.timeLimit, 5);
    ReplayRecord record;
    ASSERT_EQ(readReplayRecord(file, &record), REPLAY_RECORD);
    EXPECT_EQ(record.clock, 1.5f);
    EXPECT_EQ(record.sender, 7);
    EXPECT_EQ(record.size, 64);
    // The reader hands over the message as stored, still encoded; the 12 bytes skipped are clock,
    // sender and size.
    EXPECT_EQ(0, memcmp(record.message, &bytes[REPLAY_HEADER_SIZE + 12], GAME_MESSAGE_SIZE));
    EXPECT_EQ(readReplayRecord(file, &record), REPLAY_END);
    fclose(file);
}

struct DamageCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    bool headerOk;
    size_t records; // read before the end
    ReplayReadResult last;
};

// Returns its own copy of the bytes, which lets a case cut or overwrite them afterwards.
static std::vector<uint8_t> withRecords(const std::function<void(ReplayWriter&)>& add, int zone = 0)
{
    ReplayWriter replay(sampleReplayHeader(zone));
    add(replay);
    return replay.bytes();
}

// Each damage ends the replay where it is met, after the records before it;
// odd sizes up to 1024 are read past and carry no message.
TEST(ReplayFile, DamagedFilesEndCleanly)
{
    uint8_t message[GAME_MESSAGE_SIZE];
    encodeGameMessage(sampleGameMessages()[MESSAGE_SYNC], message);
    GameMessage sync = sampleGameMessages()[MESSAGE_SYNC];
    auto good = [&](ReplayWriter& r) { r.add(0.5f, 0, sync); };
    // Each file is built only when its case runs, from lambdas that refer to the locals above. An
    // end exactly between records gives REPLAY_END; five stray bytes, too few for a 12-byte record
    // head, give REPLAY_DAMAGED.
    const DamageCase cases[] = {
        {"header only", [&] { return withRecords([](ReplayWriter&) {}); }, true, 0, REPLAY_END},
        {"short header", [&] { auto b = withRecords([](ReplayWriter&) {}); b.pop_back(); return b; }, false, 0,
         REPLAY_END},
        {"bad magic", [&] { auto b = withRecords(good); b[3] = 0; return b; }, false, 0, REPLAY_END},
        {"zone = map count", [&] { return withRecords(good, MAP_COUNT); }, false, 0, REPLAY_END},
        {"negative zone", [&] { return withRecords(good, -1); }, false, 0, REPLAY_END},
        {"play type 6", [&] { auto b = withRecords(good); b[44] = 6; return b; }, false, 0, REPLAY_END},
        {"cut record", [&] { auto b = withRecords([&](ReplayWriter& r) { good(r); good(r); }); b.resize(b.size() - 1); return b; },
         true, 1, REPLAY_DAMAGED},
        {"cut record head", [&] { auto b = withRecords(good); b.resize(b.size() + 5); return b; }, true, 1, REPLAY_DAMAGED},
        {"odd sizes skipped", [&] { return withRecords([&](ReplayWriter& r) {
              // Four odd sizes and then a good record make the 5 expected; reaching the good one
              // shows that the reader skipped exactly the stated number of bytes each time.
              r.addRaw(0, 0, 63, message), r.addRaw(0, 0, 65, message), r.addRaw(0, 0, 0, message);
              r.addRaw(0, 0, REPLAY_MAX_MESSAGE_SIZE, message), good(r); }); },
         true, 5, REPLAY_END},
        {"size 1025", [&] { return withRecords([&](ReplayWriter& r) { good(r), r.addRaw(0, 0, 1025, message); }); },
         true, 1, REPLAY_DAMAGED},
        {"negative size", [&] { return withRecords([&](ReplayWriter& r) { r.addRaw(0, 0, -1, message); }); }, true, 0,
         REPLAY_DAMAGED},
        {"sender 16", [&] { return withRecords([&](ReplayWriter& r) { r.addRaw(0, 16, 64, message); }); }, true, 0,
         REPLAY_DAMAGED},
        {"sender -1", [&] { return withRecords([&](ReplayWriter& r) { r.addRaw(0, -1, 64, message); }); }, true, 0,
         REPLAY_DAMAGED},
        {"NaN clock", [&] { return withRecords([&](ReplayWriter& r) { r.addRaw(NAN, 0, 64, message); }); }, true, 0,
         REPLAY_DAMAGED},
        {"infinite clock", [&] { return withRecords([&](ReplayWriter& r) { r.addRaw(INFINITY, 0, 64, message); }); },
         true, 0, REPLAY_DAMAGED},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadOutcome outcome = readAll(c.make());
        EXPECT_EQ(outcome.headerOk, c.headerOk);
        EXPECT_EQ(outcome.records.size(), c.records);
        EXPECT_EQ(outcome.last, c.last);
        for (const ReplayRecord& record : outcome.records) {
            // The source message starts with a 1, so a 0 here shows that nothing of the odd-sized
            // data was passed on.
            if (record.size != GAME_MESSAGE_SIZE) {
                EXPECT_EQ(record.message[0], 0) << "size " << record.size;
            }
        }
    }
}

TEST(ReplayFile, InfoCommandListsHeaderAndRecords)
{
    TempDataDir dir;
    ReplayWriter replay(sampleReplayHeader(1));
    std::vector<GameMessage> samples = sampleGameMessages();
    replay.add(0.25f, 1, samples[MESSAGE_DESIGN]);
    replay.add(0.5f, 0, samples[MESSAGE_SYNC]);
    // One byte short of a game message: the tool still lists and counts this record, but marks it
    // as ignored instead of describing it.
    uint8_t bytes[GAME_MESSAGE_SIZE] = {};
    replay.addRaw(0.75f, 2, 63, bytes);
    ASSERT_TRUE(replay.save("replay.dat"));
    std::string output;
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "replay-info", "replay.dat"}, dir.path(), &output), 0) << output;
    const char* lines[] = {
        "magic 0xffff0001 zone 1 title \"Sample Room\" next zone 0 play type 0 frag limit 10 time limit 5",
        "0: clock 0.250 sender 1 size 64", "  design slot 1 \"Sample Pilot\" team 1",
        "1: clock 0.500 sender 0 size 64", "  sync slot 1 zone 0 clock 12+0.500 present 0x0002",
        "2: clock 0.750 sender 2 size 63", "  (ignored)", "3 records"};
    // The added newline pins the end of each line, so extra text after it fails; the order of the
    // lines is not checked.
    for (const char* line : lines)
        EXPECT_NE(output.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << output;
}
