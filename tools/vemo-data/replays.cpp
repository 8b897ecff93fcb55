/*
 * Prints a replay's header and records for `replay-info`, and makes the seeds for the game message
 * decoder and the replay reader. The listing reads the header first, then one record at a time
 * until the end or a damaged record, and passes each to printMessage for decoding. The seeds start
 * from sampleGameMessages, which is indexed by message type here, so its order has to follow the
 * type values. Damaged replays are either trimmed copies of a good one or built with addRaw, which
 * takes a size of its own beside the message.
 */
#include "tools/vemo-data/registry.h"

#include "control/replay_file.h"
#include "tools/writers/replay_writer.h"

#include <climits>
#include <cstdio>
#include <cstring>

// Indexed by message type, so the order must match the enum. A type added to the enum without a
// name here leaves a null pointer at its place.
static const char* const messageTypeNames[MESSAGE_TYPE_COUNT] = {
    "actor state", "sync", "design", "server end", "frag limit", "time limit",
    "cheat", "chat", "join", "leave", "team join", "team change"};

static void printMessage(const ReplayRecord& record)
{
    GameMessage message;
    // The size is tested before decoding because the decoder is told to expect GAME_MESSAGE_SIZE
    // bytes. A record of another size is no error, and the listing goes on after it.
    if (record.size != GAME_MESSAGE_SIZE) {
        printf("  (ignored)\n");
        return;
    }
    if (!decodeGameMessage(record.message, GAME_MESSAGE_SIZE, &message)) {
        // The type is taken from the raw first byte, as a refused message has no decoded fields to
        // rely on.
        printf("  type %d refused\n", record.message[0]);
        return;
    }
    // The lookup has no range check of its own and relies on the decoder to refuse types outside
    // the table.
    printf("  %s", messageTypeNames[message.type]);
    switch (message.type) {
    case MESSAGE_ACTOR_STATE:
        printf(" id %d slot %d alive %d at %.0f %.0f %.0f", message.state.id, message.state.actorSlot,
               message.state.alive, message.state.position.x, message.state.position.y, message.state.position.z);
        break;
    case MESSAGE_SYNC:
        printf(" slot %d zone %d clock %d+%.3f present 0x%04x", message.sync.slot, message.sync.zone,
               message.sync.clockSeconds, message.sync.clockFraction, message.sync.newlyPresent);
        break;
    case MESSAGE_DESIGN:
        printf(" slot %d \"%s\" team %d", message.design.slot, message.design.name, message.design.team);
        break;
    default:
        // The types after the time limit, from cheat to team change, share the notice fields.
        // Server end, frag limit and time limit print their name alone.
        if (message.type > MESSAGE_TIME_LIMIT)
            printf(" slot %d team %d \"%s\"", message.notice.slot, message.notice.team, message.notice.text);
        break;
    }
    printf("\n");
}

static int runReplayInfo(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: vemo-data replay-info FILE\n");
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    if (!file) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    ReplayHeader header;
    bool headerOk = readReplayHeader(file, INT_MAX, &header);
    printf("magic 0x%08x zone %d title \"%s\" next zone %d play type %d frag limit %d time limit %d%s\n",
           header.magic, header.zone, header.roomTitle, header.nextZoneFlag, header.playType, header.fragLimit,
           header.timeLimit, headerOk ? "" : " (damaged)");
    int count = 0;
    ReplayRecord record;
    // Starts as a clean end because a damaged header skips the loop. The last line then reports 0
    // records, and headerOk still makes the exit code 1.
    ReplayReadResult result = REPLAY_END;
    // headerOk is tested first, so no record is read behind a bad header.
    while (headerOk && (result = readReplayRecord(file, &record)) == REPLAY_RECORD) {
        printf("%d: clock %.3f sender %d size %d\n", count++, record.clock, record.sender, record.size);
        printMessage(record);
    }
    fclose(file);
    printf("%d records%s\n", count, result == REPLAY_DAMAGED ? ", then a damaged record" : "");
    // Scripts can use the exit code as a check: a file with a damaged record is listed up to that
    // point but still returns 1.
    return headerOk && result == REPLAY_END ? 0 : 1;
}

static DataCommand replayInfoCommand("replay-info", "replay-info FILE     list a replay's header and records",
                                     runReplayInfo);

