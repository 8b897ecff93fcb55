#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/panel_opening.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/main_window.h"
#include "shell/text_entry.h"
#include "shell/title_screen.h"
#include "shell/tunnel.h"
#include "tests/support/test_support.h"

#include <GL/gl.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>

extern char** environ;

namespace {

// Watches the program once per loop pass (a timer with no period fires every
// pass) and plays the player's part: a key on the title, then on the pilot
// select (an empty list, so the name entry opens by itself) ESCAPE to leave
// the entry, ESCAPE to ask to quit, O to confirm and RETURN to skip the
// ending.
struct Flow {
    std::string modes;
    int lastMode = -1;
    int pressFrame = -1;
    int framesToPilotSelect = -1;
    int titleFrames = -1;
    int quitStep = 0;
    bool endingSeen = false;
    bool secondKey = false;
    bool titleDrawn = false;
} flow;

void pushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    handlePlatformEvent(&event);
}

bool somethingDrawn()
{
    unsigned char pixels[64 * 4];
    glReadBuffer(GL_FRONT);
    glReadPixels(288, 200, 64, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (int i = 0; i < 64 * 4; i += 4)
        if (pixels[i] || pixels[i + 1] || pixels[i + 2])
            return true;
    return false;
}

// Each step waits for the screen to be ready for its key, presses it, and
// releases it on the next pass.
void quitPilotSelect()
{
    struct Step {
        SDL_Scancode key;
        bool (*ready)();
    };
    static const Step steps[] = {
        {SDL_SCANCODE_ESCAPE, [] { return textBoxWindow != 0 && !panelAnimating; }},
        {SDL_SCANCODE_ESCAPE,
         [] { return pilotSelectState == PILOT_LIST && !panelAnimating && !textBoxWindow && inputCooldown <= 0; }},
        {SDL_SCANCODE_O, [] { return pilotSelectState == PILOT_QUIT_CONFIRM && !panelAnimating; }},
        {SDL_SCANCODE_RETURN, [] { return endingActive != 0; }},
    };
    int index = flow.quitStep / 2;
    if (index >= (int)(sizeof(steps) / sizeof(steps[0])))
        return;
    if (flow.quitStep % 2 == 1) {
        pushKey(steps[index].key, false);
        flow.quitStep++;
    } else if (steps[index].ready()) {
        pushKey(SDL_SCANCODE_SPACE, false);
        pushKey(steps[index].key, true);
        flow.endingSeen |= endingActive != 0;
        flow.quitStep++;
    }
}

void watchEveryPass()
{
    int frames = swappedFrames();
    if (interfaceMode != flow.lastMode) {
        flow.modes += std::to_string(interfaceMode) + " ";
        flow.lastMode = interfaceMode;
        if (interfaceMode == 210 && flow.pressFrame >= 0) {
            flow.framesToPilotSelect = frames - flow.pressFrame;
            flow.titleFrames = titleEndFrames;
        }
    }
    bool ready = inputCooldown <= 0 && transitionState == TRANSITION_IDLE;
    if (interfaceMode == 200 && ready && flow.pressFrame < 0 && titleFadeIn >= 1) {
        flow.titleDrawn = somethingDrawn();
        pushKey(SDL_SCANCODE_RETURN, true);
        flow.pressFrame = frames;
    } else if (interfaceMode == 200 && flow.pressFrame >= 0 && frames >= flow.pressFrame + 10 && !flow.secondKey) {
        pushKey(SDL_SCANCODE_RETURN, false);
        pushKey(SDL_SCANCODE_SPACE, true); // a second key while the title ends changes nothing
        flow.secondKey = true;
    } else if (interfaceMode == 210) {
        quitPilotSelect();
    }
}

void observeFlow(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        watchEveryPass();
    else if (message == WM_DESTROY)
        // The watcher may see a change a pass or two late (a pass handles one
        // message, and the injected keys post theirs), so the count allows it.
        fprintf(stderr, "modes %s; steps %d; title frames %d, %s; title %s; ending %s\n", flow.modes.c_str(),
                loadSteps, flow.titleFrames,
                flow.framesToPilotSelect >= 19 && flow.framesToPilotSelect <= 21 ? "on time" : "late",
                flow.titleDrawn ? "drawn" : "empty", flow.endingSeen ? "shown" : "skipped");
}

void runFlow()
{
    messageObserver = observeFlow;
    WinMain(1);
}

TEST(ProgramFlow, LoadingTitleAndPilotSelectAsAPlayerSeesThem)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runFlow(), ::testing::ExitedWithCode(0),
                "modes 100 200 210 ; steps 38; title frames 19, on time; title drawn; ending shown");
}

TEST(ProgramFlow, StartUpFailuresShowTheirBoxes)
{
    TempDataDir dir;
    std::string output;
    EXPECT_EQ(runProgram({VEMO_EXECUTABLE}, dir.path(), &output), 255);
    EXPECT_NE(output.find("[ERROR] Text Message Data File Not Found"), std::string::npos) << output;

    ASSERT_TRUE(buildSampleData(dir.path()));
    ASSERT_EQ(remove((dir.path() + "/initdata/mapinfo.dat").c_str()), 0);
    EXPECT_EQ(runProgram({VEMO_EXECUTABLE}, dir.path(), &output), 255);
    EXPECT_NE(output.find("[ERROR] Map Infomation Data File Not Found"), std::string::npos) << output;
}

TEST(ProgramFlow, WithoutASoundDeviceTheProgramRunsSilent)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    pid_t program = -1;
    char* argv[] = {const_cast<char*>(VEMO_EXECUTABLE), nullptr};
    posix_spawn(&program, VEMO_EXECUTABLE, nullptr, nullptr, argv, environ);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_GT(program, 0);
    sleep(5); // past the start-up wait and the loading screen
    int status = 0;
    EXPECT_EQ(waitpid(program, &status, WNOHANG), 0) << "the program ended by itself";
    kill(program, SIGTERM);
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
