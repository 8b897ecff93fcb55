/*
 * Checks the PTX image decoder, its tables and the matching encoder. Small files are built bit by
 * bit with BitString and makePtx, so the expected pixels follow from the codes by hand; larger
 * ones come from the encoder and are compared with their source image. Files go through a
 * temporary folder because the decoder loads by name or from an open file. Bad input ends in a
 * termination, which a trap turns into an exception, and its exit code and stderr text are then
 * compared. ptxInit runs before each decode that is to get as far as the image data.
 */
#include "foundation/image/ptx_decoder.h"
#include "foundation/platform/byte_io.h"
#include "tests/support/test_support.h"
#include "tools/writers/ptx_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Coded data written bit by bit from strings such as "010 1 1010".
struct BitString {
    std::vector<unsigned char> bytes;
    // Number of bits taken in the last byte. Starting at 8, as if a byte were full, makes the
    // first bit append a byte, so an empty string has no bytes.
    int used = 8;

    // Fills each byte from its top bit down: 010 1 1010 becomes 01011010, the single byte 0x5A.
    // Spaces only group the codes for the reader. Returning the object lets calls be chained.
    BitString& put(const char* bits)
    {
        for (; *bits; bits++) {
            if (*bits == ' ')
                continue;
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            if (*bits == '1')
                bytes.back() |= (unsigned char)(0x80 >> used);
            used++;
        }
        return *this;
    }
    // Ends the current byte, whose remaining bits stay 0, so the next bit opens a new one. A
    // second call in a row adds nothing.
    BitString& align()
    {
        used = 8;
        return *this;
    }
};

// Luminance: DC category 0 "00", 1 "010"; AC end of block "1010".
// Chrominance: DC category 0 "00"; AC end of block "00".
static const char* const FLAT_LUMINANCE = "00 1010";
static const char* const FLAT_CHROMINANCE = "00 00";

static std::vector<unsigned char> makePtx(int width, int height, int type, int quality, const BitString& coded,
                                          int version = 256)
{
    ByteWriter w;
    // The count of 4 takes in the terminating zero. The fields after it put the type at offset 10
    // and the quality at 12, which other tests read back, and bring the header to 16 bytes. Values
    // are written unchecked so that the refusal cases can pass bad ones.
    w.bytes("PTX", 4);
    w.i16((int16_t)version);
    // Sizes are stored in blocks of 8 pixels, so 64 is written as 8 and -8 as -1.
    w.i16((int16_t)(width / 8));
    w.i16((int16_t)(height / 8));
    w.i16((int16_t)type);
    w.i16((int16_t)quality);
    w.i16(0);
    w.bytes(coded.bytes.data(), coded.bytes.size());
    return w.data;
}

// Writes channel after channel, each with all its blocks and then padded to a whole byte. Channels
// 0 and 3, luminance and alpha, share one code table, and channels 1 and 2 use the other. Two
// blocks of luminance take 12 bits and so fill two bytes.
static BitString flatChannels(int blocks, int channels)
{
    BitString bits;
    for (int c = 0; c < channels; c++) {
        for (int b = 0; b < blocks; b++)
            bits.put(c == 0 || c == 3 ? FLAT_LUMINANCE : FLAT_CHROMINANCE);
        bits.align();
    }
    return bits;
}

struct Decoded {
    int kind = 0, width = 0, height = 0;
    // Room for the largest image, because the size is known only after decoding. The 0xAA filling
    // shows whether the decoder wrote past the pixels it reported.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(PTX_MAX_PIXELS * 4, 0xAA);
    int pixel(int x, int y, int channel) const
    {
        // The decoder packs pixels at the depth of their kind, so the index depends on kind and
        // width as it set them.
        int depth = kind == PTX_KIND_RGBA ? 4 : 3;
        return pixels[((size_t)y * width + x) * depth + channel];
    }
};

// Meant for files that decode: no termination is trapped here, so a refused file would not be
// turned into a comparable result.
static Decoded decodeFile(const std::vector<unsigned char>& bytes)
{
    TempDataDir dir;
    dir.write("IMAGE.RAW", bytes);
    ptxInit();
    Decoded d;
    ptxLoadFrom("IMAGE.RAW", d.pixels.data(), &d.kind, &d.width, &d.height);
    return d;
}

