/*
 * Draws the mission viewer and, in the same pass, moves it forward by one frame. drawMissionScreen
 * paints the scenery, steps the glide, and draws the list or the text page once the panel stands
 * still. The text page runs the typewriter just before drawing, and drawing feeds back into it: a
 * run cut at its limits sets missionMoreText, which halts the typing and enables the next-page
 * button. Frame, rectangles, selection and page state are globals shared with the input and text
 * code.
 */
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/panel_drawing.h"
#include "screens/menus/panel_glide.h"
#include "screens/mission/mission_screen.h"
#include "screens/screen_modes.h"
#include "screens/stage_select/stage_select.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cstdio>

// Measured from the text's start at frame left + 32 and top + 64: a frame at (10, 20) gives limits
// of x = 616 and y = 202.
enum { TEXT_RUN_WIDTH = 574, TEXT_RUN_HEIGHT = 118 };

static void useColor(const RealColor& c)
{
    setTextColor(c.r, c.g, c.b, c.a);
}

static void drawTranslucentFrame()
{
    const ScreenRect& f = missionFrame;
    setColor(&primitiveColor, 0, 0.05f, 0.1f, 0.6f);
    drawRect(f.left, f.top, f.right, f.bottom, 1);
    drawPanelBox(f, 1);
}

static void drawSeparator(int y)
{
    setColor(&primitiveColor, 0, 0.6f, 0.6f, 1);
    drawLine(missionFrame.left + 24, y, missionFrame.right - 24, y);
}

// The list's four columns: title, tag, value and status.
static const int columnLeft[4] = {16, 345, 435, 525};
// Offsets from the frame's left edge, paired by index with columnLeft. Neighbouring columns stand
// five units apart.
static const int columnRight[4] = {340, 430, 520, 605};

static void drawListRow(const MissionEntry& e, int y, bool selected)
{
    const int l = missionFrame.left;
    useColor(selected ? missionHighlightColor : missionNormalColor);
    drawText(l + 24, y, e.title);
    // Sixteen bytes hold the longest 32-bit value, -2147483648, with its terminator.
    char value[16];
    snprintf(value, sizeof(value), "%d", e.value);
    const char* cells[3] = {e.tag, value, messageLine(511 + e.labelIndex)};
    for (int c = 1; c < 4; c++)
        drawTextCentred(l + columnLeft[c], y, l + columnRight[c], cells[c - 1]);
}

void drawMissionList()
{
    const ScreenRect& f = missionFrame;
    drawTranslucentFrame();
    useColor(missionHighlightColor);
    drawTextMedium(f.left + 16, f.top + 10, messageLine(501));
    for (int c = 0; c < 4; c++) {
        setColor(&primitiveColor, 0, 0.4f, 0.5f, 0.6f);
        drawRect(f.left + columnLeft[c], f.top + 36, f.left + columnRight[c], f.top + 60, 1);
        useColor(missionHighlightColor);
        if (c == 0)
            drawText(f.left + 24, f.top + 40, messageLine(502));
        else
            drawTextCentred(f.left + columnLeft[c], f.top + 40, f.left + columnRight[c], messageLine(502 + c));
    }
    // Stops at the eighth row or at the end of the index, whichever comes first: with 9 entries
    // and missionListTop 5, rows 0 to 3 show entries 5 to 8.
    for (int k = 0; k < MISSION_LIST_ROWS && missionListTop + k < missionIndex.count; k++) {
        int entry = missionListTop + k;
        drawListRow(missionIndex.entries[entry], f.top + 72 + 26 * k, entry == missionSelected);
    }
    drawSeparator(f.bottom - 160);
    useColor(missionHighlightColor);
    drawText(f.left + 240, f.bottom - 158, messageLine(506));
    // An empty index leaves missionSelected at 0, which fails the upper bound, so no description
    // is read.
    if (missionSelected >= 0 && missionSelected < missionIndex.count) {
        useColor(missionNormalColor);
        // The clip limit is renderer state that outlives this call; without the reset below, later
        // text would be cut at the description's edge too.
        setTextClipWidth(f.right - 56);
        drawText(f.left + 240, f.bottom - 140, missionIndex.entries[missionSelected].description);
        setTextClipWidth(VIRTUAL_WIDTH);
    }
    // The two buttons' rectangles follow the eight row rectangles in the same array.
    for (int k = 0; k < 2; k++) {
        const ScreenRect& r = missionListRects[MISSION_LIST_ROWS + k];
        drawPanelButton(r, messageLine(507 + k), cursorIn(r), missionHighlightColor, missionNormalColor);
    }
}

// The typed text within its run limits, measured from where it starts; a
// run cut at a limit tells that the page has more.
static void drawTypedText()
{
    const ScreenRect& f = missionFrame;
    int x = f.left + 32, y = f.top + 64;
    // Cleared first so that the test after drawText reflects this run and not an earlier one.
    textClipped = 0;
    setTextClipWidth(x + TEXT_RUN_WIDTH);
    setTextClipHeight(y + TEXT_RUN_HEIGHT);
    setTextColor(1, 1, 1, 1);
    drawText(x, y, missionVisibleText);
    setTextClipWidth(VIRTUAL_WIDTH);
    setTextClipHeight(VIRTUAL_HEIGHT);
    if (textClipped)
        missionMoreText = 1;
    if (missionFinished || missionMoreText)
        return;
    // The typing cursor is a solid 8-unit block at the text's end and a half-transparent one over
    // the 8 units before it. It disappears when typing stops.
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(textEndX, textEndY, textEndX + 8, textEndY + 18, 1);
    setColor(&primitiveColor, 0, 1, 1, 0.5f);
    drawRect(textEndX - 8, textEndY, textEndX, textEndY + 18, 1);
}

void drawMissionText()
{
    const ScreenRect& f = missionFrame;
    drawTranslucentFrame();
    useColor(missionHighlightColor);
    drawTextMedium(f.left + 16, f.top + 10, messageLine(516));
    drawSeparator(f.bottom - 64);
    // Typing comes before drawing, so a character added in this frame is also tested against the
    // limits in this frame.
    typeMissionText();
    drawTypedText();
    for (int k = 0; k < 2; k++) {
        const ScreenRect& r = missionTextRects[k];
        drawPanelButton(r, messageLine(521 + k), cursorIn(r), missionHighlightColor, missionNormalColor);
    }
    // Next needs text beyond this page, previous needs a page to return to. An unavailable button
    // is grey and does not light up under the cursor.
    const bool available[2] = {missionMoreText != 0, missionPageDepth > 0};
    const RealColor grey = {0.6f, 0.6f, 0.6f, 1};
    for (int k = 0; k < 2; k++) {
        const ScreenRect& r = missionTextRects[2 + k];
        bool lit = available[k] && cursorIn(r);
        drawPanelButton(r, messageLine(523 + k), lit, missionHighlightColor, available[k] ? missionNormalColor : grey);
    }
}

void drawMissionScreen()
{
    if (missionShowTunnel)
        drawInterfaceBackground();
    if (missionState != GLIDE_SHOWN)
        drawStageSelectScene();
    // The glide step can change both missionState and missionSubPage, so they are tested after it.
    // On the frame that ends the exit, MISSION_LEFT keeps the panel from being drawn.
    updateMissionCamera();
    if (missionState != GLIDE_SHOWN || missionSubPage == MISSION_LEFT)
        return;
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const ScreenRect& f = missionFrame;
    // The opening animation replaces the page, so the typewriter does not advance while it runs.
    if (panelAnimating)
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
    else if (missionSubPage == MISSION_LIST)
        drawMissionList();
    else
        drawMissionText();
}
