/*
 * Checks what SIGTERM and SIGINT do in two situations. While a message box is open, or when one
 * opens after the signal came, the program exits with code 0. Otherwise the signal is only noted,
 * and the next peekMessage runs the request handler once.
 */
#include "foundation/platform/message_box.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/terminate_signal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

int requests;

void countRequest()
{
    requests++;
}

int boxSignal;

// A box that nobody closes: the signal arrives while it is open.
void boxThatStaysOpen(const char*, const char*)
{
    // The signal is raised from inside the box, and the endless pause leaves the exit on that
    // signal as the way out.
    raise(boxSignal);
    for (;;)
        pause();
}

void openBoxThatStaysOpen(int signal)
{
    setTerminateRequestHandler(countRequest);
    boxSignal = signal;
    messageBoxFunction = boxThatStaysOpen;
    showMessageBox("This application is already run!!", "Warning");
}

// The signal came before the box opened (during the start-up wait, say).
void openBoxAfterSignal(int signal)
{
    setTerminateRequestHandler(countRequest);
    raise(signal);
    messageBoxFunction = boxThatStaysOpen;
    boxSignal = 0; // raising 0 sends nothing
    showMessageBox("This application is already run!!", "Warning");
}

TEST(TerminateSignal, EndsTheProgramWithCodeZeroWhileABoxIsOpen)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (int signal : {SIGTERM, SIGINT}) {
        // Each case runs in a child process, so the handler and box function it installs do not
        // reach the other tests.
        EXPECT_EXIT(openBoxThatStaysOpen(signal), ::testing::ExitedWithCode(0), "") << signal;
        EXPECT_EXIT(openBoxAfterSignal(signal), ::testing::ExitedWithCode(0), "") << signal;
    }
}

TEST(TerminateSignal, OutsideABoxItIsARequestTheMessagePumpRuns)
{
    setTerminateRequestHandler(countRequest);
    requests = 0;
    raise(SIGTERM);
    EXPECT_EQ(requests, 0) << "nothing runs inside the signal handler";
    peekMessage();
    EXPECT_EQ(requests, 1);
    peekMessage();
    EXPECT_EQ(requests, 1) << "one signal, one request";
    // Restores the default actions, so later tests in this process are not left with the handlers
    // used here.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

} // namespace
