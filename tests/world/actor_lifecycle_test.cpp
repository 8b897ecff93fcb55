/*
 * Checks the life of actors in a stage: taking and freeing slots, building an actor from its type
 * and pilot, resupply, respawn, item choice, tracking and camera marking. The fixture fills type 0
 * first, because allocating an actor reads its parts, items and pilot from the type table. Tests
 * then call the stage directly and read the actor slots it changed. No test here runs the frame
 * loop, so a timer or pending item switch stays as the last call left it. The last test uses the
 * plain world fixture and takes its machines from the sample designs instead.
 */
#include "tests/world/world_fixture.h"

#include "tools/writers/sample_components.h"

#include <cstring>

// Type 0 of the first sample parts: a machine gun in hand slot 0, a homing
// launcher on shoulder slot 4, the radar dish (no ammunition) in slot 5.
class ActorLifecycleTest : public WorldTest {
protected:
    enum { GUN = 0, HOMING = 10, RADAR = 24 };

    void SetUp() override
    {
        WorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so this one must stop
        // by itself before it uses the world.
        if (HasFatalFailure())
            return;
        memset(characterProfiles, 0, sizeof(characterProfiles));
        setType(0, 2, GUN, HOMING, -1);
    }

    void TearDown() override { memset(characterProfiles, 0, sizeof(characterProfiles)); }

    // Every body part is index 0 and item slots 1 to 3 are left at -1, which means empty. Calling
    // it again for a type in use changes what its living actors can select, which the item request
    // test relies on.
    void setType(int type, int character, int hand, int slot4, int slot5)
    {
        const int32_t parts[ACTOR_PART_COUNT] = {0, 0, 0, 0, 0};
        const int32_t items[ACTOR_ITEM_SLOT_COUNT] = {hand, -1, -1, -1, slot4, slot5};
        stage().setActorTypeBy(type, "Test", character, 1, parts, items);
    }

    // Returns the slot taken, or -1 when the slot number is refused.
    int alloc(int slot, int type = 0)
    {
        return stage().allocActorBy(slot, -1, 0, ActorPlacement{type, AI_CONTROLS, {0, 0, 0}, 0, 0});
    }

    Stage& stage() { return *world->stage; }
};

TEST_F(ActorLifecycleTest, AllocationAndRemovalKeepTheActorCount)
{
    Stage& s = stage();
    struct Step {
        bool remove;
        // The result is what alloc returns and is not looked at in remove steps. The count is the
        // highest slot in use plus one, not the number of actors: slot 7 after 0, 1 and 2 gives 8.
        // Removing slot 1 leaves 3 because slot 2 is still held, and removing slot 2 then drops
        // past the free slot 1 to 1. The last step allocates slot 0 while it is in use, which is
        // allowed.
        int slot, result, count;
    } steps[] = {
        {false, 0, 0, 1},     {false, 1, 1, 2},  {false, 2, 2, 3},  {false, 7, 7, 8},    {true, 7, 0, 3},
        {true, 1, 0, 3},      {false, 100, -1, 3}, {false, -1, -1, 3}, {true, 2, 0, 1},  {false, 0, 0, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.remove ? "remove " : "alloc ") << step.slot);
        if (step.remove)
            s.removeActorBy(step.slot);
        else
            EXPECT_EQ(alloc(step.slot), step.result);
        EXPECT_EQ(s.actorCount, step.count);
        // Slots below the count can be free, so a loop up to actorCount has to look at inUse.
        if (step.slot == 7 && !step.remove) {
            for (int slot = 3; slot < 7; slot++)
                EXPECT_EQ(s.actors[slot].inUse, 0) << slot;
        }
    }
    EXPECT_EQ(s.actors[2].lifeState, ACTOR_FREE);
    // Slots 0, 1, 2, 7 and 0 again took a serial; the refused 100 and -1 did not.
    EXPECT_EQ(s.actorIdCounter, 5) << "one serial per allocation";
    alloc(4);
    s.actors[4].kills = 2;
    s.removeAllActors();
    EXPECT_EQ(s.actorCount, 0);
    EXPECT_EQ(s.actors[4].kills, 2) << "removal leaves the scores to the player";
    // Unlike removeAllActors, this also clears the scores and starts the serials again.
    s.resetActors();
    EXPECT_EQ(s.actors[4].kills, 0);
    EXPECT_EQ(s.actorIdCounter, 0);
}

