/*
 * Takes the working design out of the design screen: into the Console for the model, into the
 * profile, or to the lobby. Leaving starts the flight back and, when the design is accepted, first
 * copies the working arrays over the shared ones, then saves or sends them by entry mode. The
 * functions that build the model use the Console without a check, so it must exist by then.
 */
#include "screens/arm/arm_screen.h"

#include "control/console.h"
#include "foundation/platform/music_stream.h"
#include "network/lobby_client.h"
#include "screens/lobby/online_account.h"
#include "screens/menus/camera_goals.h"
#include "screens/multi/multi_screen.h"
#include "shell/interface_sound.h"
#include "shell/pilot_profiles.h"
#include "shell/registry_setting.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tunnel.h"

#include <cstdio>
#include <cstring>

int checkedItemIndex(int item)
{
    // The bad cases all give -1, the same value as an empty slot, so the result can be stored in a
    // slot directly. With 20 items, 19 passes and 20 becomes -1.
    if (!consolePtr || item < 0 || item >= consolePtr->stage.itemInfoCount)
        return -1;
    return item;
}

// The Console takes the hand slots first, then the shoulders.
void pushArmDesign()
{
    // In armWeapons the shoulders are slots 0 and 1 and the hands 2 to 5, hence the changed order.
    consolePtr->setPlayerDesignBy(playerSettings.name, currentProfile.face, 0, armParts[0], armParts[1], armParts[2],
                                  armParts[3], armParts[4], armWeapons[2], armWeapons[3], armWeapons[4],
                                  armWeapons[5], armWeapons[0], armWeapons[1]);
}

void buildDesignModel()
{
    consolePtr->initGameBy(0, 2);
    // The design goes in after the game is set up and before the respawn, so that the new actor is
    // made from it.
    pushArmDesign();
    consolePtr->stage.respawnPlayerActor();
    armModelReady[0] = armModelReady[1] = 1;
    armApplyAllPaint = 1;
    loadSlotSummaries();
}

void restoreFlightStart()
{
    copyPoint(interfaceCameraEye, cameraEyeGoal[0]);
    copyPoint(interfaceCameraTarget, cameraTargetGoal[0]);
    armModelReady[0] = armModelReady[1] = 0;
}

static void copyWorkingDesign()
{
    memcpy(designColors, armColors, sizeof(designColors));
    memcpy(designParts, armParts, sizeof(armParts));
    memcpy(designWeapons, armWeapons, sizeof(armWeapons));
}

void saveArmDesign()
{
    copyWorkingDesign();
    saveProfile();
}

void sendOnlineDesign()
{
    copyWorkingDesign();
    LobbyDesign& design = onlineAccount.design;
    for (int i = 0; i < ARM_PART_KINDS; i++)
        design.parts[i] = (uint8_t)armParts[i];
    for (int i = 0; i < ARM_SLOTS; i++)
        design.items[i] = (uint8_t)armWeapons[i];
    memcpy(design.paint, armColors, sizeof(design.paint));
    // The record names the account the design belongs to and is complete before the request goes
    // out. A name that is too long is cut.
    snprintf(designUploadRecord.account, sizeof(designUploadRecord.account), "%s", registryName);
    designUploadRecord.design = design;
    sendLobbyRequestBy(27, 101);
}

void leaveArmScreen(int accept)
{
    if (armEntryMode != 2)
        restoreFlightStart();
    armPhase = ARM_FLYING_BACK;
    // Starts narrow, and flyBack widens it again towards the screen's own ratio.
    aspectRatio = 0.1f;
    if (armEntryMode == 2)
        multiSubScreen = MULTI_PLAYER_SETUP;
    if (accept)
        (armEntryMode == 3 ? sendOnlineDesign : saveArmDesign)();
    interfaceCameraEye[1] = 0;
    // Starts well beyond home on the z axis, because flyBack ends when the target has come down to
    // home.
    interfaceCameraEye[2] = 1600;
    interfaceCameraTarget[1] = interfaceCameraTarget[2] = 0;
    armLeaving = 1;
    tunnelPulseSizes[0][0] = 10;
    tunnelPulseSizes[1][0] = 48;
    tunnelPulseSizes[0][1] = 0.2f;
    tunnelPulseSizes[1][1] = -0.2f;
    playInterfaceSound(4);
    playMusic("music/if_main.mp3");
}
