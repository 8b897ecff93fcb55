// The paint tab's two colour boxes and the sliders of the selected layer.
#include "screens/arm/arm_screen.h"

#include "foundation/text2d/text_renderer.h"
#include "screens/menus/panel_drawing.h"
#include "shell/interface_resources.h"
#include "shell/message_table.h"

#include <GL/gl.h>


// f runs 0..1 over the slider; the hue's centre is 0 degrees.
static float hueFraction(float hue)
{
    // Hue 90 gives 0.75, while 270 gives 1.25 and wraps to 0.25. setPaintValueBy does the reverse,
    // so the two must change together.
    float f = hue / 360 + 0.5f;
    return f > 1 ? f - 1 : f;
}

// `values` points to three floats: a hue in degrees, then two levels from -1 to 1. `top` is
// counted from the panel's upper edge.
static void drawColourBox(int top, int title, const float* values)
{
    const ScreenRect& f = armPanelRect;
    setColor(&primitiveColor, 0.1f, 0.2f, 0.5f, 0.5f);
    drawRect(f.right - 200, f.top + top, f.right, f.top + top + 160, 1);
    setTextColor(1, 1, 1, 1);
    drawTextCentred(f.right - 200, f.top + top + 4, f.right, messageTable[title]);
    for (int k = 0; k < 3; k++)
        drawText(f.right - 192, f.top + top + 22 + 48 * k, messageTable[493 + k]);
    float hue = hueFraction(values[0]);
    bindInterfaceSkin(1);
    drawTextureCell(optionTexture, f.right - 184, f.top + top + 35, f.right, f.top + top + 67, 0, 0.125f, 1, 0.25f);
    bindInterfaceSkin(0.5f);
    // The marker is 8 wide and its centre travels 164 from left to right with the hue.
    drawTextureCell(optionTexture, f.right - 189 + 164 * hue, f.top + top + 42, f.right - 181 + 164 * hue,
                    f.top + top + 58, 0, 0.8125f, 0.03125f, 0.875f);
    for (int k = 1; k <= 2; k++) {
        // Maps -1..1 to 0..1, so a value of 0 fills half the bar, 82 of 164.
        float level = (values[k] + 1) / 2;
        int y = f.top + top + 42 + 48 * k;
        bindInterfaceSkin(1);
        drawTextureCell(optionTexture, f.right - 184, y, f.right, y + 16, 0, 0.875f, 1, 0.9375f);
        drawTextureCell(optionTexture, f.right - 184, y, f.right - 184 + 164 * level, y + 16, 0, 0.9375f, 1, 1);
    }
    glDisable(GL_TEXTURE_2D);
}

void drawPaintPanel()
{
    const float* layer = armColors[armPaintLayer];
    drawColourBox(48, 491, layer);
    // A layer holds six floats, three for each box. The tops 48 and 224 put each first slider 40
    // below its box's edge, matching the 88 and 264 of layoutPaintPanel.
    drawColourBox(224, 492, layer + 3);
}
