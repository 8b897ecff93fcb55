/*
 * Checks the captions and texts of error reports, the way a termination ends the program, and the
 * path, index and byte-rotation helpers. CapturedReports collects reports for inspection, and
 * TerminationTrap turns a termination into a ProgramTerminated exception, so a test can carry on
 * after it. The fixture swaps in a fixed clock to make captions predictable. The death test uses
 * neither, so that the real exit code and error output are seen.
 */
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Single-digit values show that captions print without zero padding: the time comes out as
// 9:5:3(7).
void fixedClock(LocalTime* t)
{
    *t = {2026, 12, 18, 9, 5, 3, 7};
}

class Reports : public ::testing::Test {
protected:
    void SetUp() override { localTimeFunction = fixedClock; }
    // The clock is a global function pointer, so it must be put back for tests outside this
    // fixture.
    void TearDown() override { localTimeFunction = readLocalTime; }
};

TEST_F(Reports, HeadersCarryClassKindAndLocalTime)
{
    CapturedReports reports;
    // A reporter puts its own name into the caption after "Error in", while the free functions
    // leave that part out.
    ErrorReporter shape("class Shape");
    shape.reportMessageBy("shape overflow(%d)-getShapePtrBy()", 12);
    reportErrorMessageBy("glWindow duplicate initialization - glWindowInit()");
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].caption, "Error in class Shape - Message at 2026/12/18/9:5:3(7)");
    EXPECT_EQ(reports.reports[0].text, "shape overflow(12)-getShapePtrBy()");
    EXPECT_EQ(reports.reports[1].caption, "Error Message at 2026/12/18/9:5:3(7)");

    TerminationTrap trap;
    try {
        ErrorReporter("Sound").reportTerminationBy("can't open file(%s) - initBy()", "x.wav");
        // Reached only if the termination returns to its caller, which it must not do even when
        // trapped.
        FAIL() << "a termination returned";
    } catch (const ProgramTerminated& end) {
        EXPECT_EQ(end.code, 1);
    }
    EXPECT_EQ(reports.last()->caption, "Error in Sound - Termination at 2026/12/18/9:5:3(7)");
    EXPECT_THROW(reportErrorTerminationBy("x"), ProgramTerminated);
    EXPECT_EQ(reports.last()->caption, "Error Termination at 2026/12/18/9:5:3(7)");
}

TEST_F(Reports, LongTextsAreCutToTheBody)
{
    CapturedReports reports;
    std::string huge(5000, 'x');
    reportErrorMessageBy("%s", huge.c_str());
    // 1023 characters and the terminator make 1024 bytes. The rest of the 5000 is dropped without
    // failing the report.
    EXPECT_EQ(reports.last()->text.size(), 1023u);
}

TEST(ReportsDeath, TerminationEndsTheProgramWithOne)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    ErrorReporter light("class Light");
    // The clock is not fixed in this test, so the pattern skips the time with ".*". EXPECT_EXIT
    // runs the statement in a child process and matches the pattern against its error output.
    EXPECT_EXIT(light.reportTerminationBy("light overflow(%d)", 1024), ::testing::ExitedWithCode(1),
                "Error in class Light - Termination at .*light overflow\\(1024\\)");
}

TEST(FileUtils, PathHelpers)
{
    char out[256];
    // The cut is made at the dot even though it stands in the folder part, so the file name after
    // it goes too.
    removeFileExtension("dir.old\\file", out);
    EXPECT_STREQ(out, "dir");
    removeFileExtension("noext", out);
    EXPECT_STREQ(out, "noext");
    // A forward slash is not taken as a separator here, so the whole text comes back as the name.
    EXPECT_EQ(getFileNameFrom("/abc", out), 0);
    EXPECT_STREQ(out, "/abc");
    EXPECT_EQ(getFileNameFrom("a\\b.txt", out), 6);
    EXPECT_STREQ(out, "b.txt");
    char name[] = "data/shape/Box.shp";
    EXPECT_STREQ(normalizeNameBy(name), "DATA\\SHAPE\\BOX.SHP");
    EXPECT_EQ(normalizeNameBy(nullptr), nullptr);
    int array[4];
    // getIndexBy and getPtrBy are inverses, including their "none" values: a null pointer gives
    // -1, and -1 gives a null pointer.
    EXPECT_EQ(getIndexBy(array, array, sizeof(int)), 0);
    EXPECT_EQ(getIndexBy(array + 3, array, sizeof(int)), 3);
    EXPECT_EQ(getIndexBy(nullptr, array, sizeof(int)), -1);
    EXPECT_EQ(getPtrBy(-1, array, sizeof(int)), nullptr);
    EXPECT_EQ(getPtrBy(2, array, sizeof(int)), array + 2);
}

TEST(FileUtils, RotatedBytesRoundTrip)
{
    TempDataDir dir;
    unsigned char data[] = {0x01, 0x02, 0x80, 0xFF, 0x00, 0x55};
    FILE* file = fopen("rotated.dat", "wb");
    ASSERT_EQ(writeRotatedTo(data, 1, sizeof(data), file), sizeof(data));
    fclose(file);
    // Each stored byte is the original rotated right by one bit: 0x01 wraps to 0x80, 0x02 becomes
    // 0x01 and 0x55 becomes 0xAA, while 0xFF and 0x00 stay the same.
    const unsigned char expectedStored[] = {0x80, 0x01, 0x40, 0xFF, 0x00, 0xAA};
    EXPECT_EQ(memcmp(data, "\x01\x02\x80\xFF\x00\x55", sizeof(data)), 0); // the caller's data is unchanged

    std::vector<unsigned char> stored;
    ASSERT_TRUE(readWholeFile("rotated.dat", stored));
    ASSERT_EQ(stored.size(), sizeof(expectedStored));
    EXPECT_EQ(memcmp(stored.data(), expectedStored, sizeof(expectedStored)), 0);

    unsigned char back[6] = {};
    file = fopen("rotated.dat", "rb");
    EXPECT_EQ(readRotatedFrom(back, 1, sizeof(back), file), sizeof(back));
    fclose(file);
    EXPECT_EQ(memcmp(back, data, sizeof(data)), 0);
    // Covers all byte values, so the bit that wraps round is shown to survive in both directions.
    for (int b = 0; b < 256; b++)
        EXPECT_EQ(rotateByteLeft(rotateByteRight((unsigned char)b)), b);
    // The name is built printf-style and then found without regard to case.
    EXPECT_TRUE(isFileExistBy("ROTATED.%s", "DAT"));
    EXPECT_FALSE(isFileExistBy("missing.dat"));
}

} // namespace
