#include "tests/control/game_message_fixture.h"

#include "foundation/math/math_table.h"
#include "foundation/platform/platform_events.h"
#include "network/peer_messages.h"
#include "shell/interface_mode.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

class ReplayTest : public GameMessageTest {
protected:
    void TearDown() override
    {
        autoPlayRequested = 0;
        GameMessageTest::TearDown();
    }
    static void saveReplay(int number, const ReplayWriter& replay)
    {
        char name[64];
        snprintf(name, sizeof(name), "AutoPlay/AutoPlay%03d.dat", number);
        makeDataFolder("AutoPlay");
        ASSERT_TRUE(replay.save(name));
    }
    // A replay started by the menu: loading, then the replay mode until it
    // ends or `frames` have run in it. Returns the frames run in mode 4.
    int playReplay(int frames, int escapeAt = -1)
    {
        autoPlayRequested = 1;
        console->initGameBy(0, PLAY_REPLAY);
        for (int i = 0; i < 20 && console->consoleMode == CONSOLE_LOADING; i++)
            console->processFrame();
        int played = 0;
        while (console->consoleMode == CONSOLE_AUTO_PLAY && played < frames) {
            platformVirtualKeyState[27] = played == escapeAt ? 0x80 : 0;
            console->processFrame();
            played++;
        }
        platformVirtualKeyState[27] = 0;
        return played;
    }
};

TEST_F(ReplayTest, ASecondRecordingOpensTheNextFreeName)
{
    startHost();
    selectedMap = 2;
    playType = 1;
    fragLimit = 7;
    timeLimit = 3;
    strcpy(roomTitle, "Recorded Room");
    pnInitSlot(0, 0x50);
    pnInitSlot(4, 0x60);
    console->startRecording();
    ASSERT_EQ(console->recording, 1);
    EXPECT_TRUE(dataFileExists("AutoPlay\\AutoPlay000.dat"));
    EXPECT_EQ(console->slotSendFlags[4].newlyPresent, 1);
    EXPECT_EQ(console->slotSendFlags[3].newlyPresent, 0);
    EXPECT_EQ(console->slotSendFlags[0].syncDue, 1);
    EXPECT_EQ(console->slotSendFlags[0].designDue, 1);
    console->startRecording();
    EXPECT_TRUE(dataFileExists("AutoPlay\\AutoPlay001.dat"));
    console->stopRecording();
    EXPECT_EQ(console->recording, 0);
    EXPECT_EQ(console->replayFile, nullptr);
    pnClearSlots();
    for (const char* name : {"AutoPlay/AutoPlay000.dat", "AutoPlay/AutoPlay001.dat"}) {
        SCOPED_TRACE(name);
        FILE* file = openDataFile(name, "rb");
        ASSERT_TRUE(file);
        ReplayHeader header;
        EXPECT_TRUE(readReplayHeader(file, mapCount, &header));
        EXPECT_EQ(header.zone, 2);
        EXPECT_STREQ(header.roomTitle, "Recorded Room");
        EXPECT_EQ(header.playType, 1);
        EXPECT_EQ(header.fragLimit, 7);
        EXPECT_EQ(header.timeLimit, 3);
        ReplayRecord record;
        EXPECT_EQ(readReplayRecord(file, &record), REPLAY_END);
        fclose(file);
    }
}

// Without a free name or a file that can be made, the match goes on
// unrecorded and says why.
TEST_F(ReplayTest, ARecordingThatCannotStartLeavesTheMatchRunning)
{
    startHost();
    std::filesystem::remove_all("AutoPlay");
    ASSERT_TRUE(writeWholeFile("AutoPlay", "x", 1)); // a file where the folder belongs
    testing::internal::CaptureStderr();
    console->startRecording();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console->recording, 0);
    EXPECT_NE(said.find("can't open file AutoPlay\\AutoPlay000.dat - startRecording()"), std::string::npos) << said;
    std::filesystem::remove("AutoPlay");
    for (int i = 0; i < 1000; i++) {
        char name[64];
        snprintf(name, sizeof(name), "AutoPlay/AutoPlay%03d.dat", i);
        makeDataFolder("AutoPlay");
        ASSERT_TRUE(writeWholeFile(name, "", 0));
    }
    testing::internal::CaptureStderr();
    console->startRecording();
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console->recording, 0);
    EXPECT_EQ(console->replayFile, nullptr);
    EXPECT_NE(said.find("can't make file name AutoPlay\\AutoPlay999.dat - startRecording()"), std::string::npos)
        << said;
    std::filesystem::remove_all("AutoPlay");
}

