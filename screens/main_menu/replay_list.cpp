/*
 * Keeps the window that lists the recordings: opening it clears the state, places the frame and
 * its clickable rectangles, and reads the names from the data folder into fixed-size slots. Mouse
 * and keys move the cursor through the same two step functions, which keep autoPlaySelected equal
 * to autoPlayTop plus autoPlayCursorRow. Drawing and mouse tests share autoPlayRects, so a piece
 * is hit where it is seen. The handlers close the window by clearing autoPlayListOpen; setting it
 * is left to the code that calls openAutoPlayList.
 */
#include "screens/main_menu/replay_list.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"

#include <GL/gl.h>
#include <cstring>
#include <strings.h>

int32_t autoPlayListOpen;
char autoPlayNames[AUTOPLAY_NAME_CAPACITY][AUTOPLAY_NAME_SIZE];
int32_t autoPlayCount;
int32_t autoPlayTop, autoPlayCursorRow, autoPlaySelected;
int32_t autoPlayChecked;
ScreenRect autoPlayFrame;
ScreenRect autoPlayRects[AUTOPLAY_RECTS];
RealColor autoPlayHighlightColor = {0, 1, 1, 1}, autoPlayNormalColor = {0.3f, 0.7f, 0.7f, 1};
float keyRepeatUp, keyRepeatDown;

// Everything is measured from autoPlayFrame, so the frame must be set first. With the frame at 80,
// 50, 560, 420 the up arrow spans x 510 to 542 and y 122 to 186, and the three buttons start at x
// 120, 260 and 400. The check box rectangle is 200 wide so that its label can be clicked too.
static void setAutoPlayRects()
{
    const ScreenRect& f = autoPlayFrame;
    setRect(f.right - 50, f.top + 72, f.right - 18, f.top + 136, &autoPlayRects[0]);
    setRect(f.right - 50, f.top + 172, f.right - 18, f.top + 236, &autoPlayRects[1]);
    setRect(f.left + 16, f.bottom - 94, f.left + 216, f.bottom - 74, &autoPlayRects[2]);
    for (int k = 0; k < 3; k++)
        setRect(f.left + 40 + 140 * k, f.bottom - 52, f.left + 160 + 140 * k, f.bottom - 20, &autoPlayRects[3 + k]);
}

void openAutoPlayList()
{
    memset(autoPlayNames, 0, sizeof(autoPlayNames));
    // The count must be zero before listing, because listAutoPlayFiles appends at autoPlayCount.
    autoPlayCount = autoPlayTop = autoPlayCursorRow = autoPlaySelected = autoPlayChecked = 0;
    panelAnimating = 1;
    autoPlayFrame = {80, 50, 560, 420};
    setAutoPlayRects();
    listAutoPlayFiles();
}

static bool isRecordingName(const std::string& name)
{
    // The length test keeps the subtraction from running below zero and turns away a name that is
    // just ".dat".
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dat") == 0;
}

// The resolver folds case, so "autoplay" is the folder the recordings are
// written to as "AutoPlay"; its listing comes sorted.
void listAutoPlayFiles()
{
    for (const std::string& name : listDataFolder("autoplay")) {
        if (autoPlayCount >= AUTOPLAY_NAME_CAPACITY)
            break;
        if (!isRecordingName(name))
            continue;
        // A slot holds 79 characters and the closing zero; a longer name is cut to fit.
        size_t length = name.size() < AUTOPLAY_NAME_SIZE - 1 ? name.size() : AUTOPLAY_NAME_SIZE - 1;
        memcpy(autoPlayNames[autoPlayCount], name.data(), length);
        autoPlayNames[autoPlayCount][length] = 0;
        autoPlayCount++;
    }
}

static void followAutoPlayCursor()
{
    autoPlaySelected = autoPlayTop + autoPlayCursorRow;
}

void stepAutoPlayUp()
{
    if (autoPlayCursorRow > 0)
        autoPlayCursorRow--;
    else if (autoPlayTop > 0)
        autoPlayTop--;
    followAutoPlayCursor();
}

void stepAutoPlayDown()
{
    // With an empty list the comparison is 0 < -1, so the selection stays at 0.
    if (autoPlaySelected < autoPlayCount - 1) {
        if (autoPlayCursorRow < AUTOPLAY_NAME_CAPACITY - 1)
            autoPlayCursorRow++;
        else
            autoPlayTop++;
    }
    followAutoPlayCursor();
}

static bool under(const ScreenRect& r)
{
    return hitTestRects(&r, 1, mouseX, mouseY) == 0;
}

static void stepWithSound(bool up)
{
    // The selection is compared afterwards so that a step at either end of the list, which changes
    // nothing, stays silent.
    int before = autoPlaySelected;
    up ? stepAutoPlayUp() : stepAutoPlayDown();
    if (autoPlaySelected != before)
        playInterfaceSound(2);
}

