/*
 * Runs the data tool's world-run and zone-render commands on freshly built sample data and checks
 * their exit codes, printed text and the picture left on disk. Both commands work on the same
 * directory and write into one output string, which most checks print when they fail.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

// The builder's battle commands on the sample data: a run that prints its
// shots, hits and kills, and a chosen frame of it drawn.
TEST(WorldRunCommand, PrintsShotsHitsAndKillsAndDrawsAChosenFrame)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    std::string output;
    ASSERT_EQ(runProgram({VEMO_DATA_TOOL, "world-run", dir.path(), "Arena", "12", "16"}, ".", &output), 0) << output;
    // Searching from the end finds the last 12.00 s mark, so the totals read after it belong to
    // the end of the run.
    size_t last = output.rfind(" 12.00 s");
    ASSERT_NE(last, std::string::npos) << output;
    int shots = 0, hits = 0, kills = 0;
    ASSERT_EQ(sscanf(output.c_str() + output.find("shots", last), "shots %d hits %d kills %d", &shots, &hits, &kills),
              3)
        << output;
    EXPECT_GT(shots, 0);
    EXPECT_GT(hits, 0);
    EXPECT_GT(kills, 0);

    std::string picture = dir.path() + "/frame.png";
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "zone-render", dir.path(), "Arena", picture, "frame", "200", "8"}, ".",
                         &output),
              0)
        << output;
    struct stat info;
    EXPECT_EQ(stat(picture.c_str(), &info), 0);
    EXPECT_NE(output.find("frame 200 of 8 machines"), std::string::npos) << output;
    // Frame text that is not a plain non-negative number must end with exit code 2.
    for (const char* frame : {"", "x", "12x", "-1", "1e9"}) {
        EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "zone-render", dir.path(), "Arena", picture, "frame", frame}, ".",
                             &output),
                  2)
            << "frame '" << frame << "': " << output;
    }
    // The last argument is the machine count: 8 was accepted above, 101 is refused.
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "zone-render", dir.path(), "Arena", picture, "frame", "5", "101"}, ".",
                         &output),
              2);
}
