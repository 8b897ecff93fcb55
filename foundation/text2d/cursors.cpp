/*
 * Draws the fading text caret, the text entry line with its optional password mask, and the
 * animated mouse cursor, each advancing its animation by `frameFactor` per call.
 */
#include "foundation/text2d/cursors.h"

#include "foundation/text2d/panel_opening.h"
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/text_entry.h"

#include <GL/gl.h>
#include <cstring>

int textCursorPhase;
int passwordMode;
int cursorFrame;
float cursorTime;

void drawTextCursor(int x, int y)
{
    textCursorPhase++;
    // The scaled phase ends at 25 because 25 * 0.04 is 1: alpha falls from 1 to 0, then starts
    // over.
    if ((int)(textCursorPhase * frameFactor) > 25)
        textCursorPhase = 0;
    setProjection(PROJECTION_ORTHO);
    glColor4f(0, 1, 0, 1 - textCursorPhase * frameFactor * 0.04f);
    glBegin(GL_QUADS);
    vertex2D(x, y);
    vertex2D(x + 7, y);
    vertex2D(x + 7, y + 15);
    vertex2D(x, y + 15);
    glEnd();
}

void drawTextEntryLine(int x, int y)
{
    if (panelAnimating)
        return;
    setTextColor(0, 1, 0, 1);
    // Characters are 8 wide: 5 of them put the caret at x + 40.
    drawTextCursor(x + 8 * textEntryLength, y);
    if (!passwordMode) {
        drawText(x, y, textEntryBuffer);
        return;
    }
    char masked[sizeof(textEntryBuffer)];
    // Stops one short of the buffer, leaving room for the terminator.
    size_t length = strnlen(textEntryBuffer, sizeof(textEntryBuffer) - 1);
    memset(masked, '*', length);
    masked[length] = 0;
    drawText(x, y, masked);
}

void drawMouseCursor()
{
    setProjection(PROJECTION_ORTHO);
    beginQuadBatch(interfaceMouseTexture, QUAD_VIRTUAL);
    setQuadColor(1, 1, 1, 1);
    // The texture is a 4 by 4 grid: frame 6 is column 2, row 1, so u 0.5 and v 0.25.
    float u = 0.25f * (cursorFrame % 4);
    float v = 0.25f * (cursorFrame / 4);
    addQuad(mouseX, mouseY, mouseX + CURSOR_SIZE - 1, mouseY + CURSOR_SIZE - 1, u, v, u + 0.25f, v + 0.25f);
    endQuadBatch();
    cursorTime += frameFactor;
    if (cursorTime >= (float)CURSOR_FRAME_TIME) {
        cursorTime = 0;
        cursorFrame = cursorFrame + 1 < CURSOR_FRAMES ? cursorFrame + 1 : 0;
    }
}
