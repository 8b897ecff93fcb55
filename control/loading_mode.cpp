// The loading mode: one step of the zone's load per frame, the progress
// shown by the loading screen. Escape ends the game once the step in
// progress is done.
#include "control/console.h"

#include "control/loading_screen.h"
#include "foundation/platform/input_devices.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/settings.h"

#include <cstdio>

enum { CROSSHAIR_COUNT = 8 };

int Console::processLoadingMode()
{
    if (framesInMode == 0)
        loadingStep = 0;
    int escape = isVirtualKeyPressed(27);
    int step = loadingStep;
    int next = runLoadingStepBy(step);
    if (step == 7)
        return next;
    loadingStep = next;
    framesInMode++;
    return escape ? CONSOLE_LEAVE : CONSOLE_LOADING;
}

// The zone's file of a step, named by its stem.
static void zoneFileOf(const char* stem, char* file, size_t size)
{
    snprintf(file, size, "%s.bfd", stem);
}

// Runs one step and returns the next step; the last returns the next mode.
int Console::runLoadingStepBy(int step)
{
    bool zoneKind = playKind == PLAY_SINGLE || playKind == PLAY_NETWORK || playKind == PLAY_REPLAY;
    bool knownKind = zoneKind || playKind == PLAY_TEST_DRIVE;
    char file[ZONE_STEM_SIZE + 8];
    zoneFileOf(zoneStem, file, sizeof(file));
    switch (step) {
    case 0:
        if (playKind == PLAY_REPLAY && autoPlayRequested)
            loadReplayStepBy(0);
        loadingScreen.loadingKind = playKind;
        stageProgressCallback = onLoadingProgress;
        stage.reportProgressBy(-1, 0, ".start loading process");
        stage.resetForLoading();
        return playKind == PLAY_REPLAY ? 1 : 2;
    case 1:
        stage.reportProgressBy(1, 0, ".load auto-play file");
        if (autoPlayRequested)
            loadReplayStepBy(1);
        if (selectedMap >= 0 && selectedMap < mapCount)
            setZoneNameBy(mapNames[selectedMap]);
        return 2;
    case 2:
        if (!zoneKind)
            break;
        stage.reportProgressBy(1, 0, ".load zone information");
        stage.loadGroundInfoFrom(file);
        return 3;
    case 3:
        if (!zoneKind)
            break;
        stage.reportProgressBy(1, 0, ".load obstacle information");
        stage.loadObjectInfoFrom(file, SHADING_CACHE_READ);
        return 4;
    case 4:
        if (!zoneKind)
            break;
        stage.reportProgressBy(1, 0, ".analyze collision information");
        stage.initCollisionVolumeBy(20000, 20000, 20000, 500, 16, 3);
        return 5;
    case 5: {
        stage.reportProgressBy(1, 0, ".analyze battle field");
        // The setting is the player's to edit; only eight pictures exist.
        char name[64];
        snprintf(name, sizeof(name), "Texture/Crosshair/Crosshair%d",
                 settingInRange(keyBindings.crosshairs, 0, CROSSHAIR_COUNT - 1));
        crosshairTexture = textureManagerPtr->getIdBy(name, 0, nullptr);
        stage.loadPlayInfoFrom(file);
        return playKind == PLAY_SINGLE || playKind == PLAY_NETWORK ? 6 : 7;
    }
    case 6:
        stage.reportProgressBy(1, 0, ".transmit mission objectives");
        stage.loadMissionInfoFrom(file);
        if (playKind == PLAY_SINGLE) {
            stage.reportProgressBy(0, 0, "load actor info");
            stage.loadActorInfoFrom(file);
        }
        return 7;
    case 7:
        if (!knownKind)
            break;
        stage.reportProgressBy(-2, 0, ".end loading process");
        loaded = 1;
        consoleMode = modeAfterLoading();
        framesInMode = 0;
        stageProgressCallback = nullptr;
        return consoleMode;
    default:
        break;
    }
    consoleReporter.reportTerminationBy("next submode not defined(W%d:P%d:S%d) - processLoadingMode()", playKind,
                                        consoleMode, step);
}