// What the recorder sends goes into its own replay, under its own slot.
TEST_F(ReplayTest, TheRecordersOwnMessagesAreRecorded)
{
    FakeNetwork network;
    hostSession(network);
    startHost();
    console->startRecording();
    console->recordClock = 2.5f;
    console->noticeChatBy(0, "own words", -1);
    console->sendNotice();
    receive(1, noticeOf(MESSAGE_CHAT, 1, -1, "their words"));
    console->stopRecording();
    std::vector<ReplayRecord> records = recordedRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sender, 0);
    EXPECT_EQ(records[0].clock, 2.5f);
    EXPECT_EQ(records[1].sender, 1);
    GameMessage own;
    ASSERT_TRUE(decodeGameMessage(records[0].message, GAME_MESSAGE_SIZE, &own));
    EXPECT_STREQ(own.notice.text, "own words");
}

// The files 000, 001 and 002 in turn, one more per replay started; a
// missing one is passed over, and with none the menu stays.
TEST_F(ReplayTest, ReplaysOpenInTurnPassingOverAMissingFile)
{
    ReplayHeader first = sampleReplayHeader(1), third = sampleReplayHeader(2);
    third.playType = 1;
    saveReplay(0, ReplayWriter(first));
    saveReplay(2, ReplayWriter(third));
    autoPlayRequested = 1;
    console->initGameBy(0, PLAY_REPLAY);
    const struct {
        int map, counter, teamPlay;
    } turns[] = {{1, 1, 0}, {2, 3, 1}, {1, 4, 0}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.counter);
        console->loadReplayStepBy(0);
        console->loadReplayStepBy(1);
        ASSERT_NE(console->replayFile, nullptr);
        EXPECT_EQ(selectedMap, turn.map);
        EXPECT_EQ(console->replayCounter, turn.counter);
        EXPECT_EQ(console->stage.teamPlay, turn.teamPlay);
    }
    removeRecordings();
    console->loadReplayStepBy(0);
    EXPECT_EQ(console->replayFile, nullptr);
    EXPECT_EQ(autoPlayRequested, 0);
    EXPECT_EQ(console->processAutoPlayMode(), CONSOLE_LEAVE);
    EXPECT_EQ(autoPlayRequested, 0);
}

// A file without records ends in its first frame, and the next replay is
// still asked for.
TEST_F(ReplayTest, AHeaderOnlyReplayEndsInItsFirstFrame)
{
    SteppedClock clock;
    saveReplay(0, ReplayWriter(sampleReplayHeader(0)));
    EXPECT_EQ(playReplay(10), 1);
    EXPECT_EQ(console->consoleMode, CONSOLE_LEAVE);
    EXPECT_EQ(autoPlayRequested, 1);
    EXPECT_EQ(console->replayFile, nullptr);
}

// A game that ends leaves no file open: a recording at the end of a match,
// and a replay whose loading Escape cut short.
TEST_F(ReplayTest, TheEndOfAGameClosesItsFile)
{
    SteppedClock clock;
    startHost();
    console->startRecording();
    ASSERT_EQ(console->recording, 1);
    console->consoleMode = CONSOLE_LEAVE;
    console->processFrame();
    EXPECT_EQ(console->recording, 0);
    EXPECT_EQ(console->replayFile, nullptr);

    saveReplay(0, ReplayWriter(sampleReplayHeader(0)));
    autoPlayRequested = 1;
    console->initGameBy(0, PLAY_REPLAY);
    ASSERT_EQ(console->processFrame(), CONSOLE_LOADING);
    ASSERT_NE(console->replayFile, nullptr);
    platformVirtualKeyState[27] = 0x80;
    int mode = console->processFrame();
    platformVirtualKeyState[27] = 0;
    EXPECT_EQ(mode, CONSOLE_LEAVE);
    EXPECT_EQ(console->replayFile, nullptr);
}

