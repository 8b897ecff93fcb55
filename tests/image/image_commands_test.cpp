/*
 * Runs the data tool's image command and checks its exit codes and the files it leaves in a
 * temporary folder. Generated PPM, PGM and PNG images are converted to PTX or BMP and back, then
 * compared, within a tolerance where the coding is lossy and exactly for BMP. Each way back reads
 * the file that the way there wrote, so the order of the runs matters.
 */
#include "foundation/image/ptx_decoder.h"
#include "foundation/platform/data_path.h"
#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/png_image.h"

#include <gtest/gtest.h>

#include <string>

static int runImageTool(const TempDataDir& dir, std::vector<std::string> args, std::string* output)
{
    // The list came by value, so the tool path and the command word go in front without touching
    // the caller's copy.
    args.insert(args.begin(), {VEMO_DATA_TOOL, "image"});
    return runProgram(args, dir.path(), output);
}

static std::string makePpm(int width, int height, char kind, int (*sample)(int x, int y, int c))
{
    // The comment line makes the tool's reader skip a # line between the magic and the size.
    std::string bytes = std::string("P") + kind + "\n# made by the test\n" + std::to_string(width) + " " +
                        std::to_string(height) + "\n255\n";
    int channels = kind == '6' ? 3 : 1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                bytes += (char)sample(x, y, c);
    return bytes;
}

// Callers check the size before they index the result.
static std::vector<unsigned char> readBytes(const char* name)
{
    std::vector<unsigned char> bytes;
    readWholeFile(name, bytes);
    return bytes;
}

TEST(ImageCommands, PpmToPtxAndBackWithAlpha)
{
    TempDataDir dir;
    dir.write("in.ppm", makePpm(32, 16, '6', [](int x, int y, int c) { return c == 0 ? x * 8 : (c == 1 ? y * 16 : 100); }));
    // Alpha changes at x 16, on an edge between 8-pixel blocks, so no block mixes 0 and 255 and
    // both come back nearly exact.
    dir.write("in.pgm", makePpm(32, 16, '5', [](int x, int, int) { return x < 16 ? 0 : 255; }));
    std::string output;
    ASSERT_EQ(runImageTool(dir, {"from-ppm", "in.ppm", "OUT.PTX", "--alpha", "in.pgm", "--quality", "500"}, &output), 0)
        << output;
    std::vector<unsigned char> ptx = readBytes("OUT.PTX");
    ASSERT_GT(ptx.size(), (size_t)PTX_HEADER_SIZE);
    EXPECT_EQ(ptx[10], PTX_TYPE_RGBA & 255);
    // The low byte comes first: 244 | 1 << 8 is 500.
    EXPECT_EQ(ptx[12] | ptx[13] << 8, 500);

    ASSERT_EQ(runImageTool(dir, {"to-ppm", "OUT.PTX", "back.ppm", "back.pgm"}, &output), 0) << output;
    std::vector<unsigned char> ppm = readBytes("back.ppm"), pgm = readBytes("back.pgm");
    const std::string header = "P6\n32 16\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 32 * 16 * 3);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + header.size()), header);
    int pixel = header.size() + (5 * 32 + 20) * 3; // x 20, y 5
    // At x 20, y 5 the source held red 20 * 8 = 160 and green 5 * 16 = 80.
    EXPECT_NEAR(ppm[pixel], 160, 6);
    EXPECT_NEAR(ppm[pixel + 1], 80, 6);
    EXPECT_NEAR(ppm[pixel + 2], 100, 6);
    ASSERT_EQ(pgm.size(), std::string("P5\n32 16\n255\n").size() + 32 * 16);
    // Row 0, x 2 lies in the transparent half; the last byte, x 31, lies in the opaque one.
    EXPECT_NEAR(pgm[pgm.size() - 32 * 16 + 2], 0, 8);
    EXPECT_NEAR(pgm.back(), 255, 8);
}

TEST(ImageCommands, PngInAndOutAndBmp)
{
    TempDataDir dir;
    std::vector<unsigned char> rgba(16 * 8 * 4);
    for (int i = 0; i < 16 * 8; i++) {
        rgba[i * 4 + 0] = (unsigned char)(i * 2);
        rgba[i * 4 + 1] = 50;
        rgba[i * 4 + 2] = (unsigned char)(255 - i);
        // Opaque alpha lets the image pass through a BMP of plain RGB and still compare equal in
        // all four bytes.
        rgba[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(writePngFile(dir.path() + "/in.png", 16, 8, rgba.data()));
    std::string output;
    ASSERT_EQ(runImageTool(dir, {"from-ppm", "in.png", "plate.bmp"}, &output), 0) << output;
    ASSERT_EQ(runImageTool(dir, {"to-ppm", "plate.bmp", "plate.png"}, &output), 0) << output;
    int width, height;
    std::vector<unsigned char> back;
    ASSERT_TRUE(readPngFile(dir.path() + "/plate.png", &width, &height, back));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(back, rgba); // BMP is lossless

    EXPECT_NE(runImageTool(dir, {"from-ppm", "in.png", "odd.ptx", "--quality", "0"}, &output), 0);
    EXPECT_NE(runImageTool(dir, {"to-ppm", "in.png", "x.ppm"}, &output), 0); // not an engine image
    EXPECT_NE(runImageTool(dir, {"to-ppm", "missing.ptx", "x.ppm"}, &output), 0);
    // An unknown subcommand has an exit code of its own, 2; the failures above only have to be
    // nonzero.
    EXPECT_EQ(runImageTool(dir, {"bogus"}, &output), 2);
}
