#include "tests/control/console_fixture.h"

#include "control/cheat_codes.h"
#include "shell/startup.h"

namespace {

struct Record {
    int slot, team, kills, deaths;
};

struct RankingCase {
    const char* name;
    std::vector<Record> players;
    std::vector<int> order;  // slots by place
    std::vector<int> places; // place of each slot of `order`
};

// Most kills first, then fewer deaths, then the lower slot; equal records
// share a place and the next place skips; no team, no place.
TEST_F(ConsoleTest, PlayersRankByKillsThenDeathsAndShareEqualPlaces)
{
    const RankingCase cases[] = {
        {"shared first places", {{0, 0, 5, 1}, {1, 1, 5, 1}, {2, 2, 3, 0}}, {0, 1, 2}, {1, 1, 3}},
        {"fewer deaths first", {{0, 0, 4, 3}, {1, 1, 4, 1}}, {1, 0}, {1, 2}},
        {"a spectator is not ranked", {{0, 0, 1, 0}, {3, -1, 9, 0}, {5, 4, 2, 2}}, {5, 0}, {1, 2}},
        {"shared middle places", {{2, 0, 1, 0}, {4, 0, 3, 1}, {6, 0, 3, 1}, {8, 0, 0, 0}}, {4, 6, 2, 8}, {1, 1, 3, 4}},
    };
    for (const RankingCase& c : cases) {
        SCOPED_TRACE(c.name);
        console.reset(new Console);
        for (const Record& r : c.players) {
            Actor& actor = console->stage.actors[r.slot];
            actor.team = r.team;
            actor.kills = r.kills;
            actor.deaths = r.deaths;
        }
        console->playerSlot = 0;
        console->updateRanking();
        ASSERT_EQ(console->rankedCount, (int)c.order.size());
        for (size_t i = 0; i < c.order.size(); i++) {
            EXPECT_EQ(console->rankOrder[i], c.order[i]) << "place " << i;
            EXPECT_EQ(console->rankPlace[c.order[i]], c.places[i]) << "slot " << c.order[i];
        }
        for (const Record& r : c.players) {
            if (r.team < 0) {
                EXPECT_EQ(console->rankPlace[r.slot], -1) << "slot " << r.slot;
            }
        }
        EXPECT_EQ(console->ownPlace, console->rankPlace[0]);
        EXPECT_EQ(console->getTopActorPtr(), &console->stage.actors[c.order[0]]);
    }
}

// Five team slots: a mission's teams claim them as they come, a sixth team
// gets none and keeps its paint.
TEST_F(ConsoleTest, TeamSlotsHoldFiveTeamsAndASixthGetsNone)
{
    console->stage.teamPlay = 1;
    console->playKind = PLAY_SINGLE;
    console->initTeamSlots();
    for (int slot = 0; slot < TEAM_SLOT_COUNT; slot++)
        EXPECT_EQ(console->getTeamIdBy(slot), -1);
    const int teams[] = {7, 3, 7, 11, 2, 40};
    const int slots[] = {0, 1, 0, 2, 3, 4};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(console->allocTeamSlotBy(teams[i]), slots[i]) << "team " << teams[i];
    EXPECT_EQ(console->allocTeamSlotBy(41), -1);
    EXPECT_EQ(console->getTeamSlotBy(41), -1);
    EXPECT_EQ(console->allocTeamSlotBy(-1), -1);
    EXPECT_EQ(console->getTeamSlotBy(11), 2);

    ActorType& type = console->stage.actorTypes[4];
    console->stage.setActorTypePaintBy(4, 0, 60, 0.5f, 0.5f, 60, 0.5f, 0.5f);
    int8_t hue = type.paintHue[0][0], valueA = type.paintValueA[0][0];
    console->paintTeamTypeBy(4, 41);
    EXPECT_EQ(type.paintHue[0][0], hue);
    EXPECT_EQ(type.paintValueA[0][0], valueA);
    console->paintTeamTypeBy(4, 3); // team slot 1, blue
    EXPECT_NE(type.paintHue[0][0], hue);

    console->playKind = PLAY_NETWORK;
    console->initTeamSlots();
    for (int slot = 0; slot < TEAM_SLOT_COUNT; slot++)
        EXPECT_EQ(console->getTeamIdBy(slot), slot);
}

// Team play: the leader is the best player of the leading team's slot;
// without anyone ranked the own machine, and none without an own slot.
TEST_F(ConsoleTest, TheTopActorIsTheLeadingTeamsBestOrTheOwnMachine)
{
    Stage& stage = console->stage;
    stage.teamPlay = 1;
    console->playKind = PLAY_NETWORK;
    console->initTeamSlots();
    console->playerSlot = 2;
    EXPECT_EQ(console->getTopActorPtr(), &stage.actors[2]);
    console->playerSlot = -1;
    EXPECT_EQ(console->getTopActorPtr(), nullptr);
    stage.actors[0] = Actor{};
    stage.actors[0].team = 0;
    stage.actors[0].kills = 9;
    stage.actors[1].team = 1;
    stage.actors[1].kills = 2;
    console->updateRanking();
    stage.teamScores[0] = 1;
    stage.teamScores[1] = 4;
    EXPECT_EQ(console->getTopActorPtr(), &stage.actors[1]);
    stage.teamScores[0] = 4;
    EXPECT_EQ(console->getTopActorPtr(), &stage.actors[0]);
}

// A chat line is a cheat code only as its whole text in the current
// language; the code is left for the speaker's machine.
TEST_F(ConsoleTest, CheatCodesMatchWholeAndInTheirLetterCase)
{
    language = 2;
    const struct {
        const char* line;
        int index;
    } cases[] = {{cheatCodeTextBy(0), 0}, {cheatCodeTextBy(4), 4}, {"IRON SKIN", -1}, {"iron skin ", -1},
                 {"iron", -1},           {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        console->stage.actors[3].pendingCheat = -1;
        EXPECT_EQ(console->findCheatCodeBy(3, c.line), c.index);
        EXPECT_EQ(console->stage.actors[3].pendingCheat, c.index);
    }
    std::string english = cheatCodeTextBy(1);
    language = 1;
    EXPECT_EQ(console->findCheatCodeBy(3, english.c_str()), -1);
    EXPECT_EQ(console->findCheatCodeBy(3, cheatCodeTextBy(1)), 1);
    language = 3;
    EXPECT_EQ(console->findCheatCodeBy(3, english.c_str()), -1);
    language = 2;
}

} // namespace
