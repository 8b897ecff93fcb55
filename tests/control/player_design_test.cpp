#include "tests/control/console_fixture.h"

#include "foundation/platform/platform_events.h"
#include "foundation/platform/virtual_keys.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

namespace {

TEST(PartIndexTest, WrapsIntoTheTableAndStepsStopAtItsEnds)
{
    const struct {
        int index, count, wrapped;
    } wraps[] = {{-1, 5, 4}, {5, 5, 0}, {11, 5, 1}, {0, 5, 0}, {-6, 5, 4}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& w : wraps)
        EXPECT_EQ(wrapPartIndexBy(w.index, w.count), w.wrapped) << w.index << " of " << w.count;
    const struct {
        int index, step, count, result;
    } steps[] = {{0, -1, 5, 0}, {4, 1, 5, 4}, {2, 1, 5, 3}, {2, -1, 5, 1}, {-1, 1, 5, 0}, {0, 1, 0, 0}};
    for (const auto& s : steps)
        EXPECT_EQ(steppedPartIndexBy(s.index, s.step, s.count), s.result) << s.index << " by " << s.step;
    const struct {
        int index, count, result;
    } items[] = {{-1, 8, -1}, {0, 8, 0}, {7, 8, 7}, {8, 8, -1}, {-2, 8, -1}, {1000000, 8, -1}};
    for (const auto& i : items)
        EXPECT_EQ(checkedItemIndexBy(i.index, i.count), i.result) << i.index;
}

TEST(PartIndexTest, TheTestDriveDistanceStaysWithin500And10000)
{
    EXPECT_FLOAT_EQ(nearerTestDriveDistanceBy(2000, 0.5f), 1400);
    EXPECT_FLOAT_EQ(nearerTestDriveDistanceBy(600, 0.5f), 500);
    EXPECT_FLOAT_EQ(fartherTestDriveDistanceBy(2000, 0.5f), 2000 / 0.7f);
    EXPECT_FLOAT_EQ(fartherTestDriveDistanceBy(9000, 0.5f), 10000);
}

class PlayerDesignTest : public ConsoleTest {
protected:
    void designBy(int head, int item0, int item4)
    {
        console->initGameBy(0, PLAY_TEST_DRIVE);
        console->setPlayerDesignBy("Pilot", 0, -1, head, 0, 0, 0, 0, item0, 1, -1, -1, item4, -1);
        console->resetPlayerActorBy(0);
    }
    int shoulderItem() const
    {
        for (int i = 0; i < console->stage.itemInfoCount; i++)
            if (console->stage.itemInfos[i].itemClass != 0)
                return i;
        return -1;
    }
};

// Every part setter wraps its index into its table, in the design and in
// the own actor type alike.
TEST_F(PlayerDesignTest, PartSettersWrapTheirIndex)
{
    designBy(0, 0, -1);
    Console& game = *console;
    const Stage& stage = game.stage;
    const struct {
        const char* name;
        void (Console::*set)(int);
        const int32_t* stored;
        int count;
        int part;
    } setters[] = {
        {"head", &Console::setPlayerHeadBy, &game.playerDesign.head, stage.headInfoCount, ACTOR_HEAD},
        {"chest", &Console::setPlayerChestBy, &game.playerDesign.chest, stage.chestInfoCount, ACTOR_CHEST},
        {"arm", &Console::setPlayerArmBy, &game.playerDesign.arm, stage.armInfoCount, ACTOR_ARM},
        {"leg", &Console::setPlayerLegBy, &game.playerDesign.leg, stage.legInfoCount, ACTOR_LEG},
        {"booster", &Console::setPlayerBoosterBy, &game.playerDesign.booster, stage.boosterInfoCount, ACTOR_BOOSTER},
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.count, 1);
        for (int index : {-1, s.count, 2 * s.count + 1}) {
            (game.*s.set)(index);
            int expected = wrapPartIndexBy(index, s.count);
            EXPECT_EQ(*s.stored, expected);
            EXPECT_EQ(stage.actorTypes[0].partIndex[s.part], expected);
        }
    }
    EXPECT_EQ(wrapPartIndexBy(-1, 7), 6);
}

// An item index from a profile that the table does not hold is no item.
TEST_F(PlayerDesignTest, AnItemOutsideTheTableIsNoItem)
{
    designBy(0, 0, -1);
    for (int item : {console->stage.itemInfoCount, -5, 1 << 30}) {
        console->setPlayerItemBy(0, item);
        EXPECT_EQ(console->playerDesign.items[0], -1);
        EXPECT_EQ(console->stage.actorTypes[0].itemIndex[0], -1);
    }
    console->setPlayerItemBy(0, 2);
    EXPECT_EQ(console->stage.actorTypes[0].itemIndex[0], 2);
    console->setPlayerItemBy(6, 2);
    console->setPlayerItemBy(-1, 2);
}

