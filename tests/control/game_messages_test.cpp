#include "tests/control/game_message_fixture.h"

#include <functional>

namespace {

// The notices go out most urgent first, a newer one of a kind replacing the
// unsent older one; the team change always names the own slot.
TEST_F(GameMessageTest, NoticesGoOutInOrderOfUrgency)
{
    FakeNetwork network;
    hostSession(network);
    startHost();
    console->noticeTeamChangeBy(7, 2, "Changer");
    console->noticeLeaveBy(4);
    console->noticeJoinBy(3, "Newcomer");
    console->noticeChatBy(0, "first", -1);
    console->noticeChatBy(0, "second", 1);
    console->noticeTeamJoinBy(0, 1, "Joiner");
    console->noticeCheatBy(0, 3);
    console->noticeTimeLimit();
    console->noticeFragLimit();
    console->noticeServerEnd();
    network.link().sent.clear();
    for (int i = 0; i < 20 && console->notices.dirty; i++)
        console->sendNotice();
    EXPECT_EQ(console->notices.dirty, 0);
    std::vector<int> types;
    for (const SentMessage& sent : network.link().sent) {
        ASSERT_GE(sent.bytes.size(), (size_t)GAME_MESSAGE_SIZE);
        GameMessage m;
        ASSERT_TRUE(decodeGameMessage(sent.bytes.data() + sent.bytes.size() - GAME_MESSAGE_SIZE, GAME_MESSAGE_SIZE, &m));
        types.push_back(m.type);
        if (m.type == MESSAGE_CHAT) {
            EXPECT_STREQ(m.notice.text, "second");
            EXPECT_EQ(m.notice.team, 1);
        }
        if (m.type == MESSAGE_TEAM_CHANGE) {
            EXPECT_EQ(m.notice.slot, 0);
        }
        if (m.type == MESSAGE_CHEAT) {
            EXPECT_EQ(m.notice.cheatIndex, 3);
        }
    }
    EXPECT_EQ(types, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(console->messageCounters.sentThisFrame, 9);
}

struct HostileCase {
    const char* name;
    int sender;
    std::function<GameMessage(const Console&)> make;
    std::function<void(Bytes&)> damage; // none: the message as made
};

// A peer is believed only for itself, and every field that indexes or sizes
// must fit this world; a refused message is neither applied nor recorded.
TEST_F(GameMessageTest, HostileMessagesAreDroppedAndNotRecorded)
{
    startHost();
    console->stage.playerActor = 0;
    receive(1, designOf(1));
    console->stage.allocActorBy(2, 77, 0, ActorPlacement{2, AI_CONTROLS, {0, 0, 0}, 0, 0});
    applied.clear();
    console->startRecording();
    ASSERT_EQ(console->recording, 1);
    auto same = [](GameMessage m) { return [m](const Console&) { return m; }; };
    const HostileCase cases[] = {
        {"state of another slot", 1, same(stateOf(2, 5)), nullptr},
        {"state of a machine driven here", 2, same(stateOf(2, 77)), nullptr},
        {"sync of another slot", 1, same(syncOf(2, 0)), nullptr},
        {"sync zone = map count", 1, [](const Console&) { return syncOf(1, mapCount); }, nullptr},
        {"design of another slot", 1, same(designOf(2)), nullptr},
        {"design head = count + 1",
         1,
         [](const Console& c) {
             GameMessage m = designOf(1);
             m.design.parts[0] = c.stage.headInfoCount;
             return m;
         },
         nullptr},
        {"design item = count + 1",
         1,
         [](const Console& c) {
             GameMessage m = designOf(1);
             m.design.items[5] = c.stage.itemInfoCount;
             return m;
         },
         nullptr},
        {"server end from a client", 1, same(noticeOf(MESSAGE_SERVER_END, 0)), nullptr},
        {"frag limit from a client", 3, same(noticeOf(MESSAGE_FRAG_LIMIT, 0)), nullptr},
        {"time limit from a client", 1, same(noticeOf(MESSAGE_TIME_LIMIT, 0)), nullptr},
        {"cheat of another slot", 1, same(noticeOf(MESSAGE_CHEAT, 2)), nullptr},
        {"chat of another slot", 1, same(noticeOf(MESSAGE_CHAT, 5)), nullptr},
        {"join of another slot", 1, same(noticeOf(MESSAGE_JOIN, 0)), nullptr},
        {"leave of another slot", 1, same(noticeOf(MESSAGE_LEAVE, 3)), nullptr},
        {"team join of another slot", 1, same(noticeOf(MESSAGE_TEAM_JOIN, 2, 1)), nullptr},
        {"team change of another slot", 1, same(noticeOf(MESSAGE_TEAM_CHANGE, 2, 1)), nullptr},
        {"from the own slot", 0, same(noticeOf(MESSAGE_CHAT, 0)), nullptr},
        {"sender 16", 16, same(noticeOf(MESSAGE_CHAT, 0)), nullptr},
        {"sender -1", -1, same(noticeOf(MESSAGE_CHAT, 0)), nullptr},
        {"team join team 100", 1, same(noticeOf(MESSAGE_TEAM_JOIN, 1, 1)), [](Bytes& b) { b[2] = 100; }},
        {"cheat index 5", 1, same(noticeOf(MESSAGE_CHEAT, 1)), [](Bytes& b) { b[2] = 5; }},
        {"sync fraction NaN", 1, same(syncOf(1, 0)), [](Bytes& b) { b[12] = 0xC0, b[13] = 0x7F; }},
        {"join name unterminated", 1, same(noticeOf(MESSAGE_JOIN, 1)), [](Bytes& b) { memset(&b[2], 'n', 17); }},
        {"state of a plane past the zone's planes", 1,
         [](const Console& c) {
             GameMessage m = stateOf(1, 9);
             m.state.weapons[2] = {WEAPON_BULLET_ACTIVE, c.stage.collisionVolume.planePool.used + 1, {}};
             return m;
         },
         nullptr},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = bytesOf(c.make(*console));
        if (c.damage)
            c.damage(bytes);
        console->processGameMessageBy(c.sender, GAME_MESSAGE_SIZE, bytes.data());
        EXPECT_TRUE(applied.empty());
    }
    // The same kinds spoken for the sender itself do apply.
    receive(1, noticeOf(MESSAGE_CHAT, 1, -1, "hi"));
    receive(1, syncOf(1, 0));
    GameMessage lastPart = designOf(1);
    lastPart.design.parts[0] = console->stage.headInfoCount - 1;
    lastPart.design.items[5] = console->stage.itemInfoCount - 1;
    receive(1, lastPart);
    EXPECT_EQ(applied.size(), 3u);
    EXPECT_EQ(console->stage.actorTypes[1].partIndex[0], console->stage.headInfoCount - 1);
    console->stopRecording();
    std::vector<ReplayRecord> records = recordedRecords();
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < records.size(); i++) {
        EXPECT_EQ(records[i].sender, 1);
        EXPECT_EQ(Bytes(records[i].message, records[i].message + GAME_MESSAGE_SIZE), applied[i].bytes);
    }
}

// Only 64-byte messages count: one byte less or more changes nothing and is
// not recorded.
TEST_F(GameMessageTest, OtherSizesAreIgnored)
{
    startHost();
    console->startRecording();
    Bytes bytes = bytesOf(designOf(1));
    bytes.push_back(0);
    for (int size : {63, 65}) {
        console->processGameMessageBy(1, size, bytes.data());
        EXPECT_EQ(console->stage.actorTypes[1].inUse, 0) << size;
    }
    console->processGameMessageBy(1, 64, bytes.data());
    EXPECT_EQ(console->stage.actorTypes[1].inUse, 1);
    console->stopRecording();
    EXPECT_EQ(recordedRecords().size(), 1u);
}

// A machine whose design has not arrived is not made; the next own sync
// asks for that design, once.
TEST_F(GameMessageTest, AStateBeforeItsDesignAsksForTheDesign)
{
    FakeNetwork network;
    hostSession(network);
    pnInitSlot(1, 0x60);
    startHost();
    receive(1, stateOf(1, 5));
    receive(1, stateOf(1, 5));
    EXPECT_EQ(console->stage.actors[1].inUse, 0);
    EXPECT_EQ(console->slotSendFlags[1].newlyPresent, 1);
    EXPECT_EQ(console->slotSendFlags[0].syncDue, 1);
    network.link().sent.clear();
    console->sendSyncBy(0);
    console->sendSyncBy(0);
    ASSERT_EQ(network.link().sent.size(), 1u);
    GameMessage sync;
    const Bytes& sent = network.link().sent[0].bytes;
    ASSERT_TRUE(decodeGameMessage(sent.data() + sent.size() - GAME_MESSAGE_SIZE, GAME_MESSAGE_SIZE, &sync));
    EXPECT_EQ(sync.sync.newlyPresent, 1u << 1);
    EXPECT_EQ(console->slotSendFlags[1].newlyPresent, 0);
}

// A state with a new id for a slot in use replaces the machine at once;
// without the alive bit the slot stays empty.
TEST_F(GameMessageTest, ANewIdReplacesTheMachine)
{
    startHost();
    receive(1, designOf(1));
    receive(1, stateOf(1, 5));
    Actor& actor = console->stage.actors[1];
    ASSERT_EQ(actor.inUse, 1);
    EXPECT_EQ(actor.id, 5);
    EXPECT_EQ(actor.controller, 1);
    EXPECT_EQ(actor.remoteTarget.position.x, 1000);
    EXPECT_FLOAT_EQ(actor.remoteTarget.pitch, -28.125f);
    EXPECT_EQ(actor.remoteFresh, 1);
    receive(1, stateOf(1, 6));
    EXPECT_EQ(actor.inUse, 1);
    EXPECT_EQ(actor.id, 6);
    receive(1, stateOf(1, 7, 0));
    EXPECT_EQ(actor.inUse, 0);
}

// The host's sync sets the clock and the team scores and, naming another
// zone, sends the client to load it; the bit of the own slot asks for the
// own design.
TEST_F(GameMessageTest, TheHostsSyncSetsTheMatch)
{
    selectedMap = 0;
    console->initGameBy(1, PLAY_NETWORK);
    console->playerSlot = 3;
    receive(0, syncOf(0, 1, 1u << 3));
    EXPECT_EQ(console->stage.missionClock, 30);
    EXPECT_EQ(console->stage.teamScores[1], 5);
    EXPECT_EQ(console->stage.actors[0].kills, 2);
    EXPECT_EQ(selectedMap, 1);
    EXPECT_EQ(console->consoleMode, CONSOLE_LOADING);
    EXPECT_STREQ(console->zoneStem, mapNames[1]);
    EXPECT_EQ(console->slotSendFlags[3].designDue, 1);
    // Another client's sync sets only its scores.
    receive(2, syncOf(2, 0));
    EXPECT_EQ(selectedMap, 1);
    EXPECT_EQ(console->stage.actors[2].deaths, 1);
}

// A limit notice is one datagram a busy guest may lose: the host repeats it
// with its syncs while more than three seconds of the count-down are left,
// and a guest takes the first one it hears, later ones changing nothing.
TEST_F(GameMessageTest, TheHostRepeatsALimitNoticeThroughTheCountDown)
{
    FakeNetwork network;
    hostSession(network);
    startHost();
    console->matchTimeLimit = 1;
    console->stage.missionClock = 60;
    console->checkMatchLimits();
    ASSERT_EQ(console->gameOver, 1);
    console->frameSeconds = 0.1f;
    std::vector<float> leftAtNotices;
    for (int frame = 0; frame < 100 && console->gameOver; frame++) {
        network.link().sent.clear();
        console->sendOwnState();
        for (const SentMessage& sent : network.link().sent) {
            GameMessage m;
            ASSERT_TRUE(decodeGameMessage(sent.bytes.data() + sent.bytes.size() - GAME_MESSAGE_SIZE, GAME_MESSAGE_SIZE, &m));
            EXPECT_NE(m.type, MESSAGE_FRAG_LIMIT);
            if (m.type == MESSAGE_TIME_LIMIT)
                leftAtNotices.push_back(console->endCountdown);
        }
        console->runEndCountdown();
    }
    ASSERT_GE(leftAtNotices.size(), 3u);
    EXPECT_FLOAT_EQ(leftAtNotices[0], 10);
    for (float left : leftAtNotices)
        EXPECT_GT(left, 3);

    selectedMap = 0;
    console->initGameBy(1, PLAY_NETWORK);
    console->playerSlot = 3;
    receive(0, noticeOf(MESSAGE_FRAG_LIMIT, 0));
    EXPECT_EQ(console->gameOver, 1);
    console->endCountdown = 4;
    receive(0, noticeOf(MESSAGE_FRAG_LIMIT, 0));
    EXPECT_EQ(console->gameOver, 1);
    EXPECT_FLOAT_EQ(console->endCountdown, 4);
}

} // namespace
