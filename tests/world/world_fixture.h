#pragma once

#include "tests/models/fatal_report.h"
#include "tests/support/test_support.h"
#include "tools/writers/world_harness.h"
#include "tools/writers/zone_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A built sample data directory with the world set up in it; zones under
// test are written as "Map\Test.bfd".
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(buildSampleData(dir.path()));
        world = std::make_unique<WorldHarness>();
        ASSERT_TRUE(world->ready());
    }

    void writeZone(const std::vector<uint8_t>& bytes, const char* name = "Test")
    {
        dir.write(std::string("Map/") + name + ".bfd", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }

    void writeZone(const ZoneSource& zone) { writeZone(encodeZoneFile(zone)); }

    // The text of the fatal report that loading "Test" ends with, "" if none.
    std::string loadFailure()
    {
        return fatalTextOf([&] { world->loadZone("Test"); });
    }

    TempDataDir dir;
    std::unique_ptr<WorldHarness> world;
};
