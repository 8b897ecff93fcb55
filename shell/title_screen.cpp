/*
 * Draws the title screen, ends it on a key or click, and closes the message box on the same input.
 * endTitle only starts the ending; from then on drawTitleScreen counts its own calls, and
 * drawTitlePicture turns the count into the outward slide and fade of the four quarter pictures.
 */
#include "shell/title_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/interface_primitives.h"
#include "shell/status_message.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

int titleEnding;
int titleEndFrames;
const int titleStepTable[20] = {0, 1, 1, 2, 3, 4, 6, 8, 11, 16, 23, 32, 44, 64, 88, 128, 180, 240, 310, 512};
float titlePulse = 0.1f, titlePulseStep = 0.02f, titleFadeIn;

void drawTitleScreen()
{
    // The 19th call switches the mode. That last picture uses table entry 512, which puts the
    // quarters fully off the virtual screen.
    if (titleEnding && ++titleEndFrames > 18) {
        interfaceMode = 210;
        inputCooldown = 5;
    }
    drawInterfaceBackground();
    drawTitlePicture();
}

// Moves each quarter d units towards its own corner. With d 0 and grow 1 the left pictures end at
// 321 and the right ones start at 319, so they overlap at the seam.
static void drawQuadrants(const TextureId* pictures, float alpha, int d, int grow)
{
    glColor4f(1, 1, 1, alpha);
    drawTexturedQuad((float)-d, (float)-d, (float)(320 + grow - d), (float)(240 + grow - d), pictures[0]);
    drawTexturedQuad((float)(320 - grow + d), (float)-d, (float)(640 + d), (float)(240 + grow - d), pictures[1]);
    drawTexturedQuad((float)-d, (float)(240 - grow + d), (float)(320 + grow - d), (float)(480 + d), pictures[2]);
    drawTexturedQuad((float)(320 - grow + d), (float)(240 - grow + d), (float)(640 + d), (float)(480 + d), pictures[3]);
}

// The tunnel leaves its camera in the model-view; the pictures lie on the
// virtual screen.
void drawTitlePicture()
{
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    // After a long pause the factor counts as 1, so the pulse and fade do not jump.
    if (frameFactor > 3)
        frameFactor = 1;
    glEnable(GL_TEXTURE_2D);
    int frame = titleEndFrames < 20 ? titleEndFrames : 19;
    int d = titleStepTable[frame];
    // Ten frames into the ending this gives 1 - 0.2 = 0.8.
    float endingAlpha = 1 - 0.02f * titleEndFrames;
    drawQuadrants(titleQuadrants, titleEnding ? endingAlpha : 0.6f, d, 0);
    drawQuadrants(titleQuadrants + 4, titleEnding ? endingAlpha : titlePulse, d, 1);
    titlePulse += titlePulseStep * frameFactor;
    if (titlePulse > 0.9f)
        titlePulseStep = -0.018f;
    else if (titlePulse < 0.2f)
        titlePulseStep = 0.018f;
    titleFadeIn += 0.1f * frameFactor;
    if (titleFadeIn > 1)
        titleFadeIn = 1;
    // The title picture fades away as titleFadeIn rises, in about ten frames at factor 1.
    if (titleFadeIn < 1) {
        glColor4f(1, 1, 1, 1 - titleFadeIn);
        drawTexturedQuad(160, 64, 480, 320, titlePicture);
    }
}

static void endTitle()
{
    // Further keys or clicks must not restart the frame count.
    if (titleEnding)
        return;
    titleEnding = 1;
    titleEndFrames = 0;
}

void checkTitleKeys()
{
    const int keys[] = {keyEnter, keySpacebar, keyEscape};
    for (int key : keys) {
        if (isKeyPressed(key)) {
            endTitle();
            return;
        }
    }
}

void handleTitleClick()
{
    if (leftClicked || rightClicked)
        endTitle();
}

void closeMessageBoxByKeys()
{
    const int keys[] = {keyEnter, keySpacebar, keyEscape};
    for (int key : keys) {
        if (isKeyPressed(key)) {
            interfaceTicks = 0;
            messageBoxShown = 0;
        }
    }
}

void handleMessageBoxClick()
{
    if (leftClicked || rightClicked) {
        interfaceTicks = 0;
        messageBoxShown = 0;
    }
}
