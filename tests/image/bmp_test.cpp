/*
 * Checks that 24-bit BMP files open and that rectangles of them land correctly in pixel buffers.
 * Images whose red and green bytes hold each pixel's own x and y are encoded into a temporary
 * folder, opened with initBy and copied with copyTo, so a misplaced pixel shows where it came
 * from. Fatal errors are caught as exceptions and compared by their report text. The folder object
 * has to exist before a file is written or opened by its bare name.
 */
#include "foundation/image/bmp_rgb_file.h"
#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstring>

// Every pixel tells where it is: red x, green y, blue a mark.
static std::vector<unsigned char> makeImage(int width, int height)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            // The cast keeps the low eight bits, so x 1023 is stored as 255; positions are unique
            // only up to 256 pixels a side.
            p[0] = (unsigned char)x;
            p[1] = (unsigned char)y;
            p[2] = 77;
            p[3] = 0;
        }
    return rgba;
}

static void writeBmp(const TempDataDir& dir, const char* name, int width, int height)
{
    std::vector<unsigned char> bytes;
    encodeBmp(makeImage(width, height).data(), width, height, bytes);
    dir.write(name, bytes);
}

// Runs one call that is expected to terminate and returns the text of its last report; the fixed
// string at the end marks a call that came back. A plain function pointer takes only lambdas
// without captures, which is why the object is passed as an argument.
static std::string terminationOf(void (*run)(BMPRGBFile&), BMPRGBFile& bmp)
{
    CapturedReports reports;
    TerminationTrap trap;
    try {
        run(bmp);
    } catch (const ProgramTerminated& t) {
        EXPECT_EQ(t.code, 1);
        EXPECT_NE(reports.last()->caption.find("class BMPRGBFile"), std::string::npos);
        return reports.last()->text;
    }
    return "no termination";
}

TEST(Bmp, WholeImageInBothRowOrders)
{
    TempDataDir dir;
    writeBmp(dir, "Tex/Plate.bmp", 64, 64);
    BMPRGBFile bmp;
    // The file was written as Tex/Plate.bmp, so the lookup has to bridge both letter case and the
    // backslash.
    ASSERT_NE(bmp.initBy("TEX\\PLATE.BMP"), nullptr);
    EXPECT_EQ(bmp.imageWidth, 64);
    EXPECT_EQ(bmp.imageHeight, 64);
    std::vector<unsigned char> buffer(64 * 64 * 4);
    bmp.copyTo(buffer.data(), 64, 64, 4, 0, 0, 0, 0, 64, 64, true);
    // Bottom-up: buffer row 0 holds the image's bottom row.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 63);
    EXPECT_EQ(buffer[2], 77);
    // makeImage stored 0 in the fourth byte, so this 255 is filled in by copyTo.
    EXPECT_EQ(buffer[3], 255);
    EXPECT_EQ(buffer[(63 * 64 + 5) * 4 + 0], 5);
    EXPECT_EQ(buffer[(63 * 64 + 5) * 4 + 1], 0);
    // The same open file is copied a second time, now at three bytes a pixel, so reading has to
    // start over rather than go on from where the first copy stopped.
    bmp.copyTo(buffer.data(), 64, 64, 3, 0, 0, 0, 0, 64, 64, false);
    EXPECT_EQ(buffer[1], 0); // top-down: row 0 is the top row
    EXPECT_EQ(buffer[(10 * 64 + 9) * 3 + 0], 9);
    EXPECT_EQ(buffer[(10 * 64 + 9) * 3 + 1], 10);
    EXPECT_EQ(buffer[(10 * 64 + 9) * 3 + 2], 77);
    bmp.close();
    EXPECT_EQ(bmp.file, nullptr);
}

TEST(Bmp, RowsOfAnyWidthHonourThePadding)
{
    TempDataDir dir;
    // Rows of 24-bit pixels are padded to a multiple of four bytes: widths 1, 2, 3, 5, 7 and 8
    // need 1, 2, 3, 1, 3 and 0 extra bytes. With three rows, a wrong stride shows from the second
    // stored row on.
    for (int width : {1, 2, 3, 5, 7, 8}) {
        writeBmp(dir, "ODD.BMP", width, 3);
        BMPRGBFile bmp;
        ASSERT_NE(bmp.initBy("ODD.BMP"), nullptr);
        std::vector<unsigned char> buffer((size_t)width * 3 * 3);
        bmp.copyTo(buffer.data(), width, 3, 3, 0, 0, 0, 0, width, 3, false);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < width; x++) {
                EXPECT_EQ(buffer[(y * width + x) * 3 + 0], x) << width;
                EXPECT_EQ(buffer[(y * width + x) * 3 + 1], y) << width;
            }
    }
}

