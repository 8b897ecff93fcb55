/*
 * Exercises the setters that change an actor type after it has been built, and checks how far each
 * change travels. The fixture builds type 0 and then a live actor from it, so a test can call a
 * setter on the stage and look at the type, its shape managers and the actor's bound units. Part
 * and item changes reach the actor even without a team, while a new name or team reaches it only
 * when it has one. The later tests cover paint stored as bytes and the types a loaded zone sets
 * up.
 */
#include "tests/world/world_fixture.h"

#include "tools/writers/sample_components.h"
#include "world/actor_part_record.h"
#include "tools/writers/sample_zones.h"

#include <cstring>
#include <string>

// Type 0 built from the first sample parts, with a live actor in slot 0.
class ActorTypeTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // A failed assertion in the base only returns from the base, so without this check the
        // lines below would run on a world that may be incomplete.
        if (HasFatalFailure())
            return;
        const int32_t parts[ACTOR_PART_COUNT] = {0, 0, 0, 0, 0};
        const int32_t items[ACTOR_ITEM_SLOT_COUNT] = {0, 1, -1, -1, 7, 9};
        // The type must be filled before the actor is allocated, because the actor takes its name
        // and character from it.
        stage().setActorTypeBy(0, "Test Pilot", 2, 1, parts, items);
        stage().allocActorBy(0, -1, 0, ActorPlacement{0, AI_CONTROLS, {0, 0, 0}, 0, 0});
    }

    Stage& stage() { return *world->stage; }

    // The shape that part 0 of record `index` binds through the type's manager.
    Shape* firstShapeOf(int part, int index)
    {
        return stage().actorTypes[0].partShapes[part].getShapePtrBy(partRecordOf(stage(), part, index).parts[0].name);
    }
};

typedef int (Stage::*PartSetter)(int, int);

struct PartSetterCase {
    int part;
    PartSetter setter;
    const char* fatalText; // for index 2, one past the loaded records
};

static const PartSetterCase partSetterCases[] = {
    {ACTOR_HEAD, &Stage::setActorTypeHeadInfoBy, "invalid headIndex(2) - setActorTypeHeadInfoBy()"},
    {ACTOR_CHEST, &Stage::setActorTypeChestInfoBy, "invalid chestIndex(2) - setActorTypeChestInfoBy()"},
    {ACTOR_ARM, &Stage::setActorTypeArmInfoBy, "invalid armIndex(2) - setActorTypeArmInfoBy()"},
    {ACTOR_LEG, &Stage::setActorTypeLegInfoBy, "invalid legIndex(2) - setActorTypeLegInfoBy()"},
};

// The array order must match the part constants, since the part number is the index.
static Unit& partUnitOf(Actor& actor, int part)
{
    Unit* units[ACTOR_PART_COUNT] = {&actor.headUnit, &actor.chestUnit, &actor.armUnit, &actor.legUnit,
                                     &actor.boosterUnit};
    return *units[part];
}

// Only the booster table has a third record; the others end at two.
TEST_F(ActorTypeTest, PartSettersIgnoreNoneKeepTheCurrentAndRebindOnChange)
{
    Stage& s = stage();
    for (const PartSetterCase& c : partSetterCases) {
        SCOPED_TRACE(c.part);
        ShapeManager& shapes = s.actorTypes[0].partShapes[c.part];
        Unit& unit = partUnitOf(s.actors[0], c.part);
        ASSERT_GT(unit.partCount, 0);
        Shape* boundShape = unit.parts[0].shape;
        int heldShapes = shapes.nameTree.count;
        // Must be above zero, or an unchanged count further down would prove nothing about the
        // manager being left alone.
        ASSERT_GT(heldShapes, 0);

        EXPECT_EQ((s.*c.setter)(0, -1), 0);
        EXPECT_EQ((s.*c.setter)(0, 0), 1);
        EXPECT_EQ(s.actorTypes[0].partIndex[c.part], 0);
        EXPECT_EQ(shapes.nameTree.count, heldShapes) << "the current index cleared the manager";
        EXPECT_EQ(unit.parts[0].shape, boundShape) << "the current index re-bound the actor";

        EXPECT_EQ((s.*c.setter)(0, 1), 1);
        EXPECT_EQ(s.actorTypes[0].partIndex[c.part], 1);
        EXPECT_STREQ(s.actorTypes[0].partNames[c.part], partRecordOf(s, c.part, 1).name);
        // Checked for null first, as two null pointers would compare equal in the next line.
        ASSERT_NE(unit.parts[0].shape, nullptr);
        EXPECT_EQ(unit.parts[0].shape, firstShapeOf(c.part, 1)) << "the new part was not bound";
        EXPECT_EQ(fatalTextOf([&] { (s.*c.setter)(0, 2); }), c.fatalText);
    }
    EXPECT_EQ(fatalTextOf([&] { s.setActorTypeBoosterInfoBy(0, 3); }),
              "invalid boosterIndex(3) - setActorTypeBoosterInfoBy()");
    EXPECT_EQ(fatalTextOf([&] { s.setActorTypeItemInfoBy(0, 2, s.itemInfoCount); }),
              "invalid itemIndex(" + std::to_string(s.itemInfoCount) + ") - setActorTypeItemInfoBy()");
}

