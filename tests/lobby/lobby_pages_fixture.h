#pragma once

#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_join.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/lobby/lobby_screen.h"
#include "shell/registry_setting.h"
#include "tests/multi/multi_fixture.h"

// The lobby's pages as the screen runs them once the camera has arrived:
// four maps, a logged-in pilot "ace", the message lines the failures show
// and a scripted peer transport (the multiplayer screen's fixture).
class LobbyPages : public MultiScreen {
protected:
    void SetUp() override
    {
        MultiScreen::SetUp();
        snprintf(registryName, sizeof(registryName), "ace");
        takeFieldText(loginId, sizeof(loginId), "ace");
        registryGameSetting = GameSetting();
        snprintf(registryGameSetting.name, sizeof(registryGameSetting.name), "Ace arena");
        registryGameSetting.map = 2;
        registryGameSetting.numOfPlayer = 4;
        registryGameSetting.type = 1;
        registryGameSetting.gameFlag = 10;
        registryGameSetting.timeFlag = 5;
        lobbyRoomSetup = registryGameSetting;
        onlineReportOff = 1; // no farewell of a room that was never made
    }
    void TearDown() override
    {
        onlineReportOff = 0;
        MultiScreen::TearDown();
    }

    void openPage(void (*open)())
    {
        open();
        lobbyPanelState = PANEL_AT_REST;
        panelAnimating = 0;
    }
    void pressOn(SDL_Scancode scancode, void (*handle)()) { tapKey(scancode, handle); }
    void clickOn(const ScreenRect& r, void (*handle)(), bool right = false)
    {
        mouseX = (r.left + r.right) / 2;
        mouseY = (r.top + r.bottom) / 2;
        (right ? rightClicked : leftClicked) = 1;
        handle();
        leftClicked = rightClicked = 0;
    }
    void rightClickOn(void (*handle)()) { clickOn(ScreenRect{630, 470, 630, 470}, handle, true); }
};
