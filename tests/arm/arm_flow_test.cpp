/*
 * Follows a visit to the arm screen from entry to exit and checks what it leaves behind. Entering
 * copies a design into the working arrays (armParts, armWeapons, armColors); the tests change
 * those and leave with 0 for cancel or 1 for OK. OK from the menus must reach the pilot's file, OK
 * from the lobby must reach the server and the online account, and cancel must reach neither.
 * Other tests step the camera by hand, since its flight decides when input counts and which
 * interface mode follows.
 */
#include "network/lobby_client.h"
#include "screens/lobby/online_account.h"
#include "screens/menus/camera_goals.h"
#include "shell/registry_setting.h"
#include "tests/arm/arm_fixture.h"
#include "tests/lobby/lobby_test_helpers.h"

namespace {

// Reads the saved pilot back through the decoder. With no file the result is all zeros, which
// differs from the designs expected here, so a missing save fails the comparison. The reader is
// given the bytes actually read, not the buffer's full size.
UserProfile storedProfile()
{
    UserProfile profile = {};
    FILE* file = fopen("save/Kim.vsg", "rb");
    if (!file)
        return profile;
    std::vector<uint8_t> bytes(USER_PROFILE_SIZE);
    size_t got = fread(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    ByteReader reader(bytes.data(), got);
    decodeUserProfile(reader, profile);
    return profile;
}

// What the pilot changes on every tab before leaving.
void changeWorkingDesign()
{
    // Each value differs from the one makePilot() sets: part 1 becomes 0, the empty shoulder gets
    // item 21, hand item 1 becomes 8, and colour 34 becomes -0.5. A change that leaks or gets lost
    // is therefore visible.
    armParts[0] = 0;
    armWeapons[1] = 21;
    armWeapons[2] = 8;
    armColors[3][4] = -0.5f;
}

TEST_F(ArmScreenTest, CancelKeepsTheDesignAndWritesNoFile)
{
    for (int entry : {1, 2, 3}) {
        SCOPED_TRACE(entry);
        enterFrom(entry);
        int parts[5], weapons[6];
        float colors[6][6];
        // Copied after entering, so the comparison covers what leaving does and not what entering
        // loads.
        memcpy(parts, designParts, sizeof(parts));
        memcpy(weapons, designWeapons, sizeof(weapons));
        memcpy(colors, designColors, sizeof(colors));
        changeWorkingDesign();
        leaveArmScreen(0);
        EXPECT_EQ(memcmp(parts, designParts, sizeof(parts)), 0);
        EXPECT_EQ(memcmp(weapons, designWeapons, sizeof(weapons)), 0);
        EXPECT_EQ(memcmp(colors, designColors, sizeof(colors)), 0);
        EXPECT_FALSE(fileExists("save/Kim.vsg"));
        EXPECT_FALSE(fileExists("vemouser.dat"));
    }
}

TEST_F(ArmScreenTest, OkFromTheMenusStoresTheWorkingDesignWithProgressFive)
{
    for (int entry : {1, 2}) {
        SCOPED_TRACE(entry);
        // The first pass stores its changed design and a file; without a new pilot the second
        // could pass on those leftovers.
        makePilot();
        enterFrom(entry);
        EXPECT_EQ(armParts[0], 1);
        EXPECT_EQ(armWeapons[0], 13);
        changeWorkingDesign();
        leaveArmScreen(1);
        UserProfile stored = storedProfile();
        // The pilot's own design with the changes of changeWorkingDesign() laid over it.
        static const int parts[5] = {0, 2, 3, 4, 5};
        static const int weapons[6] = {13, 21, 8, 3, -1, -1};
        EXPECT_EQ(memcmp(stored.parts, parts, sizeof(parts)), 0);
        EXPECT_EQ(memcmp(stored.weapons, weapons, sizeof(weapons)), 0);
        EXPECT_EQ(stored.colors[3][4], -0.5f);
        // An untouched cell, 5 * 10 + 5, shows that the rest of the table is stored too.
        EXPECT_EQ(stored.colors[5][5], 55);
        // The pilot began with 2; entering the screen raised it, and OK saves the raised value.
        EXPECT_EQ(stored.progress, 5);
        EXPECT_EQ(memcmp(designParts, parts, sizeof(parts)), 0);
    }
}

std::string hexOf(const uint8_t* bytes, int size)
{
    std::string hex;
    // Two hex digits and the closing zero; the padding turns byte 10 into "0a", so the text keeps
    // two characters per byte.
    char digits[3];
    for (int i = 0; i < size; i++) {
        snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

TEST_F(ArmScreenTest, OkFromTheLobbySendsTheDesignAndWritesNoFile)
{
    snprintf(registryName, sizeof(registryName), "pilot");
    onlineAccount = OnlineAccount();
    onlineAccount.design.parts[0] = 3;
    // The online record keeps items in unsigned bytes, so 0xFF marks the empty slot that becomes
    // -1 in armWeapons.
    onlineAccount.design.items[0] = 0xFF;
    onlineAccount.design.items[2] = 2;
    onlineAccount.design.paint[5][0] = 90;
    writeText("script.txt", "record\n");
    LobbyServer server({"--script", dir->path() + "/script.txt", "--capture", dir->path() + "/capture.txt"});
    ASSERT_GT(server.port, 0);
    useLobbyServer(server.port);
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    enterFrom(3);
    EXPECT_EQ(armParts[0], 3);
    EXPECT_EQ(armWeapons[0], -1);
    EXPECT_EQ(armWeapons[2], 2);
    // The account owns no hand items, so the list holds just the empty choice.
    EXPECT_EQ(handCandidateCount, 1);
    changeWorkingDesign();
    leaveArmScreen(1);
    disconnectLobbyServer();
    // The capture is read only after the connection is closed and the server has finished.
    ASSERT_EQ(server.finish(), 0);

    OnlineDesignRecord want;
    snprintf(want.account, sizeof(want.account), "pilot");
    // Part 0 went from 3 to 0, and items 1 and 2 became 21 and 8. The first item is still empty
    // and goes out as 0xFF again.
    const uint8_t parts[5] = {0, 0, 0, 0, 0}, items[6] = {0xFF, 21, 8, 0, 0, 0};
    memcpy(want.design.parts, parts, 5);
    memcpy(want.design.items, items, 6);
    want.design.paint[3][4] = -0.5f;
    want.design.paint[5][0] = 90;
    uint8_t body[ONLINE_DESIGN_RECORD_SIZE];
    encodeOnlineDesignRecord(want, body);
    EXPECT_EQ(body[30], 0);
    // Searching for the encoded record as hex text finds it wherever it stands in the capture.
    EXPECT_NE(readText("capture.txt").find(hexOf(body, ONLINE_DESIGN_RECORD_SIZE)), std::string::npos);
    EXPECT_EQ(onlineAccount.design.items[2], 8);
    EXPECT_FALSE(fileExists("save/Kim.vsg"));
}

// The lobby offers the empty choice plus the account's items, here 1 + 2 = 3 for the hands and 1
// for the shoulders. The menus offer fixed lists whatever the account owns.
TEST_F(ArmScreenTest, EveryEntryOffersItsCandidatesAndSetsProgressFive)
{
    struct Case {
        int entry, hands, shoulders;
    } cases[] = {{1, 7, 4}, {2, 7, 4}, {3, 3, 1}};
    onlineAccount = OnlineAccount();
    onlineAccount.handItemCount = 2;
    onlineAccount.handItems[0] = 4;
    onlineAccount.handItems[1] = 9999; // past the item table: empty
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Lowered again for each case, so that a 5 left by the case before cannot pass.
        currentProfile.progress = 1;
        armEntryMode = c.entry;
        enterArmScreen();
        EXPECT_EQ(currentProfile.progress, 5);
        EXPECT_EQ(armPartMax, 5);
        EXPECT_EQ(handCandidateCount, c.hands);
        EXPECT_EQ(shoulderCandidateCount, c.shoulders);
        EXPECT_EQ(handCandidates[0], -1);
        EXPECT_EQ(shoulderCandidates[0], -1);
        EXPECT_EQ(interfaceMode, 700);
        EXPECT_EQ(armPhase, ARM_FLYING_IN);
    }
    // The lobby case ran last, so these are still its lists. Item 9999 keeps its place in the
    // count but is offered as empty.
    EXPECT_EQ(handCandidates[1], 4);
    EXPECT_EQ(handCandidates[2], -1);
    armEntryMode = 1;
    enterArmScreen();
    const int hands[7] = {-1, 1, 3, 2, 8, 4, 11}, shoulders[4] = {-1, 13, 21, 19};
    EXPECT_EQ(memcmp(handCandidates, hands, sizeof(hands)), 0);
    EXPECT_EQ(memcmp(shoulderCandidates, shoulders, sizeof(shoulders)), 0);
}

TEST_F(ArmScreenTest, AProfileItemOutsideTheTableIsAnEmptySlot)
{
    // The count is the first index past the table, and -7 lies below it, so both ends of the range
    // are tried.
    currentProfile.weapons[3] = console->stage.itemInfoCount;
    currentProfile.weapons[4] = -7;
    enterFrom(1);
    EXPECT_EQ(armWeapons[3], -1);
    EXPECT_EQ(armWeapons[4], -1);
    EXPECT_EQ(armWeapons[2], 1);
}

// One camera step covers a tenth of 550 times the factor. A factor of 2 moves the target from -550
// to -440, while 10.5 counts as 1 and moves it to -495, so one very long frame cannot throw the
// camera far along its path.
TEST_F(ArmScreenTest, AFrameFactorAboveTenCountsOne)
{
    struct Case {
        float factor, used;
    } cases[] = {{0.5f, 0.5f}, {2, 2}, {10.5f, 1}, {50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        armEntryMode = 1;
        enterArmScreen();
        frameFactor = c.factor;
        updateArmCamera();
        EXPECT_FLOAT_EQ(interfaceCameraTarget[2], -550 + 550 * 0.1f * c.used);
        EXPECT_FLOAT_EQ(interfaceCameraEye[2], -450 + 550 * 0.1f * c.used);
        EXPECT_EQ(armPhase, ARM_FLYING_IN);
    }
}

TEST_F(ArmScreenTest, TheFlightEndsAtThePanelAndReturnsByTheEntry)
{
    struct Case {
        int entry, mode;
        float eyeZ;
    } cases[] = {{1, 300, -450}, {2, 400, 0}, {3, 800, -1550}};
    // Odd small numbers that can be recognised later: the way back to entry 2 must end at this
    // eye, with z = 7, and so eyeZ is not used for that case.
    setPoint(panelCameraEye, 5, 6, 7);
    setPoint(panelCameraTarget, 8, 9, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        armEntryMode = c.entry;
        enterArmScreen();
        int frames = 0;
        while (armPhase != ARM_OPEN && frames++ < 400)
            updateArmCamera();
        // Arriving starts the panel's opening. It is cleared by hand below, as flyIn() does, to
        // stand for a finished opening.
        EXPECT_EQ(panelAnimating, 1);
        EXPECT_EQ(armShowTunnel, 0);
        EXPECT_FLOAT_EQ(interfaceCameraTarget[1], -200);
        EXPECT_FLOAT_EQ(interfaceCameraEye[2], c.entry == 3 ? 400 : 1500);
        panelAnimating = 0;
        leaveArmScreen(0);
        EXPECT_EQ(armPhase, ARM_FLYING_BACK);
        EXPECT_EQ(armLeaving, 1);
        // The flight back is over when armEntryMode returns to 0. The phase is then ARM_OPEN
        // again, so the phase alone does not tell an open panel from a screen that has been left.
        for (frames = 0; armEntryMode != 0 && frames < 2000; frames++)
            updateArmCamera();
        EXPECT_EQ(interfaceMode, c.mode);
        EXPECT_EQ(nextInterfaceMode, c.mode);
        EXPECT_EQ(armTab, 0);
        EXPECT_EQ(armPhase, ARM_OPEN);
        if (c.entry == 2) {
            EXPECT_FLOAT_EQ(interfaceCameraEye[2], 7);
            EXPECT_FLOAT_EQ(cameraTargetHome[2], -1650);
        } else {
            EXPECT_FLOAT_EQ(interfaceCameraEye[2], c.eyeZ);
        }
    }
}

// The same click on OK is handled three times: during the flight, during the opening and with the
// panel open. Only the last may act. enterFrom() is not used because it would skip both waiting
// states.
TEST_F(ArmScreenTest, NoInputBeforeThePanelHasOpened)
{
    armEntryMode = 1;
    enterArmScreen();
    const ScreenRect& ok = partsPanelRects[3];
    mouseX = ok.left;
    mouseY = ok.top;
    // Stays set through all three calls, so the first two have a click to ignore.
    leftClicked = 1;
    handleArmMouse();
    EXPECT_EQ(armPhase, ARM_FLYING_IN);
    while (armPhase != ARM_OPEN)
        updateArmCamera();
    ASSERT_EQ(panelAnimating, 1);
    handleArmMouse();
    EXPECT_EQ(armPhase, ARM_OPEN);
    panelAnimating = 0;
    handleArmMouse();
    EXPECT_EQ(armPhase, ARM_FLYING_BACK);
    EXPECT_TRUE(fileExists("save/Kim.vsg"));
}

TEST_F(ArmScreenTest, TheNoticeComesOneFrameBeforeTheModelBuild)
{
    // The flight's own draws do not count towards the notice: the first draw with the panel open
    // shows it, and the second builds the models.
    enterFrom(1);
    drawArmScreen();
    EXPECT_EQ(armLoadNoticeShown, 1);
    EXPECT_EQ(armModelReady[0], 0);
    drawArmScreen();
    EXPECT_EQ(armModelReady[0], 1);
    EXPECT_EQ(armModelReady[1], 1);
    // Summary 0 belongs to the first hand, armWeapons[2], which holds item 1. Summary 2 belongs to
    // armWeapons[4], which is empty and gives -1.
    EXPECT_EQ(itemSummaries[0].values[0], console->stage.itemInfos[1].itemClass);
    EXPECT_EQ(itemSummaries[2].values[0], -1);
}

} // namespace
