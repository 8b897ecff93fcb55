#include "tests/control/console_fixture.h"

#include "control/cheat_codes.h"
#include "shell/startup.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class MessageLogTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        language = 2;
        console->initGameBy(0, PLAY_NETWORK);
        console->resetMessagesBy(60);
        for (int slot = 0; slot < 4; slot++) {
            snprintf(console->stage.actors[slot].name, sizeof(console->stage.actors[slot].name), "pilot%d", slot);
            snprintf(console->stage.actorTypes[slot].name, sizeof(console->stage.actorTypes[slot].name), "type%d",
                     slot);
        }
    }
    void TearDown() override
    {
        language = 2;
        ConsoleTest::TearDown();
    }
    std::vector<std::string> live() const
    {
        std::vector<std::string> texts;
        const MessageLog& log = console->messageLog;
        for (int i = log.logTail; i < log.logHead; i++)
            texts.push_back(log.entries[i % MESSAGE_LOG_SIZE].text);
        return texts;
    }
    int lastKind() const
    {
        const MessageLog& log = console->messageLog;
        return log.entries[(log.logHead - 1) % MESSAGE_LOG_SIZE].kind;
    }
};

TEST_F(MessageLogTest, FiveWritesLeaveTheLastFour)
{
    std::vector<int> returned;
    for (int i = 0; i < 5; i++)
        returned.push_back(console->addMessageBy(0, "line %d", i));
    EXPECT_EQ(live(), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4"}));
    EXPECT_EQ(console->messageLog.logTail, 1);
    EXPECT_EQ(returned, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(console->logShowTime, 5);
    EXPECT_FLOAT_EQ(console->messageLog.entries[4].timeLeft, 60);
}

// Entries that run out together leave one per frame, oldest first.
TEST_F(MessageLogTest, ExpiriesLeaveOneFrameApart)
{
    console->addMessageBy(0, "a");
    console->addMessageBy(0, "b");
    console->addMessageBy(0, "c");
    console->ageMessagesBy(59);
    EXPECT_EQ(live().size(), 3u);
    console->ageMessagesBy(1);
    EXPECT_EQ(live(), (std::vector<std::string>{"b", "c"}));
    console->ageMessagesBy(0.01f);
    EXPECT_EQ(live(), (std::vector<std::string>{"c"}));
    console->ageMessagesBy(0.01f);
    EXPECT_TRUE(live().empty());
    console->ageMessagesBy(1);
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(console->messageLog.logTail, console->messageLog.logHead);
}

TEST_F(MessageLogTest, ChatKindsFollowTheTeamSlot)
{
    Console& game = *console;
    game.teamSlots[0] = 7;
    game.teamSlots[1] = 3;
    game.teamSlots[2] = -1;
    const struct {
        int team, kind;
    } cases[] = {{7, 3}, {3, 2}, {-1, 1}, {9, 1}};
    for (const auto& c : cases) {
        game.addChatMessageBy(1, "%s %n hi", c.team);
        EXPECT_EQ(lastKind(), c.kind) << c.team;
        EXPECT_EQ(live().back(), "[pilot1]%s %n hi");
    }
}

TEST_F(MessageLogTest, AnnouncersLogTheirTextInTheLanguage)
{
    Console& game = *console;
    game.matchFragLimit = 20;
    game.matchTimeLimit = 15;
    game.playerSlot = 0;
    game.stage.teamPlay = 1;
    const struct {
        const char* name;
        std::function<void()> call;
        int kind;
        std::string english;
    } cases[] = {
        {"connect", [&] { game.announceConnectBy(2); }, 0, "pilot2 has been connected."},
        {"leave", [&] { game.announceLeaveBy(2); }, 0, "pilot2 has left the game."},
        {"join team", [&] { game.announceJoinBy(2, 1); }, 0, "type2 has joined blue team."},
        {"spectator", [&] { game.announceTeamChangeBy(2, -1); }, 0, "type2 becomes a spectator"},
        {"change", [&] { game.announceTeamChangeBy(2, 0); }, 0, "type2 has changed team to red."},
        {"server end", [&] { game.announceServerEnd(); }, 4, "The server ends the game."},
        {"user end", [&] { game.announceUserEnd(); }, 4, "The user ends the game."},
        {"frag limit", [&] { game.announceFragLimit(); }, 4, "Frag limit(20) reached."},
        {"time limit", [&] { game.announceTimeLimit(); }, 4, "Time limit(15 minutes) reached."},
        {"cheat", [&] { game.announceCheatBy(3, 1); }, 4,
         std::string("pilot3 has used cheat code(") + cheatCodeTextBy(1) + ")."},
        {"kill others", [&] { game.announceKillBy(2, 3); }, 0, "pilot3 has crushed pilot2."},
        {"kill own", [&] { game.announceKillBy(2, 0); }, 4, "pilot0 has crushed pilot2."},
        {"suicide", [&] { game.announceKillBy(2, 2); }, 0, "pilot2 killed himself."},
        {"own suicide", [&] { game.announceKillBy(0, 0); }, 4, "pilot0 killed himself."},
        {"lost", [&] { game.announceConnectionLost(); }, 4, "Network connection lost. The game ends."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        language = 2;
        int head = game.messageLog.logHead;
        c.call();
        ASSERT_EQ(game.messageLog.logHead, head + 1);
        EXPECT_EQ(live().back(), c.english);
        EXPECT_EQ(lastKind(), c.kind);
        // The Korean form is a different text of the same event.
        language = 1;
        c.call();
        ASSERT_EQ(game.messageLog.logHead, head + 2);
        EXPECT_NE(live().back(), c.english);
        EXPECT_EQ(lastKind(), c.kind);
        language = 0;
        c.call();
        EXPECT_EQ(game.messageLog.logHead, head + 2);
    }
}

TEST_F(MessageLogTest, KoreanTextsAreKsX1001Bytes)
{
    language = 1;
    console->stage.teamPlay = 1;
    console->announceJoinBy(2, 0);
    EXPECT_EQ(live().back(), "type2\xB4\xD4\xC0\xCC \xC0\xFB\xBB\xF6\xC6\xC0\xBF\xA1 "
                             "\xC7\xD5\xB7\xF9\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.");
    console->stage.teamPlay = 0;
    console->announceJoinBy(2, 0);
    EXPECT_EQ(live().back(), "type2\xB4\xD4\xC0\xCC \xC0\xFC\xC5\xF5\xBF\xA1 "
                             "\xC2\xFC\xBF\xA9\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.");
}

TEST_F(MessageLogTest, AKillWithoutASlotLogsNothing)
{
    for (auto pair : {std::pair{-1, 2}, std::pair{2, -1}, std::pair{-1, -1}, std::pair{(int)ACTOR_COUNT, 2}}) {
        console->announceKillBy(pair.first, pair.second);
        EXPECT_EQ(console->messageLog.logHead, 0);
    }
    console->announceConnectBy(-1);
    console->announceCheatBy(ACTOR_COUNT, 0);
    EXPECT_EQ(console->messageLog.logHead, 0);
}

// Team slots are claimed as teams appear; a sixth team finds none and is
// named by its number.
TEST_F(MessageLogTest, ASixthTeamIsNamedByItsNumber)
{
    Console& game = *console;
    for (int& slot : game.teamSlots)
        slot = -1;
    game.stage.teamPlay = 1;
    const char* names[] = {"red", "blue", "green", "white", "black", "15"};
    for (int i = 0; i < 6; i++) {
        game.announceJoinBy(1, 10 + i);
        EXPECT_EQ(live().back(), std::string("type1 has joined ") + names[i] + " team.");
    }
    EXPECT_EQ(game.teamSlots[4], 14);
}

TEST_F(MessageLogTest, TheCentreLineShowsForTwoSeconds)
{
    console->setCenterMessageBy(std::string(400, 'c').c_str());
    EXPECT_FLOAT_EQ(console->messageLog.centerTimer, 2.0f);
    EXPECT_EQ(strlen(console->messageLog.centerText), (size_t)MESSAGE_TEXT_SIZE - 1);
}

} // namespace