// Runs the decoder on bytes that must be refused: the exit code and stderr.
static std::string refusalOf(const std::vector<unsigned char>& bytes)
{
    TempDataDir dir;
    dir.write("BAD.RAW", bytes);
    ptxInit();
    TerminationTrap trap;
    std::vector<unsigned char> pixels(PTX_MAX_PIXELS * 4);
    int kind, width, height;
    // The capture has to be closed on both paths. Catching the exception first and fetching the
    // text afterwards does that, and leaves code at 0 when the decoder simply returns.
    testing::internal::CaptureStderr();
    int code = 0;
    try {
        ptxLoadFrom("BAD.RAW", pixels.data(), &kind, &width, &height);
    } catch (const ProgramTerminated& t) {
        code = t.code;
    }
    std::string err = testing::internal::GetCapturedStderr();
    // Any outcome other than exit code -1 gives a text that no expected message equals, so the
    // caller's comparison fails and prints the reason.
    return code == -1 ? err : "decoded, or a wrong exit code: " + std::to_string(code);
}

TEST(Ptx, FlatChannelsDecodeToGrey)
{
    // All coefficients are zero, so each plane sits at the middle value 128, and neutral
    // chrominance keeps red, green and blue equal.
    Decoded rgb = decodeFile(makePtx(8, 8, PTX_TYPE_RGB, 100, flatChannels(1, 3)));
    EXPECT_EQ(rgb.kind, PTX_KIND_RGB);
    EXPECT_EQ(rgb.width, 8);
    EXPECT_EQ(rgb.height, 8);
    for (int i = 0; i < 8 * 8 * 3; i++)
        ASSERT_EQ(rgb.pixels[i], 128) << i;
    EXPECT_EQ(rgb.pixels[8 * 8 * 3], 0xAA); // nothing past the image

    Decoded rgba = decodeFile(makePtx(16, 8, PTX_TYPE_RGBA, 75, flatChannels(2, 4)));
    EXPECT_EQ(rgba.kind, PTX_KIND_RGBA);
    for (int i = 0; i < 16 * 8 * 4; i++)
        ASSERT_EQ(rgba.pixels[i], 128) << i;
}

TEST(Ptx, DcPredictorRestartsPerChannel)
{
    BitString bits;
    // Category 1 with the bit 1 is a difference of +1. At quality 100 one DC step is worth two
    // levels, so 128 becomes 130.
    bits.put("010 1 1010").align(); // Y: difference +1 gives 130
    bits.put(FLAT_CHROMINANCE).align();
    bits.put(FLAT_CHROMINANCE).align();
    Decoded d = decodeFile(makePtx(8, 8, PTX_TYPE_RGB, 100, bits));
    for (int i = 0; i < 8 * 8 * 3; i++)
        ASSERT_EQ(d.pixels[i], 130) << i; // a carried predictor would tint G and B
}

TEST(Ptx, BlocksLandInRasterOrder)
{
    // 64 × 64: block 8 (the first of the second block row) alone is brighter.
    BitString bits;
    // DC values are coded as differences from the block before. Block 9 therefore takes the +1 of
    // block 8 back with -1; without it every later block would be 130 too.
    for (int b = 0; b < 64; b++)
        bits.put(b == 8 ? "010 1 1010" : (b == 9 ? "010 0 1010" : FLAT_LUMINANCE));
    bits.align();
    for (int c = 1; c < 3; c++) {
        for (int b = 0; b < 64; b++)
            bits.put(FLAT_CHROMINANCE);
        bits.align();
    }
    Decoded d = decodeFile(makePtx(64, 64, PTX_TYPE_RGB, 100, bits));
    EXPECT_EQ(d.width, 64);
    // Eight blocks make a row, so block 8 covers x 0 to 7 and y 8 to 15. These two are its
    // opposite corners; the pixels after them lie above, to the right and below, and in block 1,
    // where a swap of rows and columns would put it.
    EXPECT_EQ(d.pixel(0, 8, 0), 130);
    EXPECT_EQ(d.pixel(7, 15, 0), 130);
    EXPECT_EQ(d.pixel(0, 7, 0), 128);
    EXPECT_EQ(d.pixel(8, 8, 0), 128);
    EXPECT_EQ(d.pixel(0, 16, 0), 128);
    EXPECT_EQ(d.pixel(8, 0, 0), 128);
}

