/*
 * Checks the lookup tables, the file that stores them, and the random draws, angle helpers and
 * vector rotations. initMathFunction loads MATHFUNC.TBL and makes it when it is missing or has the
 * wrong size, so tests that use the tables call it first in a temporary folder. Table angles are
 * tenths of a degree, 3600 to a turn. Random draws walk one shared table through randomIndex,
 * which tests set to get a known entry.
 */
#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"
#include "foundation/math/vector.h"
#include "foundation/platform/data_path.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A failed read is recorded as a test failure, but the function still returns, so the caller goes
// on with whatever bytes it has.
static std::vector<unsigned char> readFile(const char* name)
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(readWholeFile(name, bytes)) << name;
    return bytes;
}

TEST(MathTable, MadeWhenMissingAndReadBack)
{
    TempDataDir dir;
    ASSERT_FALSE(dataFileExists("MATHFUNC.TBL"));
    initMathFunction();
    std::vector<unsigned char> first = readFile("MATHFUNC.TBL");
    // Three tables of 3600 four-byte floats take 43200 bytes, and 4096 four-byte random entries
    // take 16384 more.
    EXPECT_EQ(first.size(), 59584u);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(randomTable[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(sinTable[900], 1.0f);
    EXPECT_FLOAT_EQ(cosTable[0], 1.0f);
    EXPECT_NEAR(tanTable[450], 1.0f, 1e-6);
    // The file holds what the tables hold, little-endian.
    uint32_t bits;
    memcpy(&bits, &sinTable[1], 4);
    // The sine table comes first, so bytes 4 to 7 are its entry 1. The top byte is widened to
    // unsigned before the shift, as a set high bit would not fit an int.
    EXPECT_EQ(first[4] | first[5] << 8 | first[6] << 16 | (uint32_t)first[7] << 24, bits);
    EXPECT_EQ(first[43200], 41);

    // A second start reads the same file; a second made file is identical.
    ASSERT_TRUE(removeDataFile("MATHFUNC.TBL"));
    makeMathFunctionTableFile();
    EXPECT_EQ(readFile("MATHFUNC.TBL"), first);
    // A spoiled entry shows that the second start really loads the file: 41 can return only if the
    // table is filled again.
    randomTable[0] = -1;
    initMathFunction();
    EXPECT_EQ(randomTable[0], 41);
}

TEST(MathTable, AFileOfAnotherSizeIsMadeAgain)
{
    TempDataDir dir;
    initMathFunction();
    const std::vector<unsigned char> whole = readFile("MATHFUNC.TBL");
    // Empty, cut off after two random entries, one byte short, and one entry too long.
    const size_t sizes[] = {0, 43200 + 8, 59584 - 1, 59584 + 4};
    for (size_t size : sizes) {
        std::vector<unsigned char> bytes = whole;
        bytes.resize(size, 0xAB);
        // Makes the first random entry differ from 41, so a wrongly sized file that was accepted
        // anyway would be noticed.
        if (size > 43200)
            bytes[43200] = 7;
        dir.write("MATHFUNC.TBL", bytes);
        randomTable[0] = randomTable[4095] = 12345;
        sinTable[900] = 0;
        initMathFunction();
        EXPECT_EQ(randomTable[0], 41) << size;
        // The last entry starts at 43200 + 4095 * 4 = 59580; its value fits in the two low bytes.
        EXPECT_EQ(randomTable[4095], whole[59580] | whole[59581] << 8) << size;
        EXPECT_FLOAT_EQ(sinTable[900], 1.0f) << size;
        EXPECT_EQ(readFile("MATHFUNC.TBL"), whole) << size;
    }
}

// Runs a function that is expected to end the program and returns the text of its last report. The
// trap turns the termination into an exception, so the test process survives; a function that
// simply returns gives "no termination".
static std::string terminationText(void (*run)())
{
    CapturedReports reports;
    TerminationTrap trap;
    try {
        run();
    } catch (const ProgramTerminated& t) {
        EXPECT_EQ(t.code, 1);
        return reports.last() ? reports.last()->text : "";
    }
    return "no termination";
}

TEST(MathTable, UnusableFileIsAFatalReport)
{
    TempDataDir dir;
    ASSERT_TRUE(makeDataFolder("MATHFUNC.TBL")); // a folder in the way: opens, but cannot be read or replaced
    EXPECT_EQ(terminationText(makeMathFunctionTableFile),
              "can't open file MATHFFUNC.TBL in makeMathFunctionTableFile()");
    EXPECT_EQ(terminationText(initMathFunction), "can't open file MATHFUNC.TBL in initMathFunction()");
}

TEST(MathTable, RandomDrawsFollowOneSequenceAndWrap)
{
    TempDataDir dir;
    initMathFunction();
    randomIndex = 0;
    int32_t first = drawRandom();
    for (int i = 1; i < 4096; i++)
        drawRandom();
    // One draw before the loop and 4095 in it make 4096. The index is masked when an entry is
    // read, not when it is stored, so the next draw is entry 0 again.
    EXPECT_EQ(randomIndex, 4096u); // stored unmasked
    EXPECT_EQ(drawRandom(), first);
    randomIndex = 0xFFFFFFFFu; // the stored index wraps without fault
    EXPECT_EQ(drawRandom(), randomTable[4095]);
    EXPECT_EQ(randomIndex, 0u);
    EXPECT_EQ(drawRandom(), first);
}

TEST(MathTable, ModuloDrawsTakeOneEntryEvenForAnEmptyRange)
{
    TempDataDir dir;
    initMathFunction();
    struct Case {
        int32_t modulus;
    } cases[] = {{8}, {100}, {1}, {0}, {-5}};
    for (const Case& c : cases) {
        randomIndex = 7;
        int32_t entry = randomTable[7];
        int32_t value = drawRandomModulo(c.modulus);
        EXPECT_EQ(randomIndex, 8u) << c.modulus;
        // A modulus of 0 or below gives 0 without dividing, yet the draw still uses up an entry,
        // so later draws do not depend on the range asked for.
        EXPECT_EQ(value, c.modulus > 0 ? entry % c.modulus : 0) << c.modulus;
    }
}

// Differences take the short way round: from 3500 to 100 is -3400 + 3600 = 200. Half a turn keeps
// its sign, so 0 to 1800 gives 1800 and the reverse gives -1800. Interpolation follows that way:
// 3500 + 200 * 0.5 = 3600, which is 0.
TEST(Angle, NormalizeDifferenceAndInterpolate)
{
    struct Case {
        const char* what;
        float got, expected;
    } cases[] = {
        {"normalize -1", normalizeAngle(-1), 3599},
        {"normalize 3600", normalizeAngle(3600), 0},
        {"normalize 7250", normalizeAngle(7250), 50},
        {"normalize 0", normalizeAngle(0), 0},
        {"normalize -3600", normalizeAngle(-3600), 0},
        {"difference 3500 100", getAngleDifference(3500, 100), 200},
        {"difference 100 3500", getAngleDifference(100, 3500), -200},
        {"difference 0 1800", getAngleDifference(0, 1800), 1800},
        {"difference 1800 0", getAngleDifference(1800, 0), -1800},
        {"interpolate 3500 100", interpolateAngle(3500, 100, 0.5f), 0},
        {"interpolate 100 3500", interpolateAngle(100, 3500, 0.5f), 0},
        {"interpolate 100 300", interpolateAngle(100, 300, 0.25f), 150},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
}

TEST(Angle, OutsideValuesGiveADefinedAngle)
{
    // The tiny negatives matter because adding 3600 to them rounds to exactly 3600 in float, which
    // is already outside the range. The literal 3599.9999f rounds to 3600 as well.
    const float inputs[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f, 1.0e9f, -1.0e9f,
                            -1.0e-6f, -1.0e-30f, 3599.9999f, 16777216.0f, -16777215.0f};
    for (float a : inputs) {
        float r = normalizeAngle(a);
        EXPECT_TRUE(r >= 0 && r < 3600) << a << " gave " << r;
        float d = getAngleDifference(a, 10);
        EXPECT_TRUE(d >= -1800 && d <= 1800) << a;
    }
    EXPECT_EQ(normalizeAngle(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(normalizeAngle(36000096.0f), 96); // exact beyond the int range of the quotient
    EXPECT_EQ(wrapAngle(-10), 3590);
    // The smallest int leaves a remainder of -848, so the wrapped angle is 2752. It is written as
    // a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(wrapAngle(-2147483647 - 1), ((-2147483647 - 1) % 3600) + 3600);
}

TEST(Vector, NormalizeAndRotations)
{
    TempDataDir dir;
    // Must come before the cases are built, since one of them reads cosTable and sinTable for its
    // expected vector.
    initMathFunction();
    Vec3 zero = {0, 0, 0};
    // A zero vector has no direction: the returned length is 0 and the vector becomes the x axis,
    // with no division by zero.
    EXPECT_EQ(zero.normalize(), 0);
    EXPECT_EQ(zero.x, 1);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);
    Vec3 v = {3, 0, 4};
    EXPECT_FLOAT_EQ(v.normalize(), 5);
    EXPECT_FLOAT_EQ(v.x, 0.6f);

    struct Case {
        // Kind 0 turns about z, 1 about x and 2 about y; another kind such as 7 leaves the vector
        // as it is. Angles outside one turn are wrapped first, so -10 uses entry 3590 and 4500
        // acts like 900.
        int kind, angle;
        Vec3 in, expected;
    } cases[] = {
        {0, 900, {1, 0, 0}, {0, 1, 0}},
        {2, 900, {1, 0, 0}, {0, 0, -1}},
        {1, 900, {0, 1, 0}, {0, 0, 1}},
        {0, -10, {1, 0, 0}, {cosTable[3590], sinTable[3590], 0}},
        {0, 3600 + 900, {1, 0, 0}, {0, 1, 0}},
        {7, 900, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Vec3 r = c.in;
        r.rotateBy(c.kind, c.angle);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6) << c.kind << " " << c.angle;
        EXPECT_NEAR(r.y, c.expected.y, 1e-6) << c.kind << " " << c.angle;
        EXPECT_NEAR(r.z, c.expected.z, 1e-6) << c.kind << " " << c.angle;
    }
    Vec2 p = {1, 0};
    p.rotateBy(900);
    EXPECT_NEAR(p.x, 0, 1e-6);
    // The two-dimensional rotation turns the other way from kind 0 above: 90 degrees takes 1, 0 to
    // 0, -1.
    EXPECT_NEAR(p.y, -1, 1e-6);

    Vec3 normal;
    // The order of the points sets the side the normal faces: the edges 1,0,0 and 1,0,1 have the
    // cross product 0,-1,0, and swapping the last two points would flip it.
    getPlaneNormalBy(normal, {0, 0, 0}, {1, 0, 0}, {1, 0, 1});
    EXPECT_NEAR(normal.x, 0, 1e-6);
    EXPECT_NEAR(normal.y, -1, 1e-6);
    EXPECT_NEAR(normal.z, 0, 1e-6);
}
