/*
 * Drives two screen overlays, the animated mouse cursor and the status line, through the shell's
 * globals and checks the recorded quads or the copied text. Those globals outlive a test, so the
 * cursor texture and the borrowed message row are put back at the end.
 */
#include "shell/cursors.h"
#include "shell/status_message.h"
#include "quad_recording.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/message_table.h"
#include "screens/input/input_dispatch.h"

#include <cstring>

class Overlays : public QuadRecording {};

TEST_F(Overlays, MouseCursorRunsThroughFifteenFramesEveryFiveUnits)
{
    interfaceMouseTexture = 7000;
    mouseX = 300;
    mouseY = 200;
    cursorFrame = 0;
    cursorTime = 0;
    frameFactor = 1;
    for (int call = 0; call < 15 * 5 + 1; call++)
        drawMouseCursor();
    ASSERT_EQ(quads().size(), 76u);
    for (int call = 0; call < 76; call++) {
        // Call 74 gives 74 / 5 % 15 = 14, the last frame; call 75, the extra one, shows the wrap
        // to frame 0.
        int frame = call / 5 % 15;
        const QuadRecord& quad = quads()[call];
        ASSERT_EQ(quad.u1, 0.25f * (frame % 4)) << call;
        ASSERT_EQ(quad.v1, 0.25f * (frame / 4)) << call;
    }
    // Frame 14 is column 14 % 4 = 2, row 14 / 4 = 3 of a 4 x 4 grid.
    const QuadRecord& last = quads()[14 * 5];
    EXPECT_EQ(last.u1, 0.5f);
    EXPECT_EQ(last.v1, 0.75f);
    EXPECT_EQ(last.u2, 0.75f);
    EXPECT_EQ(last.v2, 1.0f);
    EXPECT_EQ(last.x1, 300);
    EXPECT_EQ(last.y2, 200 + 47);
    EXPECT_EQ(last.texture, 7000);
    EXPECT_EQ(cursorFrame, 0);
    interfaceMouseTexture = -1;
}

TEST_F(Overlays, StatusLineCopyIsBounded)
{
    char saved[MESSAGE_LINE_SIZE];
    memcpy(saved, messageTable[5], sizeof(saved));
    memset(messageTable[5], 'x', MESSAGE_LINE_SIZE - 1);
    messageTable[5][MESSAGE_LINE_SIZE - 1] = 0;
    messageBoxShown = 0;
    showStatusMessage(5);
    EXPECT_EQ(messageBoxShown, 1);
    EXPECT_EQ(strlen(statusLine), (size_t)STATUS_LINE_SIZE - 1);

    strcpy(messageTable[5], "short");
    showStatusMessage(5);
    EXPECT_STREQ(statusLine, "short");
    memcpy(messageTable[5], saved, sizeof(saved));
}
