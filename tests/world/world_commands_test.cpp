// The builder's zone commands over a built data directory, and a frame of
// a loaded zone.
#include "tests/world/world_fixture.h"

#include "tools/writers/sample_zones.h"

#include <GL/gl.h>

// Runs the data tool as a separate program to list one zone and load every sample zone, judging it
// by its exit code and printed text, then renders a loaded zone in this process to check who
// clears the frame. Both tests work on the sample data directory the fixture builds.
TEST_F(WorldTest, ZoneCommandsListAndLoadEverySampleZone)
{
    std::string output;
    ASSERT_EQ(runProgram({VEMO_DATA_TOOL, "zone-info", dir.path() + "/Map/Arena.bfd"}, ".", &output), 0) << output;
    for (const char* section : {"section 1 objects", "section 2 play info", "section 3 mission",
                                "section 4 actors", "section 5 ground"})
        EXPECT_NE(output.find(section), std::string::npos) << section;
    for (const char* zone : sampleZoneNames) {
        ASSERT_EQ(runProgram({VEMO_DATA_TOOL, "zone-load", dir.path(), zone}, ".", &output), 0) << output;
        // This progress line marks the end of a load, so the check needs more than an exit code of
        // 0.
        EXPECT_NE(output.find("-2 0 .end loading process"), std::string::npos) << output;
    }
    // A zone without a file must fail with a non-zero code and name the path it tried.
    EXPECT_NE(runProgram({VEMO_DATA_TOOL, "zone-load", dir.path(), "Nowhere"}, ".", &output), 0);
    EXPECT_NE(output.find("can not open file Map/Nowhere.bfd - loadGroundInfoFrom()"), std::string::npos) << output;
}

TEST_F(WorldTest, FrameClearsToTheZoneColourOnlyWhenItAsks)
{
    struct Case {
        int clearColorEnabled;
        unsigned char expected[3];
    } cases[] = {{1, {77, 102, 140}}, {0, {255, 0, 0}}};
    world->loadZone("Arena");
    Stage& s = *world->stage;
    // Looking up into an empty sky: the frame keeps what the clear left.
    s.sphereBackgroundKind = 0;
    // The view goes straight up, so the up vector has to be -z: y would be parallel to the
    // direction and leave the camera without a sideways axis.
    s.setCameraBy({0, 2000, 8000}, {0, 1, 0}, {0, 0, -1}, 60, 640, 480, 10, 50000, 0.016f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clearColorEnabled);
        // Red stands in the buffer before the frame, so a frame that does not clear leaves 255, 0,
        // 0 in the middle.
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        s.clearColorEnabled = c.clearColorEnabled;
        s.renderWorldBy(&world->viewVolume, 640, 480);
        unsigned char pixel[4];
        world->gl.readPixel(320, 240, pixel);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(pixel[i], c.expected[i], 2) << i;
    }
}
