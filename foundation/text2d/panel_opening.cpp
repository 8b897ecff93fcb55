/*
 * Plays the opening of a panel one step per drawPanelOpening call: lines sweep in, a second pair
 * sweeps while the first fades, then the panel fills from its top-left corner. Progress lives in
 * the shared panelPhase and panelCount, so one panel opens at a time. The end of the fill resets
 * both and clears panelAnimating.
 */
#include "foundation/text2d/panel_opening.h"

#include "foundation/text2d/interface_primitives.h"
#include "shell/interface_mode.h"

int panelAnimating;
int panelPhase = 1;
int panelCount;

enum { PHASE_STEPS = 10 };

static void sweepInLines(int x1, int y1, float f, int c)
{
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawLine(0, y1, c * f * 64, y1);
    drawLine(x1, 480, x1, 480 - c * f * 48);
}

static void sweepOutLines(int x1, int y1, int x2, int y2, float f, int c)
{
    setColor(&primitiveColor, 0, 1, 1, 1 - c * f * 0.1f);
    drawLine(0, y1, 640, y1);
    drawLine(x1, 0, x1, 480);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawLine(640 - c * f * 64, y2, 640, y2);
    drawLine(x2, c * f * 48, x2, 0);
}

static void fillPanel(int x1, int y1, int x2, int y2, float f, int c)
{
    setColor(&primitiveColor, 0, 1, 0, 1 - c * f * 0.1f);
    drawLine(0, y2, 640, y2);
    drawLine(x2, 0, x2, 480);
    setColor(&primitiveColor, 0, 0, 0.5f, 0.3f);
    // The integer division can make the steps fall short of or pass the height, so bottom is
    // capped at y2.
    float bottom = y1 + c * ((y2 - y1) / 10) * f;
    drawRect(x1, y1, x1 + f * c * ((x2 - x1) / 10), bottom < y2 ? bottom : y2, 1);
}

// A panel narrower than ten points fills in no steps; it ends after the
// frames a wide one takes, so that the opening always finishes.
static bool panelFilled(int x1, int x2, float f, int c)
{
    int step = (x2 - x1) / 10;
    if (step == 0)
        return c * f >= (float)PHASE_STEPS;
    return x1 + step * c * f >= x2;
}

void drawPanelOpening(int x1, int y1, int x2, int y2)
{
    float f = frameFactor;
    switch (panelPhase) {
    case 1:
        sweepInLines(x1, y1, f, panelCount);
        panelCount++;
        // At f = 1 the count must reach 11, since 640 is not above 640; the frame with count 10
        // thus draws the full-length lines.
        if (panelCount * 64 * f > 640) {
            panelPhase = 2;
            panelCount = 0;
        }
        break;
    case 2:
        sweepOutLines(x1, y1, x2, y2, f, panelCount);
        panelCount++;
        if (panelCount * 64 * f > 640) {
            panelPhase = 3;
            panelCount = 0;
        }
        break;
    case 3:
        fillPanel(x1, y1, x2, y2, f, panelCount);
        panelCount++;
        // Tested after the count rises: at f = 1 a panel 200 wide ends at count 10, its last fill
        // being 180 wide.
        if (panelFilled(x1, x2, f, panelCount)) {
            panelPhase = 1;
            panelCount = 0;
            panelAnimating = 0;
        }
        break;
    }
}
