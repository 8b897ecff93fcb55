/*
 * Text boxes and drawing shared by the lobby's pages. `openLobbyField` starts a box on a field;
 * `takeOpenLobbyField`, when the page ends the box, or `endedLobbyField`, when the box has ended
 * by itself, copies the shared `textEntryBuffer` back into that field. `closeLobbyFields` drops
 * what was typed instead. The drawing helpers keep no state of their own, but leave the text or
 * primitive colour and GL state they set.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/lobby/lobby_account.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/multi_screen.h"
#include "shell/cursors.h"
#include "shell/message_table.h"
#include "shell/text_entry.h"

#include <GL/gl.h>
#include <cstring>

void openLobbyField(LobbyField& field)
{
    // One flag serves whichever box is open, so each opening sets it, for a plain field too.
    passwordMode = field.masked;
    editTextField(&field.editing, field.text, field.boxLength, field.x, field.y);
}

// A password leaves no copy behind in the box's buffer once its field has it.
static void takeBoxText(LobbyField& field)
{
    takeFieldText(field.text, field.size, textEntryBuffer);
    if (field.masked)
        memset(textEntryBuffer, 0, sizeof(textEntryBuffer));
    field.editing = 0;
    passwordMode = 0;
}

void takeOpenLobbyField(LobbyField* fields, int count)
{
    for (int k = 0; k < count; k++) {
        if (!fields[k].editing)
            continue;
        // A box that ended by itself but was not yet collected skips the teardown; its text is
        // still taken.
        if (textEntryActive) {
            destroyTextBox();
            endTextEntry(1);
        }
        takeBoxText(fields[k]);
    }
}

void closeLobbyFields(LobbyField* fields, int count)
{
    for (int k = 0; k < count; k++)
        fields[k].editing = 0;
    if (textEntryActive) {
        destroyTextBox();
        endTextEntry(0);
    }
    passwordMode = 0;
}

int endedLobbyField(LobbyField& field)
{
    // -1 means nothing to report: the field is not being edited or its box is still open.
    if (!field.editing || textEntryActive)
        return -1;
    takeBoxText(field);
    // The exit step is handed over once and zeroed, so a later box cannot report it again.
    int step = textBoxExitStep;
    textBoxExitStep = 0;
    return step;
}

void drawLobbyFieldValue(const LobbyField& field, int x, int y)
{
    if (field.editing)
        return;
    if (!field.masked) {
        drawText(x, y, field.text);
        return;
    }
    char stars[LOGIN_PASSWORD_SIZE];
    // The cap leaves room for the terminator: "abc" gives length 3 and "***".
    size_t length = strnlen(field.text, sizeof(stars) - 1);
    memset(stars, '*', length);
    stars[length] = 0;
    drawText(x, y, stars);
}

int tabDirection()
{
    if (!isKeyPressed(keyTab))
        return 0;
    return isKeyHeld(keyLeftShift) || isKeyHeld(keyRightShift) ? -1 : 1;
}

void focusButton(int item, int x, int y)
{
    focusItem = item;
    startCursorGlide(x, y);
}

void drawLobbyButton(const ScreenRect& r, int line)
{
    drawPanelButton(r, messageLine(line), cursorIn(r), lobbyHighlightColor, lobbyNormalColor);
}

void drawLobbyPageBox(const ScreenRect& frame)
{
    drawPanelBox(frame, 1);
}

void setLobbyTextColor(const RealColor& c)
{
    setTextColor(c.r, c.g, c.b, c.a);
}

void drawLobbyTitle(int x, int y, int line)
{
    setLobbyTextColor(lobbyHighlightColor);
    drawTextMedium(x, y, messageLine(line));
}

void drawLobbyLine(float x1, float y, float x2, const RealColor& color)
{
    glDisable(GL_TEXTURE_2D);
    primitiveColor = color;
    drawLine(x1, y, x2, y);
}

void drawLobbyFieldBox(const ScreenRect& r, const RealColor& fill, const RealColor& outline)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    primitiveColor = fill;
    drawRect(r.left, r.top, r.right, r.bottom, 1);
    primitiveColor = outline;
    drawRect(r.left, r.top, r.right, r.bottom, 0);
}
