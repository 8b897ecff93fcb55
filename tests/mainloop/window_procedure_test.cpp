/*
 * Sends messages straight to mainWndProc and calls the display-mode and GL set-up functions, then
 * checks the globals, reports and GL state they leave. No message loop runs, so each test sets the
 * globals its message reads before the call. GL tests need an OffscreenGL alive before any GL
 * call. WM_DESTROY ends the process, so the exit actions run in death-test children and are
 * recognised by what they print.
 */
#include "foundation/platform/gl_window.h"
#include "foundation/platform/launcher.h"
#include "foundation/platform/message_queue.h"
#include "network/lobby_client.h"
#include "shell/display_mode.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/status_message.h"
#include "tests/support/test_support.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowProcedure, SessionJoinPollGivesUpOnTheThirtyFirstTick)
{
    joinPollCount = joinGivenUp = joinFound = 0;
    // The timer must really be pending, or the killTimer check at the end would hold without the
    // last tick having stopped anything.
    setTimer(888, 2000);
    for (int tick = 1; tick <= 30; tick++) {
        mainWndProc(WM_TIMER, 888, 0);
        ASSERT_EQ(joinGivenUp, 0) << tick;
    }
    ASSERT_EQ(joinPollCount, 30);
    // Filled just before the deciding tick, so the status line can be traced to this table entry.
    snprintf(messageTable[68], MESSAGE_LINE_SIZE, "No room answered");
    mainWndProc(WM_TIMER, 888, 0);
    // The join's finish has given up and reset the poll.
    EXPECT_STREQ(statusLine, "No room answered");
    EXPECT_EQ(joinPollCount, 0);
    EXPECT_EQ(joinGivenUp, 0);
    EXPECT_EQ(joinFound, 0);
    EXPECT_FALSE(killTimer(888)); // the last tick stopped it
}

// Reply 102 becomes result 1, 103 becomes 3 and another code such as 55 becomes 0. List state 202
// marks the list as arrived with end kind 1, state 203 does so with end kind 3, and state 0 leaves
// both alone.
TEST(MainWindowProcedure, LobbyNoticesRewriteTheReplyResultOnly)
{
    struct Case {
        uint32_t message;
        int reply, listState;
        int wantResult, wantArrived, wantEnd;
        int whole = 1; // a whole reply arrived with the notice
    } cases[] = {
        {WM_LOBBY_ROOM, 102, 0, 1, 0, 7},
        {WM_LOBBY_ROOM, 103, 202, 3, 1, 1},
        {WM_LOBBY_ROOM, 55, 203, 0, 1, 3},
        {WM_LOBBY_ONLINE, 102, 203, 1, 1, 3},
        {WM_LOBBY_ROOM, 102, 202, 9, 0, 7, 0}, // a part of a reply changes nothing
    };
    for (const Case& c : cases) {
        roomListArrived = onlineRoomListArrived = 0;
        // 9 here and 7 for listEndKind are values that none of the notices produce, so a field
        // that was left alone can be told from one that was rewritten.
        serverReplyResult = 9;
        lobbyReplyArrived = c.whole;
        listEndKind = 7;
        // Room and online fields get the same input; the message decides which pair is read and
        // which arrival flag is set.
        roomReplyResult = onlineReplyResult = c.reply;
        roomListState = onlineRoomListState = c.listState;
        EXPECT_EQ(mainWndProc(c.message, 0, 1), 1);
        EXPECT_EQ(serverReplyResult, c.wantResult);
        EXPECT_EQ(c.message == WM_LOBBY_ROOM ? roomListArrived : onlineRoomListArrived, c.wantArrived);
        EXPECT_EQ(listEndKind, c.wantEnd);
    }
}

TEST(MainWindowProcedure, SystemCommandsNeverCloseTheProgram)
{
    // The low four bits of a system command are reserved for the system, so SC_CLOSE | 0x3 has to
    // be recognised as SC_CLOSE.
    const uintptr_t refused[] = {SC_TASKLIST, SC_NEXTWINDOW, SC_PREVWINDOW, SC_MONITORPOWER, SC_CLOSE,
                                 SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE, SC_CLOSE | 0x3};
    for (uintptr_t command : refused)
        EXPECT_EQ(mainWndProc(WM_SYSCOMMAND, command, 0), 0) << std::hex << command;
    // A command outside the refused set gives 1, which shows that the zeros above are not the
    // answer to every command.
    EXPECT_EQ(mainWndProc(WM_SYSCOMMAND, SC_SIZE, 0), 1);
}

