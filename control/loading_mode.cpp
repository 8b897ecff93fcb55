// The loading mode: one step of the zone's load per frame, the progress
// shown by the loading screen. Escape ends the game once the step in
// progress is done.
#include "control/console.h"

#include "control/loading_screen.h"
#include "control/zone_loading.h"
#include "foundation/platform/input_devices.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/settings.h"
#include "shell/startup.h"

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

// The crosshair picture of the mouse setting; the file is the player's to
// edit, and only eight pictures exist.
static TextureId crosshairOfSetting()
{
    char name[64];
    snprintf(name, sizeof(name), "Texture/Crosshair/Crosshair%d",
             settingInRange(keyBindings.crosshairs, 0, CROSSHAIR_COUNT - 1));
    return textureManagerPtr->getIdBy(name, 0, nullptr);
}

// Runs one step and returns the next step; the last returns the next mode.
int Console::runLoadingStepBy(int step)
{
    int next = -1;
    switch (step) {
    case 0:
        if (playKind == PLAY_REPLAY && autoPlayRequested)
            loadReplayStepBy(0);
        loadingScreen.loadingKind = playKind;
        stageProgressCallback = onLoadingProgress;
        stage.reportProgressBy(-1, 0, ".start loading process");
        stage.resetForLoading();
        // The zone's mission texts come in the player's language; glows
        // need the high polygon detail.
        stage.language = language;
        stage.polygonDetail = graphicSettings.polygonDetail;
        return playKind == PLAY_REPLAY ? 1 : 2;
    case 1:
        stage.reportProgressBy(1, 0, ".load auto-play file");
        if (autoPlayRequested)
            loadReplayStepBy(1);
        if (selectedMap >= 0 && selectedMap < mapCount)
            setZoneNameBy(mapNames[selectedMap]);
        return 2;
    case 7:
        if (playKind < PLAY_SINGLE || playKind > PLAY_REPLAY)
            break;
        stage.reportProgressBy(-2, 0, ".end loading process");
        loaded = 1;
        consoleMode = modeAfterLoading();
        framesInMode = 0;
        stageProgressCallback = nullptr;
        return consoleMode;
    default: {
        if (step == 5)
            crosshairTexture = crosshairOfSetting();
        char file[ZONE_STEM_SIZE + 8];
        snprintf(file, sizeof(file), "%s.bfd", zoneStem);
        next = loadZoneStepBy(stage, playKind, step, file);
        break;
    }
    }
    if (next != -1)
        return next;
    consoleReporter.reportTerminationBy("next submode not defined(W%d:P%d:S%d) - processLoadingMode()", playKind,
                                        consoleMode, step);
}
