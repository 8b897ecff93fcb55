#include "screens/menus/menu_camera.h"
#include "screens/menus/wall_menu.h"
#include "shell/menu_regions.h"
#include "tests/lobby/lobby_screen_fixture.h"

#include <cmath>
#include <string>

namespace {

// What the focus is on after a step: an open box at its place (masked or
// not), or a button with the cursor gliding onto it.
struct RingStep {
    const char* name;
    SDL_Scancode key;
    bool shift;
    int boxX, boxY; // 0: no box open
    int masked;
    int focus;
    int glideX, glideY; // 0: no glide
};

void expectRingStep(const RingStep& s)
{
    SCOPED_TRACE(s.name);
    if (s.boxX) {
        EXPECT_EQ(textEntryActive, 1);
        EXPECT_EQ(textEntryPosition[0], s.boxX);
        EXPECT_EQ(textEntryPosition[1], s.boxY);
        EXPECT_EQ(passwordMode, s.masked);
    } else {
        EXPECT_EQ(textEntryActive, 0);
        EXPECT_EQ(passwordMode, 0);
    }
    EXPECT_EQ(focusItem, s.focus);
    if (s.glideX) {
        EXPECT_EQ(cursorGlideOn, 1);
        EXPECT_EQ(cursorGlideTarget[0], s.glideX);
        EXPECT_EQ(cursorGlideTarget[1], s.glideY);
    }
}

class LobbyRing : public LobbyScreen {
protected:
    void runRing(const RingStep* steps, int count)
    {
        for (int i = 0; i < count; i++) {
            const RingStep& s = steps[i];
            cursorGlideOn = 0;
            press(s.key, s.shift);
            frames(25); // the box's end is read and the glide runs out
            expectRingStep(s);
            if (s.glideX && !s.boxX) {
                EXPECT_NEAR(mouseX, s.glideX, 3) << s.name;
                EXPECT_NEAR(mouseY, s.glideY, 3) << s.name;
            }
        }
    }
};

// Frame (50, 110, 590, 370): the account box at (250, 198), the password's
// at (250, 246); the buttons' glide points on y 322.
TEST_F(LobbyRing, TheLogInPageRunsItsRingBothWays)
{
    frame();
    EXPECT_STREQ(loginId, "pilot"); // the stored account
    expectRingStep({"first frame", SDL_SCANCODE_UNKNOWN, false, 250, 246, 1, 0, 0, 0});
    EXPECT_STREQ(textEntryBuffer, ""); // the password box opens empty
    type("secret");
    const RingStep steps[] = {
        {"password to log-in", SDL_SCANCODE_TAB, false, 0, 0, 0, 1, 148, 322},
        {"log-in to back", SDL_SCANCODE_TAB, false, 0, 0, 0, 2, 308, 322},
        {"back to new account", SDL_SCANCODE_TAB, false, 0, 0, 0, 3, 468, 322},
        {"new account to account", SDL_SCANCODE_TAB, false, 250, 198, 0, 0, 434, 198},
        {"account back to new account", SDL_SCANCODE_TAB, true, 0, 0, 0, 3, 468, 322},
        {"new account back to back", SDL_SCANCODE_TAB, true, 0, 0, 0, 2, 308, 322},
        {"back back to log-in", SDL_SCANCODE_TAB, true, 0, 0, 0, 1, 148, 322},
        {"log-in back to password", SDL_SCANCODE_TAB, true, 250, 246, 1, 0, 434, 246},
        {"RETURN in the password box", SDL_SCANCODE_RETURN, false, 0, 0, 0, 1, 148, 322},
    };
    runRing(steps, sizeof(steps) / sizeof(steps[0]));
    EXPECT_STREQ(loginId, "pilot");
    EXPECT_STREQ(loginPassword, "secret");
    // The password was typed twice; neither the box's buffer nor the history
    // kept it, while the account name went to the history as any line does.
    EXPECT_EQ(std::string(textEntryBuffer).find("secret"), std::string::npos);
    for (const char* line : textEntryHistory)
        EXPECT_STRNE(line, "secret");
    EXPECT_STREQ(textEntryHistory[0], "pilot");
}

// Frame (30, 50, 610, 430): boxes at (178, 110 + 48k); the check button's
// glide points (200, 386 or 382), the cancel button's (400, 382 or 386).
TEST_F(LobbyRing, TheNewAccountPageRunsItsRingAndStoresEveryBox)
{
    frame();
    press(SDL_SCANCODE_ESCAPE); // the password box closes
    frame();
    press(SDL_SCANCODE_N);
    ASSERT_EQ(lobbyPage, LOBBY_PAGE_NEW_ACCOUNT);
    EXPECT_STREQ(loginId, ""); // the fields start empty
    openingPlayed();
    expectRingStep({"first frame", SDL_SCANCODE_UNKNOWN, false, 178, 110, 0, 0, 0, 0});
    const char* typed[4] = {"rookie", "pw1", "pw1", "hello"};
    const RingStep forward[4] = {
        {"account to password", SDL_SCANCODE_TAB, false, 178, 158, 1, 0, 0, 0},
        {"password to confirmation", SDL_SCANCODE_TAB, false, 178, 206, 1, 0, 0, 0},
        {"confirmation to extra text", SDL_SCANCODE_TAB, false, 178, 254, 0, 0, 0, 0},
        {"extra text to check", SDL_SCANCODE_TAB, false, 0, 0, 0, 1, 200, 386},
    };
    for (int k = 0; k < 4; k++) {
        type(typed[k]);
        runRing(&forward[k], 1);
    }
    const RingStep round[] = {
        {"check to cancel", SDL_SCANCODE_TAB, false, 0, 0, 0, 2, 400, 382},
        {"cancel to account", SDL_SCANCODE_TAB, false, 178, 110, 0, 0, 378, 118},
        {"account back to cancel", SDL_SCANCODE_TAB, true, 0, 0, 0, 2, 400, 386},
        {"cancel back to check", SDL_SCANCODE_TAB, true, 0, 0, 0, 1, 200, 382},
        {"check back to extra text", SDL_SCANCODE_TAB, true, 178, 254, 0, 0, 378, 262},
        {"extra text back to confirmation", SDL_SCANCODE_TAB, true, 178, 206, 1, 0, 0, 0},
    };
    runRing(round, sizeof(round) / sizeof(round[0]));
    EXPECT_STREQ(loginId, "rookie");
    EXPECT_STREQ(loginPassword, "pw1");
    EXPECT_STREQ(passwordConfirm, "pw1");
    EXPECT_STREQ(accountExtraText, "hello");
    // RETURN presses the button under the cursor: the check passes.
    press(SDL_SCANCODE_ESCAPE); // the confirmation box closes (and stores its empty text)
    frame();
    EXPECT_STREQ(passwordConfirm, "");
    takeFieldText(passwordConfirm, sizeof(passwordConfirm), "pw1");
    mouseX = 200;
    mouseY = 384;
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(lobbyPage, LOBBY_PAGE_CONFIRM);
}

// The back button by the mouse, by C and by RETURN under the cursor: any
// open box closes without a trace and the backward transition leads to the
// main menu.
TEST_F(LobbyScreen, BackLeavesForTheMainMenuByEveryWay)
{
    enum { BY_MOUSE, BY_C, BY_RETURN };
    for (int way : {BY_MOUSE, BY_C, BY_RETURN}) {
        SCOPED_TRACE(way);
        enterLobbyScreen();
        transitionState = TRANSITION_IDLE;
        nextInterfaceMode = 800;
        frame(); // the password box opens
        type("secret");
        if (way != BY_MOUSE) {
            press(SDL_SCANCODE_ESCAPE);
            frame();
        }
        const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_LOGIN);
        int backX = f.left + 258, backY = f.bottom - 44;
        if (way == BY_MOUSE) {
            click(backX, backY);
        } else if (way == BY_C) {
            press(SDL_SCANCODE_C);
        } else {
            mouseX = backX;
            mouseY = backY;
            press(SDL_SCANCODE_RETURN);
        }
        EXPECT_EQ(nextInterfaceMode, 300);
        EXPECT_EQ(transitionState, TRANSITION_START_BACKWARD);
        EXPECT_EQ(lobbyPage, LOBBY_PAGE_MENU);
        EXPECT_EQ(textEntryActive, 0);
        EXPECT_EQ(textBoxWindow, 0);
        EXPECT_EQ(passwordMode, 0);
        EXPECT_EQ(std::string(textEntryBuffer).find("secret"), std::string::npos);
    }
}

