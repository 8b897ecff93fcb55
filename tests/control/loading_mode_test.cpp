#include "tests/control/console_fixture.h"

#include "control/loading_screen.h"
#include "foundation/platform/platform_events.h"
#include "shell/game_start.h"
#include "shell/settings.h"

namespace {

// Each play kind starts in its own mode; nothing is loaded yet.
TEST_F(ConsoleTest, EachPlayKindStartsInItsFirstMode)
{
    const struct {
        int isClient, playKind, mode;
    } cases[] = {{0, PLAY_SINGLE, CONSOLE_PLAYING},
                 {0, PLAY_NETWORK, CONSOLE_PLAYING},
                 {1, PLAY_NETWORK, CONSOLE_PLAYING},
                 {0, PLAY_TEST_DRIVE, CONSOLE_TEST_DRIVE},
                 {0, PLAY_REPLAY, CONSOLE_LOADING}};
    for (const auto& c : cases) {
        SCOPED_TRACE("play kind " + std::to_string(c.playKind));
        console->loaded = 1;
        console->gameOver = console->leaving = 1;
        console->initGameBy(c.isClient, c.playKind);
        EXPECT_EQ(console->consoleMode, c.mode);
        EXPECT_EQ(console->isClient, c.isClient);
        EXPECT_EQ(console->playKind, c.playKind);
        EXPECT_EQ(console->loaded, 0);
        EXPECT_EQ(console->framesInMode, 0);
        EXPECT_EQ(console->gameOver, 0);
        EXPECT_EQ(console->leaving, 0);
        EXPECT_EQ(console->playerSlot, 0);
        EXPECT_EQ(console->controls.weaponChoice, -1);
    }
    console->consoleMode = CONSOLE_LEAVE;
    EXPECT_EQ(console->processFrame(), CONSOLE_LEAVE);
}

// Missions and network matches run the same steps, a mission also loading
// its computer machines; each step posts its line on the loading screen.
TEST_F(ConsoleTest, LoadingRunsItsStepsInOrderAndEndsInThePlayingMode)
{
    for (int playKind : {PLAY_SINGLE, PLAY_NETWORK}) {
        SCOPED_TRACE("play kind " + std::to_string(playKind));
        console.reset(new Console);
        std::vector<int> steps = loadBy(playKind, 1);
        EXPECT_EQ(steps, (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(console->consoleMode, CONSOLE_PLAYING);
        EXPECT_EQ(console->loaded, 1);
        EXPECT_EQ(console->framesInMode, 0);
        EXPECT_EQ(stageProgressCallback, nullptr);
        EXPECT_GT(console->stage.groundLayerCount, 0);
        EXPECT_NE(console->crosshairTexture, -1);
        EXPECT_EQ(console->stage.actorSpawnInfoCount, playKind == PLAY_SINGLE ? 3 : 0);
        const char* const lines[] = {".start loading process",      ".load zone information",
                                     ".load obstacle information",  ".analyze collision information",
                                     ".analyze battle field",        ".transmit mission objectives",
                                     ".end loading process"};
        ASSERT_EQ(loadingScreen.progressLineCount, 7);
        for (int i = 0; i < 7; i++)
            EXPECT_STREQ(loadingScreen.progressLines[i], lines[i]);
        EXPECT_GE(loadingScreen.fadeLevel, 1);
    }
}

// Escape ends the game once the step in progress is done, its work complete.
TEST_F(ConsoleTest, EscapeDuringLoadingLeavesAfterTheCurrentStep)
{
    SteppedClock clock;
    selectedMap = 0;
    console->initGameBy(0, PLAY_SINGLE);
    console->processFrame();
    ASSERT_EQ(console->processFrame(), CONSOLE_LOADING); // step 0
    ASSERT_EQ(console->loadingStep, 2);
    platformVirtualKeyState[27] = 0x80;
    int mode = console->processFrame();
    platformVirtualKeyState[27] = 0;
    EXPECT_EQ(mode, CONSOLE_LEAVE);
    EXPECT_EQ(console->consoleMode, CONSOLE_LEAVE);
    EXPECT_GT(console->stage.groundLayerCount, 0);
    EXPECT_EQ(console->loadingStep, 3);
    EXPECT_EQ(console->processFrame(), CONSOLE_LEAVE);
    stageProgressCallback = nullptr;
}

// The crosshair number is the player's to edit: it is held to the eight
// pictures there are.
TEST_F(ConsoleTest, TheCrosshairSettingIsHeldToTheEightPictures)
{
    for (int setting : {-5, 0, 7, 8, 1000}) {
        SCOPED_TRACE(setting);
        keyBindings.crosshairs = setting;
        console.reset(new Console);
        loadBy(PLAY_NETWORK, 0);
        int expected = std::min(std::max(setting, 0), 7);
        TextureId id = textureManagerPtr->getIdBy(
            ("Texture/Crosshair/Crosshair" + std::to_string(expected)).c_str(), 0, nullptr);
        EXPECT_EQ(console->crosshairTexture, id);
    }
    keyBindings.crosshairs = 0;
}

// Steps other than those of a play kind are a fault of the caller.
TEST_F(ConsoleTest, AStepThatAPlayKindDoesNotHaveEndsTheProgram)
{
    TerminationTrap trap;
    CapturedReports reports;
    console->initGameBy(0, PLAY_TEST_DRIVE);
    console->consoleMode = CONSOLE_LOADING;
    console->framesInMode = 1;
    console->loadingStep = 2;
    EXPECT_THROW(console->processFrame(), ProgramTerminated);
    ASSERT_NE(reports.last(), nullptr);
    EXPECT_NE(reports.last()->text.find("next submode not defined(W2:P1:S2) - processLoadingMode()"),
              std::string::npos)
        << reports.last()->text;
}

} // namespace
