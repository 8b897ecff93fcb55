// The builder's zone-render draws the zone's objects and items.
#include "tests/world/world_fixture.h"

#include "tools/writers/png_image.h"

#include <cstdlib>

// Grey under the zone's slightly blue light.
static bool isGrey(const unsigned char* p)
{
    return abs(p[0] - p[1]) < 20 && abs(p[1] - p[2]) < 20;
}

TEST_F(WorldTest, ZoneRenderShowsObjectsAndItems)
{
    struct Case {
        const char* what;
        std::vector<std::string> view; // x y z heading pitch
        int x, y;                      // a pixel of the grey thing in view
    } cases[] = {
        {"the stacked boxes", {"2000", "100", "300", "0", "0"}, 320, 240},
        {"the first item point", {"-7000", "150", "4300", "0", "100"}, 320, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string picture = dir.path() + "/view.png", output;
        std::vector<std::string> argv = {VEMO_DATA_TOOL, "zone-render", dir.path(), "Arena", picture};
        argv.insert(argv.end(), c.view.begin(), c.view.end());
        ASSERT_EQ(runProgram(argv, ".", &output), 0) << output;
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(readPngFile(picture, &width, &height, rgba));
        ASSERT_EQ(width, 640);
        const unsigned char* thing = &rgba[(c.y * width + c.x) * 4];
        EXPECT_TRUE(isGrey(thing)) << (int)thing[0] << " " << (int)thing[1] << " " << (int)thing[2];
        EXPECT_GT(thing[0], 30);
        // Beside it the coloured walls of the zone.
        EXPECT_FALSE(isGrey(&rgba[(100 * width + 200) * 4]));
    }
}