TEST(Ptx, QuantizerFollowsTheQuality)
{
    int q100[64], q50[64];
    ptxBuildQuantizer(100, q100);
    ptxBuildQuantizer(50, q50);
    EXPECT_EQ(q100[0], 64);
    for (int i = 0; i < 64; i++) {
        // Half the quality doubles the step. Cutting fractions off allows one more: 10.6 is kept
        // as 10, while its double 21.2 is kept as 21, which is 2 * 10 + 1.
        EXPECT_GE(q50[i], 2 * q100[i]) << i;
        EXPECT_LE(q50[i], 2 * q100[i] + 1) << i;
    }
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 64; i++) {
        // i / 8 is divided as integers before pi comes in, so it is the row number; i % 8 below is
        // the column.
        double su = i / 8 ? sqrt(2.0) * cos(i / 8 * pi / 16) : 1.0;
        double sv = i % 8 ? sqrt(2.0) * cos(i % 8 * pi / 16) : 1.0;
        // Factors carry 14 fraction bits: entry 0 is 16384, and entry 1 is 16384 * 1.41421 *
        // 0.980785, rounded to 22725.
        EXPECT_EQ(ptxScaleFactors[i], (int)lround(16384 * su * sv)) << i;
    }
}

TEST(Ptx, CodeTablesArePrefixCodesOfTheirSymbols)
{
    for (const PtxHuffmanTable* tables : {ptxDcTables, ptxAcTables})
        for (int c = 0; c < 2; c++) {
            const PtxHuffmanTable& source = tables[c];
            int total = 0;
            double kraft = 0;
            for (int l = 0; l < 16; l++) {
                total += source.counts[l];
                // counts[l] is the number of codes of l + 1 bits, and each of them uses up 1 /
                // 2^(l+1) of the code space. A sum above 1 could not be a prefix code.
                kraft += source.counts[l] / double(1 << (l + 1));
            }
            EXPECT_EQ(total, source.symbolCount);
            // The cases with sixteen 1 bits in a row depend on this gap: no entry may match them.
            EXPECT_LT(kraft, 1.0); // the all-ones code stays free
            bool seen[256] = {};
            for (int i = 0; i < source.symbolCount; i++) {
                EXPECT_FALSE(seen[source.symbols[i]]) << "symbol " << (int)source.symbols[i];
                seen[source.symbols[i]] = true;
            }
            if (tables == ptxAcTables) { // end of block, 16 zeros, and every run with sizes 1..10
                // The high four bits are the run of zeros and the low four the size, so 0x11 is
                // run 1, size 1. Sixteen runs with ten sizes and the two special symbols make 162
                // entries.
                for (int s = 0; s < 256; s++)
                    EXPECT_EQ(seen[s], s == 0 || s == 0xF0 || ((s & 15) >= 1 && (s & 15) <= 10)) << s;
            }
        }
    // The zigzag walks the anti-diagonals of the block, alternating direction.
    for (int k = 1; k < 64; k++) {
        // Row plus column numbers the anti-diagonal. From entry to entry it may stay or grow by
        // one; the step from 1 to 8, for example, stays on diagonal 1.
        int a = ptxZigzag[k - 1], b = ptxZigzag[k];
        int da = a / 8 + a % 8, db = b / 8 + b % 8;
        EXPECT_TRUE(db == da || db == da + 1) << k;
    }
}

static std::vector<unsigned char> makeSharpImage(int width, int height, int pattern)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            bool on;
            switch (pattern) {
            case 0: on = ((x / 4) + (y / 4)) & 1; break;        // checkers
            case 1: on = (x * 7 + y * 3) % 23 < 11; break;       // slanted stripes
            case 2: on = (x - 20) * (x - 20) + (y - 24) * (y - 24) < 180; break; // a disc
            default: // smooth ramps
                // At the 64 by 48 pixels of the round trip none of the four ramps passes 255 or
                // drops below 0, so no cast wraps and puts a hard edge into the smooth image.
                p[0] = (unsigned char)(x * 3);
                p[1] = (unsigned char)(y * 4);
                p[2] = (unsigned char)(128 + x - y);
                p[3] = (unsigned char)(x + y);
                // Goes on to the next pixel, because on is not set for this pattern.
                continue;
            }
            p[0] = on ? 230 : 20;
            p[1] = on ? 40 : 200;
            // Blue stays a ramp in the on/off patterns, from 0 to 251 at width 64, so the channels
            // don't all change together.
            p[2] = (unsigned char)(x * 255 / width);
            p[3] = on ? 255 : 0;
        }
    return rgba;
}

