#pragma once

#include "control/console.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/performance_counter.h"
#include "shell/data_tables.h"
#include "tests/support/test_support.h"
#include "tools/writers/sample_zones.h"
#include "tools/writers/world_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// A clock that moves a fixed step at every read, so that the frame timers
// and the loading screen's fades run without waiting.
struct SteppedClock {
    static int64_t now;
    static int64_t step;
    static bool read(int64_t* value)
    {
        now += step;
        *value = now;
        return true;
    }
    static bool frequency(int64_t* value)
    {
        *value = 1000000;
        return true;
    }
    SteppedClock(double seconds = 1.0 / 60)
        : previousCounter(performanceCounterReader), previousFrequency(performanceFrequencyReader)
    {
        step = (int64_t)(seconds * 1000000);
        performanceCounterReader = read;
        performanceFrequencyReader = frequency;
    }
    ~SteppedClock()
    {
        performanceCounterReader = previousCounter;
        performanceFrequencyReader = previousFrequency;
    }
    CounterReader previousCounter, previousFrequency;
};

// One sample data directory, GL context and texture pools for the whole
// test program; a fresh game object for every test.
class ConsoleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDataDir;
        ASSERT_TRUE(buildSampleData(dir->path()));
        harness = new WorldHarness;
        ASSERT_TRUE(harness->ready());
        // The window the game adopts at its start.
        glWindowWidth = harness->gl.width;
        glWindowHeight = harness->gl.height;
    }
    static void TearDownTestSuite()
    {
        delete harness;
        harness = nullptr;
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(harness && harness->ready());
        mapCount = SAMPLE_ZONE_COUNT;
        for (int i = 0; i < SAMPLE_ZONE_COUNT; i++)
            strcpy(mapNames[i], sampleZoneNames[i]);
        console.reset(new Console);
    }
    void TearDown() override { console.reset(); }

    // Loads map `map` for play kind 0 or 1 through the loading mode and
    // returns the steps it ran, in order.
    std::vector<int> loadBy(int playKind, int map);

    static TempDataDir* dir;
    static WorldHarness* harness;
    std::unique_ptr<Console> console;
};
