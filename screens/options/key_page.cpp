/*
 * Runs the key and mouse tabs of the options: takes clicks and keys, edits workingKeys and draws
 * the result. Clicks are turned into an index in keyRects and acted on by that index, while
 * keyboard input goes to the same accept, cancel, default and tab helpers. Picking a row starts a
 * capture, and the next key or mouse button is then bound to it. The live keyBindings change when
 * the page is accepted, so every edit before that can be dropped by cancelling.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "screens/options/key_assignment.h"
#include "screens/menus/panel_drawing.h"
#include "screens/options/options_drawing.h"
#include "screens/options/options_screen.h"
#include "shell/config_file.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"

#include <cstdio>

enum { KEYS_OK = 4, KEYS_CANCEL = 5, KEYS_DEFAULT = 6, CROSSHAIR_COUNT = 8 };
enum { FIRST_CAPTURED_KEY = 2, LAST_CAPTURED_KEY = 221 };

// barValue adds 1 to the scaled offset: 0 pixels gives 1, 100 pixels gives 51 and 198 pixels gives
// 100.
static const float sensitivityScale = 0.5f; // 200 pixels of bar for 100 steps

// Call-menu and help keep their keys in sight but are not picked by the
// cursor; on the mouse tab only the two switches are.
static bool hoverSelects(int tab, int row)
{
    // All eleven row rectangles are hit-tested on every tab, so hits below a tab's last row have
    // to be refused here.
    if (row < 0 || row >= keyRowCount(tab))
        return false;
    if (tab == 2)
        return row != 4 && row != 9;
    if (tab == MOUSE_TAB)
        return row == 0 || row == 1;
    return true;
}

// With the cursor off the rows the selection stays, so one made with the arrow keys is kept. Over
// a row that cannot be picked it is cleared.
static void hoverRow()
{
    int hit = hitTestRects(&keyRects[KEY_FIRST_ROW_RECT], KEY_ROW_COUNT, mouseX, mouseY);
    if (hit >= 0)
        keyPageRow = hoverSelects(keyPageTab, hit) ? hit : -1;
}

// The whole record is copied, so the mouse settings are saved along with the bindings whichever
// tab is showing.
static void acceptKeys()
{
    keyBindings = workingKeys;
    writeConfigFile();
    closeOptionsPage();
    playInterfaceSound(0);
}

// workingKeys keeps the dropped edits until openOptionsPage copies the live bindings over it
// again.
static void cancelKeys()
{
    cancelOptionsPage();
    playInterfaceSound(0);
}

// Changes the working copy alone: the defaults still need OK to take effect, and Cancel brings the
// former bindings back.
static void restoreDefaults()
{
    setDefaultKeysForOptions();
    playInterfaceSound(0);
}

static void selectTab(int tab)
{
    keyPageTab = tab;
    // A row number stands for another action on each tab, so the selection cannot be carried over.
    keyPageRow = -1;
    playInterfaceSound(2);
}

// The key goes to the row in keyPageTab and keyPageRow. Both hold still during a capture, because
// the mouse and key handlers return before they could change them.
static void endCapture(int key)
{
    assignCapturedKey(key);
    keyPageCapturing = 0;
    playInterfaceSound(2);
}

// Callers pass row 0 or 1; any other row would flip smoothMouse.
static void flipMouseSwitch(int row)
{
    int32_t& value = row == 0 ? workingKeys.convertMouse : workingKeys.smoothMouse;
    value = !value;
    playInterfaceSound(0);
}

static void clickMouseRow(int row)
{
    if ((row == 0 || row == 1) && keyPageRow >= 0) {
        flipMouseSwitch(row);
    } else if (row == 2) {
        // The -/+ buttons and the bar lie inside row 2, so a second test against mouseRects finds
        // which of them was hit.
        int hit = hitTestRects(mouseRects, MOUSE_RECT_COUNT, mouseX, mouseY);
        stepBarControl(hit, 0, mouseRects[2], sensitivityScale, workingKeys.sensitivity);
    } else if (row == 3 || row == 4) {
        // Rows 3 and 4 together cover the height of the crosshair picture. Each click steps on by
        // one: 6 becomes 7, and 7 wraps to 0, as does a stored value out of range.
        int next = workingKeys.crosshairs + 1;
        workingKeys.crosshairs = next >= 0 && next < CROSSHAIR_COUNT ? next : 0;
        playInterfaceSound(0);
    }
}

// Tests follow the layout of keyRects: tabs at 0 to 3, buttons at 4 to 6, rows from 7. Hit 9 is
// therefore row 2.
static void clickPage(int hit)
{
    if (hit >= 0 && hit < KEY_TAB_COUNT) {
        selectTab(hit);
    } else if (hit == KEYS_OK) {
        acceptKeys();
    } else if (hit == KEYS_CANCEL) {
        cancelKeys();
    } else if (hit == KEYS_DEFAULT) {
        restoreDefaults();
    } else if (hit >= KEY_FIRST_ROW_RECT) {
        int row = hit - KEY_FIRST_ROW_RECT;
        if (keyPageTab == MOUSE_TAB) {
            // hoverRow has just run for this cursor position, so keyPageRow is -1 when the clicked
            // row cannot be picked, and no capture starts.
            clickMouseRow(row);
        } else if (keyPageRow >= 0) {
            keyPageCapturing = 1;
            playInterfaceSound(0);
        }
    }
}

void handleKeyPageMouse()
{
    // While capturing, a click is a binding and not a command, even over a tab or button.
    // Returning here also keeps hoverRow from moving the selection away from the row being bound.
    if (keyPageCapturing) {
        if (leftClicked)
            endCapture(keyLeftButton);
        else if (rightClicked)
            endCapture(keyRightButton);
        return;
    }
    hoverRow();
    if (leftClicked) {
        // Restarting the count makes a held button wait more than one tick before the repeat below
        // takes its first step.
        interfaceTicks = 0;
        clickPage(hitTestRects(keyRects, KEY_RECT_COUNT, mouseX, mouseY));
    } else if (leftHeld && keyPageTab == MOUSE_TAB && interfaceTicks > 1.0f) {
        interfaceTicks = 0;
        // The repeat tests mouseRects directly, so holding the button acts on the sensitivity
        // control and cannot flip a switch or change the crosshair again.
        int hit = hitTestRects(mouseRects, MOUSE_RECT_COUNT, mouseX, mouseY);
        stepBarControl(hit, 0, mouseRects[2], sensitivityScale, workingKeys.sensitivity);
    }
}

static void handleCaptureKeys()
{
    // F1 cannot be bound; the capture stays on and waits for another key.
    if (isKeyPressed(keyF1)) {
        playInterfaceSound(6);
        return;
    }
    // Escape ends the capture with the bindings untouched, so it cannot be bound either. The page
    // itself stays open.
    if (isKeyPressed(keyEscape)) {
        keyPageCapturing = 0;
        playInterfaceSound(1);
        return;
    }
    // When several keys are pressed at once, the lowest code is bound.
    for (int key = FIRST_CAPTURED_KEY; key <= LAST_CAPTURED_KEY; key++) {
        if (isKeyPressed(key)) {
            endCapture(key);
            return;
        }
    }
}

// ENTER binds the selected row's action; on the mouse tab it flips the
// selected switch as a click does.
static void enterOnRow()
{
    // With no row selected there is no action to bind, and a capture would have nowhere to put its
    // key.
    if (keyPageRow < 0)
        return;
    if (keyPageTab == MOUSE_TAB) {
        flipMouseSwitch(keyPageRow);
        return;
    }
    playInterfaceSound(2);
    keyPageCapturing = 1;
}

// The last row DOWN reaches on each tab is one below its limit.
static const int downLimits[KEY_TAB_COUNT] = {8, 10, 9, -1};

void handleKeyPageKeys()
{
    // Capture comes first, so that letters such as A or C can be bound without accepting or
    // cancelling the page.
    if (keyPageCapturing) {
        handleCaptureKeys();
        return;
    }
    // The table points at the key variables, so their codes are read when the keys are tested.
    const struct {
        int* key;
        int tab;
    } tabKeys[KEY_TAB_COUNT] = {{&keyM, 0}, {&keyS, 1}, {&keyI, 2}, {&keyU, 3}};
    if (isKeyPressed(keyF1)) {
        playInterfaceSound(6);
    } else if (isKeyPressed(keyEnter)) {
        enterOnRow();
    } else if (isKeyPressed(keyUp)) {
        // UP from row 0 leaves no row selected.
        if (keyPageRow > -1)
            keyPageRow--;
    } else if (isKeyPressed(keyDown)) {
        // On the mouse tab the limit of -1 asks for a row below -2, so DOWN does nothing there and
        // a switch has to be selected with the cursor.
        if (keyPageRow < downLimits[keyPageTab] - 1)
            keyPageRow++;
    } else if (isKeyPressed(keyA)) {
        acceptKeys();
    } else if (isKeyPressed(keyC) || isKeyPressed(keyEscape)) {
        cancelKeys();
    } else if (isKeyPressed(keyD)) {
        restoreDefaults();
    } else {
        for (const auto& t : tabKeys)
            if (isKeyPressed(*t.key)) {
                selectTab(t.tab);
                return;
            }
    }
}

// Codes outside the table and codes without a name give an empty string, so the result is never
// null.
static const char* keyName(int code)
{
    return code > 0 && code < KEY_CODE_COUNT && keyNameTable[code] ? keyNameTable[code] : "";
}

// Magenta marks a row waiting for its key, blue one merely selected. It is drawn before the row's
// text so that the text stays on top.
static void drawSelection(const ScreenRect& r)
{
    if (keyPageCapturing)
        setColor(&primitiveColor, 1, 0, 1, 0.3f);
    else
        setColor(&primitiveColor, 0, 0.5f, 1, 0.3f);
    drawRect(r.left, r.top, r.right, r.bottom, 1);
}

static void drawKeyRows()
{
    const ScreenRect& f = keyFrame;
    for (int row = 0; row < keyRowCount(keyPageTab); row++) {
        const ScreenRect& r = keyRects[KEY_FIRST_ROW_RECT + row];
        if (row == keyPageRow)
            drawSelection(r);
        drawOptionsLabel(f.left + 56, r.top + 8, messageLine(keyRowLabelLine(keyPageTab, row)), row == keyPageRow);
        // Rows below keyRowCount have an action on these three tabs, so the -1 entries of the
        // table do not reach the index into keys.
        int action = keyActionOfRow(keyPageTab, row);
        bool fixed = action == ACTION_CALL_MENU || action == ACTION_HELP;
        for (int slot = 0; slot < 2; slot++) {
            if (fixed)
                setTextColor(1, 0.2f, 0.2f, 1);
            else
                setTextColor(1, 1, 1, 1);
            // Each action owns two neighbouring slots: action 5 has keys 10 and 11, drawn at 300
            // and 440 pixels from the frame's left edge.
            drawText(f.left + 300 + 140 * slot, r.top + 8, keyName(workingKeys.keys[action * 2 + slot]));
        }
    }
}

static void drawCrosshairPreview()
{
    int index = settingInRange(workingKeys.crosshairs, 0, CROSSHAIR_COUNT - 1);
    // The texture is looked up when the index changes, not on every draw. Without a texture
    // manager crosshairLoaded stays as it was, so the next draw tries again.
    if (index != crosshairLoaded && textureManagerPtr) {
        char name[64];
        snprintf(name, sizeof(name), "texture/crosshair/crosshair%d", index);
        crosshairTexture = textureManagerPtr->getIdBy(name, 0, nullptr);
        // Set even if the lookup gave a negative id: the preview is then left out and the lookup
        // is not repeated each frame.
        crosshairLoaded = index;
    }
    if (crosshairTexture >= 0)
        drawTexturedQuad(keyFrame.left + 200, keyFrame.top + 160, keyFrame.left + 248, keyFrame.top + 208,
                         crosshairTexture);
}

static void drawMouseRows()
{
    const ScreenRect& f = keyFrame;
    const int32_t switches[2] = {workingKeys.convertMouse, workingKeys.smoothMouse};
    for (int row = 0; row < keyRowCount(MOUSE_TAB); row++) {
        const ScreenRect& r = keyRects[KEY_FIRST_ROW_RECT + row];
        if (row == keyPageRow)
            drawSelection(r);
        drawOptionsLabel(f.left + 56, r.top + 8, messageLine(keyRowLabelLine(MOUSE_TAB, row)), row == keyPageRow);
        // The first two rows are on/off switches; the later rows get a label here and their
        // controls are drawn after the loop.
        if (row < 2)
            drawOptionsLabel(f.left + 300, r.top + 8, messageLine(switches[row] ? 119 : 118), row == keyPageRow);
    }
    drawStepButtons(mouseRects[0], mouseRects[1], 0);
    drawValueBar(mouseRects[2], workingKeys.sensitivity);
    drawCrosshairPreview();
}

void drawKeyPage()
{
    const ScreenRect& f = keyFrame;
    // No title is asked for, because the tabs take the top of the frame.
    drawOptionsFrame(f, -1);
    for (int k = 0; k < KEY_TAB_COUNT; k++)
        drawOptionsButton(keyRects[k], messageLine(202 + k), k == keyPageTab);
    if (keyPageTab == MOUSE_TAB) {
        drawMouseRows();
    } else {
        // The three headings stand at 56, 300 and 440 pixels, the same columns drawKeyRows uses.
        for (int k = 0; k < 3; k++)
            drawOptionsLabel(k == 0 ? f.left + 56 : f.left + 300 + 140 * (k - 1), f.top + 66, messageLine(206 + k), true);
        drawKeyRows();
    }
    drawOptionsButton(keyRects[KEYS_OK], messageLine(209), false);
    drawOptionsButton(keyRects[KEYS_CANCEL], messageLine(210), false);
    drawOptionsButton(keyRects[KEYS_DEFAULT], messageLine(211), false);
}