TEST_F(ActorTypeTest, NoneLeavesTheCountAndTheTypeAsTheyAre)
{
    Stage& s = stage();
    EXPECT_EQ(s.actorTypeCount, 1);
    // Type 9 lies beyond the count of 1, so a count still at 1 shows that the call with none
    // stopped before claiming the type.
    EXPECT_EQ(s.setActorTypeLegInfoBy(9, -1), 0);
    EXPECT_EQ(s.actorTypeCount, 1);
    EXPECT_EQ(s.actorTypes[9].partIndex[ACTOR_LEG], -1);
    EXPECT_EQ(s.actorTypes[9].partShapes[ACTOR_LEG].nameTree.count, 0);
}

TEST_F(ActorTypeTest, IdentitySettersRaiseTheCountAndReachOnlyTeamedActors)
{
    Stage& s = stage();
    s.setActorTypeNameBy(5, "Five");
    // The count is the highest index set plus one: 5 gives 6, with types 1 to 4 counted though
    // unset.
    EXPECT_EQ(s.actorTypeCount, 6);

    s.actors[0].team = -1;
    // Cleared so that the 1 expected below must come from the setters called in between, even
    // though none of them touches the teamless actor.
    s.teamChanged = 0;
    Shape* boundItem = s.actors[0].handUnit.parts[0].shape;
    s.setActorTypeNameBy(0, "Renamed");
    s.setActorTypeCharacterBy(0, 7);
    s.setActorTypeTeamBy(0, 3);
    EXPECT_EQ(s.teamChanged, 1);
    EXPECT_STREQ(s.actors[0].name, "Test Pilot");
    EXPECT_EQ(s.actors[0].character, 2);
    EXPECT_EQ(s.actors[0].team, -1);
    s.setActorTypeHeadInfoBy(0, 1);
    s.setActorTypeItemInfoBy(0, 0, 3);
    EXPECT_EQ(s.actors[0].headUnit.parts[0].shape, firstShapeOf(ACTOR_HEAD, 1));
    EXPECT_NE(s.actors[0].handUnit.parts[0].shape, boundItem) << "the teamless actor kept its old item";
    EXPECT_EQ(s.actors[0].currentAmmoKind, s.itemInfos[3].ammoKind);

    s.actors[0].team = 1;
    s.setActorTypeNameBy(0, "Teamed");
    s.setActorTypeTeamBy(0, 4);
    EXPECT_STREQ(s.actors[0].name, "Teamed");
    EXPECT_EQ(s.actors[0].team, 4);
}