TEST(DisplayMode, EachFailureShowsItsOwnLine)
{
    for (int line = 100; line <= 108; line++)
        snprintf(messageTable[line], MESSAGE_LINE_SIZE, "line %d", line);
    CapturedReports reports;
    const struct {
        int result;
        const char* text;
    } cases[] = {{1, "line 103"}, {-4, "line 104"}, {-5, "line 105"}, {-1, "line 106"}, {-2, "line 107"}, {-3, "line 108"}};
    for (const auto& c : cases) {
        reportDisplayModeError(c.result);
        ASSERT_NE(reports.last(), nullptr);
        EXPECT_EQ(reports.last()->text, c.text);
        EXPECT_EQ(reports.last()->caption, "line 100");
    }
    // Codes without a line of their own, 0 and 7, must add no report, so the count stays as it
    // was.
    size_t shown = reports.reports.size();
    reportDisplayModeError(0);
    reportDisplayModeError(7);
    EXPECT_EQ(reports.reports.size(), shown);
}

// Reads the matrix in GL's column order: m[0] and m[5] are the x and y scales, m[14] the depth
// offset.
void projectionMatrix(float m[16])
{
    glGetFloatv(GL_PROJECTION_MATRIX, m);
}

// Overwrites the projection behind setProjectionBy's back to see whether it gets rebuilt. Mode 1
// is perspective with depth test, mode 0 is flat without it.
TEST(GlWindow, ProjectionIsRebuiltOnlyWhenTheModeChangesOrAfterAResize)
{
    OffscreenGL gl(320, 240);
    ASSERT_TRUE(gl.ready());
    CapturedReports reports;
    ASSERT_TRUE(glWindowInit("VEMO", 320, 240, 32, 16, 0, 1));
    ASSERT_TRUE(glWindowInit("VEMO", 320, 240, 32, 16, 0, 1)); // every game start adopts the window again
    EXPECT_TRUE(reports.reports.empty());

    float m[16];
    setProjectionBy(1, 1);
    projectionMatrix(m);
    EXPECT_NEAR(m[0], 1.0f / (320.0f / 240.0f), 1e-5); // 90 degrees: cot(45) / aspect
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // An identity matrix serves as a marker: m[0] stays 1 if the call skips the rebuild and
    // becomes 0.75 if it does not.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    setProjectionBy(1, 1);
    projectionMatrix(m);
    EXPECT_EQ(m[0], 1.0f); // same mode: only the model-view is reset
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    EXPECT_EQ(mv[12], 0.0f);

    // The size is unchanged, yet the resize alone must make the next call rebuild the matrix.
    glWindowResize(320, 240);
    setProjectionBy(1, 1);
    projectionMatrix(m);
    EXPECT_NEAR(m[0], 0.75f, 1e-5);

    setProjectionBy(0, 1);
    projectionMatrix(m);
    // The flat projection maps 320 units onto the clip range of width 2, so the x scale is 2 / 320
    // = 0.00625.
    EXPECT_NEAR(m[0], 2.0f / 320.0f, 1e-7);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(setDisplayModeBy(1024, 768, 0), 1); // the offscreen display's own size
}

