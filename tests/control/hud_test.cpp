#include "tests/control/console_fixture.h"

#include "control/hud.h"
#include "foundation/platform/gl_window.h"
#include "tools/writers/hud_cells.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

TEST(HudCounterTest, FragsBlinkRedBelowTwo)
{
    const struct {
        int missing;
        float fraction;
        const char* text;
        int red, visible;
    } cases[] = {
        {5, 0.7f, "5", 0, 1}, {2, 0.7f, "2", 0, 1}, {1, 0.2f, "1", 1, 1}, {1, 0.7f, "1", 1, 0}, {0, 0.6f, "0", 1, 0},
        {-3, 0.1f, "-3", 1, 1},
    };
    for (const auto& c : cases) {
        HudCounter counter = fragCounterBy(c.missing, c.fraction);
        EXPECT_EQ(std::string(counter.text), c.text);
        EXPECT_EQ(counter.red, c.red) << c.missing;
        EXPECT_EQ(counter.visible, c.visible) << c.missing << " at " << c.fraction;
    }
}

TEST(HudCounterTest, TheTimeShowsWhatIsLeftAndNeverMoreThanTheLimit)
{
    const struct {
        int minutes, clock;
        float fraction;
        const char* text;
        int red, visible;
    } cases[] = {
        {15, 0, 0.7f, "15:00", 0, 1},   {15, 61, 0.7f, "13:59", 0, 1}, {1, 49, 0.7f, "00:11", 0, 1},
        {1, 50, 0.7f, "00:10", 1, 0},   {1, 50, 0.3f, "00:10", 1, 1},  {1, 60, 0.3f, "00:00", 1, 1},
        {1, 3600, 0.3f, "00:00", 1, 1},
    };
    for (const auto& c : cases) {
        HudCounter counter = timeCounterBy(c.minutes, c.clock, c.fraction);
        EXPECT_EQ(std::string(counter.text), c.text) << c.clock;
        EXPECT_EQ(counter.red, c.red) << c.clock;
        EXPECT_EQ(counter.visible, c.visible) << c.clock;
    }
}