TEST_F(ActorLifecycleTest, AnActorIsBuiltFromItsTypeAndItsPilot)
{
    Stage& s = stage();
    // Character 2 pilots type 0, so this row must raise the armour of actor 0 only.
    characterProfiles[2].stats[6] = 10;
    characterProfiles[8].stats[6] = 50; // the row before the first, for a pilot of -1, must not count
    setType(1, -1, GUN, -1, -1);
    alloc(0, 0);
    alloc(1, 1);
    const Actor& piloted = s.actors[0];
    const Actor& unpiloted = s.actors[1];
    int armor = s.chestInfos[0].armor;
    EXPECT_EQ(unpiloted.stats.maxArmor, armor);
    // A stat of 10 adds ten percent, and the half makes the cast round to the nearest: a chest
    // armour of 1000 would give 1100.
    EXPECT_EQ(piloted.stats.maxArmor, (int)(armor * 1.1f + 0.5f));
    EXPECT_EQ(piloted.armor, piloted.stats.maxArmor);
    EXPECT_EQ(piloted.ammo[1], s.armInfos[0].ammoCapacity[1] / 2);
    EXPECT_EQ(piloted.currentItem, GUN);
    EXPECT_EQ(piloted.currentAmmoKind, s.itemInfos[GUN].ammoKind);
    EXPECT_EQ(piloted.itemVariant, 1);
    // The launcher is built from model set 1, in line with the itemVariant of 1, while the legs
    // below use set 0. The empty slot 5 gets no parts at all.
    EXPECT_EQ(piloted.slot4Unit.partCount, s.itemInfos[HOMING].models.partCount[1]);
    EXPECT_EQ(piloted.slot5Unit.partCount, 0);
    EXPECT_EQ(piloted.legUnit.partCount, s.legInfos[0].models.partCount[0]);
    // Without a spawn record the spawn speed is the top speed worked out from the type.
    EXPECT_FLOAT_EQ(piloted.spawnSpeed, piloted.stats.maxSpeed);
    EXPECT_GT(piloted.stats.maxSpeed, 0);
    EXPECT_EQ(s.teamChanged, 1);
}

TEST_F(ActorLifecycleTest, ResupplyFillsArmourAndHalvesAmmunition)
{
    Stage& s = stage();
    alloc(0);
    Actor& actor = s.actors[0];
    // Changing the actor's own limits shows that resupply reads them and not the part tables. The
    // odd 7 shows the half is rounded down to 3.
    for (int32_t& capacity : actor.stats.maxAmmo)
        capacity = 7;
    actor.armor = actor.shield = 1;
    s.resupplyActorBy(0);
    for (int kind = 0; kind < AMMO_KIND_COUNT; kind++)
        EXPECT_EQ(actor.ammo[kind], 3) << kind;
    EXPECT_EQ(actor.armor, actor.stats.maxArmor);
    EXPECT_EQ(actor.shield, actor.stats.maxShield);
}

TEST_F(ActorLifecycleTest, ARespawnKeepsThePlayersScores)
{
    Stage& s = stage();
    // The second argument becomes the actor's id as given, in place of a serial.
    s.spawnPlayerActorBy(0, 42, 0, ActorPlacement{0, AI_CONTROLS, {500, 0, 500}, 0, 900});
    Actor& actor = s.actors[0];
    EXPECT_EQ(actor.id, 42);
    actor.kills = 4;
    actor.deaths = 2;
    actor.points = 17;
    actor.rank = 3;
    actor.armor = 0;
    actor.lifeState = ACTOR_DESTROYED;
    // The respawn reuses slot 0, so the reference stays good. It restores armour and life state
    // but adds no death: the count is still 2.
    s.respawnPlayerActor();
    EXPECT_EQ(actor.lifeState, ACTOR_ACTIVE);
    EXPECT_EQ(actor.armor, actor.stats.maxArmor);
    EXPECT_EQ(actor.kills, 4);
    EXPECT_EQ(actor.deaths, 2);
    EXPECT_EQ(actor.points, 17);
    EXPECT_EQ(actor.rank, 3);
    // Clearing the scores is a separate call, and it also takes the actor out of its team.
    s.resetActorStatsBy(0);
    EXPECT_EQ(actor.kills, 0);
    EXPECT_EQ(actor.team, -1);
}

