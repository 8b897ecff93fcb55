#include "control/console.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/tunnel.h"
#include "tests/support/test_support.h"
#include "tools/writers/world_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

static int tunnelRingCount()
{
    int count = 0;
    for (TunnelRing* ring = tunnelRingList; ring; ring = ring->next)
        count++;
    return count;
}

// A map index comes from the configuration, the registry or a room entry.
// A refused start goes back to the menus at once: the tunnel starts again
// from one segment, and no game frame runs (its end would return again).
TEST(GameStart, AMapOutsideTheListStartsNoGame)
{
    // The game object loads its tables and textures from a data directory.
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    WorldHarness harness;
    ASSERT_TRUE(harness.ready());
    std::unique_ptr<Console> console(new Console);
    mapCount = 2;
    autoPlayStarting = 0;
    consolePtr = console.get();
    for (int kind : {0, 1, 2, 3, 7})
        for (int bad : {-1, 2, 1000}) {
            SCOPED_TRACE("game kind " + std::to_string(kind) + ", map " + std::to_string(bad));
            clearTunnel();
            resetTunnel();
            pushTunnelRing();
            pushTunnelRing();
            gameKind = kind;
            selectedMap = bad;
            interfaceMode = nextInterfaceMode = 9999;
            enteredInterfaceMode = 300;
            dispatchFrame();
            EXPECT_EQ(interfaceMode, 300);
            EXPECT_EQ(enteredInterfaceMode, 300);
            EXPECT_EQ(gameKind, 0);
            EXPECT_EQ(tunnelRingCount(), 1);
            EXPECT_EQ(tunnelDepth, 0);
        }
    consolePtr = nullptr;
    clearTunnel();
}

} // namespace
