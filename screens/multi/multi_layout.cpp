/*
 * Places the rectangles that the multiplayer panels use both for drawing and for finding what the
 * pointer is over. Most are offsets from a panel's frame, so the frames must be set before
 * setMultiRects runs. The index of a rectangle is its identity in the drawing code, so changing
 * the order changes which button is meant.
 */
#include "screens/multi/multi_screen.h"

ScreenRect playerSetupRects[PLAYER_SETUP_RECTS];
ScreenRect joinRects[JOIN_RECTS];
ScreenRect joinCancelRect;
ScreenRect createRects[CREATE_RECTS];
ScreenRect promptRects[PROMPT_RECTS];

static void setPlayerSetupRects(const ScreenRect& f)
{
    for (int k = 0; k < 3; k++)
        setRect(f.left + 48, f.top + 72 + 48 * k, f.left + 392, f.top + 104 + 48 * k, &playerSetupRects[k]);
    // Three buttons 100 wide at a step of 120, stored after the three rows as 3 to 5.
    for (int k = 0; k < 3; k++)
        setRect(f.left + 50 + 120 * k, f.top + 220, f.left + 150 + 120 * k, f.top + 252, &playerSetupRects[3 + k]);
}

static void setJoinRects(const ScreenRect& f)
{
    for (int k = 0; k < 2; k++)
        setRect(f.left + 68 + 256 * k, f.top + 48, f.left + 268 + 256 * k, f.top + 72, &joinRects[k]);
    // Measured from the bottom edge, so they follow the frame's height: with a bottom of 450 they
    // span 406 to 438.
    for (int k = 0; k < 3; k++)
        setRect(f.left + 90 + 150 * k, f.bottom - 44, f.left + 210 + 150 * k, f.bottom - 12, &joinRects[2 + k]);
    // Nine rows take indices 5 to 13. Each is 22 high at a step of 24, and its top lies 2 points
    // above the text that drawRows prints.
    for (int r = 0; r < 9; r++)
        setRect(f.left + 32, f.top + 118 + 24 * r, f.left + 432, f.top + 140 + 24 * r, &joinRects[5 + r]);
    for (int k = 0; k < 2; k++)
        setRect(f.left + 542, f.top + 160 + 80 * k, f.left + 574, f.top + 224 + 80 * k, &joinRects[14 + k]);
    // Fixed coordinates, because the wait box in drawJoinWait is fixed too.
    setRect(260, 280, 380, 312, &joinCancelRect);
}

static void setCreateRects(const ScreenRect& f)
{
    for (int k = 0; k < 7; k++)
        setRect(f.left + 64, f.top + 48 + 32 * k, f.left + 384, f.top + 68 + 32 * k, &createRects[k]);
    // Each pass fills one column: the upper buttons get 7 and 8, the lower ones 9 and 10.
    for (int k = 0; k < 2; k++) {
        setRect(f.left + 60 + 250 * k, f.bottom - 90, f.left + 260 + 250 * k, f.bottom - 58, &createRects[7 + k]);
        setRect(f.left + 60 + 250 * k, f.bottom - 50, f.left + 260 + 250 * k, f.bottom - 18, &createRects[9 + k]);
    }
    setRect(f.right - 150, f.top + 80, f.right - 22, f.top + 208, &createRects[11]);
    setRect(f.right - 140, f.top + 215, f.right - 92, f.top + 239, &createRects[12]);
    setRect(f.right - 80, f.top + 215, f.right - 32, f.top + 239, &createRects[13]);
}

void setPromptRects()
{
    for (int k = 0; k < PROMPT_RECTS; k++)
        setRect(180 + 160 * k, 260, 300 + 160 * k, 292, &promptRects[k]);
}

void setMultiRects()
{
    setPlayerSetupRects(playerSetupFrame);
    setJoinRects(joinFrame);
    setCreateRects(createFrame);
    setPromptRects();
    // The copies let one hover test over createRects cover the prompt as well. They must follow
    // setPromptRects, or they would hold its earlier values.
    for (int k = 0; k < PROMPT_RECTS; k++)
        createRects[14 + k] = promptRects[k];
}