TEST_F(ActorLifecycleTest, ComputerActorsTakeTheirSpawnRecord)
{
    Stage& s = stage();
    ActorSpawnInfo spawn = {};
    spawn.type = 0;
    spawn.aiMode = AI_COMPUTER;
    spawn.armor = 300;
    spawn.speed = 36;
    spawn.radarRange = 50;
    spawn.aimError = 2.55f;
    // A computer actor needs a player actor to exist first; without one the call ends in a fatal
    // error, which the helper catches as text.
    EXPECT_EQ(fatalTextOf([&] { s.spawnActorBy(3, spawn); }), "invalid player actor slot(-1) - spawnActorBy()");
    s.spawnPlayerActorBy(0, -1, 0, ActorPlacement{0, AI_CONTROLS, {0, 0, 0}, 0, 0});
    s.spawnActorBy(3, spawn);
    const Actor& actor = s.actors[3];
    // The record's speed is scaled by 100 / 3.6, so 36 gives 1000, and it replaces both the top
    // speed and the spawn speed from the type.
    EXPECT_FLOAT_EQ(actor.stats.maxSpeed, 1000);
    EXPECT_FLOAT_EQ(actor.spawnSpeed, 1000);
    EXPECT_EQ(actor.armor, 300);
    EXPECT_EQ(actor.stats.maxArmor, 300);
    // The range is scaled by 100 and kept squared: 50 gives 5000, and 5000 squared is 2.5e7.
    EXPECT_FLOAT_EQ(actor.stats.radarRangeSquared, 2.5e7f);
    // The aim error is kept in whole tenths with the rest dropped: 2.55 gives 25.5, stored as 25.
    EXPECT_EQ(actor.aiAimError, 25);
    EXPECT_EQ(actor.controller, 0);
    // One past the last type is refused without a fatal error, so slot 4 stays free and the count
    // stays at 4.
    spawn.type = ACTOR_TYPE_COUNT;
    s.spawnActorBy(4, spawn);
    EXPECT_EQ(s.actorCount, 4);
}

TEST_F(ActorLifecycleTest, ItemRequestsSkipEmptyAndUnloadedSlots)
{
    Stage& s = stage();
    setType(0, 2, GUN, HOMING, RADAR);
    alloc(0);
    Actor& actor = s.actors[0];
    s.selectNextItem(0);
    EXPECT_EQ(actor.switching, 1);
    // From slot 0 the search passes the empty slots 1 to 3. It only files a request; the item in
    // hand does not change yet.
    EXPECT_EQ(actor.pendingSlot, 4);

    // No frame runs here to finish the switch, so the test clears it before the next request.
    actor.switching = 0;
    actor.ammo[s.itemInfos[HOMING].ammoKind] = 0;
    // Going back from slot 0 wraps round to slot 5.
    s.selectPreviousItem(0);
    EXPECT_EQ(actor.pendingSlot, 5) << "the radar needs no ammunition";

    // With the radar gone and the launcher still out of ammunition, the search goes all the way
    // round and must end without a request.
    setType(0, 2, GUN, HOMING, -1);
    actor.switching = 0;
    s.selectNextItem(0);
    EXPECT_EQ(actor.switching, 0) << "nothing else is usable";

    s.requestItemBy(0, 2);
    EXPECT_EQ(actor.switching, 0) << "slot 2 is empty";
    // This call changes the item at once, with no pending switch and no check for ammunition, as
    // the launcher has none left. handSlot keeps 0 because slot 4 is not a hand slot.
    s.selectItemBy(0, 4);
    EXPECT_EQ(actor.currentItem, HOMING);
    EXPECT_EQ(actor.handSlot, 0);
}

TEST_F(ActorLifecycleTest, TrackingHidesOnlyLiveActors)
{
    Stage& s = stage();
    alloc(0);
    alloc(1);
    s.setTrackedActorBy(1, 5, 1);
    EXPECT_EQ(s.trackedActor, 1);
    EXPECT_EQ(s.actors[1].hidden, 1);
    s.actors[0].lifeState = ACTOR_DESTROYED;
    // A destroyed actor is refused, so the tracking of actor 1 and its hidden flag stay as they
    // were.
    s.setTrackedActorBy(0, 6, 1);
    EXPECT_EQ(s.trackedActor, 1);
    EXPECT_EQ(s.actors[0].hidden, 0);
    // Ending the tracking must also show the actor that was hidden for it.
    s.setTrackedActorBy(-1, -1, 0);
    EXPECT_EQ(s.trackedActor, -1);
    EXPECT_EQ(s.actors[1].hidden, 0);
    s.setViewActorBy(0);
    EXPECT_EQ(s.viewActor, -1);
    s.setViewActorBy(1);
    EXPECT_EQ(s.viewActor, 1);
}

TEST_F(ActorLifecycleTest, LoadingKeepsTypesAndTables)
{
    Stage& s = stage();
    int heads = s.headInfoCount;
    // Loading a zone replaces the map but must leave the part tables and actor types usable, or
    // later spawns would have nothing to build from.
    world->loadZone("Arena");
    EXPECT_EQ(s.headInfoCount, heads);
    EXPECT_EQ(s.actorTypes[0].inUse, 1);
    EXPECT_EQ(s.actorTypes[0].itemIndex[4], HOMING);
}