TEST_F(PlayerDesignTest, WithoutAPlayerSlotOnlyTheDesignChanges)
{
    designBy(0, 0, -1);
    Console& game = *console;
    const ActorType& type = game.stage.actorTypes[0];
    const std::string name = type.name;
    const int team = type.team, character = type.character;
    const std::vector<int32_t> parts(type.partIndex, type.partIndex + ACTOR_PART_COUNT);
    const std::vector<int32_t> items(type.itemIndex, type.itemIndex + ACTOR_ITEM_SLOT_COUNT);
    game.playerSlot = -1;
    game.setPlayerDesignBy("Other", 1, 3, 1, 1, 1, 1, 1, 3, 3, 3, 3, -1, -1);
    game.resetPlayerActorBy(4);
    EXPECT_EQ(std::string(game.playerDesign.name), "Other");
    EXPECT_EQ(game.playerDesign.head, 1);
    EXPECT_EQ(game.playerDesign.items[0], 3);
    EXPECT_EQ(std::string(type.name), name);
    EXPECT_EQ(type.team, team);
    EXPECT_EQ(type.character, character);
    EXPECT_EQ(std::vector<int32_t>(type.partIndex, type.partIndex + ACTOR_PART_COUNT), parts);
    EXPECT_EQ(std::vector<int32_t>(type.itemIndex, type.itemIndex + ACTOR_ITEM_SLOT_COUNT), items);
}

// Showing a shoulder weapon keeps the last hand weapon in the hand; the
// respawn keeps the machine's pose.
TEST_F(PlayerDesignTest, AShoulderSlotKeepsTheHandWeaponBound)
{
    console->initGameBy(0, PLAY_TEST_DRIVE);
    int shoulder = shoulderItem();
    ASSERT_GE(shoulder, 0);
    designBy(0, 0, shoulder);
    Actor& actor = console->stage.actors[0];
    actor.next.position = {100, 200, 300};
    actor.next.heading = 450;
    console->resetPlayerActorBy(4);
    EXPECT_EQ(actor.currentSlot, 4);
    EXPECT_EQ(actor.handSlot, 0);
    EXPECT_GT(actor.handUnit.partCount, 0);
    EXPECT_GT(actor.slot4Unit.partCount, 0);
    EXPECT_FLOAT_EQ(actor.next.position.y, 200);
    EXPECT_FLOAT_EQ(actor.next.heading, 450);
    console->resetPlayerActorBy(-1);
    EXPECT_EQ(actor.currentSlot, 4);
}

// The preview draws the machine through its caller's GL matrices into the
// viewport: with a unit highlighted the others are dimmed, and all without
// the light.
TEST_F(PlayerDesignTest, ThePreviewDrawsTheMachine)
{
    SteppedClock clock;
    designBy(0, 0, -1);
    int w = harness->gl.width, h = harness->gl.height;
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, (double)w / h, 100, 20000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 100, 600, 0, 0, 0, 0, 1, 0);
    console->renderPlayerDesignBy({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0, w, h);
    std::vector<uint8_t> pixels((size_t)w * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0;
    EXPECT_GT(lit, 50);
}

// A few hundred frames of the test drive with parts swapped back and
// forth: the design stays, the ammunition is held at half, Escape leaves.
TEST_F(PlayerDesignTest, ATestDriveRunsWithPartSwaps)
{
    SteppedClock clock;
    designBy(1, 0, -1);
    Console& game = *console;
    memset(platformVirtualKeyState, 0, sizeof(platformVirtualKeyState));
    for (int frame = 0; frame < 300; frame++) {
        memset(platformVirtualKeyState, 0, sizeof(platformVirtualKeyState));
        platformVirtualKeyState[(int)'W'] = 1;
        platformVirtualKeyState[VK_F1 + (frame / 40) % 6] = 1;
        platformVirtualKeyState[frame % 3 == 0 ? (int)'X' : (int)'Z'] = frame % 2;
        platformVirtualKeyState[VK_CONTROL] = frame > 200;
        platformVirtualKeyState[VK_UP] = 1;
        ASSERT_EQ(game.processFrame(), CONSOLE_TEST_DRIVE) << frame;
    }
    EXPECT_EQ(game.playerDesign.head, 1);
    EXPECT_GE(game.views.distance[0], 500);
    EXPECT_FLOAT_EQ(game.cameraPitch, 890);
    const Actor& actor = game.stage.actors[0];
    for (int k = 0; k < AMMO_KIND_COUNT; k++)
        EXPECT_EQ(actor.ammo[k], actor.stats.maxAmmo[k] / 2);
    memset(platformVirtualKeyState, 0, sizeof(platformVirtualKeyState));
    platformVirtualKeyState[VK_F1] = 1;
    platformVirtualKeyState[(int)'Z'] = 1;
    for (int frame = 0; frame < 2 * game.stage.headInfoCount + 2; frame++) {
        platformVirtualKeyState[(int)'Z'] = frame % 2;
        game.processFrame();
    }
    EXPECT_EQ(game.stage.actorTypes[0].partIndex[ACTOR_HEAD], 0);
    platformVirtualKeyState[VK_ESCAPE] = 1;
    EXPECT_EQ(game.processFrame(), CONSOLE_LEAVE);
    memset(platformVirtualKeyState, 0, sizeof(platformVirtualKeyState));
}

} // namespace
