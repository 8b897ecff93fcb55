/*
 * Holds the design screen's working state and sets it up on entry. The entry mode must be set
 * beforehand, since it picks the camera path, the item lists and the source of the design. The
 * panel rectangle is set before the three layouts that measure from it, and the shared design
 * arrays are filled before they are copied into the working ones. Editing then touches only the
 * working copy, so the shared arrays keep the old design until it is copied back.
 */
#include "screens/arm/arm_screen.h"

#include "foundation/platform/music_stream.h"
#include "screens/lobby/online_account.h"
#include "screens/menus/camera_goals.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/pilot_profiles.h"
#include "shell/startup.h"

#include <cstring>

int armEntryMode;
int armTab, armPhase = ARM_OPEN;
int armParts[ARM_PART_KINDS];
// -1 marks an empty slot.
int armWeapons[ARM_SLOTS] = {-1, -1, -1, -1, -1, -1};
PaintLayer armColors[ARM_PAINT_LAYERS];
int armPartKind = ARM_SUMMARY_KIND, armWeaponSlot = -1, armCandidateIndex, armPaintLayer = ARM_ALL_LAYER;
int handCandidates[ARM_CANDIDATE_CAPACITY], handCandidateCount;
int shoulderCandidates[ARM_CANDIDATE_CAPACITY], shoulderCandidateCount;
int armPartMax = 5;
int armModelReady[2];
int armLoadNoticeShown, armShowTunnel, armLeaving, armAutoRotate;
float armPreviewAngle;
int armPartsChanged, armPaintChanged, armApplyAllPaint;
ScreenRect armPanelRect;
RealColor armSelectedColor, armNormalColor;

// The leading -1 is the empty choice. The lengths 7 and 4 are repeated in loadDesignCandidates and
// must change with these lists.
static const int builtInHandItems[] = {-1, 1, 3, 2, 8, 4, 11};
static const int builtInShoulderItems[] = {-1, 13, 21, 19};

static int copyList(int* to, const int* from, int count)
{
    memcpy(to, from, sizeof(int) * count);
    return count;
}

// An account list behind the leading empty choice; a count the list cannot
// hold is cut to what it can.
static int copyAccountList(int* to, const int32_t* items, int32_t count)
{
    if (count < 0)
        count = 0;
    if (count > ACCOUNT_ITEM_CAPACITY)
        count = ACCOUNT_ITEM_CAPACITY;
    // The destination needs room for ACCOUNT_ITEM_CAPACITY + 1 entries. Three items give a count
    // of 4, and a negative count leaves just the empty choice and gives 1.
    to[0] = -1;
    for (int i = 0; i < count; i++)
        to[i + 1] = checkedItemIndex(items[i]);
    return count + 1;
}

void loadDesignCandidates()
{
    // Set for every entry mode, and written into the current profile itself.
    currentProfile.progress = 5;
    armPartMax = 5;
    if (armEntryMode == 3) {
        handCandidateCount = copyAccountList(handCandidates, onlineAccount.handItems, onlineAccount.handItemCount);
        shoulderCandidateCount =
            copyAccountList(shoulderCandidates, onlineAccount.shoulderItems, onlineAccount.shoulderItemCount);
        return;
    }
    handCandidateCount = copyList(handCandidates, builtInHandItems, 7);
    shoulderCandidateCount = copyList(shoulderCandidates, builtInShoulderItems, 4);
}

void applyOnlineDesign()
{
    const LobbyDesign& design = onlineAccount.design;
    for (int i = 0; i < ARM_PART_KINDS; i++)
        designParts[i] = (int8_t)design.parts[i];
    for (int i = 0; i < ARM_SLOTS; i++)
        designWeapons[i] = (int8_t)design.items[i];
    memcpy(designColors, design.paint, sizeof(designColors));
}

void loadArmDesign()
{
    memcpy(armParts, designParts, sizeof(armParts));
    // Only the items are checked, while parts and colours are copied as they are. Without a
    // Console every slot loads as empty.
    for (int i = 0; i < ARM_SLOTS; i++)
        armWeapons[i] = checkedItemIndex(designWeapons[i]);
    memcpy(armColors, designColors, sizeof(armColors));
}

static void placeEntryCamera(bool online)
{
    // Eye and target stay 100 apart, and both goals lie 550 further along z than the start: online
    // the eye goes from -1550 to -1000. The start is also stored as home, so the flight back ends
    // where this one began.
    float eyeZ = online ? -1550 : -450, targetZ = online ? -1650 : -550;
    setPoint(interfaceCameraEye, 0, 0, eyeZ);
    setPoint(interfaceCameraTarget, 0, 0, targetZ);
    setPoint(cameraEyeGoal[0], 0, 0, online ? -1000 : 100);
    setPoint(cameraTargetGoal[0], 0, 0, online ? -1100 : 0);
    setPoint(cameraEyeHome, 0, 0, eyeZ);
    setPoint(cameraTargetHome, 0, 0, targetZ);
}

void enterArmScreen()
{
    bool online = armEntryMode == 3;
    armPartKind = ARM_SUMMARY_KIND;
    armPaintLayer = ARM_ALL_LAYER;
    armTab = ARM_TAB_PARTS;
    setRect(10, 10, 630, 470, &armPanelRect);
    armSelectedColor = {0, 1, 1, 1};
    armNormalColor = {0, 0.6f, 0.6f, 1};
    placeEntryCamera(online);
    armPhase = ARM_FLYING_IN;
    interfaceMode = enteredInterfaceMode = nextInterfaceMode = 700;
    layoutPartsPanel();
    layoutWeaponPanel();
    layoutPaintPanel();
    loadDesignCandidates();
    armShowTunnel = armAutoRotate = armPartsChanged = 1;
    // No model exists yet, so both ready flags start at 0 until buildDesignModel sets them.
    armModelReady[0] = armModelReady[1] = armLoadNoticeShown = armLeaving = 0;
    armPreviewAngle = 0;
    if (online)
        applyOnlineDesign();
    else
        applyProfileDesign();
    loadArmDesign();
    initSpiralFloor();
    playInterfaceSound(4);
    playMusic("music/if_arm.mp3");
}