TEST_F(LobbyScreen, TheNewAccountCheckNamesWhatIsMissing)
{
    struct Case {
        const char* account;
        const char* password;
        const char* confirmation;
        int line;     // 0: the confirm page opens
        int reopenY;  // the box that opens again
    } cases[] = {
        {"", "pw", "pw", 36, 110},
        {"rookie", "", "", 37, 158},
        {"rookie", "pw", "Pw", 33, 158},
        {"rookie", "pw", "pw", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        openNewAccountPage();
        openingPlayed();
        press(SDL_SCANCODE_ESCAPE);
        frame();
        takeFieldText(loginId, sizeof(loginId), c.account);
        takeFieldText(loginPassword, sizeof(loginPassword), c.password);
        takeFieldText(passwordConfirm, sizeof(passwordConfirm), c.confirmation);
        messageBoxShown = 0;
        press(SDL_SCANCODE_O);
        if (!c.line) {
            EXPECT_EQ(lobbyPage, LOBBY_PAGE_CONFIRM);
            continue;
        }
        EXPECT_EQ(lobbyPage, LOBBY_PAGE_NEW_ACCOUNT);
        EXPECT_STREQ(statusLine, messageLine(c.line));
        EXPECT_EQ(textEntryActive, 1);
        EXPECT_EQ(textEntryPosition[1], c.reopenY);
        destroyTextBox();
        textEntryActive = 0;
    }
}

// The information page's boxes follow one another by the way they ended,
// and the change is refused before anything is sent when the old password
// is not the log-in's.
TEST_F(LobbyScreen, TheInformationPageChecksTheOldPasswordLocally)
{
    takeFieldText(accountPassword, sizeof(accountPassword), "secret");
    lobbyPage = LOBBY_PAGE_MENU;
    lobbySlideActive = 0;
    press(SDL_SCANCODE_P);
    ASSERT_EQ(lobbyPage, LOBBY_PAGE_INFO);
    for (int i = 0; i < 200 && (lobbyPanelState != 2 || panelAnimating); i++)
        frame();
    ASSERT_EQ(lobbyPanelState, 2);
    click(300, 30 + 82 + 10); // the old password's box
    ASSERT_EQ(textEntryActive, 1);
    EXPECT_EQ(passwordMode, 1);
    const char* typed[] = {"wrong", "fresh", "fresh", "motto"};
    const int boxY[] = {110, 138, 166, 194};
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(textEntryPosition[1], boxY[k]);
        type(typed[k]);
        press(SDL_SCANCODE_TAB);
        frame();
    }
    EXPECT_EQ(textEntryActive, 0); // the extra text's box ends the ring
    EXPECT_STREQ(currentPasswordEntry, "wrong");
    EXPECT_STREQ(accountExtraText, "motto");
    press(SDL_SCANCODE_O);
    EXPECT_STREQ(statusLine, messageLine(5));
    EXPECT_EQ(lobbyPanelState, 2); // the page stays
    EXPECT_STREQ(accountPassword, "secret");
    messageBoxShown = 0;
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(lobbyPanelState, 0);
}