TEST(Ptx, EncoderRoundTripStaysClose)
{
    for (int pattern = 0; pattern < 4; pattern++)
        for (bool alpha : {false, true}) {
            const int w = 64, h = 48;
            std::vector<unsigned char> image = makeSharpImage(w, h, pattern);
            std::vector<unsigned char> file;
            // encodePtxAt keeps to the quality it is given, so the error bounds below belong to
            // exactly 400.
            ASSERT_TRUE(encodePtxAt(image.data(), w, h, alpha, 400, file));
            Decoded d = decodeFile(file);
            ASSERT_EQ(d.width, w);
            ASSERT_EQ(d.height, h);
            int channels = alpha ? 4 : 3;
            double total = 0;
            int worst = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    for (int c = 0; c < channels; c++) {
                        // The source has four bytes a pixel even without alpha, while pixel() goes
                        // by the decoded depth; the two indexes can't be shared.
                        int e = abs(d.pixel(x, y, c) - image[((size_t)y * w + x) * 4 + c]);
                        total += e;
                        worst = e > worst ? e : worst;
                    }
            double mean = total / (w * h * channels);
            // Hard edges lose more in the block transform than ramps do, hence the wider bounds
            // for the first three patterns.
            EXPECT_LT(mean, pattern == 3 ? 1.5 : 6.0) << "pattern " << pattern;
            EXPECT_LT(worst, pattern == 3 ? 8 : 64) << "pattern " << pattern;
        }
}

// A plane of one value (an opaque alpha, a grey field) comes back as close
// as the step allows: the extremes always, every value from quality 200 on,
// where the DC step is one level.
TEST(Ptx, ConstantPlanesDecodeToTheirValue)
{
    const int w = 16, h = 16;
    for (int quality : {20, 40, 75, 100, 200, 400})
        for (int value = 0; value < 256; value++) {
            std::vector<unsigned char> image((size_t)w * h * 4, (unsigned char)value);
            std::vector<unsigned char> file;
            ASSERT_TRUE(encodePtxAt(image.data(), w, h, true, quality, file));
            Decoded d = decodeFile(file);
            int quantizer[64];
            ptxBuildQuantizer(quality, quantizer);
            // The quantizer is in 64ths of half a step. At quality 100 it is 64, a step of two
            // levels, and rounding to the nearest step misses by at most 1; at quality 50 it would
            // be 128 or 129 and allow 2.
            int allowed = value == 0 || value == 255 || quality >= 200 ? 0 : quantizer[0] / 64;
            // The four source bytes are equal, so red, green, blue and alpha all have to come back
            // as the same value.
            for (int c = 0; c < 4; c++)
                ASSERT_LE(abs(d.pixel(5, 9, c) - value), allowed)
                    << "value " << value << ", quality " << quality << ", channel " << c;
        }
}

TEST(Ptx, AlphaIsChannelThreeAsDecoded)
{
    // Grey pixels whose alpha equals their grey: the luminance and alpha
    // planes code alike, so the alpha bytes must equal the decoded grey.
    const int w = 32, h = 32;
    std::vector<unsigned char> image((size_t)w * h * 4);
    for (int i = 0; i < w * h; i++) {
        // Mixes fast and slow changes so that the blocks have real detail. Losses are expected at
        // quality 80, but they have to be the same in both planes.
        unsigned char v = (unsigned char)((i * 37) ^ (i >> 3));
        memset(&image[i * 4], v, 4);
    }
    std::vector<unsigned char> file;
    ASSERT_TRUE(encodePtxAt(image.data(), w, h, true, 80, file));
    Decoded d = decodeFile(file);
    ASSERT_EQ(d.kind, PTX_KIND_RGBA);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            ASSERT_EQ(d.pixel(x, y, 3), d.pixel(x, y, 0)) << x << "," << y;
}

TEST(Ptx, EncoderLowersTheQualityUntilTheDataFits)
{
    const int w = 256, h = 256;
    std::vector<unsigned char> noise((size_t)w * h * 4);
    // A fixed seed gives the same noise in each run. The arithmetic wraps at 32 bits, and the top
    // byte is used because the low bits of such a generator repeat after short periods.
    uint32_t state = 7;
    for (unsigned char& b : noise) {
        state = state * 1103515245u + 12345u;
        b = (unsigned char)(state >> 24);
    }
    std::vector<unsigned char> file, again;
    // Noise hardly compresses, so the coded data outgrows its limit at quality 100. encodePtxAt
    // reports that as failure, where encodePtx goes on to lower qualities.
    EXPECT_FALSE(encodePtxAt(noise.data(), w, h, true, 100, file));
    ASSERT_TRUE(encodePtx(noise.data(), w, h, true, 100, file));
    EXPECT_LE(file.size(), (size_t)PTX_HEADER_SIZE + PTX_MAX_CODED_SIZE);
    // The header carries the quality that finally fitted, low byte first, and not the 100 asked
    // for.
    int quality = file[12] | file[13] << 8;
    EXPECT_LT(quality, 100);
    EXPECT_GE(quality, 1);
    ASSERT_TRUE(encodePtx(noise.data(), w, h, true, 100, again));
    EXPECT_EQ(again, file); // deterministic
    Decoded d = decodeFile(file);
    EXPECT_EQ(d.width, 256);
    EXPECT_FALSE(encodePtxAt(noise.data(), 12, 8, false, 90, file)); // not a multiple of 8
    // The noise buffer holds 256 by 256 pixels, so this size has to be refused before the pixels
    // are read.
    EXPECT_FALSE(encodePtxAt(noise.data(), 512, 256, false, 90, file));
}