// The view of two machines looks at their middle; two machines on one spot
// leave it no distance to divide by.
TEST_F(ReplayTest, TheTwoMachineViewHoldsWhenTheMachinesMeet)
{
    SteppedClock clock;
    ReplayWriter replay(sampleReplayHeader(0));
    for (int slot : {1, 2}) {
        replay.add(0, slot, designOf(slot, slot));
        replay.add(0, slot, stateOf(slot, 10 + slot));
    }
    replay.add(100, 0, syncOf(0, 0));
    saveReplay(0, replay);
    // Every draw gives 10: machine 1 of three slots, and view 1.
    std::vector<int32_t> saved(randomTable, randomTable + RANDOM_TABLE_SIZE);
    std::fill(randomTable, randomTable + RANDOM_TABLE_SIZE, 10);
    int played = playReplay(5);
    std::copy(saved.begin(), saved.end(), randomTable);
    EXPECT_EQ(played, 5);
    EXPECT_EQ(console->replayCameraActor, 1);
    EXPECT_EQ(console->currentView, 1);
    EXPECT_EQ(console->stage.actors[2].inUse, 1);
    for (float v : {console->cameraEye.x, console->cameraEye.y, console->cameraEye.z, console->cameraDir.x,
                    console->cameraDir.y, console->cameraDir.z})
        EXPECT_TRUE(std::isfinite(v));
}

static ReplayWriter longReplay(int zoneInSync)
{
    ReplayWriter replay(sampleReplayHeader(0));
    GameMessage sync = syncOf(0, 0);
    for (int i = 0; i < 20; i++)
        replay.add(i * 0.5f, 0, sync);
    sync.sync.zone = zoneInSync;
    replay.add(10, 0, sync);
    replay.add(60, 0, syncOf(0, 0));
    return replay;
}

// Escape returns to the menus without the next replay.
TEST_F(ReplayTest, EscapeEndsTheReplayAndTheRow)
{
    SteppedClock clock;
    saveReplay(0, longReplay(0));
    EXPECT_EQ(playReplay(1000, 5), 6);
    EXPECT_EQ(console->consoleMode, CONSOLE_LEAVE);
    EXPECT_EQ(autoPlayRequested, 0);
    EXPECT_EQ(console->replayFile, nullptr);
}

// A sync naming another zone cannot reload mid-replay: the replay ends there.
TEST_F(ReplayTest, ASyncOfAnotherZoneEndsTheReplay)
{
    SteppedClock clock(0.1);
    saveReplay(0, longReplay(2));
    playReplay(1000);
    EXPECT_EQ(console->consoleMode, CONSOLE_LEAVE);
    // The sync was the last record applied; the one at 60 s never came.
    ASSERT_EQ(applied.size(), 21u);
    GameMessage last;
    ASSERT_TRUE(decodeGameMessage(applied.back().bytes.data(), GAME_MESSAGE_SIZE, &last));
    EXPECT_EQ(last.sync.zone, 2);
    EXPECT_LT(console->playSeconds, 60);
    EXPECT_EQ(selectedMap, 0);
    EXPECT_EQ(autoPlayRequested, 1);
}


enum : uint32_t { PEER_ID = 0x60 };

void deliverFromPeer(FakeNetwork& network, const GameMessage& message)
{
    Bytes bytes = bytesOf(message);
    Bytes packet(PEER_PACKET_MESSAGE_SIZE);
    encodePacketMessage(1, bytes.data(), packet.data());
    network.link().incoming.push_back({PEER_ID, packet});
}

