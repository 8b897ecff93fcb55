/*
 * Draws the frame, buttons, labels and value bars of the options' pages in the two shared option
 * colours. The callers pass in positions, texts and values; hovering is tested at drawing time,
 * and the pressed look of a -/+ button comes from the shared blinkCount and blinkButton. Nothing
 * here changes a setting.
 */
#include "screens/options/options_drawing.h"

#include "foundation/text2d/text_renderer.h"
#include "screens/menus/panel_drawing.h"
#include "screens/options/options_screen.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"

#include <GL/gl.h>

void drawOptionsFrame(const ScreenRect& f, int titleLine)
{
    drawPanelBox(f, 1);
    if (titleLine < 0)
        return;
    const RealColor& c = optionsHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawTextMedium(f.left + 80, f.top + 16, messageLine(titleLine));
}

// Passing lit as true keeps a button bright with the cursor elsewhere, as for the open tab.
void drawOptionsButton(const ScreenRect& r, const char* text, bool lit)
{
    drawPanelButton(r, text, lit || cursorIn(r), optionsHighlightColor, optionsNormalColor);
}

void drawOptionsLabel(int x, int y, const char* text, bool lit)
{
    const RealColor& c = lit ? optionsHighlightColor : optionsNormalColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawText(x, y, text);
}

void drawValueBar(const ScreenRect& bar, int value)
{
    setColor(&primitiveColor, 0, 0.6f, 0.6f, 1);
    drawRect(bar.left, bar.top + 4, bar.right, bar.bottom - 4, 0);
    // The limit applies to the picture alone, and the stored value is left as it is. A 200 pixel
    // bar at 25 is filled for 50 pixels.
    int shown = value < 0 ? 0 : value > 100 ? 100 : value;
    float fill = bar.left + (bar.right - bar.left) * shown / 100.0f;
    setColor(&primitiveColor, 0, 1, 1, 0.8f);
    drawRect(bar.left + 1, bar.top + 5, fill, bar.bottom - 5, 1);
}

void drawStepButtons(const ScreenRect& minus, const ScreenRect& plus, int minusIndex)
{
    const ScreenRect* buttons[2] = {&minus, &plus};
    static const char* const signs[2] = {"-", "+"};
    for (int k = 0; k < 2; k++) {
        const ScreenRect& r = *buttons[k];
        // minusIndex is the place of the - button in its page's rectangles and must match the one
        // given to stepBarControl. With 3, a blinkButton of 4 presses the + button.
        bool pressed = blinkCount > 0 && blinkButton == minusIndex + k;
        bindInterfaceSkin(pressed || cursorIn(r) ? 1 : 0.5f);
        drawSkinButton(r.left, r.top, r.right, r.bottom, pressed ? 1 : 0);
        glDisable(GL_TEXTURE_2D);
        setTextColor(1, 1, 1, 1);
        drawTextCentred(r.left, (r.top + r.bottom) / 2 - 7, r.right, signs[k]);
    }
}
