#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/tunnel.h"

#include <gtest/gtest.h>

namespace {

// A map index comes from the configuration, the registry or a room entry.
TEST(GameStart, AMapOutsideTheListStartsNoGame)
{
    mapCount = 2;
    autoPlayStarting = 0;
    for (int bad : {-1, 2, 1000}) {
        clearTunnel();
        resetTunnel();
        pushTunnelRing();
        gameKind = 1;
        selectedMap = bad;
        interfaceMode = nextInterfaceMode = 9999;
        enterInterfaceMode();
        EXPECT_EQ(interfaceMode, 300) << bad;
        EXPECT_EQ(enteredInterfaceMode, 300) << bad;
        EXPECT_EQ(gameKind, 0) << bad;
        ASSERT_NE(tunnelRingList, nullptr);
    }
    clearTunnel();
}

} // namespace