TEST_F(ActorTypeTest, PaintIsStoredAsSignedBytesAndNamesTheTypeVariant)
{
    Stage& s = stage();
    // A hue is wrapped into -180 to 180 and scaled by 128/180: 200 becomes -160, then -113.8, cut
    // to -113. The other two values are scaled by 128 and held to a signed byte, so 1.5 gives 192
    // and is stored as 127, and -2 gives -256 and is stored as -128.
    struct Case {
        float hue, valueA, valueB;
        int8_t hueByte, valueAByte, valueBByte;
    } cases[] = {
        {200, 1.5f, -2, -113, 127, -128},
        {0, 0.5f, 0, 0, 64, 0},
        {-90, 0.999f, -1, -64, 127, -128},
        {380, 1, -0.5f, 13, 127, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        s.setActorTypePaintBy(3, ACTOR_ARM, c.hue, c.valueA, c.valueB, 0, 0, 0);
        EXPECT_EQ(s.actorTypes[3].paintHue[ACTOR_ARM][0], c.hueByte);
        EXPECT_EQ(s.actorTypes[3].paintValueA[ACTOR_ARM][0], c.valueAByte);
        EXPECT_EQ(s.actorTypes[3].paintValueB[ACTOR_ARM][0], c.valueBByte);
        EXPECT_EQ(s.actorTypes[3].paintHue[ACTOR_ARM][1], 0);
    }
    EXPECT_STREQ(s.actorTypes[3].partShapes[ACTOR_ARM].variantName, "_T3");
    EXPECT_EQ(s.actorTypes[3].partShapes[ACTOR_ARM].colorFlags, 2);

    // Unpacking divides by 128, so 64 is 90 degrees as a hue and 0.5 as a value, and 127 comes
    // back as 0.9921875, not quite 1.
    const int8_t packed[6] = {64, 64, -64, -64, 127, 0};
    s.setActorTypePackedPaintBy(3, ACTOR_LEG, packed);
    const float* colors = s.actorTypes[3].partShapes[ACTOR_LEG].colors;
    EXPECT_FLOAT_EQ(colors[0], 90);
    EXPECT_FLOAT_EQ(colors[1], 0.5f);
    EXPECT_FLOAT_EQ(colors[2], -0.5f);
    EXPECT_FLOAT_EQ(colors[3], -90);
    EXPECT_FLOAT_EQ(colors[4], 0.9921875f);
}

typedef int8_t PaintBytes[3][ACTOR_PART_COUNT][2];

// The sizes come from the destination, whose rows are whole arrays because it is passed by
// reference; the type's paint arrays must keep this same shape.
static void copyPaintOf(PaintBytes& out, const ActorType& type)
{
    memcpy(out[0], type.paintHue, sizeof(out[0]));
    memcpy(out[1], type.paintValueA, sizeof(out[1]));
    memcpy(out[2], type.paintValueB, sizeof(out[2]));
}

// The part index sits beside the paint arrays of a type and its neighbour.
TEST_F(ActorTypeTest, PaintOfAPartOutsideTheFiveChangesNothing)
{
    Stage& s = stage();
    // Paint goes on a valid part first, so a write that spills over would replace known bytes with
    // different ones.
    s.setActorTypePaintBy(4, ACTOR_BOOSTER, 100, 0.2f, 0.3f, 100, 0.2f, 0.3f);
    for (int part : {-1, 5, 100}) {
        SCOPED_TRACE(part);
        PaintBytes before[ACTOR_TYPE_COUNT], after[ACTOR_TYPE_COUNT];
        for (int t = 0; t < ACTOR_TYPE_COUNT; t++)
            copyPaintOf(before[t], s.actorTypes[t]);
        s.setActorTypePaintBy(4, part, 10, 0.9f, 0.9f, 10, 0.9f, 0.9f);
        for (int t = 0; t < ACTOR_TYPE_COUNT; t++) {
            copyPaintOf(after[t], s.actorTypes[t]);
            EXPECT_EQ(memcmp(before[t], after[t], sizeof(PaintBytes)), 0) << t;
        }
    }
}

TEST_F(ActorTypeTest, ComputerTypesOfAZoneCarryThePlayTypeItemsAndTheirPilotsPaint)
{
    struct Case {
        int playType;
        // In a death match slots 1 and 5, filled with 2 and 9 below, come out empty while slot 4
        // keeps its 7; the other two play types leave a single item in slot 0.
        int32_t items[ACTOR_ITEM_SLOT_COUNT];
    } cases[] = {
        {PLAY_DEATH_MATCH, {0, -1, -1, -1, 7, -1}},
        {PLAY_ROCKET_ARENA, {SAMPLE_ROCKET_ARENA_ITEM, -1, -1, -1, -1, -1}},
        {PLAY_SUDDEN_DEATH, {SAMPLE_SUDDEN_DEATH_ITEM, -1, -1, -1, -1, -1}},
    };
    ZoneSource zone = makeSampleZone(0);
    zone.typeInfos[1].itemIndex[4] = 7;
    zone.typeInfos[1].itemIndex[5] = 9;
    zone.typeInfos[1].itemIndex[1] = 2;
    writeZone(zone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playType);
        // The play type must be set before the zone loads, because the load decides by it which
        // items a computer type carries.
        stage().setPlayTypeBy(c.playType);
        world->loadZone("Test");
        const ActorType& raider = stage().actorTypes[1];
        EXPECT_EQ(raider.inUse, 1);
        for (int slot = 0; slot < ACTOR_ITEM_SLOT_COUNT; slot++)
            EXPECT_EQ(raider.itemIndex[slot], c.items[slot]) << slot;
        EXPECT_EQ(raider.character, 2);
        EXPECT_EQ(raider.paintHue[ACTOR_HEAD][1], -92);
        EXPECT_EQ(stage().actorTypes[2].character, -1);
        EXPECT_EQ(stage().actorTypes[2].paintHue[ACTOR_HEAD][0], 0);
        EXPECT_EQ(stage().actorTypeCount, 3);
        EXPECT_EQ(stage().actorSpawnInfos[2].aiMode, AI_COMPUTER);
    }
}
