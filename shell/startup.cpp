/*
 * Brings the program up and takes it down again. initApplication sets paths and language, starts
 * the platform, and reads the message table and the settings before it changes the display mode
 * and creates the window, since both use the configured size. initResources then fills the shared
 * state of the interface, the game and the sound. The stages talk through globals, so a stage must
 * not move ahead of the one that fills what it reads. releaseResources closes the devices and puts
 * back the desktop mode noted at start-up.
 */
#include "shell/startup.h"

#include "control/console.h"
#include "foundation/image/texture.h"
#include "foundation/image/texture_manager.h"
#include "foundation/math/math_table.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/message_box.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/music_stream.h"
#include "foundation/platform/network_settings.h"
#include "foundation/platform/sound_buffer.h"
#include "foundation/audio/sound_table.h"
#include "foundation/platform/system_language.h"
#include "foundation/platform/timer.h"
#include "foundation/platform/window.h"
#include "shell/cursors.h"
#include "foundation/text2d/pen_font.h"
#include "shell/status_message.h"
#include "foundation/text2d/text_glyphs.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_join.h"
#include "shell/config_file.h"
#include "shell/data_tables.h"
#include "shell/display_mode.h"
#include "shell/game_start.h"
#include "shell/interface_resources.h"
#include "shell/interface_sounds.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/pilot_profiles.h"
#include "shell/registry_setting.h"
#include "shell/settings.h"
#include "shell/text_entry.h"
#include "shell/title_screen.h"
#include "shell/tunnel.h"

#include <cstring>
#include <unistd.h>

int desktopWidth, desktopHeight, desktopBits;
char startDirectory[261];
char dataFolder[260], mapInfoFolder[260], stageFolder[260];
int language = 2;
int interfaceSoundVolume;
int inputInitialised;
Console* consolePtr;
int designParts[5];
int designWeapons[6];
float designColors[6][6];

static void saveStartDirectory()
{
    // When getcwd fails the buffer's content is undefined, so it is made an empty string.
    if (!getcwd(startDirectory, sizeof(startDirectory)))
        startDirectory[0] = 0;
}

// Loose copies beside the program are stale; the real files live in
// "initdata/". Only the data directory itself is touched.
static void initDataPaths()
{
    const char* looseFiles[] = {"message.dat", "msgkor.dat", "msgeng.dat", "vemo.cfg", "vemouser.dat", "prochar.dat"};
    // The names are relative to the current directory; unlink simply fails for one that is absent,
    // and the result is ignored.
    for (const char* name : looseFiles)
        unlink(name);
    strcpy(dataFolder, "initdata/");
    strcpy(mapInfoFolder, "initdata/");
    strcpy(stageFolder, "stage/");
}

static void applyVideoMode()
{
    hardwareTnLActive = graphicSettings.hardwareTnL;
    static const int sizes[6][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}, {512, 384}};
    int mode = graphicSettings.videoMode;
    // A mode outside the table leaves the 640x480 that initApplication set first. Mode 2 gives
    // 1024x768; mode 7 changes nothing.
    if (mode >= 0 && mode < 6) {
        screenWidth = sizes[mode][0];
        screenHeight = sizes[mode][1];
    }
}

// The six texture pools and the manager over them live for the program.
Texture texturePools[TEXTURE_POOL_COUNT];

// Row i describes texturePools[i], so the rows must keep the order of the pools.
static const struct {
    int width, height, slots;
} poolSizes[TEXTURE_POOL_COUNT] = {{64, 64, 40}, {128, 64, 40}, {256, 64, 40}, {128, 128, 40}, {256, 128, 80}, {256, 256, 40}};

void resetDesignSelection()
{
    static const int weapons[6] = {-1, -1, 0, -1, -1, -1};
    static const float colors[6] = {0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 5; i++) {
        designParts[i] = 0;
        memcpy(designColors[i], colors, sizeof(colors));
    }
    memcpy(designWeapons, weapons, sizeof(weapons));
}

static void initTexturePools()
{
    // Filtering and mip mapping are handed to the pools here, so the config file must be loaded by
    // now.
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++)
        texturePools[i].initBy(".", poolSizes[i].slots, 0, poolSizes[i].width, poolSizes[i].height,
                               graphicSettings.linearFiltering, graphicSettings.mipMapping);
    textureManager.initBy(&texturePools[0], &texturePools[1], &texturePools[2], &texturePools[3], &texturePools[4],
                          &texturePools[5]);
    textureManagerPtr = &textureManager;
}

// Looks the pictures up through textureManagerPtr, which initTexturePools sets, so it must run
// after that.
static void loadFontTextures()
{
    fontEnglish8 = textureManagerPtr->getIdBy("iftex/english8", 0, nullptr);
    fontEnglish16 = textureManagerPtr->getIdBy("iftex/english16", 0, nullptr);
    fontHanCho = textureManagerPtr->getIdBy("iftex/han_cho", 0, nullptr);
    fontHanJungJong = textureManagerPtr->getIdBy("iftex/han_jung_jong", 0, nullptr);
    titlePicture = textureManagerPtr->getIdBy("iftex/vemo_title", 0, nullptr);
}