void handleAutoPlayListMouse()
{
    int hit = hitTestRects(autoPlayRects, AUTOPLAY_RECTS, mouseX, mouseY);
    if (leftClicked) {
        // A click restarts the tick count that the repeat of a held arrow waits on.
        interfaceTicks = 0;
        if (hit == 0 || hit == 1)
            stepWithSound(hit == 0);
        else if (hit == 2)
            autoPlayChecked = !autoPlayChecked;
        else if (hit == 4)
            autoPlayListOpen = 0;
    } else if (leftHeld && (hit == 0 || hit == 1) && interfaceTicks >= 5) {
        stepWithSound(hit == 0);
        interfaceTicks = 0;
    }
}

// The first step follows the press at once, then one every 4 frame units.
static void repeatStep(int key, float* countdown, bool up)
{
    if (!isKeyHeld(key)) {
        *countdown = 0;
        return;
    }
    interfaceTicks = 0;
    // At frameFactor 1 the countdown goes from 4 to 0 over four frames, and the frame after that
    // steps again.
    if (*countdown > 0) {
        *countdown -= frameFactor;
        return;
    }
    *countdown = 4;
    playInterfaceSound(2);
    up ? stepAutoPlayUp() : stepAutoPlayDown();
}

void handleAutoPlayListKeys()
{
    if (isKeyPressed(keyEscape) || isKeyPressed(keyC)) {
        autoPlayListOpen = 0;
        return;
    }
    repeatStep(keyUp, &keyRepeatUp, true);
    repeatStep(keyDown, &keyRepeatDown, false);
}

// Leaves texturing on, so callers switch it off before drawing plain rectangles and text.
static void bindSkin(float alpha)
{
    if (textureManagerPtr && optionTexture >= 0)
        textureManagerPtr->activateBy(optionTexture);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, alpha);
}

static void drawAutoPlayButtons()
{
    const ScreenRect& f = autoPlayFrame;
    for (int k = 0; k < 3; k++) {
        const ScreenRect& r = autoPlayRects[3 + k];
        bool lit = under(r);
        // The button under the cursor gets full alpha and the others 0.4, so the skin's colour is
        // set again for each.
        bindSkin(lit ? 1 : 0.4f);
        drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
        glDisable(GL_TEXTURE_2D);
        const RealColor& c = lit ? autoPlayHighlightColor : autoPlayNormalColor;
        setTextColor(c.r, c.g, c.b, c.a);
        drawTextCentred(r.left, f.bottom - 44, r.right, messageLine(23 + k));
    }
}

static void drawAutoPlayNames()
{
    const ScreenRect& f = autoPlayFrame;
    for (int i = 0; i < AUTOPLAY_NAME_CAPACITY && autoPlayTop + i < autoPlayCount; i++) {
        int index = autoPlayTop + i;
        float g = index == autoPlaySelected ? 1 : 0.7f;
        setTextColor(0, g, g, 1);
        drawText(f.left + 40, f.top + 44 + 20 * i, autoPlayNames[index]);
    }
}

void drawAutoPlayList()
{
    const ScreenRect& f = autoPlayFrame;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    beginQuadBatch(boxScreenTexture, QUAD_VIRTUAL);
    setQuadColor(1, 1, 1, 1);
    addQuad(f.left, f.top, f.right, f.bottom, 0, 0, 1, 1);
    endQuadBatch();
    const RealColor& h = autoPlayHighlightColor;
    setTextColor(h.r, h.g, h.b, h.a);
    drawTextMedium(f.left + 32, f.top + 16, messageLine(21));
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(f.left + 16, f.top + 40, f.right - 64, f.bottom - 100, 0);
    bindSkin(1);
    const ScreenRect& up = autoPlayRects[0];
    const ScreenRect& down = autoPlayRects[1];
    drawSkinUpperCell(up.left, up.top, up.right, up.bottom, under(up) ? 1 : 0);
    drawSkinLowerCell(down.left, down.top, down.right, down.bottom, under(down) ? 1 : 0);
    glDisable(GL_TEXTURE_2D);
    drawRect(f.left + 16, f.bottom - 92, f.left + 32, f.bottom - 76, 0);
    // The mark sits 2 units inside the 16 unit square on every side.
    if (autoPlayChecked) {
        setColor(&primitiveColor, 1, 0, 0, 1);
        drawRect(f.left + 18, f.bottom - 90, f.left + 30, f.bottom - 78, 1);
    }
    setTextColor(h.r, h.g, h.b, h.a);
    drawTextMedium(f.left + 40, f.bottom - 92, messageLine(22));
    drawAutoPlayButtons();
    drawAutoPlayNames();
    // bindSkin may have left the 0.4 alpha of a dim button, so the colour goes back to full white
    // for the frame, which is drawn last.
    glColor4f(1, 1, 1, 1);
    drawFrameQuarters(f.left, f.top, f.right, f.bottom);
}
