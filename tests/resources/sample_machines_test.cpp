/*
 * Checks the sample machines against the limits and rules of the game: models load into the
 * managers meant for them, fit their reserved memory and move when posed. The fixture adds the
 * skeleton pack, the component tables and an actor type to the sample data. Most checks load a
 * record into a unit, pose it at two fractions and compare the resulting points. The last test
 * reads only the tables, for the kinds, sounds and pickups that play depends on.
 */
#include "foundation/model/skeleton_manager.h"
#include "foundation/render/unit.h"
#include "tests/resources/sample_data_fixture.h"
#include "tools/writers/sample_components.h"
#include "tools/writers/sample_sounds.h"
#include "world/actor_type.h"
#include "world/component_file.h"

#include <cmath>
#include <set>
#include <vector>

// The memory an actor reserves for each of its units: head, chest, arm, leg,
// booster, and any item.
static const int partUnitMemory[ACTOR_PART_COUNT] = {2000, 2000, 4000, 4000, 3000};
static const int itemUnitMemory = 6000;

struct SampleMachinesTest : SampleDataTest {
    std::unique_ptr<ActorComponentStorage> tables = std::make_unique<ActorComponentStorage>();
    std::unique_ptr<ActorType> type = std::make_unique<ActorType>();

    void SetUp() override
    {
        // The base set-up builds the sample data, so it must run before the skeleton pack and the
        // component table are read.
        SampleDataTest::SetUp();
        closeItemPack(&skeletonItems);
        SkeletonManager::initItemFile();
        readActorComponentInfoFrom("Data/Component.dat", tables->tables(), nullptr);
        type->initManagersBy("Shape", "Skeleton");
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the skeleton pack first, then what the base fixture
        // opened.
        closeItemPack(&skeletonItems);
        SampleDataTest::TearDown();
    }

    // Every listed shape and pose loads (a missing one is fatal) and the
    // unit fits the memory reserved for it.
    template <int V, int P, int Q>
    void load(Unit& unit, ShapeManager& shapes, SkeletonManager& skeletons, const ModelSetInfo<V, P, Q>& set,
              int variant, int memory, const char* what)
    {
        // Loads into the unit passed in, so a caller can reuse one unit for many records.
        unit.loadFrom(&shapes, &skeletons, set.partCount[variant], set.parts[variant], set.poseCount[variant],
                      set.poses[variant], 0, nullptr, nullptr, nullptr, 0);
        EXPECT_LE(unit.blockSize, memory) << what;
        ASSERT_GE(unit.poseCount, 1) << what;
        ASSERT_NE(unit.poses[0], nullptr) << what;
        // A part has a shape exactly when its entry in the set has a name; a part without one is
        // allowed.
        for (int p = 0; p < unit.partCount; p++)
            EXPECT_EQ(unit.parts[p].shape != nullptr, set.parts[variant][p].name[0] != 0) << what << " part " << p;
    }

    template <typename Record> void loadPart(Unit& unit, int part, const Record& record)
    {
        // Emptying the part's managers first means each record is measured against their full
        // capacity, not against what earlier records left.
        type->partShapes[part].clearShapes();
        type->partSkeletons[part].clearSkeletons();
        load(unit, type->partShapes[part], type->partSkeletons[part], record.models, 0, partUnitMemory[part],
             record.name);
    }
};

// Each part's pivot, then each part's centre, which also moves when the
// part only turns about its pivot.
static std::vector<Vec3> pivotsAt(Unit& unit, float fraction)
{
    // With an identity base the points come out in the unit's own space, so any movement is due to
    // the pose alone.
    Matrix4 base;
    setIdentityMatrix(base);
    // The pose must be set before the matrices are computed, because pivots and centres are read
    // from that result.
    unit.setPoseBy(0, fraction);
    unit.computePartMatricesBy(&base);
    std::vector<Vec3> points;
    // All pivots come before all centres, so index p is the pivot of part p, and partCount + p is
    // its centre.
    for (int p = 0; p < unit.partCount; p++)
        points.push_back(unit.parts[p].pivot);
    for (int p = 0; p < unit.partCount; p++)
        points.push_back(unit.parts[p].center);
    return points;
}

