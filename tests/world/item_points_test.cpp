// Item points: pick-ups, their caps and full bits, respawns, warps and the
// play type's rewrites.
#include "tests/world/zone_life_fixture.h"

#include <functional>

// Runs the stage's item step over placed item points and checks what it does to machines and
// points. Each test loads play info built with itemAt, usually spawns the player's machine on or
// near itemPlace, calls processItemStateBy with a chosen time step and reads back the actors and
// itemPoints. A point's state is 0 while its item is present and 1 once it is taken. The play type
// test stops after loading, since the rewriting is done by then, and the drawing test sets the
// state by hand and compares pixels.
static const Vec3 itemPlace = {1000, 0, 1000};

// One pick-up on a freshly spawned machine. The expected value is a function because the caps come
// from the machine's own stats, which are known only after the spawn.
struct GainCase {
    const char* name;
    int type;
    std::function<void(Actor&)> prepare;
    std::function<int(const Actor&)> value;
    std::function<int(const Actor&)> expected;
    int taken;
    const char* text;
};

TEST_F(ZoneLifeTest, PickUpsGainUpToTheirCapsUnlessFull)
{
    // Gains are added first and then cut to the cap: 399 + 40 gives 400, maximum - 30 + 100 gives
    // the maximum, and for extended armour maximum + 50 + 100 gives maximum + 100. In the last row
    // the full bit is shifted by the ammo index, so FULL_AMMO << 1 guards ammo[1].
    const GainCase cases[] = {
        {"+40 30MM at 399 of 400", 1,
         [](Actor& a) {
             a.stats.maxAmmo[0] = 400;
             a.ammo[0] = 399;
         },
         [](const Actor& a) { return a.ammo[0]; }, [](const Actor&) { return 400; }, 1, "+40 30MM CELLS"},
        {"+5 missiles", 5, [](Actor& a) { a.ammo[3] = 2; }, [](const Actor& a) { return a.ammo[3]; },
         [](const Actor& a) { return a.stats.maxAmmo[3] < 7 ? a.stats.maxAmmo[3] : 7; }, 1, "+5 MISSILE CELLS"},
        {"extended armour over the maximum", 14, [](Actor& a) { a.armor = a.stats.maxArmor + 50; },
         [](const Actor& a) { return a.armor; }, [](const Actor& a) { return a.stats.maxArmor + 100; }, 1,
         "+100 EXTENDED ARMOR"},
        {"plain armour is cut to the maximum", 13, [](Actor& a) { a.armor = a.stats.maxArmor - 30; },
         [](const Actor& a) { return a.armor; }, [](const Actor& a) { return a.stats.maxArmor; }, 1, "+100 ARMOR"},
        {"+25 shield", 16, [](Actor& a) { a.shield = 0; }, [](const Actor& a) { return a.shield; },
         [](const Actor&) { return 25; }, 1, "+25 SHIELD"},
        {"full armour refuses armour", 10,
         [](Actor& a) {
             a.armor = 7;
             // The bit alone refuses the item; an armour of 7 shows that the amount is not
             // consulted.
             a.fullFlags = FULL_ARMOR;
         },
         [](const Actor& a) { return a.armor; }, [](const Actor&) { return 7; }, 0, ""},
        {"full armour still takes extended armour", 14,
         [](Actor& a) {
             a.armor = a.stats.maxArmor;
             // The same bit that refuses type 10 does not stop type 14, which may go 100 above the
             // maximum.
             a.fullFlags = FULL_ARMOR;
         },
         [](const Actor& a) { return a.armor; }, [](const Actor& a) { return a.stats.maxArmor + 100; }, 1,
         "+100 EXTENDED ARMOR"},
        {"full 60MM refuses 60MM", 2, [](Actor& a) { a.fullFlags = FULL_AMMO << 1; },
         [](const Actor& a) { return a.ammo[1]; }, [](const Actor& a) { return a.ammo[1]; }, 0, ""},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.name);
        loadPlayInfo({itemAt(c.type, itemPlace)});
        spawnPlayerAt(itemPlace + Vec3{100, 0, -100});
        Stage& s = *world->stage;
        Actor& actor = s.actors[0];
        // A refused item must leave the text alone, so it has to be empty beforehand for the ""
        // rows to mean anything.
        actor.pickupText[0] = 0;
        c.prepare(actor);
        // Taken after prepare but before the item step, so a row that expects no change compares
        // with the untouched amount.
        int expected = c.expected(actor);
        s.processItemStateBy(0.1f);
        EXPECT_EQ(c.value(actor), expected);
        EXPECT_EQ(s.itemPoints[0].state, c.taken);
        EXPECT_STREQ(actor.pickupText, c.text);
        s.removeAllActors();
    }
}