// The main window's first state, read back from GL after a state that
// differs in every point.
TEST(DisplayMode, TheMainWindowStartsFromTheDefaultGLState)
{
    OffscreenGL gl(320, 240);
    ASSERT_TRUE(gl.ready());
    const GLenum enabled[] = {GL_BLEND, GL_DEPTH_TEST};
    const GLenum disabled[] = {GL_TEXTURE_2D, GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH,
                               GL_LIGHTING,   GL_LIGHT0,       GL_FOG,         GL_CULL_FACE};
    // Every switch is put in the opposite position first, so a setting that initMainGLState
    // forgets shows up as a failure instead of passing on GL's own default.
    for (GLenum cap : enabled)
        glDisable(cap);
    for (GLenum cap : disabled)
        glEnable(cap);
    for (GLenum hint : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT, GL_FOG_HINT})
        glHint(hint, GL_FASTEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    projectionMode = 0;
    fieldOfView = 45;

    initMainGLState(320, 240);
    for (GLenum cap : enabled)
        EXPECT_TRUE(glIsEnabled(cap)) << std::hex << cap;
    for (GLenum cap : disabled)
        EXPECT_FALSE(glIsEnabled(cap)) << std::hex << cap;
    auto integer = [](GLenum name) {
        // GL_POLYGON_MODE can return two values, front and back, so a single integer would be too
        // small. The first one is compared.
        GLint values[4] = {};
        glGetIntegerv(name, values);
        return values[0];
    };
    const struct {
        GLenum name;
        GLint value;
    } values[] = {
        {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}, {GL_POINT_SMOOTH_HINT, GL_NICEST}, {GL_LINE_SMOOTH_HINT, GL_NICEST},
        {GL_FOG_HINT, GL_NICEST},                    {GL_BLEND_SRC, GL_SRC_ALPHA},      {GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA},
        {GL_DEPTH_FUNC, GL_LEQUAL},                  {GL_POLYGON_MODE, GL_FILL},        {GL_FRONT_FACE, GL_CCW},
        {GL_CULL_FACE_MODE, GL_BACK},                {GL_MATRIX_MODE, GL_MODELVIEW},
    };
    for (const auto& v : values)
        EXPECT_EQ(integer(v.name), v.value) << std::hex << v.name;
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
    float m[16];
    projectionMatrix(m);
    // The y scale is the cotangent of half the field of view: 1 / tan(22.5°) is about 2.414, and
    // times 240 / 320 that gives about 1.811 for x. The field of view set to 45 above is the one
    // used.
    EXPECT_NEAR(m[5], 1.0f / tanf(22.5f * 3.14159265f / 180), 1e-4); // 45 degrees
    EXPECT_NEAR(m[0], m[5] * 0.75f, 1e-4);                          // the aspect 4:3
    EXPECT_NEAR(m[14], -2.0f * 20000 / (20000 - 1), 1e-3);            // near 1, far 20000
    EXPECT_EQ(projectionMode, 1);
    EXPECT_FLOAT_EQ(aspectRatio, 320.0f / 240.0f);
}

// Stands in for a real launch: prints the path and each argument in brackets, up to the null that
// ends the list, and reports success.
bool reportLaunch(const std::string& path, const char* const* arguments)
{
    std::string line = "launch " + path;
    for (const char* const* a = arguments; *a; a++)
        line += std::string(" [") + *a + "]";
    fprintf(stderr, "%s.\n", line.c_str());
    return true;
}

// For exit reasons that must start nothing. A call ends the child with 3 instead of the expected 0
// and so fails the case.
bool refuseLaunch(const std::string&, const char* const*)
{
    _exit(3);
}

// Runs in the death-test child: the reason and the launch function are read during WM_DESTROY, so
// both are set before it is sent.
void destroyMainWindowFor(int reason, LaunchFunction launch)
{
    exitReason = reason;
    launchFunction = launch;
    mainWndProc(WM_DESTROY, 0, 0);
}

// WM_DESTROY carries out the exit action, then ends the process with 0.
TEST(MainWindowProcedure, ExitActionsStartTheirProgramsWithTheirArguments)
{
    snprintf(supportPageOpener, sizeof(supportPageOpener), "/opt/browser/open");
    snprintf(supportPageHost, sizeof(supportPageHost), "support.example.org");
    const struct {
        int reason;
        // Used as a regular expression on the child's stderr, hence the escaped dots and brackets.
        // An empty one matches any output, so those cases rest on the exit code.
        std::string launched; // the line the launch prints
        LaunchFunction launch;
    } cases[] = {
        {0, "", refuseLaunch},
        {1, "launch " + executablePath() + "\\.", reportLaunch},
        {2, "launch /opt/browser/open \\[http://support\\.example\\.org/html/support\\.html\\]\\.", reportLaunch},
        {3, "launch " + executableFolder() + "HostServer \\[1\\]\\.", reportLaunch},
        {7, "", refuseLaunch},
    };
    ::testing::FLAGS_gtest_death_test_style = "fast";
    for (const auto& c : cases)
        EXPECT_EXIT(destroyMainWindowFor(c.reason, c.launch), ::testing::ExitedWithCode(0), c.launched)
            << "exit reason " << c.reason;
}

} // namespace
