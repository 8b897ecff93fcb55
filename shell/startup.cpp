#include "shell/startup.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/message_box.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/system_language.h"
#include "foundation/platform/timer.h"
#include "foundation/platform/window.h"
#include "shell/display_mode.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/settings.h"
#include "shell/text_entry.h"

#include <cstring>
#include <unistd.h>

int screenWidth = 640, screenHeight = 480;
int desktopWidth, desktopHeight, desktopBits;
char startDirectory[261];
char dataFolder[260], mapInfoFolder[260], stageFolder[260];
int language = 2;
float scaleX = 1.0f, scaleY = 1.0f;
int interfaceSoundVolume;
int inputInitialised;
Console* consolePtr;
int designParts[5];
int designWeapons[6];
float designColors[6][6];

static void saveStartDirectory()
{
    if (!getcwd(startDirectory, sizeof(startDirectory)))
        startDirectory[0] = 0;
}

// Loose copies beside the program are stale; the real files live in
// "initdata/". Only the data directory itself is touched.
static void initDataPaths()
{
    const char* looseFiles[] = {"message.dat", "msgkor.dat", "msgeng.dat", "vemo.cfg", "vemouser.dat", "prochar.dat"};
    for (const char* name : looseFiles)
        unlink(name);
    strcpy(dataFolder, "initdata/");
    strcpy(mapInfoFolder, "initdata/");
    strcpy(stageFolder, "stage/");
}

static void applyVideoMode()
{
    static const int sizes[6][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}, {512, 384}};
    int mode = graphicSettings.videoMode;
    if (mode >= 0 && mode < 6) {
        screenWidth = sizes[mode][0];
        screenHeight = sizes[mode][1];
    }
}

static int initResources()
{
    memset(keyPressedLatch, 0, sizeof(keyPressedLatch));
    initTimer();
    if (!inputInitialised) {
        if (!initInput()) {
            showMessageBox(messageLine(112), messageLine(101));
            return 0;
        }
        inputInitialised = 1;
    }
    inputCooldown = 5;
    scaleX = screenWidth * 0.0015625f;
    scaleY = screenHeight * 0.0020833334f;
    return 1;
}

int initApplication(int)
{
    screenWidth = 640;
    screenHeight = 480;
    saveStartDirectory();
    initDataPaths();
    int languageId = getSystemDefaultLangId();
    language = (languageId == 0x412 || languageId == 0x812) ? 1 : 2;
    if (!initPlatform())
        return 0;
    DisplayMode desktop;
    getDesktopDisplayMode(&desktop);
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    desktopBits = desktop.bits;
    initKeyCodes();
    applyVideoMode();
    reportDisplayModeError(changeDisplayMode(screenWidth, screenHeight, CDS_FULLSCREEN | CDS_SET_PRIMARY,
                                             (graphicSettings.colorDepth + 1) * 16));
    setWindowProcedure(mainWndProc);
    if (!createMainWindow("VemoDemo", screenWidth, screenHeight))
        return 0;
    mainWindow = 1;
    setTimer(666, 60000);
    setTimer(4444, 20000);
    if (!initResources())
        return 0;
    interfaceMode = 100;
    showCursor(false);
    return 1;
}

void releaseResources()
{
    changeDisplayMode(desktopWidth, desktopHeight, CDS_SET_PRIMARY, desktopBits);
    showCursor(true);
    shutdownInput();
}
