#include "tests/control/console_fixture.h"

#include "shell/game_start.h"
#include "shell/pilot_profiles.h"

namespace {

// One match end: the set-up, the frame that judges the limits, then the
// frame in which the ten-second count-down runs out.
struct MatchEndCase {
    const char* name;
    int playKind, isClient, teamPlay;
    int fragLimit, timeLimit;
    int ownKills, otherKills; // slot 0 (own, team 0) and slot 1 (team 1)
    int teamScore0, teamScore1;
    int missionClock;
    int map, nextZone, progress;
    // Expected.
    int gameOver, missionWon;
    int mode, mapAfter, progressAfter, leaving, clockAfter;
};

// Maps 0..3, the last is 3.
const MatchEndCase cases[] = {
    {"mission won by frags", 0, 0, 0, 5, 0, 5, 2, 0, 0, 30, 1, 0, 1, 1, 1, 1, 2, 2, 0, 30},
    {"mission lost by frags", 0, 0, 0, 5, 0, 2, 5, 0, 0, 30, 1, 0, 1, 1, 0, 2, 1, 1, 0, 0},
    {"mission lost by time", 0, 0, 0, 0, 1, 0, 0, 0, 0, 60, 1, 0, 1, 1, 0, 2, 1, 1, 0, 0},
    {"time not yet up", 0, 0, 0, 0, 1, 0, 0, 0, 0, 59, 1, 0, 1, 0, 0, 2, 1, 1, 0, 59},
    {"frags not yet reached", 0, 0, 0, 5, 0, 4, 4, 0, 0, 30, 1, 0, 1, 0, 0, 2, 1, 1, 0, 30},
    {"won on the last zone leaves", 0, 0, 0, 5, 0, 5, 0, 0, 0, 30, 3, 0, 3, 1, 1, 2, 3, 3, 1, 30},
    {"won again below the progress replays", 0, 0, 0, 5, 0, 5, 0, 0, 0, 30, 0, 0, 2, 1, 1, 2, 0, 2, 0, 0},
    {"mission team won by its team slot", 0, 0, 1, 5, 0, 0, 0, 5, 1, 30, 1, 0, 1, 1, 1, 1, 2, 2, 0, 30},
    {"mission team lost", 0, 0, 1, 5, 0, 0, 0, 1, 5, 30, 1, 0, 1, 1, 0, 2, 1, 1, 0, 0},
    {"both limits at once", 0, 0, 0, 5, 1, 5, 0, 0, 0, 60, 1, 0, 1, 1, 1, 1, 2, 2, 0, 60},
    {"network next zone", 1, 0, 0, 5, 0, 5, 0, 0, 0, 30, 1, 1, 0, 1, 0, 1, 2, 0, 0, 30},
    {"network next zone wraps", 1, 0, 0, 5, 0, 0, 5, 0, 0, 30, 3, 1, 0, 1, 0, 1, 0, 0, 0, 30},
    {"network same zone again", 1, 0, 0, 0, 1, 0, 0, 0, 0, 61, 2, 0, 0, 1, 0, 2, 2, 0, 0, 0},
    {"network team frags", 1, 0, 1, 5, 0, 0, 0, 2, 5, 30, 2, 0, 0, 1, 0, 2, 2, 0, 0, 0},
    {"a client leaves the limits to the host", 1, 1, 0, 5, 1, 5, 0, 0, 0, 60, 2, 1, 0, 0, 0, 2, 2, 0, 0, 60},
};

TEST_F(ConsoleTest, TheEndOfAMatchFollowsItsLimitsAndTheZoneList)
{
    for (const MatchEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        console.reset(new Console);
        Console& game = *console;
        game.initGameBy(c.isClient, c.playKind);
        Stage& stage = game.stage;
        stage.teamPlay = c.teamPlay;
        game.consoleMode = CONSOLE_PLAYING;
        game.loaded = 1;
        game.matchFragLimit = c.fragLimit;
        game.matchTimeLimit = c.timeLimit;
        selectedMap = c.map;
        nextZoneFlag = c.nextZone;
        currentProfile.progress = c.progress;
        game.initTeamSlots();
        game.playerDesign.team = 0;
        game.allocTeamSlotBy(0);
        game.allocTeamSlotBy(1);
        stage.actors[0].team = 0;
        stage.actors[0].kills = c.ownKills;
        stage.actors[1].team = 1;
        stage.actors[1].kills = c.otherKills;
        stage.teamScores[0] = c.teamScore0;
        stage.teamScores[1] = c.teamScore1;
        stage.missionClock = c.missionClock;
        game.updateRanking();

        game.checkMatchLimits();
        EXPECT_EQ(game.gameOver, c.gameOver);
        EXPECT_EQ(game.missionWon, c.missionWon);
        EXPECT_EQ(game.endCountdown, c.gameOver ? 10 : 0);

        game.frameSeconds = 9;
        EXPECT_EQ(game.runEndCountdown(), 0);
        EXPECT_EQ(game.consoleMode, CONSOLE_PLAYING);
        game.frameSeconds = 2;
        int skipped = game.runEndCountdown();
        bool restarted = c.gameOver && !game.leaving;
        EXPECT_EQ(skipped, restarted ? 1 : 0);
        EXPECT_EQ(game.consoleMode, c.mode);
        EXPECT_EQ(selectedMap, c.mapAfter);
        EXPECT_EQ(currentProfile.progress, c.progressAfter);
        EXPECT_EQ(game.leaving, c.leaving);
        EXPECT_EQ(stage.missionClock, c.clockAfter);
        if (c.mode == CONSOLE_LOADING) {
            EXPECT_STREQ(game.zoneStem, sampleZoneNames[c.mapAfter]);
            EXPECT_EQ(game.framesInMode, 0);
        }
        if (restarted) {
            EXPECT_EQ(game.gameOver, 0);
            EXPECT_EQ(stage.actors[0].kills, 0);
            EXPECT_EQ(game.ownPlace, -1);
        }
    }
    currentProfile.progress = 0;
}

// The host's and the off-line player's request starts a three-second
// leave; a client leaves at once with its notice; the frame after the
// leave asks to end the game.
TEST_F(ConsoleTest, LeavingTakesThreeSecondsOnTheHostAndNoneOnAClient)
{
    for (int isClient : {0, 1}) {
        SCOPED_TRACE(isClient);
        console.reset(new Console);
        Console& game = *console;
        game.initGameBy(isClient, PLAY_NETWORK);
        game.loaded = 1;
        game.frameSeconds = 1;
        game.controls.menuRequest = 1;
        game.serveMenuRequest(false);
        EXPECT_EQ(game.menuOpen, 1);
        EXPECT_EQ(game.leaving, 0);
        game.controls.menuRequest = 1;
        game.serveMenuRequest(true);
        EXPECT_EQ(game.controls.menuRequest, 0);
        EXPECT_EQ(game.leaving, 1);
        EXPECT_EQ(game.leaveTimer, isClient ? 0 : 3);
        EXPECT_EQ(game.notices.leave.pending, isClient);
        EXPECT_EQ(game.notices.serverEnd.pending, 1 - isClient);
        int frames = 0;
        while (!game.controls.menuRequest && frames < 10) {
            game.processLeaving();
            frames++;
        }
        EXPECT_EQ(frames, isClient ? 1 : 3);
    }
}

} // namespace
