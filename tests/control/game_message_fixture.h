/*
 * Builds valid messages, hands them to a Console as if a given sender had sent them, and collects
 * what the game applies. receive() encodes a message and passes it to processGameMessageBy, and
 * watchApplied, hooked in by SetUp, appends to the global list applied. Recordings go to disk and
 * are read back with recordedRecords() once the test has stopped recording.
 */
#pragma once

#include "tests/control/console_fixture.h"

#include "control/game_message_codec.h"
#include "control/game_messages.h"
#include "control/replay_file.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/data_path.h"
#include "shell/game_start.h"
#include "tests/support/fake_peer_link.h"
#include "tools/writers/replay_writer.h"

#include <cstdio>
#include <vector>

// Game messages as peers send them, a watch on what the game applies, and
// the recordings a test leaves behind removed.

typedef std::vector<uint8_t> Bytes;

struct Applied {
    int sender;
    Bytes bytes;
};

inline std::vector<Applied> applied;

inline void watchApplied(int sender, const uint8_t* message)
{
    // Copied, because the buffer in receive() is gone when that call returns.
    applied.push_back({sender, Bytes(message, message + GAME_MESSAGE_SIZE)});
}

inline Bytes bytesOf(const GameMessage& message)
{
    Bytes bytes(GAME_MESSAGE_SIZE);
    encodeGameMessage(message, bytes.data());
    return bytes;
}

inline GameMessage designOf(int slot, int team = 1)
{
    // The samples are indexed by message type, so their order must follow the type numbers.
    GameMessage m = sampleGameMessages()[MESSAGE_DESIGN];
    m.design.slot = slot;
    m.design.team = team;
    snprintf(m.design.name, sizeof(m.design.name), "Pilot %d", slot);
    return m;
}

inline GameMessage stateOf(int slot, int id, int alive = 1)
{
    GameMessage m = sampleGameMessages()[MESSAGE_ACTOR_STATE];
    m.state.actorSlot = slot;
    m.state.id = id;
    m.state.alive = alive;
    m.state.hitReport = 0;
    m.state.weapons[0] = {};
    return m;
}

inline GameMessage noticeOf(int type, int slot, int team = 0, const char* text = "Pilot")
{
    GameMessage m = {};
    m.type = type;
    m.notice.slot = slot;
    m.notice.team = team;
    copyBoundedText(m.notice.text, sizeof(m.notice.text), text);
    return m;
}

inline GameMessage syncOf(int slot, int zone, uint32_t present = 0)
{
    GameMessage m = {};
    m.type = MESSAGE_SYNC;
    // Tests expect these values: clock 30, 2 kills, 1 death, and 5 as the score of team 1.
    m.sync = {slot, zone, 30, 0.25f, present, 2, 1, {4, 5}};
    return m;
}

// This machine hosts a session over the scripted link, with slot 0.
inline void hostSession(FakeNetwork& network)
{
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, ""), 1);
    ASSERT_EQ(pnHostSessionBy("room", "host", 3, 16, 0, 0, 0, 0), 1);
    network.link().host = ownPlayerId;
    pnResetPacketState(1);
}

// The records of the first recording, with their senders.
inline std::vector<ReplayRecord> recordedRecords()
{
    std::vector<ReplayRecord> records;
    FILE* file = openDataFile("AutoPlay/AutoPlay000.dat", "rb");
    if (!file)
        return records;
    ReplayHeader header;
    if (readReplayHeader(file, mapCount, &header)) {
        ReplayRecord record;
        // Stops at the first result that is not a record, so a damaged recording yields the
        // records before it; a missing file or bad header yields none.
        while (readReplayRecord(file, &record) == REPLAY_RECORD)
            records.push_back(record);
    }
    fclose(file);
    return records;
}

class GameMessageTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // Also done before the test, so that files from an interrupted run are not read as this
        // test's recording.
        removeRecordings();
        applied.clear();
        gameMessageObserver = watchApplied;
    }
    void TearDown() override
    {
        gameMessageObserver = nullptr;
        // Comes before the files are removed and before the base class destroys the console it
        // needs.
        console->stopRecording();
        removeRecordings();
        ConsoleTest::TearDown();
    }
    static void removeRecordings()
    {
        // Covers recordings 000 to 003 only; a test that makes more must raise the bound.
        for (int i = 0; i < 4; i++) {
            char name[64];
            snprintf(name, sizeof(name), "AutoPlay/AutoPlay%03d.dat", i);
            removeDataFile(name);
        }
    }
    void receive(int sender, const GameMessage& message)
    {
        Bytes bytes = bytesOf(message);
        console->processGameMessageBy(sender, GAME_MESSAGE_SIZE, bytes.data());
    }
    // A host of a network match, as the playing frame leaves it.
    void startHost()
    {
        selectedMap = 0;
        console->initGameBy(0, PLAY_NETWORK);
        console->playerSlot = 0;
    }
};