// The lowest slot within reach settles the item even when it refuses it; a higher slot standing on
// the same item does not get a turn.
TEST_F(ZoneLifeTest, TheLowerSlotDecidesAndOnlyMachinesInReachTake)
{
    loadPlayInfo({itemAt(10, itemPlace), itemAt(11, itemPlace + Vec3{0, 0, 5000})});
    spawnPlayerAt(itemPlace);
    Stage& s = *world->stage;
    s.spawnActorBy(1, s.actorSpawnInfos[1]);
    s.actors[1].current.position = itemPlace;
    // Slot 1 is on the item now but its next position is far off, so it still counts as in reach.
    s.actors[1].next.position = {0, 0, 0};
    // The reach is 1.5 radius on each axis, measured from where the machine is now.
    s.actors[0].current.position = itemPlace + Vec3{0, 0, 1.4f * s.actors[0].radius};
    // Slot 0 is heading for the second item, which must stay untaken because next positions do not
    // count.
    s.actors[0].next.position = itemPlace + Vec3{0, 0, 5000};
    s.actors[0].fullFlags = FULL_ARMOR;
    s.actors[1].armor = 1;
    s.processItemStateBy(0.1f);
    EXPECT_EQ(s.itemPoints[0].state, 0);
    EXPECT_EQ(s.actors[1].armor, 1);
    EXPECT_EQ(s.itemPoints[1].state, 0);
    // With the bit cleared slot 0 takes the item, and slot 1 still goes without.
    s.actors[0].fullFlags = 0;
    s.processItemStateBy(0.1f);
    EXPECT_EQ(s.itemPoints[0].state, 1);
    EXPECT_EQ(s.actors[1].armor, 1);
}

TEST_F(ZoneLifeTest, ATakenItemComesBackOnceItsTimerExceedsTheRespawnTime)
{
    // A quarter second is exact in binary, so the summed timer has no rounding error and can be
    // compared with equality.
    const float dt = 0.25f;
    loadPlayInfo({itemAt(1, itemPlace)});
    spawnPlayerAt(itemPlace);
    Stage& s = *world->stage;
    float respawn = s.itemKinds[1].respawnTime;
    ASSERT_GT(respawn, 0);
    s.processItemStateBy(dt);
    ASSERT_EQ(s.itemPoints[0].state, 1);
    // Out of reach, or the machine would take the item again as soon as it returned.
    s.actors[0].current.position = itemPlace + Vec3{0, 0, 5000};
    int frames = 0;
    // The frame limit ends the loop if the item fails to come back.
    while (s.itemPoints[0].state == 1 && frames < 10000) {
        s.processItemStateBy(dt);
        frames++;
    }
    // Reaching the time is not enough, it must be exceeded: a respawn time of 10 would take 41
    // frames, since 40 * 0.25 only equals it.
    EXPECT_EQ(frames, (int)(respawn / dt) + 1);
    // The timer holds a single step, so it was restarted on the return instead of keeping the
    // waited time.
    EXPECT_EQ(s.itemPoints[0].timer, dt);
}