typedef std::vector<uint8_t> Bytes;

static Bytes messageBytes(const GameMessage& message)
{
    Bytes bytes(GAME_MESSAGE_SIZE);
    encodeGameMessage(message, bytes.data());
    return bytes;
}

static bool writeMessageSeeds(const std::string& folder)
{
    std::vector<GameMessage> samples = sampleGameMessages();
    for (const GameMessage& message : samples) {
        char name[32];
        // The type makes the name, as in "type_01" for the sync message, so the seeds stay apart
        // only while each sample has a type of its own.
        snprintf(name, sizeof(name), "type_%02d", message.type);
        if (!writeSeedFile(folder, name, messageBytes(message)))
            return false;
    }
    Bytes shortSync = messageBytes(samples[MESSAGE_SYNC]);
    shortSync.pop_back();
    Bytes unterminated = messageBytes(samples[MESSAGE_DESIGN]);
    // The name starts right behind the type byte. Filling all MESSAGE_NAME_SIZE bytes leaves no
    // room for its terminator.
    memset(&unterminated[1], 'x', MESSAGE_NAME_SIZE);
    return writeSeedFile(folder, "short_sync", shortSync) && writeSeedFile(folder, "unterminated_design", unterminated);
}

static FuzzCorpus messageCorpus("game_messages", writeMessageSeeds);

static ReplayWriter sampleReplay()
{
    ReplayWriter replay(sampleReplayHeader(0));
    // The clock is raised before each message is added, so the first stands at 0.25, the second at
    // 0.5 and the fourth at 1.0.
    float clock = 0;
    for (const GameMessage& message : sampleGameMessages())
        replay.add(clock += 0.25f, 1, message);
    return replay;
}

static bool writeReplaySeeds(const std::string& folder)
{
    uint8_t message[GAME_MESSAGE_SIZE];
    encodeGameMessage(sampleGameMessages()[MESSAGE_SYNC], message);
    Bytes whole = sampleReplay().bytes();
    // Five bytes are missing from the end, so the last record is incomplete while those before it
    // stay whole.
    Bytes cut(whole.begin(), whole.end() - 5);
    Bytes headerOnly(whole.begin(), whole.begin() + REPLAY_HEADER_SIZE);
    Bytes badMagic = whole;
    badMagic[0] = 0;
    // The three unusual sizes come first and a normal sync last. A reader gets to the sync only if
    // it steps over each record by that record's own size.
    ReplayWriter odd(sampleReplayHeader(0));
    odd.addRaw(0.5f, 0, 63, message);
    odd.addRaw(0.5f, 0, 65, message);
    odd.addRaw(0.5f, 0, REPLAY_MAX_MESSAGE_SIZE, message);
    odd.add(1, 0, sampleGameMessages()[MESSAGE_SYNC]);
    // Each bad value gets a replay of its own, because reading stops at the first damaged record
    // and would hide any that follow.
    ReplayWriter huge(sampleReplayHeader(0)), negative(sampleReplayHeader(0)), sender(sampleReplayHeader(0)),
        nanClock(sampleReplayHeader(0));
    // One byte above the largest size that the odd replay uses as its upper limit.
    huge.addRaw(0, 0, REPLAY_MAX_MESSAGE_SIZE + 1, message);
    negative.addRaw(0, 0, -64, message);
    sender.addRaw(0, 16, GAME_MESSAGE_SIZE, message);
    // Comparisons such as less or greater are false for NaN, so a range check that only looks for
    // clocks too low or too high would let it pass.
    nanClock.addRaw(__builtin_nanf(""), 0, GAME_MESSAGE_SIZE, message);
    return writeSeedFile(folder, "sample", whole) && writeSeedFile(folder, "header_only", headerOnly) &&
           writeSeedFile(folder, "cut_record", cut) && writeSeedFile(folder, "bad_magic", badMagic) &&
           writeSeedFile(folder, "odd_sizes", odd.bytes()) && writeSeedFile(folder, "huge_size", huge.bytes()) &&
           writeSeedFile(folder, "negative_size", negative.bytes()) &&
           writeSeedFile(folder, "sender_16", sender.bytes()) && writeSeedFile(folder, "nan_clock", nanClock.bytes());
}

static FuzzCorpus replayCorpus("replay_file", writeReplaySeeds);
