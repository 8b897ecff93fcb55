/*
 * Does the whole start-up load in one call and shows its progress. runLoadingScreen draws the
 * title picture, loads textures and tables while the bar is redrawn after each step, then resets
 * the title and cursor state and switches to mode 200. The bar is painted from loadSteps alone, so
 * each redraw is a complete frame.
 */
#include "shell/loading_screen.h"

#include "foundation/platform/music_stream.h"
#include "foundation/platform/timer.h"
#include "foundation/platform/window.h"
#include "shell/cursors.h"
#include "foundation/text2d/interface_primitives.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/title_screen.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <algorithm>

static void drawTitlePictureCentred()
{
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    setProjection(PROJECTION_ORTHO);
    if (titlePicture >= 0)
        drawTexturedQuad(160, 64, 480, 320, titlePicture);
}

static void present()
{
    glFinish();
    swapWindowBuffers();
}

// 16 one-pixel columns per step: red to blue, blue to green, then green to
// yellow without an end.
void drawLoadingBar()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawTitlePictureCentred();
    int columns = loadSteps * 16;
    // Step 13 makes 208 columns, so its last eight already belong to the blue-to-green part.
    for (int i = 0; i < columns; i++) {
        if (i < 200) {
            // At column 100 this gives red 0.5 and blue 0.51; max keeps rounding from taking the
            // falling colour below zero.
            setColor(&primitiveColor, std::max(1 - 0.005f * i, 0.0f), 0, 0.0051f * i, 1);
        } else if (i < 400) {
            int j = i - 200;
            setColor(&primitiveColor, 0, 0.005f * j, std::max(1 - 0.005f * j, 0.0f), 1);
        } else {
            int k = i - 400;
            setColor(&primitiveColor, 0.01f * k, 1, 0, 1);
        }
        drawRect((float)(20 + i), 474, (float)(21 + i), 478, 1);
    }
    present();
}

void runLoadingScreen()
{
    // The bar's length depends on starting from zero before the first step.
    loadSteps = 0;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawTitlePictureCentred();
    present();
    setTextColor(1, 0, 0, 1);
    loadSteps++;
    drawLoadingBar();
    waitTicks(5);
    resetTunnel();
    loadSteps++;
    drawLoadingBar();
    waitTicks(2);
    loadInterfaceTextures();
    loadInterfaceTables();
    for (int i = 0; i < 2; i++) {
        loadSteps++;
        drawLoadingBar();
    }
    titleEnding = 0;
    titleEndFrames = 0;
    transitionState = TRANSITION_IDLE;
    cursorFrame = 0;
    cursorTime = 0;
    launchZoomProgress = 0;
    // Setting both modes marks the title as entered, so no enter step runs for it.
    interfaceMode = enteredInterfaceMode = 200;
    mouseX = 310;
    mouseY = 230;
    resetMusic();
    playMusic("music/if_main.mp3");
}
