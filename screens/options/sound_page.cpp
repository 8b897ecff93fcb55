/*
 * Runs the sound page: edits workingSound by mouse, draws it, and saves or drops it. A click is
 * looked up in soundRects and that index decides between switch, button and volume control. Music
 * volume changes are applied at once as a preview, while the effect volume waits for OK.
 * Cancelling goes through cancelOptionsPage, which sets the music back to the saved volume.
 */
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "screens/menus/panel_drawing.h"
#include "screens/options/options_drawing.h"
#include "screens/options/options_screen.h"
#include "shell/config_file.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"
#include "shell/startup.h"

enum { SOUND_OK = 8, SOUND_CANCEL = 9 };

static const float volumeScale = 0.390625f; // 256 pixels of bar for 100 steps

static void acceptSound()
{
    soundSettings = workingSound;
    // Maps 0 to 100 onto -2000 to 0: a volume of 50 gives (250 - 500) * 4 = -1000. It is set
    // before the click sound below is played.
    interfaceSoundVolume = (settingInRange(soundSettings.effectVolume, 0, 100) * 5 - 500) * 4;
    playInterfaceSound(0);
    writeConfigFile();
    closeOptionsPage();
    setCDLineVolumeBy(soundSettings.musicVolume);
}

static void cancelSound()
{
    playInterfaceSound(0);
    cancelOptionsPage();
}

// The -, + and bar controls of both volumes; the music volume is heard at once.
static void actOnVolume(int hit)
{
    // The effect controls are hits 0 to 2 and the music controls 3 to 5. The music step is taken
    // inside the condition, so the CD volume is set when the value really changed.
    if (hit >= 0 && hit < 3)
        stepBarControl(hit, 0, soundRects[2], volumeScale, workingSound.effectVolume);
    else if (hit >= 3 && hit < 6 && stepBarControl(hit, 3, soundRects[5], volumeScale, workingSound.musicVolume))
        setCDLineVolumeBy(workingSound.musicVolume);
}

void handleSoundPageMouse()
{
    int hit = hitTestRects(soundRects, SOUND_RECT_COUNT, mouseX, mouseY);
    if (leftClicked) {
        // Restarts the wait for the repeat below, so that a short click makes a single step.
        interfaceTicks = 0;
        if (hit == 6 || hit == 7) {
            int32_t& toggle = hit == 6 ? workingSound.sound3D : workingSound.stereoReverse;
            toggle = !toggle;
            playInterfaceSound(2);
        } else if (hit == SOUND_OK) {
            acceptSound();
        } else if (hit == SOUND_CANCEL) {
            cancelSound();
        } else {
            actOnVolume(hit);
        }
    } else if (leftHeld && interfaceTicks > 1.0f) {
        interfaceTicks = 0;
        // Holding repeats the volume controls alone; a switch flips once per click, however long
        // the button is held.
        actOnVolume(hit);
    }
}

void handleSoundPageKeys()
{
    if (isKeyPressed(keyA))
        acceptSound();
    else if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
        cancelSound();
}

// minus is the index of the row's - button, with + and the bar right after it. It has to be the
// one actOnVolume uses, or the wrong button would blink.
static void drawVolumeRow(int line, int minus, int value)
{
    const ScreenRect& bar = soundRects[minus + 2];
    drawOptionsLabel(soundRects[minus].left, bar.top - 18, messageLine(line), true);
    drawStepButtons(soundRects[minus], soundRects[minus + 1], minus);
    drawValueBar(bar, value);
}

static void drawToggle(const ScreenRect& r, int line, int value)
{
    bool lit = cursorIn(r);
    drawOptionsLabel(r.left + 8, r.top + 12, messageLine(line), lit);
    // The state text stands 80 pixels from the right edge and is lit together with the label when
    // the cursor is anywhere in the row.
    drawOptionsLabel(r.right - 80, r.top + 12, messageLine(value ? 177 : 176), lit);
}

void drawSoundPage()
{
    // All values come from the working copy, so changes show before they are saved.
    drawOptionsFrame(soundFrame, 171);
    drawVolumeRow(172, 0, workingSound.effectVolume);
    drawVolumeRow(173, 3, workingSound.musicVolume);
    drawToggle(soundRects[6], 174, workingSound.sound3D);
    drawToggle(soundRects[7], 175, workingSound.stereoReverse);
    drawOptionsButton(soundRects[SOUND_OK], messageLine(178), false);
    drawOptionsButton(soundRects[SOUND_CANCEL], messageLine(179), false);
}
