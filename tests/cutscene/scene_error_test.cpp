/*
 * Compares the reporter's message table, the box it raises and the line it appends to error.txt
 * with fixed expectations. Each reporting test first creates a TempDataDir and a CapturedReports,
 * so the log starts out absent and boxes are collected instead of shown. The log is then read back
 * whole.
 */
#include "cutscene/scene_error.h"
#include "foundation/platform/data_path.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

static std::string errorLog()
{
    // An absent log gives a marker rather than an empty string, so a test can tell "never created"
    // from "created but empty".
    std::vector<unsigned char> bytes;
    if (!readWholeFile("error.txt", bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

TEST(SceneError, CodesAndTexts)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {{-1, "can not find file."},
                 {-2, "there is not enough to get memory"},
                 {-5, "tol_file_data_wrong."},
                 {-7, "alpha count overflow in alpha buffer"},
                 {-11, "file access failed:"},
                 {-13, "file data is wrong."},
                 {-100, "break_point:"},
                 {5, "Must do OpenGL Render,So Click 'OK' Button"},
                 {7, "Update All....:"},
                 {-6, nullptr},
                 {0, nullptr},
                 {-10, nullptr}};
    for (const auto& c : cases) {
        if (c.text)
            EXPECT_STREQ(getSceneErrorText(c.code), c.text) << c.code;
        else
            EXPECT_EQ(getSceneErrorText(c.code), nullptr) << c.code;
    }
}

TEST(SceneError, ReportShowsTheBoxAndAppendsALine)
{
    TempDataDir dir;
    CapturedReports reports;
    reportSceneErrorBy(-11, 0, "Scene\\Scene/a.scp");
    reportSceneErrorBy(-7, 0, nullptr);
    // Code -6 has no text: the box gets an empty string, the log the word "(null)".
    reportSceneErrorBy(-6, 0, "x");
    ASSERT_EQ(reports.reports.size(), 3u);
    EXPECT_EQ(reports.reports[0].text, "file access failed:");
    EXPECT_EQ(reports.reports[0].caption, "Scene\\Scene/a.scp");
    EXPECT_EQ(reports.reports[1].text, "alpha count overflow in alpha buffer");
    EXPECT_EQ(reports.reports[1].caption, "Error");
    EXPECT_EQ(reports.reports[2].text, "");
    // Lines pile up over the three calls. The first has two colons because its text already ends
    // in one.
    EXPECT_EQ(errorLog(), "file access failed:: Scene\\Scene/a.scp\n"
                          "alpha count overflow in alpha buffer: (null)\n"
                          "(null): x\n");
}

TEST(SceneError, QuietReportOnlyMakesSureTheLogExists)
{
    TempDataDir dir;
    CapturedReports reports;
    // A second argument of 1 suppresses both box and line, yet the file is created.
    reportSceneErrorBy(-1, 1, "a.bmp");
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(errorLog(), "");
}
