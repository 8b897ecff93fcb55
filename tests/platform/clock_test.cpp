/*
 * Tests the interface clock and the frame timer against a counter the tests move by hand. The
 * fixture swaps the global reader functions for fakes, so adding to fakeCounter is what makes time
 * pass. At the default frequency of 1000000 one tick is a microsecond.
 */
#include "foundation/platform/performance_counter.h"
#include "foundation/platform/time_sync.h"
#include "foundation/platform/timer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

int64_t fakeCounter;
int64_t fakeFrequency;

bool readFakeCounter(int64_t* value)
{
    *value = fakeCounter;
    return true;
}

bool readFakeFrequency(int64_t* value)
{
    *value = fakeFrequency;
    // A frequency of 0 acts as a machine without a counter.
    return fakeFrequency > 0;
}

class FakeClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        performanceCounterReader = readFakeCounter;
        performanceFrequencyReader = readFakeFrequency;
        fakeCounter = 1000;
        fakeFrequency = 1000000;
        // The timer keeps its state in globals, so it is reset for each test. The readers and the
        // frequency must be in place before initTimer runs.
        timerFirstCall = 1;
        sameTimeCount = 0;
        initTimer();
    }
    void TearDown() override
    {
        performanceCounterReader = saved.counter;
        performanceFrequencyReader = saved.frequency;
    }
    // Filled when the fixture is constructed, before SetUp replaces the readers.
    struct {
        CounterReader counter = performanceCounterReader;
        CounterReader frequency = performanceFrequencyReader;
    } saved;
};

TEST_F(FakeClock, InterfaceClockStartsAtZeroAndNeverGoesBack)
{
    EXPECT_EQ(getTime(), 0.0);
    fakeCounter += 500000;
    EXPECT_DOUBLE_EQ(getTime(), 0.5);
    EXPECT_DOUBLE_EQ(getTime(), 0.5); // within one tick
    fakeCounter -= 10;                // a small step back
    EXPECT_DOUBLE_EQ(getTime(), 0.5);
    // The step back became the new base, so all 110 ticks count: 0.5 + 0.00011. Measured from the
    // old peak it would be 0.5001.
    fakeCounter += 110;
    EXPECT_DOUBLE_EQ(getTime(), 0.50011); // counted from where it stepped back to
}

TEST_F(FakeClock, InterfaceClockCrossesTheCounterWrap)
{
    fakeCounter = 0xFFFFFF00LL;
    EXPECT_EQ(getTime(), 0.0);
    // 0x100000100 - 0xFFFFFF00 is 0x200, or 512 ticks.
    fakeCounter = 0x100000100LL; // low 32 bits wrapped to 0x100
    EXPECT_DOUBLE_EQ(getTime(), 512e-6);
}

TEST_F(FakeClock, FastCountersAreShiftedToAtMostTwoMegahertz)
{
    fakeFrequency = 3000000000LL;
    initTimer();
    // A shift of 10 leaves 2929687 ticks a second, still above two million; 11 leaves 1464843.
    EXPECT_EQ(timerShift, 11);
    EXPECT_DOUBLE_EQ(secondsPerTick, 1.0 / (3000000000LL >> 11));
}

TEST_F(FakeClock, FrameTimeIsClampedAndRatedAfterASecond)
{
    TimeSync sync;
    EXPECT_FLOAT_EQ(sync.getFrameTime(), 0.0f);
    fakeCounter += 200000; // 0.2 s
    EXPECT_EQ(sync.getFrameTime(), 0.06666667f);
    for (int i = 0; i < 79; i++) {
        fakeCounter += 10000;
        sync.getFrameTime();
    }
    EXPECT_EQ(sync.framesPerSecond, 0.0f); // 0.99 s gathered
    fakeCounter += 20000;
    EXPECT_FLOAT_EQ(sync.getFrameTime(), 0.02f);
    // The rate uses unclamped time, 0.2 + 0.79 + 0.02 = 1.01 s, and counts all 82 calls, including
    // the first, which returned 0.
    EXPECT_NEAR(sync.framesPerSecond, 82 / 1.01, 1e-3);
    sync.clear();
    fakeCounter += 5000000;
    EXPECT_FLOAT_EQ(sync.getFrameTime(), 0.0f); // starts over
}

TEST_F(FakeClock, NoCounterIsFatalForTheFrameTimer)
{
    // SetUp already started the timer with a working frequency, so the failure arises in
    // TimeSync's own use of the counter.
    fakeFrequency = 0;
    CapturedReports reports;
    TerminationTrap trap;
    TimeSync sync;
    EXPECT_THROW(sync.getFrameTime(), ProgramTerminated);
    ASSERT_NE(reports.last(), nullptr);
    EXPECT_EQ(reports.last()->text, "invalid system time");
    EXPECT_NE(reports.last()->caption.find("Error in class TimeSync - Termination at"), std::string::npos);
}

} // namespace