TEST(Ptx, PackItemDecodesFromTheFilePosition)
{
    TempDataDir dir;
    std::vector<unsigned char> pack(100, 0x55);
    std::vector<unsigned char> image = makePtx(8, 8, PTX_TYPE_RGB, 100, flatChannels(1, 3));
    pack.insert(pack.end(), image.begin(), image.end());
    // The header has no length for the coded data, so the decoder has to stop by itself. These
    // bytes are all 1 bits, which match no code if it decodes on into them.
    pack.insert(pack.end(), 300, 0xFF); // the next item follows
    dir.write("PACK.DAT", pack);
    FILE* file = fopen("PACK.DAT", "rb");
    ASSERT_NE(file, nullptr);
    // Decoding starts at the current position, so the caller has to seek to the item first.
    fseek(file, 100, SEEK_SET);
    ptxInit();
    Decoded d;
    ptxLoadFromFile(file, d.pixels.data(), &d.kind, &d.width, &d.height);
    EXPECT_EQ(d.pixel(7, 7, 2), 128);
    // The caller keeps ownership of the file and closes it itself.
    EXPECT_EQ(fseek(file, 0, SEEK_SET), 0); // still open
    fclose(file);
}

TEST(Ptx, RefusalsOfThePartAndOfDamagedData)
{
    BitString flat = flatChannels(1, 3);
    BitString pastEnd; // 63 coefficients of run 0, then one more with run 1
    pastEnd.put("00");
    // The DC value is coefficient 0 and these 62 codes fill 1 to 62, so only 63 is left and a
    // further run of 1 steps over it.
    for (int k = 0; k < 62; k++)
        pastEnd.put("00 1");
    pastEnd.put("11011 1"); // run 1, size 1: coefficient 64
    BitString noCode;
    noCode.put("1111 1111 1111 1111");
    BitString acNoCode;
    acNoCode.put("00 1111 1111 1111 1111");
    BitString truncated; // the first channel ends, the others are missing
    truncated.put(FLAT_LUMINANCE);
    BitString zeroRunPastEnd; // 16 zeros four times: 64 coefficients
    // After the DC value three runs of 16 cover coefficients 1 to 48. Only 15 places are left, so
    // the fourth run reaches 64.
    zeroRunPastEnd.put("00 11111111001 11111111001 11111111001 11111111001");

    std::vector<unsigned char> shortHeader = makePtx(8, 8, PTX_TYPE_RGB, 100, BitString());
    // Ten bytes end after the two sizes, just before the type.
    shortHeader.resize(10);
    // Each case spoils one thing and names the message it must end in: a bad magic or version, an
    // unsupported type, bad header values, or bad coded data. In the huge case 32760 * 32760 * 4
    // is 4,292,870,400, more than a signed 32-bit int holds, so a size worked out in int would
    // overflow.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* message;
    } cases[] = {
        {"version 255", makePtx(8, 8, PTX_TYPE_RGB, 100, flat, 255), "\nERROR: Not PTX file\n"},
        {"wrong magic", [&] { auto b = makePtx(8, 8, PTX_TYPE_RGB, 100, flat); b[0] = 'Q'; return b; }(),
         "\nERROR: Not PTX file\n"},
        {"short header", shortHeader, "\nERROR: Not PTX file\n"},
        {"type 131", makePtx(8, 8, 131, 100, flat), "\nERROR: not implemented\n"},
        {"width 0", makePtx(0, 8, PTX_TYPE_RGB, 100, flat), "\nERROR: damaged PTX file\n"},
        {"height 0", makePtx(8, 0, PTX_TYPE_RGB, 100, flat), "\nERROR: damaged PTX file\n"},
        {"negative width", makePtx(-8, 8, PTX_TYPE_RGB, 100, flat), "\nERROR: damaged PTX file\n"},
        {"quality 0", makePtx(8, 8, PTX_TYPE_RGB, 0, flat), "\nERROR: damaged PTX file\n"},
        {"quality -5", makePtx(8, 8, PTX_TYPE_RGB, -5, flat), "\nERROR: damaged PTX file\n"},
        {"larger than the planes", makePtx(264, 256, PTX_TYPE_RGB, 100, flat), "\nERROR: damaged PTX file\n"},
        {"huge", makePtx(32760, 32760, PTX_TYPE_RGBA, 100, flat), "\nERROR: damaged PTX file\n"},
        {"run past coefficient 63", makePtx(8, 8, PTX_TYPE_RGB, 100, pastEnd), "\nERROR: damaged PTX data\n"},
        {"16 zeros past coefficient 63", makePtx(8, 8, PTX_TYPE_RGB, 100, zeroRunPastEnd),
         "\nERROR: damaged PTX data\n"},
        {"DC code of no entry", makePtx(8, 8, PTX_TYPE_RGB, 100, noCode), "\nERROR: damaged PTX data\n"},
        {"AC code of no entry", makePtx(8, 8, PTX_TYPE_RGB, 100, acNoCode), "\nERROR: damaged PTX data\n"},
        {"truncated", makePtx(8, 8, PTX_TYPE_RGB, 100, truncated), "\nERROR: damaged PTX data\n"},
        {"no coded data", makePtx(256, 256, PTX_TYPE_RGBA, 100, BitString()), "\nERROR: damaged PTX data\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf(c.bytes), c.message) << c.what;
}

TEST(Ptx, MissingFileIsACrtlError)
{
    TempDataDir dir;
    TerminationTrap trap;
    // Sixteen bytes are enough because opening fails before any pixel is written.
    std::vector<unsigned char> pixels(16);
    int kind, width, height;
    testing::internal::CaptureStderr();
    int code = 0;
    try {
        ptxLoadFrom("NOWHERE.RAW", pixels.data(), &kind, &width, &height);
    } catch (const ProgramTerminated& t) {
        code = t.code;
    }
    EXPECT_EQ(code, -1);
    // The text has no newline at its end, unlike the refusals of bad content.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nCRTL ERROR: No such file or directory\nCRTL ERROR: NOWHERE.RAW");
}

TEST(Ptx, MutatedFilesDecodeOrAreRefused)
{
    const int w = 64, h = 64;
    std::vector<unsigned char> image = makeSharpImage(w, h, 1);
    std::vector<unsigned char> good;
    ASSERT_TRUE(encodePtxAt(image.data(), w, h, true, 70, good));
    TempDataDir dir;
    // One ptxInit serves all 300 rounds, so a refused file must leave nothing behind that spoils
    // the next decode.
    ptxInit();
    TerminationTrap trap;
    std::vector<unsigned char> pixels(PTX_MAX_PIXELS * 4);
    uint32_t state = 99;
    for (int round = 0; round < 300; round++) {
        std::vector<unsigned char> bytes = good;
        // One to eight bits are flipped, depending on the round. The fixed seed makes a failing
        // round repeatable.
        for (int flips = 0; flips < 1 + round % 8; flips++) {
            state = state * 1664525u + 1013904223u;
            // Only coded data is hit. The header stays whole, which is why a file that still
            // decodes has to report the original width.
            size_t at = PTX_HEADER_SIZE + (state >> 8) % (bytes.size() - PTX_HEADER_SIZE);
            bytes[at] ^= (unsigned char)(1 << (state & 7));
        }
        // Every fifth round also cuts the file, to anything from the bare header to one byte short
        // of its length.
        if (round % 5 == 0)
            bytes.resize(PTX_HEADER_SIZE + (state >> 4) % (bytes.size() - PTX_HEADER_SIZE));
        dir.write("M.RAW", bytes);
        int kind, width, height;
        // Refusals print to stderr. Each round closes its own capture after the catch, since a new
        // one can't start while another is open.
        testing::internal::CaptureStderr();
        try {
            ptxLoadFrom("M.RAW", pixels.data(), &kind, &width, &height);
            EXPECT_EQ(width, w);
        } catch (const ProgramTerminated& t) {
            EXPECT_EQ(t.code, -1);
        }
        testing::internal::GetCapturedStderr();
    }
}
