#include "shell/status_message.h"

#include "foundation/text2d/interface_primitives.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/message_table.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

int messageBoxShown;
char statusLine[STATUS_LINE_SIZE];

void showStatusMessage(int line)
{
    messageBoxShown = 1;
    // Zeroing first and copying at most 79 bytes keeps the 80-byte line terminated for longer
    // messages.
    memset(statusLine, 0, sizeof(statusLine));
    strncpy(statusLine, messageLine(line), sizeof(statusLine) - 1);
}

void drawMessageBox()
{
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    setColor(&primitiveColor, 0.2f, 0.2f, 0.7f, 0.7f);
    drawRect(80, 200, 560, 280, 1);
    setColor(&textColor, 1, 1, 0, 1);
    drawTextLinesCentred(105, 220, 535, statusLine);
    drawTextLinesCentred(105, 244, 535, messageLine(0));
}