// Each page flies to its own goal (the ranking's is goal 4) and the flight
// back ends on the menu at home.
TEST_F(LobbyScreen, PagesFlyToTheirGoalsAndBackToTheMenu)
{
    struct Case {
        SDL_Scancode key;
        int page;
        float eye[2], target[2];
    } cases[] = {
        {SDL_SCANCODE_P, LOBBY_PAGE_INFO, {20, -10}, {-70, 55}},
        {SDL_SCANCODE_J, LOBBY_PAGE_ROOMS, {20, 0}, {-70, 0}},
        {SDL_SCANCODE_C, LOBBY_PAGE_CREATE, {20, 10}, {-70, -55}},
        {SDL_SCANCODE_R, LOBBY_PAGE_RANKING, {-20, 0}, {70, 0}},
    };
    lobbyPage = LOBBY_PAGE_MENU;
    lobbySlideActive = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        press(c.key);
        ASSERT_EQ(lobbyPage, c.page);
        ASSERT_EQ(lobbyPanelState, 1);
        int flown = 0;
        while (lobbyPanelState == 1 && flown++ < 200)
            updateLobbyCamera();
        EXPECT_EQ(panelAnimating, 1);
        EXPECT_EQ(interfaceCameraEye[0], c.eye[0]);
        EXPECT_EQ(interfaceCameraEye[1], c.eye[1]);
        EXPECT_EQ(interfaceCameraEye[2], -1650); // the eye flies to the target's depth
        EXPECT_EQ(interfaceCameraTarget[0], c.target[0]);
        EXPECT_EQ(interfaceCameraTarget[1], c.target[1]);
        EXPECT_EQ(interfaceCameraTarget[2], -1650);
        panelAnimating = 0;
        lobbyPanelState = 0;
        flown = 0;
        while (lobbyPage != LOBBY_PAGE_MENU && flown++ < 200)
            updateLobbyCamera();
        EXPECT_EQ(lobbyPanelState, 2);
        EXPECT_EQ(interfaceCameraEye[2], -1550);
        EXPECT_EQ(interfaceCameraTarget[0], 0);
    }
}

// No item is hovered while the panels glide in; then the cursor on an item's
// region hovers it.
TEST_F(LobbyScreen, TheMenuHoversOnlyOnceItsPanelsHaveGlidedIn)
{
    initOnlineLobbyRegions();
    lobbyPage = LOBBY_PAGE_MENU;
    const MenuRegion& r = lobbyMenuRegions[4];
    mouseX = 320 + (r.x[0] + r.x[2]) / 2;
    mouseY = 240 - (r.y[0] + r.y[2]) / 2;
    int slid = 0;
    while (lobbySlideActive && slid++ < 200) {
        frame();
        if (lobbySlideActive) {
            ASSERT_EQ(menuHovering, 0) << slid;
        }
    }
    EXPECT_EQ(lobbySlideOffset, -1650);
    frame();
    EXPECT_EQ(menuHovering, 1);
    EXPECT_EQ(menuLastHover, 4);
}

} // namespace