// An actor straight ahead is marked and, under the player's lock-capable
// item, gathers lock-on time; one behind the eye is not on the screen.
TEST_F(ActorLifecycleTest, TheCameraMarksActorsInSight)
{
    Stage& s = stage();
    s.spawnPlayerActorBy(0, -1, 0, ActorPlacement{0, AI_CONTROLS, {0, 0, 0}, 0, 0});
    // The launcher must be in hand and actor 0 must be the viewed one before the camera frames,
    // since lock-on time depends on the viewed player's item.
    s.selectItemBy(0, 4);
    s.setViewActorBy(0);
    s.allocActorBy(1, -1, 0, ActorPlacement{0, AI_COMPUTER, {0, 0, -5000}, 0, 0});
    s.allocActorBy(2, -1, 0, ActorPlacement{0, AI_COMPUTER, {0, 0, 5000}, 0, 0});
    // The last argument is the frame time, so two frames of 0.5 add up to the lock-on time of 1.0
    // checked below.
    for (int frame = 0; frame < 2; frame++)
        s.setCameraBy({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 60, 640, 480, 10, 100000, 0.5f);
    const Actor& ahead = s.actors[1];
    EXPECT_EQ(ahead.onScreen, 1);
    EXPECT_NEAR(ahead.screenPoint[0], 320, 0.01f);
    EXPECT_NEAR(ahead.screenPoint[1], 240, 0.01f);
    // The third value is a signed distance along the view, negative in front of the eye, not a
    // depth from 0 to 1.
    EXPECT_FLOAT_EQ(ahead.screenPoint[2], -5000);
    EXPECT_LT(ahead.markerCorners[0], 320);
    // Each corner takes three floats, so index 3 is the x of the second corner.
    EXPECT_GT(ahead.markerCorners[3], 320);
    EXPECT_LT(ahead.markerCorners[1], 240) << "the first corner is the top left";
    EXPECT_FLOAT_EQ(ahead.viewCosine, 1);
    EXPECT_FLOAT_EQ(ahead.lockOnTime, 1.0f);
    EXPECT_FLOAT_EQ(ahead.markerTime, 3.0f);
    EXPECT_EQ(s.actors[2].onScreen, 0);
    EXPECT_EQ(s.actors[2].lockOnTime, 0);
    EXPECT_EQ(s.actors[0].onScreen, 0) << "the viewed actor";

    s.selectItemBy(0, 0);
    // One frame with an item that cannot lock drops the gathered time to zero at once; it is not
    // held for later.
    s.setCameraBy({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 60, 640, 480, 10, 100000, 0.5f);
    EXPECT_EQ(ahead.lockOnTime, 0) << "the machine gun cannot lock on";
}

TEST_F(WorldTest, SampleMachinesSpawnIntoTheLoadedZone)
{
    for (int design = 0; design < SAMPLE_DESIGN_COUNT; design++) {
        SCOPED_TRACE(sampleDesigns[design].name);
        // Loading again for each design gives every round a fresh zone.
        world->loadZone("Arena");
        world->spawnMachinesBy(design);
        const Stage& s = *world->stage;
        // Fatal on purpose: the loop and the look at actor 1 below rely on this count.
        ASSERT_EQ(s.actorCount, s.actorSpawnInfoCount);
        EXPECT_EQ(s.playerActor, 0);
        EXPECT_STREQ(s.actors[0].name, sampleDesigns[design].name);
        EXPECT_EQ(s.actors[0].itemVariant, 1) << "spawned before it became the view actor";
        for (int slot = 0; slot < s.actorCount; slot++) {
            const Actor& actor = s.actors[slot];
            SCOPED_TRACE(slot);
            EXPECT_EQ(actor.lifeState, ACTOR_ACTIVE);
            EXPECT_EQ(actor.aiMode, slot ? AI_COMPUTER : AI_CONTROLS);
            for (const Unit* unit : {&actor.headUnit, &actor.chestUnit, &actor.armUnit, &actor.legUnit,
                                     &actor.boosterUnit, &actor.handUnit}) {
                // Also fatal, because the next check reads the first part.
                ASSERT_GT(unit->partCount, 0);
                EXPECT_NE(unit->parts[0].shape, nullptr);
                ASSERT_GT(unit->poseCount, 0);
                EXPECT_NE(unit->poses[0], nullptr);
            }
        }
        EXPECT_STREQ(s.actors[1].name, "Raider");
        EXPECT_GT(s.actors[1].stats.maxSpeed, 0);
    }
}