TEST(MenuEntriesTest, HiddenEntriesAreSkippedWithWrapping)
{
    const struct {
        const char* name;
        bool network, teamMatch, hasTeam;
        int first;
        std::vector<int> downs; // the choices after each down from the first
    } cases[] = {
        {"off-line without a team", false, false, false, MENU_ENTRY_JOIN, {2, 3, 0}},
        {"off-line with a team", false, false, true, MENU_ENTRY_HELP, {3, 2}},
        {"off-line team match", false, true, true, MENU_ENTRY_HELP, {3, 2}},
        {"network match", true, false, true, MENU_ENTRY_JOIN, {2, 3, 0}},
        {"network team match", true, true, true, MENU_ENTRY_JOIN, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown[MENU_ENTRY_COUNT];
        shownMenuEntriesBy(c.network, c.teamMatch, c.hasTeam, shown);
        int choice = firstMenuChoiceBy(shown);
        EXPECT_EQ(choice, c.first);
        std::vector<int> downs;
        for (size_t i = 0; i < c.downs.size(); i++)
            downs.push_back(choice = stepMenuChoiceBy(choice, 1, shown));
        EXPECT_EQ(downs, c.downs);
        EXPECT_EQ(stepMenuChoiceBy(c.first, -1, shown), MENU_ENTRY_QUIT);
    }
}

class InGameMenuTest : public ConsoleTest {
protected:
    void frameWith(int up, int down, int select, int back, float seconds = 0.1f)
    {
        Console& game = *console;
        game.controls = ConsoleControls{};
        game.controls.menuUp = up;
        game.controls.menuDown = down;
        game.controls.menuSelect = select;
        game.controls.menuBack = back;
        game.frameSeconds = seconds;
        game.processMenuBy();
    }
    void fadeIn()
    {
        for (int i = 0; i < 3; i++)
            frameWith(0, 0, 0, 0);
    }
};

// The mended fade: it grows every frame, and keys are served from 0.25 s.
TEST_F(InGameMenuTest, NoKeyIsServedBeforeTheMenuHasFadedIn)
{
    console->initGameBy(0, PLAY_SINGLE);
    console->openMenuBy(MENU_CONFIRM_QUIT, 0);
    frameWith(0, 0, 1, 0);
    frameWith(0, 0, 1, 0);
    EXPECT_EQ(console->menuOpen, 1);
    EXPECT_EQ(console->controls.menuRequest, 0);
    EXPECT_FLOAT_EQ(console->menuFadeTime, 0.2f);
    frameWith(0, 0, 1, 0);
    EXPECT_EQ(console->menuOpen, 0);
    EXPECT_EQ(console->controls.menuRequest, 1);
}

TEST_F(InGameMenuTest, QuitYesLeavesAndNoStays)
{
    for (int no : {0, 1}) {
        console->initGameBy(0, PLAY_SINGLE);
        console->playerDesign.team = 0;
        console->openMenuBy(MENU_MAIN, 0);
        EXPECT_EQ(console->menuChoice, MENU_ENTRY_HELP);
        fadeIn();
        frameWith(0, 1, 0, 0);
        EXPECT_EQ(console->menuChoice, MENU_ENTRY_QUIT);
        frameWith(0, 0, 1, 0);
        EXPECT_EQ(console->menuKind, MENU_CONFIRM_QUIT);
        EXPECT_EQ(console->menuChoice, 0);
        fadeIn();
        frameWith(0, no, 0, 0);
        frameWith(0, 0, 1, 0);
        EXPECT_EQ(console->menuOpen, 0);
        EXPECT_EQ(console->controls.menuRequest, no ? 0 : 1);
    }
}

TEST_F(InGameMenuTest, JoinHelpAndBackCloseTheMenu)
{
    console->initGameBy(0, PLAY_SINGLE);
    console->playerDesign.team = -1;
    console->openMenuBy(MENU_MAIN, 2);
    EXPECT_EQ(console->menuChoice, MENU_ENTRY_HELP);
    fadeIn();
    frameWith(1, 0, 0, 0);
    EXPECT_EQ(console->menuChoice, MENU_ENTRY_JOIN);
    frameWith(0, 0, 1, 0);
    EXPECT_EQ(console->joinChosen, 1);
    EXPECT_EQ(console->menuOpen, 0);
    console->openMenuBy(MENU_MAIN, MENU_ENTRY_HELP);
    fadeIn();
    frameWith(0, 0, 1, 0);
    EXPECT_EQ(console->helpShown, 1);
    console->openMenuBy(MENU_TEAM, 0);
    fadeIn();
    frameWith(0, 0, 0, 1);
    EXPECT_EQ(console->menuOpen, 0);
    console->playerSlot = -1;
    console->openMenuBy(MENU_MAIN, 1);
    EXPECT_EQ(console->menuKind, MENU_CONFIRM_QUIT);
}

// RED and BLUE: in a network match the teams of team slots 0 and 1;
// off-line team 0 shown by the chosen slot.
TEST_F(InGameMenuTest, TheTeamMenuChoosesRedOrBlue)
{
    const struct {
        const char* name;
        int playKind, down, team, slotOfTeam;
    } cases[] = {
        {"network red", PLAY_NETWORK, 0, 4, 0},
        {"network blue", PLAY_NETWORK, 1, 9, 1},
        {"off-line red", PLAY_SINGLE, 0, 0, 0},
        {"off-line blue", PLAY_SINGLE, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.reset(new Console);
        Console& game = *console;
        game.initGameBy(0, c.playKind);
        game.teamSlots[0] = c.playKind == PLAY_NETWORK ? 4 : 0;
        game.teamSlots[1] = c.playKind == PLAY_NETWORK ? 9 : 1;
        game.playerDesign.team = -1;
        game.stage.actorTypes[0].team = -1;
        game.openMenuBy(MENU_TEAM, 0);
        fadeIn();
        frameWith(0, c.down, 0, 0);
        EXPECT_EQ(game.menuChoice, c.down);
        frameWith(0, 0, 1, 0);
        EXPECT_EQ(game.menuOpen, 0);
        EXPECT_EQ(game.playerDesign.team, c.team);
        EXPECT_EQ(game.stage.actorTypes[0].team, c.team);
        EXPECT_EQ(game.getTeamSlotBy(c.team), c.slotOfTeam);
        EXPECT_EQ(game.joinRequested, 1);
        EXPECT_EQ(game.notices.teamJoin.pending, 1);
    }
}

// Pixels of the HUD under the offscreen driver.
class HudPixelTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        w = harness->gl.width;
        h = harness->gl.height;
        console->initGameBy(0, PLAY_SINGLE);
        glViewport(0, 0, w, h);
        setProjectionBy(0, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The pixel at window (x, y) with y from the top.
    std::vector<int> pixelAt(int x, int y)
    {
        uint8_t p[4];
        glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // Pool textures may keep fewer bits per channel.
    void expectCellAt(int x, int y, const HudCell& cell)
    {
        std::vector<int> p = pixelAt(x, y);
        EXPECT_NEAR(p[0], cell.r, 8) << x << "," << y;
        EXPECT_NEAR(p[1], cell.g, 8) << x << "," << y;
        EXPECT_NEAR(p[2], cell.b, 8) << x << "," << y;
    }
    int w = 0, h = 0;
};

TEST_F(HudPixelTest, AFlashOfOneTintsTheScreenHalfRed)
{
    Actor& own = console->stage.actors[0];
    own.inUse = 1;
    own.lifeState = ACTOR_ACTIVE;
    own.hitFlash = 1;
    own.currentItem = -1;
    own.threatened = 0;
    console->renderStatusPanel();
    std::vector<int> p = pixelAt(w / 2, 4);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(HudPixelTest, ThePanelAndTheMenuFrameComeFromTheirCells)
{
    Actor& own = console->stage.actors[0];
    own.inUse = 1;
    own.lifeState = ACTOR_ACTIVE;
    own.hitFlash = 0;
    own.currentItem = -1;
    own.currentAmmoKind = 2;
    own.currentSlot = 1;
    console->stage.viewActor = 0;
    console->renderStatusPanel();
    const std::vector<HudCell> panel = hudCellsOf(3), marks = hudCellsOf(4);
    ASSERT_FALSE(panel.empty());
    // The panel's cell over window x 16..272, y 8..82 above the bottom.
    expectCellAt(30, h - 78, panel[0]);
    // Ammunition box 2 is the current kind, the others are not.
    expectCellAt(w - 130 + 10, h - 38, panel[1 + 2 * 2]);
    expectCellAt(w - 252 + 10, h - 38, panel[2]);
    // Slot mark 1 is the current slot.
    expectCellAt(w - 252 + 40 + 3, h - 69, marks[0]);
    expectCellAt(w - 252 + 3, h - 69, marks[1]);

    glClear(GL_COLOR_BUFFER_BIT);
    setHudColor(1, 1, 1, 1);
    console->renderMenuFrame(200, 200, 440, 280);
    const std::vector<HudCell> frame = hudCellsOf(6);
    float sx = w / 640.0f, sy = h / 480.0f;
    const struct {
        float x, y;
        int cell;
    } probes[] = {{184, 184, 0}, {320, 184, 1}, {456, 184, 2}, {184, 240, 3}, {320, 240, 4},
                  {456, 240, 5}, {184, 296, 6}, {320, 296, 7}, {456, 296, 8}};
    for (const auto& p : probes)
        expectCellAt((int)(p.x * sx), (int)(p.y * sy), frame[p.cell]);
}

} // namespace
