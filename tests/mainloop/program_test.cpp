/*
 * Runs the whole program and judges it from outside, by exit code, printed text and files left
 * behind. One test forks and calls WinMain with an observer that records window messages; the
 * others start the built executable in a temporary data directory. Results from the forked run
 * come back through stderr, since its globals are lost when the child ends.
 */
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "shell/config_file.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that the background program inherits this process's environment.
extern char** environ;

namespace {

std::string sequence;
// Counts ticks of timer 888, so that the exit is requested on the first one alone.
int timerTicks;

// Adds one word per message to the sequence. The order of the words is the order in which the
// window procedure's messages arrived.
void observeProgram(uint32_t message, uintptr_t wParam, intptr_t)
{
    switch (message) {
    case WM_CREATE:
        sequence += "create ";
        setTimer(888, 300); // frames run while it is pending
        break;
    case WM_TIMER:
        if (wParam == 888 && ++timerTicks == 1) {
            sequence += "timer ";
            requestExit(0);
        }
        break;
    case WM_CLOSE:
        sequence += "close ";
        break;
    case WM_DESTROY:
        sequence += "destroy";
        // The death test matches the child's stderr, so the collected sequence has to be printed
        // before the process ends. More than one swapped frame counts as running.
        fprintf(stderr, "sequence: %s; frames %s\n", sequence.c_str(), swappedFrames() > 1 ? "ran" : "missing");
        break;
    default:
        break;
    }
}

void runProgramUntilTimer()
{
    // Set before WinMain, because WM_CREATE, which starts the timer, is sent during start-up.
    messageObserver = observeProgram;
    WinMain(1);
}

// The whole program in a data directory, headless: it starts, runs frames,
// gets its timer message, and the exit request shuts it down with code 0.
TEST(Program, RunsFramesTakesTimersAndExitsCleanly)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    // Values far out of their ranges are held to them, not multiplied past int.
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    // Load first, then change two values and write the file back, so the other settings keep their
    // loaded values and the child's start-up meets the extreme ones.
    loadConfigFile();
    soundSettings.effectVolume = 2147483647;
    graphicSettings.colorDepth = 2147483647;
    writeConfigFile();
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // The program ends its process, so it runs in a child and this test goes on to check the files
    // it left.
    EXPECT_EXIT(runProgramUntilTimer(), ::testing::ExitedWithCode(0),
                "sequence: create timer close destroy; frames ran");
    EXPECT_EQ(access((dir.path() + "/initdata/network.cfg").c_str(), R_OK), 0) << "the network settings' defaults";
}

// Starts the program without waiting for it and returns its process id, or -1 when a change of
// folder fails. The caller has to end the process and collect it with waitpid.
pid_t startInBackground(const std::string& folder)
{
    pid_t pid = -1;
    char* argv[] = {const_cast<char*>(VEMO_EXECUTABLE), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char cwd[4096];
    // The spawned program takes over the current folder and looks for its data there, so this
    // process moves into the folder for the spawn and back again afterwards.
    if (!getcwd(cwd, sizeof(cwd)) || chdir(folder.c_str()) != 0)
        return -1;
    posix_spawn(&pid, VEMO_EXECUTABLE, &actions, nullptr, argv, environ);
    if (chdir(cwd) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(Program, SecondInstanceWarnsAndTerminateSignalExitsCleanly)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    pid_t first = startInBackground(dir.path());
    ASSERT_GT(first, 0);
    usleep(2500000); // the first one holds the lock once its start-up wait is over
    std::string output;
    // The second instance leaves with code 0 as well, so the printed warning is what tells it from
    // a normal run.
    EXPECT_EQ(runProgram({VEMO_EXECUTABLE}, dir.path(), &output), 0);
    EXPECT_NE(output.find("This application is already run!!"), std::string::npos) << output;
    kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    // A process killed by the signal itself would fail here: SIGTERM has to lead to a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A video driver without GL: no pixel format can be set on the window.
TEST(Program, AWindowWithoutPixelFormatEndsWithTheInitBoxAndCodeOne)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    std::string output;
    EXPECT_EQ(runProgram({VEMO_EXECUTABLE}, dir.path(), &output), 1) << output;
    EXPECT_NE(output.find("[ERROR] Windows Init Faild"), std::string::npos) << output;
}

TEST(Program, OutsideADataDirectoryItSaysWhereItLookedAndHowToMakeOne)
{
    TempDataDir dir;
    std::string output;
    EXPECT_EQ(runProgram({VEMO_EXECUTABLE}, dir.path(), &output), 255) << output;
    size_t box = output.find("[ERROR] Text Message Data File Not Found\n");
    ASSERT_NE(box, std::string::npos) << output;
    // Everything printed after the box line. Counting its newlines below also proves that nothing
    // follows the hint.
    std::string hint = output.substr(box + strlen("[ERROR] Text Message Data File Not Found\n"));
    EXPECT_NE(hint.find(dir.path()), std::string::npos) << hint;
    EXPECT_NE(hint.find("vemo-data build DIR"), std::string::npos) << hint;
    EXPECT_EQ(std::count(hint.begin(), hint.end(), '\n'), 1) << "one line";
}

} // namespace
