/*
 * Runs the interface one frame at a time as a machine driven by interfaceMode. A frame enters a
 * newly set mode, handles input, draws the screen with its overlays, swaps the buffers and
 * measures its own duration. Other code changes screen by writing interfaceMode; the difference
 * from enteredInterfaceMode triggers the enter step. The measured time becomes frameFactor, which
 * scales the next frame's movement.
 */
#include "shell/interface_mode.h"

#include "foundation/platform/timer.h"
#include "foundation/platform/window.h"
#include "shell/cursors.h"
#include "shell/status_message.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/screen_modes.h"
#include "shell/game_start.h"
#include "shell/loading_screen.h"
#include "shell/text_entry.h"
#include "shell/title_screen.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

int interfaceMode;
int nextInterfaceMode;
int enteredInterfaceMode;
float frameFactor = 1.0f;
float interfaceTicks;
float launchZoomProgress;
int autoPlayRequested;
int fovZoomState;

void enterInterfaceMode()
{
    switch (interfaceMode) {
    case 210: enterPilotSelectScreen(); break;
    case 300:
        centreNextTransition = 1;
        enterMainMenuScreen();
        break;
    case 400: enterMultiScreen(); break;
    case 500: enterStageSelectScreen(); break;
    case 600: enterOptionsScreen(); break;
    case 800: enterLobbyScreen(); break;
    case 900: enterMissionScreen(); break;
    case 9999: startGame(); break;
    default: break;
    }
    // The mode is read again here, so one that the enter step itself has set counts as entered
    // already.
    enteredInterfaceMode = interfaceMode;
}

void clearInterfaceFrame()
{
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    // Blending is switched on for each frame because runInterfaceFrame ends by switching it off.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

static void drawInterfaceMode()
{
    switch (interfaceMode) {
    case 100: runLoadingScreen(); break;
    case 200: drawTitleScreen(); break;
    case 210: drawPilotSelectScreen(); break;
    case 300: drawMainMenuScreen(); break;
    case 400: drawMultiScreen(); break;
    case 500: drawStageSelectScreen(); break;
    case 600: drawOptionsScreen(); break;
    case 700: drawArmScreen(); break;
    case 800: drawLobbyScreen(); break;
    case 900: drawMissionScreen(); break;
    default: break;
    }
}

// The main menu's zoom into a replay: the eye moves a fixed step per frame.
void runLaunchZoom()
{
    if (interfaceMode != 300 || !autoPlayRequested || messageBoxShown)
        return;
    aspectRatio -= 0.05f * frameFactor;
    // The floor keeps the ratio above zero, which the perspective needs.
    if (aspectRatio < 0.01f)
        aspectRatio = 0.01f;
    interfaceCameraEye[2] += 10;
    // At a factor of 1 this takes 100 frames; a slower frame adds more, so the zoom lasts about
    // the same time.
    launchZoomProgress += frameFactor;
    if (launchZoomProgress >= 100) {
        // enteredInterfaceMode stays at 300, so the next frame's enter step calls startGame, which
        // finds autoPlayStarting set.
        interfaceMode = nextInterfaceMode = 9999;
        autoPlayStarting = 1;
        interfaceTicks = 0;
    }
}

void runInterfaceFrame()
{
    interfaceTicks += frameFactor;
    // Near 1000000 a float moves in steps of 1/16, so the counter is brought back before small
    // frame times are lost.
    if (interfaceTicks > 1000000)
        interfaceTicks = 100;
    double t0 = getTime();
    // Entering comes before input and drawing, so both find the new screen prepared.
    if (interfaceMode != enteredInterfaceMode)
        enterInterfaceMode();
    processInterfaceKeys();
    processInterfaceMouse();
    runLaunchZoom();
    clearInterfaceFrame();
    drawInterfaceMode();
    if (messageBoxShown)
        drawMessageBox();
    if (textEntryActive)
        drawTextEntryLine(textEntryPosition[0], textEntryPosition[1]);
    glLoadIdentity();
    if (interfaceMode != 9999 && !endingActive)
        drawMouseCursor();
    if (launchZoomProgress >= 100)
        drawGameConnectScreen();
    glDisable(GL_BLEND);
    glFinish();
    swapWindowBuffers();
    // The field of view moves 5 degrees a frame and stops at 5 or 45.
    if (fovZoomState == 1 && fieldOfView > 5)
        fieldOfView -= 5;
    else if (fovZoomState == 2 && fieldOfView < 45)
        fieldOfView += 5;
    double t1 = getTime();
    // A frame of 0.05 s gives 3. Above 20, a third of a second, the frame counts as a normal one,
    // so a long load does not make the animations jump.
    frameFactor = (float)(60 * (t1 - t0));
    if (frameFactor > 20)
        frameFactor = 1;
}
