// The options' 3D menu, the camera flights to and from a page and the
// backdrop behind an open page.
#include "foundation/text2d/menu_region.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/camera_goals.h"
#include "screens/menus/wall_menu.h"
#include "screens/options/options_screen.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/menu_regions.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cmath>

// Built anew for each draw, because optionsMenuDepth changes while the menu slides.
static WallMenuLayout optionsMenuLayout()
{
    // "iftex/ctrlmenu02" lit, "iftex/ctrlmenu01" labels
    return fourPanelMenuLayout(menuPictures[6], menuPictures[2], optionsMenuDepth);
}

static int updateMenuHover()
{
    // Nothing is hovered while the wall is still moving.
    if (menuSlideOn)
        return -1;
    int hovered = -1;
    for (int i = 0; i < 4 && hovered < 0; i++)
        if (isPointInPolygon(mouseX, mouseY, &optionMenuRegions[i]))
            hovered = i;
    setMenuHover(hovered);
    return hovered;
}

static void drawMenu()
{
    // The slide is stepped before the layout is built, so the panels are drawn at the new depth.
    stepMenuSlide(optionsMenuDepth, menuSlideTravelled, menuSlideOn);
    int hovered = updateMenuHover();
    drawWallPanels(optionsMenuLayout(), hovered, false, 0);
    stepWallMenuAnimation();
    // The hovered item's help line waits until no screen transition is running.
    if (hovered >= 0 && optionsPageState == PAGE_OPEN && transitionState == TRANSITION_IDLE) {
        setProjection(PROJECTION_ORTHO);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        setTextColor(1, 1, 1, 1);
        drawTextCentred(0, 444, 640, messageLine(81 + hovered));
    }
}

static void snapCamera(const float* eye, const float* target)
{
    copyPoint(interfaceCameraEye, eye);
    copyPoint(interfaceCameraTarget, target);
}

// Eye x and z and target x and y fly; the flight in ends once the target
// has turned to the wall, the flight back once it faces down the tunnel.
static void updateOptionsCamera()
{
    if (optionsPageState == PAGE_OPEN)
        return;
    // This changes the shared frame factor itself, so code that reads it later in the frame gets 1
    // as well.
    if (frameFactor > 5)
        frameFactor = 1;
    bool in = optionsPageState == PAGE_FLYING_IN;
    // optionsPage serves as an index here, so this must not run for the menu, whose number is 666.
    // The caller checks that.
    const float* eye = in ? cameraEyeGoal[optionsPage] : cameraEyeHome;
    const float* target = in ? cameraTargetGoal[optionsPage] : cameraTargetHome;
    approach(interfaceCameraEye[0], eye[0], 0.1f);
    approach(interfaceCameraEye[2], eye[2], 0.1f);
    approach(interfaceCameraTarget[0], target[0], 0.1f);
    approach(interfaceCameraTarget[1], target[1], 0.1f);
    approach(optionsPanelAlpha, in ? 0.3f : 0.5f, 0.1f);
    // The absolute value serves both walls: sound and graphic end at -70, keys at 70. Stopping at
    // 69.9 leaves the last step to the snap.
    if (in && fabsf(interfaceCameraTarget[0]) > 69.9f) {
        // The snap also sets the coordinates that did not fly, eye y and target z.
        snapCamera(eye, target);
        optionsPageState = PAGE_OPEN;
        // Holds back the page's contents and input while its panel unfolds.
        panelAnimating = 1;
    } else if (!in && fabsf(interfaceCameraTarget[0]) < 0.1f) {
        snapCamera(eye, target);
        // With the state at rest and the menu current, input goes to the menu again.
        optionsPageState = PAGE_OPEN;
        optionsPage = OPTIONS_MENU;
    }
}

static void drawBackdrop()
{
    WallMenuLayout layout = optionsMenuLayout();
    // The panels fade from 0.7 towards 0.3 on the way to a page and towards 0.5 on the way back;
    // no panel is lit.
    layout.baseAlpha = optionsPanelAlpha;
    drawWallPanels(layout, -1, true, optionsPanelAlpha + 0.2f);
    stepWallMenuAnimation();
}

static const ScreenRect& pageFrame()
{
    return optionsPage == OPTIONS_SOUND ? soundFrame : optionsPage == OPTIONS_GRAPHIC ? graphicFrame : keyFrame;
}

static void drawPage()
{
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const ScreenRect& f = pageFrame();
    // The page's contents are drawn once the frame has finished opening.
    if (panelAnimating) {
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
        return;
    }
    if (optionsPage == OPTIONS_SOUND)
        drawSoundPage();
    else if (optionsPage == OPTIONS_GRAPHIC)
        drawGraphicPage();
    else
        drawKeyPage();
    // Reduced after drawing, so a pressed button is shown at least once. Ending slightly below 0
    // does no harm, as the tests ask for more than 0.
    if (blinkCount > 0)
        blinkCount -= frameFactor;
}

void drawOptionsScreen()
{
    drawInterfaceBackground();
    if (optionsPage != OPTIONS_MENU)
        updateOptionsCamera();
    // Asked again because the camera step above may just have landed and made the menu current;
    // the menu is then drawn in the same frame.
    if (optionsPage == OPTIONS_MENU) {
        drawMenu();
        return;
    }
    drawBackdrop();
    if (optionsPageState == PAGE_OPEN)
        drawPage();
}