// Returns 0 only when the input devices fail; missing sound is noted in soundAvailable and
// start-up goes on.
static int initResources()
{
    memset(keyPressedLatch, 0, sizeof(keyPressedLatch));
    onlineLoggedIn = 0;
    initMathFunction();
    loadCharacterRegistry();
    resetDesignSelection();
    loadCharacterProfiles();
    loadMapInfo();
    loadSkirmishInfo();
    copyInterfaceTexts();
    scanProfiles();
    initEnglishGlyphUV();
    initHangulGlyphUV();
    setTextClipWidth(640);
    setTextClipHeight(480);
    textClipped = 0;
    initTimer();
    gameStartPending = 0;
    // The flag is set only after initInput succeeds, so a later call does not open the devices
    // twice.
    if (!inputInitialised) {
        if (!initInput()) {
            showMessageBox(messageLine(112), messageLine(101));
            return 0;
        }
        inputInitialised = 1;
    }
    soundAvailable = initDirectSoundBy() ? 1 : 0;
    if (soundAvailable)
        loadInterfaceSounds();
    mouseX = 310;
    mouseY = 230;
    initCDAudio();
    fieldOfView = 45;
    initTexturePools();
    penInit("Interface\\PenFont");
    ShapeManager::initItemFile();
    SkeletonManager::initItemFile();
    // The global owns the console; releaseResources deletes it.
    consolePtr = new Console;
    initSoundTable("Data/Sound.dat", 100);
    loadFontTextures();

    // The camera starts at z 500, level with the near end of the first tunnel cylinder, and looks
    // towards negative z, the direction of a forward flight.
    interfaceCameraEye[0] = interfaceCameraEye[1] = 0;
    interfaceCameraEye[2] = 500;
    interfaceCameraTarget[0] = interfaceCameraTarget[1] = 0;
    interfaceCameraTarget[2] = 400;
    setTextColor(0, 1, 0, 1);
    inputCooldown = 5;
    messageBoxShown = 0;
    // The factors are 1/640 and 1/480, from virtual to real pixels: at 1024x768 both scales are
    // 1.6.
    scaleX = screenWidth * 0.0015625f;
    scaleY = screenHeight * 0.0020833334f;
    // Maps 0..100 to -2000..0 hundredths of a decibel: 50 gives 50 * 20 - 2000 = -1000, or -10 dB.
    // The clamp keeps an edited file within that range.
    interfaceSoundVolume = settingInRange(soundSettings.effectVolume, 0, 100) * 20 - 2000;
    cursorFrame = 0;
    cursorTime = 0;
    gameKind = 0;
    titlePulse = 0.1f;
    titlePulseStep = 0.02f;
    titleFadeIn = 0;
    return 1;
}

int initApplication(int)
{
    screenWidth = 640;
    screenHeight = 480;
    saveStartDirectory();
    initDataPaths();
    int languageId = getSystemDefaultLangId();
    // Both ids have the primary language 0x12, Korean, and differ in the sublanguage; other ids
    // select English.
    language = (languageId == 0x412 || languageId == 0x812) ? 1 : 2;
    if (!initPlatform())
        return 0;
    loadMessageTable();
    DisplayMode desktop;
    // Must be read before changeDisplayMode below, or releaseResources would restore the game's
    // mode instead of the desktop's.
    getDesktopDisplayMode(&desktop);
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    desktopBits = desktop.bits;
    initKeyCodes();
    loadConfigFile();
    loadNetworkSettings(&networkSettings);
    applyVideoMode();
    reportDisplayModeError(changeDisplayMode(screenWidth, screenHeight, CDS_FULLSCREEN | CDS_SET_PRIMARY,
                                             colorDepthBits(graphicSettings.colorDepth)));
    setWindowProcedure(mainWndProc);
    if (!createMainWindow("VemoDemo", screenWidth, screenHeight))
        return 0;
    mainWindow = 1;
    setTimer(666, 60000);
    setTimer(4444, 20000);
    if (!initResources())
        return 0;
    // Set last, so the first interface mode begins with its resources ready.
    interfaceMode = 100;
    showCursor(false);
    return 1;
}

void releaseResources()
{
    // Deleting a null pointer does nothing, and the pointer is cleared afterwards, so a second
    // call does not free the console twice.
    delete consolePtr;
    consolePtr = nullptr;
    changeDisplayMode(desktopWidth, desktopHeight, CDS_SET_PRIMARY, desktopBits);
    showCursor(true);
    shutdownInput();
    eraseMusic();
    shutDownMusic();
    // Loaded sounds are freed before the sound system they play through, which goes last.
    freeInterfaceSounds();
    releaseSoundTable();
    releaseFileSounds();
    closeCDAudio();
    releaseDirectSound();
}
