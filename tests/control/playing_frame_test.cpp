#include "tests/control/console_fixture.h"

#include "foundation/platform/platform_events.h"
#include "network/peer_session.h"
#include "shell/game_start.h"
#include "shell/settings.h"

#include <GL/gl.h>
#include <cmath>

namespace {

// The first frame after loading: play starts with a free camera at the
// zone's start.
void startPlay(Console& game)
{
    game.processFrame();
    ASSERT_EQ(game.consoleMode, CONSOLE_PLAYING);
    ASSERT_EQ(game.cameraFollowsActor, 0);
}

// The open menu stops the world of a mission; a network match runs on.
TEST_F(ConsoleTest, TheOpenMenuFreezesTheWorldOnlyOffLine)
{
    for (int playKind : {PLAY_SINGLE, PLAY_NETWORK}) {
        SCOPED_TRACE("play kind " + std::to_string(playKind));
        console.reset(new Console);
        loadBy(playKind, 0);
        SteppedClock clock;
        startPlay(*console);
        console->openMenuBy(MENU_MAIN, 3);
        float before = console->stage.missionClock + console->stage.missionClockFraction;
        for (int frame = 0; frame < 30; frame++)
            console->processFrame();
        float after = console->stage.missionClock + console->stage.missionClockFraction;
        EXPECT_EQ(console->menuOpen, 1);
        if (playKind == PLAY_SINGLE)
            EXPECT_EQ(after, before);
        else
            EXPECT_NEAR(after - before, 0.5f, 0.02f);
    }
}

// Fire puts the spectator's machine into the battle at a start point and
// the camera on it; in a mission the computer machines come in with it.
TEST_F(ConsoleTest, FireEntersTheBattleAndTheMissionsMachinesFollow)
{
    loadBy(PLAY_SINGLE, 0);
    SteppedClock clock;
    startPlay(*console);
    Stage& stage = console->stage;
    EXPECT_EQ(stage.actors[0].inUse, 0);
    console->frameSeconds = 1.0f / 60;
    console->controls = ConsoleControls{};
    console->controls.firePressed = 1;
    console->processPlayingBy();
    EXPECT_EQ(stage.actors[0].inUse, 1);
    EXPECT_EQ(stage.actors[0].lifeState, ACTOR_ACTIVE);
    EXPECT_EQ(stage.playerActor, 0);
    EXPECT_EQ(console->cameraFollowsActor, 1);
    EXPECT_EQ(console->designApplied, 1);
    EXPECT_EQ(console->joinRequested, 0);
    EXPECT_EQ(console->playerDesign.team, 0);
    for (int slot = 1; slot < stage.actorSpawnInfoCount; slot++) {
        EXPECT_EQ(stage.actors[slot].inUse, 1) << "slot " << slot;
        EXPECT_EQ(stage.actors[slot].controller, 0) << "slot " << slot;
    }
    // A machine that is gone comes back; one alive stays as it is.
    stage.actors[1].lifeState = ACTOR_GONE;
    int id = stage.actors[2].id;
    console->controls = ConsoleControls{};
    console->processPlayingBy();
    EXPECT_EQ(stage.actors[1].lifeState, ACTOR_ACTIVE);
    EXPECT_EQ(stage.actors[2].id, id);
}

// A client waits for its slot 5 seconds; with a slot it waits for the
// host's zone, and leaves on Escape or after 10 silent seconds.
TEST_F(ConsoleTest, AClientWithoutAZoneFromTheHostIsNotStuck)
{
    const struct {
        const char* name;
        int slotAssigned;
        int escapeAtFrame; // -1 none
        int leavesAfterFrames;
    } cases[] = {
        {"no slot", 0, -1, 301},
        {"a slot, the host silent", 1, -1, 601},
        {"a slot, Escape", 1, 40, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.reset(new Console);
        SteppedClock clock;
        selectedMap = 0;
        console->initGameBy(1, PLAY_NETWORK);
        int frames = 0, mode = CONSOLE_PLAYING;
        while (mode == CONSOLE_PLAYING && frames < 1000) {
            if (frames == 1)
                slotAssigned = c.slotAssigned;
            platformVirtualKeyState[27] = frames + 1 == c.escapeAtFrame ? 0x80 : 0;
            mode = console->processFrame();
            frames++;
        }
        platformVirtualKeyState[27] = 0;
        EXPECT_EQ(mode, CONSOLE_LEAVE);
        EXPECT_NEAR(frames, c.leavesAfterFrames, 2);
        EXPECT_EQ(console->playerSlot, -1);
        EXPECT_EQ(console->loaded, 0);
    }
    slotAssigned = 0;
}

} // namespace

namespace {

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A fallen player's camera looks from behind the wreck at the killer; with
// the killer on the very spot, or the eye on its target, the last
// direction stays instead of a division by zero.
TEST_F(ConsoleTest, TheChaseCameraKeepsItsDirectionWhenTwoPointsMeet)
{
    loadBy(PLAY_SINGLE, 0);
    SteppedClock clock;
    startPlay(*console);
    Console& game = *console;
    Stage& stage = game.stage;
    game.frameSeconds = 1.0f / 60;
    game.controls = ConsoleControls{};
    game.controls.firePressed = 1;
    game.processPlayingBy();
    Actor& own = stage.actors[0];
    Actor& killer = stage.actors[1];
    ASSERT_EQ(own.inUse, 1);
    ASSERT_EQ(killer.inUse, 1);
    own.lifeState = ACTOR_DESTROYED;
    own.lastAttacker = 1;

    killer.current.position = own.current.position + Vec3{0, 0, -4000};
    game.placeCamera();
    Vec3 away = game.chaseAway;
    EXPECT_NEAR(away.z, 1, 1e-2);
    EXPECT_TRUE(finite(game.cameraEye));
    EXPECT_TRUE(finite(game.cameraDir));

    killer.current.position = own.current.position + Vec3{0, 0.85f * own.radius, 0};
    game.placeCamera();
    EXPECT_EQ(game.chaseAway.x, away.x);
    EXPECT_EQ(game.chaseAway.z, away.z);
    EXPECT_TRUE(finite(game.cameraEye));

    Vec3 direction = game.cameraDir;
    game.cameraEye = game.chaseTarget = killer.current.position;
    game.placeChaseCamera(&killer);
    EXPECT_TRUE(finite(game.cameraDir));
    game.cameraEye = game.chaseTarget = own.current.position;
    game.cameraDir = direction;
    own.lifeState = ACTOR_ACTIVE;
    game.selectedView = 0; // the chase view
    game.placeCamera();
    EXPECT_EQ(game.cameraDir.x, direction.x);
    EXPECT_EQ(game.cameraDir.y, direction.y);
    EXPECT_EQ(game.cameraDir.z, direction.z);
}

} // namespace

namespace {

// The left edge of the picture, where no HUD piece lies.
std::vector<unsigned char> leftStrip()
{
    glFinish();
    std::vector<unsigned char> pixels(16 * 64 * 4);
    glReadPixels(8, 200, 16, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Before loading the playing mode draws nothing; once loaded its frame shows
// the zone from the camera: the ground under a spectator at the start.
TEST_F(ConsoleTest, ThePlayingFrameDrawsTheZoneOnceLoaded)
{
    SteppedClock clock;
    selectedMap = 0;
    console->initGameBy(0, PLAY_SINGLE);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    console->processFrame();
    for (size_t i = 0; i < leftStrip().size(); i += 4)
        ASSERT_EQ(leftStrip()[i + 1], 0) << "drawn before loading";
    loadBy(PLAY_SINGLE, 0);
    console->processFrame();
    console->cameraPitch = 300; // down at the ground
    console->processFrame();
    std::vector<unsigned char> pixels = leftStrip();
    const float* clear = console->stage.clearColor;
    int ground = 0, magenta = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        magenta += r == 255 && g == 0 && b == 255;
        bool clearColour = std::abs(r - clear[0] * 255) < 3 && std::abs(g - clear[1] * 255) < 3 &&
                           std::abs(b - clear[2] * 255) < 3;
        ground += !clearColour;
    }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(ground, (int)pixels.size() / 4 / 2);
}

} // namespace

namespace {

// The colour at window (x, y) with y from the top.
std::vector<int> windowPixelAt(int x, int y)
{
    glFinish();
    uint8_t p[4];
    glReadPixels(x, getWindowHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

bool isWhite(const std::vector<int>& p)
{
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}

// Crosshair 0 has arms from 4 pixels out and no dot: in battle its centre
// shows the world behind and only its arms are white.
TEST_F(ConsoleTest, TheCrosshairShowsTheBattleBetweenItsArms)
{
    keyBindings.crosshairs = 0;
    loadBy(PLAY_SINGLE, 0);
    SteppedClock clock;
    startPlay(*console);
    console->frameSeconds = 1.0f / 60;
    console->controls = ConsoleControls{};
    console->controls.firePressed = 1;
    console->processPlayingBy();
    ASSERT_TRUE(console->ownActorAlive());
    console->controls = ConsoleControls{};
    console->processFrame();
    int cx = getWindowWidth() / 2, cy = getWindowHeight() / 2;
    std::vector<int> centre = windowPixelAt(cx, cy), arm = windowPixelAt(cx + 12, cy);
    EXPECT_FALSE(isWhite(centre)) << centre[0] << "," << centre[1] << "," << centre[2];
    EXPECT_TRUE(isWhite(arm)) << arm[0] << "," << arm[1] << "," << arm[2];

    // The same draw over a known colour, in the state the frame left.
    Actor& own = console->stage.actors[console->stage.playerActor];
    own.currentItem = -1;
    own.threatened = 0;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    console->renderStatusPanel();
    const struct {
        int dx, dy;
        bool ink;
    } probes[] = {{0, 0, false}, {2, 2, false}, {-3, 0, false}, {0, 3, false}, {-20, -20, false},
                  {12, 0, true}, {-12, 0, true}, {0, 12, true},  {0, -20, true}};
    for (const auto& probe : probes) {
        std::vector<int> p = windowPixelAt(cx + probe.dx, cy + probe.dy);
        SCOPED_TRACE(std::to_string(probe.dx) + "," + std::to_string(probe.dy) + ": " + std::to_string(p[0]) + "," +
                     std::to_string(p[1]) + "," + std::to_string(p[2]));
        if (probe.ink) {
            EXPECT_TRUE(isWhite(p));
        } else {
            EXPECT_LT(p[0], 16);
            EXPECT_LT(p[1], 16);
            EXPECT_GT(p[2], 240);
        }
    }
}

} // namespace