// What the scripted peer in slot 1 sends in frame `frame`: its join and
// design first, then its machine walking along x, firing now and then, with
// a sync every 20 frames.
GameMessage peerMessageOf(int frame)
{
    if (frame == 0)
        return noticeOf(MESSAGE_JOIN, 1, 0, "Scripted");
    if (frame == 1) {
        GameMessage design = designOf(1, 1);
        strcpy(design.design.name, "Scripted");
        design.design.parts[2] = 1;
        design.design.hue[4] = 64;
        return design;
    }
    if (frame % 20 == 0)
        return syncOf(1, 0);
    GameMessage state = stateOf(1, 300);
    state.state.position = {1000.0f + frame * 10, 200, -3000};
    state.state.heading = 450;
    if (frame % 15 == 0)
        state.state.weapons[0] = {WEAPON_BULLET_ACTIVE | WEAPON_NEW_SHOT, 0, {1000.0f + frame * 10, 200, -8000}};
    return state;
}

// A host records a match with a scripted peer, then plays the file back:
// the replay applies the recorded messages in their order, and the peer's
// machine ends where it was left, as it was built.
TEST_F(ReplayTest, ARecordedMatchPlaysBackAsItWasRecorded)
{
    SteppedClock clock(1.0 / 30);
    FakeNetwork network;
    hostSession(network);
    selectedMap = 0;
    playType = 0;
    console->initGameBy(0, PLAY_NETWORK);
    for (int i = 0; i < 30 && !(console->consoleMode == CONSOLE_PLAYING && console->loaded); i++)
        console->processFrame();
    ASSERT_EQ(console->consoleMode, CONSOLE_PLAYING);
    console->startRecording();
    ASSERT_EQ(console->recording, 1);
    network.link().incoming.push_back({0, createdBytes(PEER_ID, 2)});
    const int frames = 120;
    for (int frame = 0; frame < frames; frame++) {
        deliverFromPeer(network, peerMessageOf(frame));
        ASSERT_EQ(console->processFrame(), CONSOLE_PLAYING) << frame;
    }
    console->stopRecording();
    int8_t hostPaint[ACTOR_PART_COUNT][2];
    memcpy(hostPaint, console->stage.actorTypes[1].paintHue, sizeof(hostPaint));
    EXPECT_NE(hostPaint[2][0], 0);
    std::vector<ReplayRecord> recorded = recordedRecords();
    ASSERT_GT(recorded.size(), (size_t)frames);
    int fromPeer = 0, fromHost = 0;
    for (size_t i = 0; i < recorded.size(); i++) {
        if (i > 0) {
            EXPECT_LE(recorded[i - 1].clock, recorded[i].clock) << i;
        }
        fromPeer += recorded[i].sender == 1;
        fromHost += recorded[i].sender == 0;
    }
    EXPECT_EQ(fromPeer, frames);
    EXPECT_GT(fromHost, 0); // its design and its syncs

    applied.clear();
    console->replayCounter = 0;
    int played = playReplay(100000);
    EXPECT_EQ(console->consoleMode, CONSOLE_LEAVE);
    EXPECT_GT(played, 1);
    ASSERT_EQ(applied.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(applied[i].sender, recorded[i].sender);
        EXPECT_EQ(applied[i].bytes, Bytes(recorded[i].message, recorded[i].message + GAME_MESSAGE_SIZE));
    }
    const Stage& stage = console->stage;
    const ActorType& type = stage.actorTypes[1];
    EXPECT_STREQ(type.name, "Scripted");
    EXPECT_EQ(type.team, 1);
    EXPECT_EQ(type.partIndex[2], 1);
    EXPECT_EQ(memcmp(type.paintHue, hostPaint, sizeof(hostPaint)), 0);
    const Actor& machine = stage.actors[1];
    EXPECT_EQ(machine.inUse, 1);
    EXPECT_EQ(machine.id, 300);
    EXPECT_EQ(machine.remoteTarget.position.x, 1000.0f + (frames - 1) * 10);
    EXPECT_STREQ(machine.name, "Scripted");
}

} // namespace