TEST_F(ZoneLifeTest, AWarpMovesTheMachinesNextPositionAndStays)
{
    loadPlayInfo({itemAt(24, itemPlace, 1), itemAt(34, {-3000, 0, 2000}, 0, 10, 45)});
    spawnPlayerAt(itemPlace + Vec3{100, 0, 0});
    Stage& s = *world->stage;
    float spin = s.itemPoints[0].spin;
    s.processItemStateBy(0.5f);
    const Actor& a = s.actors[0];
    // The position goes into next while the angles go straight into current. The exit's 10 and 45
    // arrive as 100 and 450, ten times the stored values.
    EXPECT_FLOAT_EQ(a.next.position.x, -3000 - 150);
    EXPECT_FLOAT_EQ(a.next.position.z, 2000);
    EXPECT_EQ(a.current.pitch, 100);
    EXPECT_EQ(a.current.heading, 450);
    EXPECT_STREQ(a.pickupText, "WARP ZONE");
    EXPECT_EQ(s.itemPoints[0].state, 0);
    // Half a second adds 300, while the exit keeps the 450 of its own heading.
    EXPECT_EQ(s.itemPoints[0].spin, spin + 300);
    EXPECT_EQ(s.itemPoints[1].spin, 450);
}

TEST_F(ZoneLifeTest, ThePlayTypeRewritesTheItems)
{
    struct Case {
        int playType;
        int stored, loaded;
    } cases[] = {{PLAY_DEATH_MATCH, 1, 1},   {PLAY_ROCKET_ARENA, 1, 5},       {PLAY_ROCKET_ARENA, 12, 12},
                 {PLAY_SUDDEN_DEATH, 3, 0},  {PLAY_TEAM_SUDDEN_DEATH, 12, -1}, {PLAY_SUDDEN_DEATH, 19, -1},
                 {PLAY_SUDDEN_DEATH, 24, 24}, {PLAY_TEAM_ROCKET_ARENA, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playType << " " << c.stored);
        loadPlayInfo({itemAt(c.stored, itemPlace)}, c.playType);
        // A type rewritten to -1 still occupies its point, so the count stays 1 and the indices do
        // not shift.
        ASSERT_EQ(world->stage->numOfItemPoint, 1);
        EXPECT_EQ(world->stage->itemPoints[0].type, c.loaded);
    }
}

TEST_F(ZoneLifeTest, AnUnknownCategoryIsReportedOncePerPoint)
{
    loadPlayInfo({itemAt(40, itemPlace), itemAt(47, itemPlace)});
    spawnPlayerAt(itemPlace);
    Stage& s = *world->stage;
    // Collects the reports of three frames; two in total means each point spoke once.
    CapturedReports reports;
    for (int frame = 0; frame < 3; frame++)
        s.processItemStateBy(0.1f);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].text, "can't figure out the item type (40) - processItemStateBy()");
    EXPECT_EQ(reports.reports[1].text, "can't figure out the item type (47) - processItemStateBy()");
    EXPECT_EQ(s.itemPoints[0].state, 0);
    // Type 7 gives the same wording but ends in a fatal stop, unlike 40 and 47.
    EXPECT_EQ(fatalTextOf([&] {
                  loadPlayInfo({itemAt(7, itemPlace)});
                  spawnPlayerAt(itemPlace);
                  s.processItemStateBy(0.1f);
              }),
              "can't figure out the item type (7) - processItemStateBy()");
}

TEST_F(ZoneLifeTest, PresentItemsAreDrawnAndTakenOnesAreNot)
{
    loadPlayInfo({itemAt(11, itemPlace + Vec3{0, 100, 0})});
    Stage& s = *world->stage;
    // Without a shape nothing would be drawn and the comparison below would fail for the wrong
    // reason.
    ASSERT_NE(s.itemKinds[11].shape, nullptr);
    Vec3 eye = itemPlace + Vec3{0, 100, 400};
    unsigned char present[4], taken[4], none[4];
    world->renderFrame(eye, {0, 0, -1});
    world->gl.readPixel(320, 240, present);
    s.itemPoints[0].state = 1;
    world->renderFrame(eye, {0, 0, -1});
    world->gl.readPixel(320, 240, taken);
    // No points at all gives the bare background, which a taken item must match in its first three
    // colour bytes.
    s.numOfItemPoint = 0;
    world->renderFrame(eye, {0, 0, -1});
    world->gl.readPixel(320, 240, none);
    EXPECT_NE(memcmp(present, none, 3), 0);
    EXPECT_EQ(memcmp(taken, none, 3), 0);
}