// Returns the greatest distance between points of the same index. Both lists must have the same
// length, which holds when they come from the same loaded unit. Two empty lists give 0.
static float largestMove(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
{
    float largest = 0;
    for (size_t i = 0; i < a.size(); i++)
        largest = std::fmax(largest, (a[i] - b[i]).length());
    return largest;
}

// Pose 0 of every part runs over the value that poses it: the upper body
// and the booster change between 0 and 1; the legs stand straight at 0.5,
// each foot under its hip.
TEST_F(SampleMachinesTest, EveryPartLoadsIntoItsTypeAndMovesOverItsPose)
{
    ASSERT_GE(tables->headInfoCount, 2);
    ASSERT_GE(tables->chestInfoCount, 2);
    ASSERT_GE(tables->armInfoCount, 2);
    ASSERT_GE(tables->legInfoCount, 2);
    ASSERT_GE(tables->boosterInfoCount, 2);
    Unit unit;
    for (int i = 0; i < tables->headInfoCount; i++) {
        loadPart(unit, ACTOR_HEAD, tables->headInfos[i]);
        // A move of more than 1 unit between the ends of the pose rules out a part that loads but
        // stays still.
        EXPECT_GT(largestMove(pivotsAt(unit, 0), pivotsAt(unit, 1)), 1) << tables->headInfos[i].name;
    }
    for (int i = 0; i < tables->chestInfoCount; i++) {
        loadPart(unit, ACTOR_CHEST, tables->chestInfos[i]);
        EXPECT_GT(largestMove(pivotsAt(unit, 0), pivotsAt(unit, 1)), 1) << tables->chestInfos[i].name;
    }
    for (int i = 0; i < tables->armInfoCount; i++) {
        loadPart(unit, ACTOR_ARM, tables->armInfos[i]);
        EXPECT_GT(largestMove(pivotsAt(unit, 0), pivotsAt(unit, 1)), 1) << tables->armInfos[i].name;
    }
    for (int i = 0; i < tables->boosterInfoCount; i++) {
        loadPart(unit, ACTOR_BOOSTER, tables->boosterInfos[i]);
        EXPECT_GT(largestMove(pivotsAt(unit, 0), pivotsAt(unit, 1)), 1) << tables->boosterInfos[i].name;
    }
    for (int i = 0; i < tables->legInfoCount; i++) {
        const ActorLegInfo& leg = tables->legInfos[i];
        loadPart(unit, ACTOR_LEG, leg);
        std::vector<Vec3> standing = pivotsAt(unit, 0.5f);
        // The hips are parts 1 and 4, and each foot is two parts further on, at 3 and 6. These
        // indices read pivots, which come first in the list.
        for (int hip : {1, 4}) {
            const Vec3& top = standing[hip];
            const Vec3& foot = standing[hip + 2];
            EXPECT_NEAR(foot.x, top.x, 0.01f) << leg.name;
            EXPECT_NEAR(foot.z, top.z, 0.01f) << leg.name;
            // The foot must be more than 100 units below its hip, so a folded leg fails even when
            // it is well aligned.
            EXPECT_LT(foot.y, top.y - 100) << leg.name;
        }
        // Both ends of the stride are compared with the standing pose in the middle, so a leg that
        // swings to one side only is caught.
        EXPECT_GT(largestMove(pivotsAt(unit, 0), standing), 10) << leg.name;
        EXPECT_GT(largestMove(pivotsAt(unit, 1), standing), 10) << leg.name;
    }
}

// Items and item point kinds share the actor managers at their capacities;
// every model of both variants and both sets loads there and recoils over
// one firing.
TEST_F(SampleMachinesTest, EveryItemModelAndItemKindShapeFitsTheActorManagers)
{
    // These two managers are never cleared during the test. Every item model and then every item
    // kind shape adds to them, so the test fails if the whole set together exceeds their capacity.
    ShapeManager actorShapes;
    SkeletonManager actorSkeletons;
    actorShapes.initBy("Shape", 384, SHAPE_FILE_PACK, 1861632, nullptr, 0);
    actorSkeletons.initBy("Skeleton", 64, SKELETON_FILE_PACK, 56832, nullptr, 0);
    ASSERT_GE(tables->itemInfoCount, 26);
    for (int i = 0; i < tables->itemInfoCount; i++) {
        const ActorItemInfo& item = tables->itemInfos[i];
        for (int variant = 0; variant < ITEM_VARIANT_COUNT; variant++) {
            Unit unit;
            load(unit, actorShapes, actorSkeletons, item.models, variant, itemUnitMemory, item.name);
            // The comparison is with fraction 0.15, not 1, so the movement has to show early in
            // the pose.
            EXPECT_GT(largestMove(pivotsAt(unit, 0), pivotsAt(unit, 0.15f)), 1) << item.name;
            // The second model set is only loaded and measured, with no check of its movement.
            load(unit, actorShapes, actorSkeletons, item.models5, variant, itemUnitMemory, item.name);
        }
    }
    ItemInfo kinds[ITEM_INFO_TABLE_SIZE];
    int32_t kindCount = 0;
    readItemInfoFrom("Data/Item.dat", kinds, &kindCount);
    for (int i = 0; i < kindCount; i++) {
        // Entries with an empty name are unused kinds and have no shape to look up.
        if (kinds[i].name[0]) {
            EXPECT_NE(actorShapes.getShapePtrBy(kinds[i].shapeName), nullptr) << kinds[i].name;
        }
    }
}

// What the other rules of the game ask of the sample set.
TEST_F(SampleMachinesTest, TheSampleSetServesEveryKindOfPlay)
{
    std::set<int> projectileKinds, thrustKinds;
    for (int i = 0; i < tables->itemInfoCount; i++) {
        const ActorItemInfo& item = tables->itemInfos[i];
        projectileKinds.insert(item.projectileKind);
        EXPECT_GT(item.burstInterval, 0) << item.name;
        EXPECT_GE(item.roundsPerBurst, 1) << item.name;
    }
    // Set equality works both ways: each kind from 0 to 9 must be fired by some item, and no other
    // kind may occur.
    EXPECT_EQ(projectileKinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The forced items fire what the play type leaves on the ground.
    EXPECT_EQ(tables->itemInfos[SAMPLE_ROCKET_ARENA_ITEM].ammoKind, 3);
    EXPECT_EQ(tables->itemInfos[SAMPLE_SUDDEN_DEATH_ITEM].ammoKind, 0);

    std::set<int> soundIds;
    for (int i = 0; i < sampleSoundCount; i++)
        soundIds.insert(sampleSounds[i].id);
    // A booster's thrust kind is also the id of its engine sound, and adding the offset gives the
    // boost sound. Both must be in the sample sounds.
    for (int i = 0; i < tables->boosterInfoCount; i++) {
        int kind = tables->boosterInfos[i].thrustKind;
        thrustKinds.insert(kind);
        EXPECT_EQ(soundIds.count(kind), 1u) << "engine sound " << kind;
        EXPECT_EQ(soundIds.count(kind + SOUND_BOOST_OFFSET), 1u) << "boost sound " << kind;
    }
    EXPECT_EQ(thrustKinds, (std::set<int>{0, 1, 2}));

    ItemInfo kinds[ITEM_INFO_TABLE_SIZE];
    int32_t kindCount = 0;
    readItemInfoFrom("Data/Item.dat", kinds, &kindCount);
    ASSERT_EQ(kindCount, SAMPLE_ITEM_KIND_COUNT);
    // Lists the item types that must have a name. The loop also requires every type outside the
    // list to be nameless, so type 6, for example, must stay empty.
    const std::set<int> pickups = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26, 34, 35, 36};
    for (int type = 0; type < kindCount; type++)
        EXPECT_EQ(kinds[type].name[0] != 0, pickups.count(type) == 1) << "item point type " << type;
}