TEST(Bmp, Clipping)
{
    TempDataDir dir;
    writeBmp(dir, "CLIP.BMP", 64, 32);
    BMPRGBFile bmp;
    ASSERT_NE(bmp.initBy("CLIP.BMP"), nullptr);
    // 238 is above any red value of an image 64 pixels wide, so a written pixel can't pass for an
    // untouched one.
    const unsigned char untouched = 0xEE;
    // For example, source x -8 with width 64 leaves buffer x 0 to 7 alone and puts image x 0 to 55
    // at 8 to 63; destination x -60 puts image x 60 to 63 at 0 to 3.
    struct Case {
        const char* what;
        int sourceX, sourceY, destinationX, destinationY, width, height;
        int firstX, lastX, firstY, lastY; // buffer pixels written, -1 for none
    } cases[] = {
        {"left of the image", -8, 0, 0, 0, 64, 4, 8, 63, 0, 3},
        {"above the image", 0, -2, 0, 0, 4, 4, 0, 3, 2, 3},
        {"right of the image", 64, 0, 0, 0, 8, 8, -1, -1, -1, -1},
        {"below the image", 0, 32, 0, 0, 8, 8, -1, -1, -1, -1},
        {"outside the buffer", 0, 0, 80, 0, 8, 8, -1, -1, -1, -1},
        {"left of the buffer", 0, 0, -60, 0, 64, 2, 0, 3, 0, 1},
        {"past the buffer's right", 0, 0, 70, 0, 64, 1, 70, 79, 0, 0},
        {"empty", 0, 0, 0, 0, 0, 5, -1, -1, -1, -1},
    };
    const int bw = 80, bh = 40;
    for (const Case& c : cases) {
        std::vector<unsigned char> buffer(bw * bh * 3, untouched);
        bmp.copyTo(buffer.data(), bw, bh, 3, c.sourceX, c.sourceY, c.destinationX, c.destinationY, c.width,
                   c.height, false);
        for (int y = 0; y < bh; y++)
            for (int x = 0; x < bw; x++) {
                // With -1 for all four bounds no x from 0 up is inside, so the whole buffer has to
                // stay untouched.
                bool inside = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                unsigned char r = buffer[(y * bw + x) * 3];
                if (!inside) {
                    ASSERT_EQ(r, untouched) << c.what << " at " << x << "," << y;
                    continue;
                }
                // The source pixel that lands here.
                int sx = x - c.destinationX + c.sourceX, sy = y - c.destinationY + c.sourceY;
                ASSERT_EQ(r, sx) << c.what << " at " << x << "," << y;
                ASSERT_EQ(buffer[(y * bw + x) * 3 + 1], sy) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(Bmp, RowBufferLimit)
{
    TempDataDir dir;
    writeBmp(dir, "WIDE.BMP", 1100, 1);
    BMPRGBFile bmp;
    ASSERT_NE(bmp.initBy("WIDE.BMP"), nullptr);
    std::vector<unsigned char> buffer(1100 * 4);
    // The image is 1100 pixels wide, but the limit applies to the copied width: 1024 passes and
    // 1025 terminates.
    bmp.copyTo(buffer.data(), 1100, 1, 4, 0, 0, 0, 0, 1024, 1, true);
    EXPECT_EQ(buffer[1023 * 4], 1023 & 255);
    EXPECT_EQ(terminationOf([](BMPRGBFile& b) {
                  std::vector<unsigned char> wide(1100 * 4);
                  b.copyTo(wide.data(), 1100, 1, 4, 0, 0, 0, 0, 1025, 1, true);
              }, bmp),
              "temporary imageWidthA exceeds _SIZE_OF_ROW_BUFFER-copyTo()");
    // A width of 16 is far below the row limit, which leaves the depth of 2 as the reason for this
    // report.
    EXPECT_EQ(terminationOf([](BMPRGBFile& b) {
                  std::vector<unsigned char> small(16 * 2);
                  b.copyTo(small.data(), 16, 1, 2, 0, 0, 0, 0, 16, 1, true);
              }, bmp),
              "invalid bufferDepthA-copyTo()");
}

TEST(Bmp, HeaderFaults)
{
    TempDataDir dir;
    std::vector<unsigned char> good;
    encodeBmp(makeImage(8, 8).data(), 8, 8, good);
    // Offsets 28 and 30 are bits per pixel and compression. Ten bytes end inside the 14-byte file
    // header; forty hold that header and only 26 of the 40 info bytes.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* text;
    } cases[] = {
        {"16-bit", [&] { auto b = good; b[28] = 16; return b; }(), "non-RGB format BMP file-initBy()"},
        {"run-length", [&] { auto b = good; b[30] = 1; return b; }(), "non-RGB format BMP file-initBy()"},
        {"short file header", std::vector<unsigned char>(good.begin(), good.begin() + 10), "can't read header-initBy()"},
        {"short info header", std::vector<unsigned char>(good.begin(), good.begin() + 40), "can't read info-initBy()"},
    };
    for (const Case& c : cases) {
        dir.write("BAD.BMP", c.bytes);
        BMPRGBFile bmp;
        EXPECT_EQ(terminationOf([](BMPRGBFile& b) { b.initBy("BAD.BMP"); }, bmp), c.text) << c.what;
    }
}

TEST(Bmp, MissingFileAndShortPixels)
{
    TempDataDir dir;
    BMPRGBFile bmp;
    CapturedReports reports;
    // A missing file gives null without a report, and the same object is then used for the next
    // open.
    EXPECT_EQ(bmp.initBy("NOWHERE.BMP"), nullptr);
    EXPECT_EQ(bmp.file, nullptr);
    EXPECT_TRUE(reports.reports.empty());

    std::vector<unsigned char> bytes;
    encodeBmp(makeImage(8, 4).data(), 8, 4, bytes);
    // Rows are stored bottom first at 24 bytes each, with no padding for width 8: 54 + 48 + 6 is
    // 108 bytes, which hold image rows 3 and 2 and two pixels of row 1.
    bytes.resize(54 + 8 * 3 * 2 + 6); // two whole rows and two pixels
    dir.write("SHORT.BMP", bytes);
    ASSERT_NE(bmp.initBy("SHORT.BMP"), nullptr);
    std::vector<unsigned char> buffer(8 * 4 * 3, 0xEE);
    bmp.copyTo(buffer.data(), 8, 4, 3, 0, 0, 0, 0, 8, 4, true);
    EXPECT_EQ(buffer[(1 * 8 + 7) * 3 + 1], 2); // the second stored row (image row 2)
    EXPECT_EQ(buffer[(2 * 8 + 1) * 3 + 0], 1);  // a pixel of the partial row
    EXPECT_EQ(buffer[(2 * 8 + 2) * 3 + 0], 0xEE); // the rest keeps what it held
    EXPECT_EQ(buffer[(3 * 8 + 0) * 3 + 0], 0xEE);
    EXPECT_TRUE(reports.reports.empty());
}

TEST(Bmp, HugeSizesFromADamagedHeaderCopyNothing)
{
    TempDataDir dir;
    std::vector<unsigned char> bytes;
    encodeBmp(makeImage(8, 8).data(), 8, 8, bytes);
    // Three bytes for each of 0x70000010 pixels make a row of 5,637,144,624 bytes, more than 32
    // bits can hold, while the file has 192 bytes of pixels. Opening still has to succeed.
    const int32_t huge = 0x70000010;
    // The header fields are little-endian, so this direct copy fits a little-endian host.
    memcpy(&bytes[18], &huge, 4); // biWidth
    memcpy(&bytes[22], &huge, 4); // biHeight
    dir.write("HUGE.BMP", bytes);
    BMPRGBFile bmp;
    ASSERT_NE(bmp.initBy("HUGE.BMP"), nullptr);
    std::vector<unsigned char> buffer(16 * 16 * 4, 0xEE);
    bmp.copyTo(buffer.data(), 16, 16, 4, 0, 0, 0, 0, 16, 16, true);
    for (unsigned char b : buffer)
        ASSERT_EQ(b, 0xEE);
}
