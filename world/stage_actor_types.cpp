// Assembling the actor types: names, pilots, teams, parts, items and paint.
// A change of parts or items re-binds the models of the type's live actors.
#include "world/actor_part_record.h"
#include "world/stage.h"

#include "foundation/math/angle.h"
#include "foundation/math/truncation.h"
#include "foundation/platform/bounded_text.h"

#include <cstdio>
#include <cstring>

// Fills the entries of actorTypes and passes name, character, team, part and item changes on to
// the actors of that type. Identity values are copied into the actors, while part and item setters
// store an index and a name and then bind the affected units again. setActorTypeBy runs these
// setters in sequence before marking the type as in use; paint goes separately to the type's part
// shapes. A type index out of range is ignored, and a part or item index past its table goes to
// stageErrorReporter.
template <class Info> static PartRecord recordOf(const Info& info)
{
    return {info.name, info.models.partCount[0], info.models.parts[0], info.models.poseCount[0],
            info.models.poses[0]};
}

// The index is not checked here, so compare it with partRecordCountOf first, as setActorTypePartBy
// does. A part outside the four named cases reads the booster table.
PartRecord partRecordOf(const Stage& stage, int part, int index)
{
    switch (part) {
    case ACTOR_HEAD:
        return recordOf(stage.headInfos[index]);
    case ACTOR_CHEST:
        return recordOf(stage.chestInfos[index]);
    case ACTOR_ARM:
        return recordOf(stage.armInfos[index]);
    case ACTOR_LEG:
        return recordOf(stage.legInfos[index]);
    default:
        return recordOf(stage.boosterInfos[index]);
    }
}

int partRecordCountOf(const Stage& stage, int part)
{
    // Indexed by the part constants, so the order has to follow theirs, as in the two name tables
    // below.
    const int32_t counts[ACTOR_PART_COUNT] = {stage.headInfoCount, stage.chestInfoCount, stage.armInfoCount,
                                              stage.legInfoCount, stage.boosterInfoCount};
    return counts[part];
}

static const char* const partSetterNames[ACTOR_PART_COUNT] = {"head", "chest", "arm", "leg", "booster"};
static const char* const partSetterFunctions[ACTOR_PART_COUNT] = {
    "setActorTypeHeadInfoBy", "setActorTypeChestInfoBy", "setActorTypeArmInfoBy", "setActorTypeLegInfoBy",
    "setActorTypeBoosterInfoBy"};

// Type indexes arrive from designs and game messages.
static bool isTypeIndex(int type)
{
    return type >= 0 && type < ACTOR_TYPE_COUNT;
}

static void copyName(char* out, const char* name)
{
    copyBoundedText(out, COMPONENT_NAME_SIZE, name ? name : "");
}

// The count is the highest type index set plus one, not the number of types filled: setting type 7
// first gives 8. It only grows here; resetActorTypes puts it back to 0.
static void raiseTypeCount(Stage& stage, int type)
{
    if (type + 1 > stage.actorTypeCount)
        stage.actorTypeCount = type + 1;
}

// Actors without a team keep the identity they were given.
static bool takesTypeIdentity(const Actor& actor, int type)
{
    return actor.type == type && actor.team >= 0;
}

void Stage::setActorTypeNameBy(int type, const char* name)
{
    if (!isTypeIndex(type))
        return;
    copyName(actorTypes[type].name, name);
    raiseTypeCount(*this, type);
    for (int slot = 0; slot < actorCount; slot++)
        if (takesTypeIdentity(actors[slot], type))
            copyName(actors[slot].name, actorTypes[type].name);
}

void Stage::setActorTypeCharacterBy(int type, int character)
{
    if (!isTypeIndex(type))
        return;
    actorTypes[type].character = character;
    raiseTypeCount(*this, type);
    for (int slot = 0; slot < actorCount; slot++)
        if (takesTypeIdentity(actors[slot], type))
            actors[slot].character = character;
}

void Stage::setActorTypeTeamBy(int type, int team)
{
    if (!isTypeIndex(type))
        return;
    actorTypes[type].team = team;
    raiseTypeCount(*this, type);
    // The test reads the team the actor has before the assignment. A negative team stored here
    // therefore shuts the actor out of later name, character and team changes.
    for (int slot = 0; slot < actorCount; slot++)
        if (takesTypeIdentity(actors[slot], type))
            actors[slot].team = team;
    teamChanged = 1;
}

int Stage::setActorTypePartBy(int type, int part, int index)
{
    if (index < 0 || !isTypeIndex(type))
        return 0;
    raiseTypeCount(*this, type);
    ActorType& actorType = actorTypes[type];
    // Repeating the current index keeps the shapes and skeletons. After resetActorTypes the stored
    // index is -1, so the next valid one gets past this test and clears them.
    if (index == actorType.partIndex[part])
        return 1;
    if (index >= partRecordCountOf(*this, part))
        stageErrorReporter.reportTerminationBy("invalid %sIndex(%d) - %s()", partSetterNames[part], index,
                                               partSetterFunctions[part]);
    actorType.partShapes[part].clearShapes();
    actorType.partSkeletons[part].clearSkeletons();
    copyName(actorType.partNames[part], partRecordOf(*this, part, index).name);
    actorType.partIndex[part] = index;
    // bindPartUnitBy receives no part index, so the type's new index is stored and the old shapes
    // are cleared before this loop.
    for (int slot = 0; slot < actorCount; slot++)
        if (actors[slot].inUse && actors[slot].type == type)
            bindPartUnitBy(slot, part);
    return 1;
}

int Stage::setActorTypeHeadInfoBy(int type, int index)
{
    return setActorTypePartBy(type, ACTOR_HEAD, index);
}

int Stage::setActorTypeChestInfoBy(int type, int index)
{
    return setActorTypePartBy(type, ACTOR_CHEST, index);
}

int Stage::setActorTypeArmInfoBy(int type, int index)
{
    return setActorTypePartBy(type, ACTOR_ARM, index);
}

int Stage::setActorTypeLegInfoBy(int type, int index)
{
    return setActorTypePartBy(type, ACTOR_LEG, index);
}

int Stage::setActorTypeBoosterInfoBy(int type, int index)
{
    return setActorTypePartBy(type, ACTOR_BOOSTER, index);
}

// A negative index empties the slot: -5 is stored as -1 with an empty name. Unlike the part
// setter, this binds again even when the index is unchanged, and it does not raise actorTypeCount.
void Stage::setActorTypeItemInfoBy(int type, int slot, int index)
{
    if (!isTypeIndex(type) || slot < 0 || slot >= ACTOR_ITEM_SLOT_COUNT)
        return;
    if (index >= itemInfoCount)
        stageErrorReporter.reportTerminationBy("invalid itemIndex(%d) - setActorTypeItemInfoBy()", index);
    ActorType& actorType = actorTypes[type];
    copyName(actorType.itemNames[slot], index >= 0 ? itemInfos[index].name : "");
    actorType.itemIndex[slot] = index < 0 ? -1 : index;
    for (int actor = 0; actor < actorCount; actor++)
        if (actors[actor].inUse && actors[actor].type == type)
            bindItemUnitBy(actor, slot, actors[actor].itemVariant);
}

void Stage::setActorTypeBy(int type, const char* name, int character, int team,
                           const int32_t parts[ACTOR_PART_COUNT], const int32_t items[ACTOR_ITEM_SLOT_COUNT])
{
    // Name and character go before team: a negative team set first would keep them from the actors
    // of this type.
    setActorTypeNameBy(type, name);
    setActorTypeCharacterBy(type, character);
    setActorTypeTeamBy(type, team);
    // A negative part index leaves the current part in place, whereas a negative item index clears
    // its slot.
    for (int part = 0; part < ACTOR_PART_COUNT; part++)
        setActorTypePartBy(type, part, parts[part]);
    for (int slot = 0; slot < ACTOR_ITEM_SLOT_COUNT; slot++)
        setActorTypeItemInfoBy(type, slot, items[slot]);
    useActorType(type);
}

void Stage::setActorTypeFromInfoBy(int type, const ActorTypeInfo& info)
{
    setActorTypeBy(type, info.name, info.character, info.team, info.partIndex, info.itemIndex);
}

void Stage::useActorType(int type)
{
    if (isTypeIndex(type))
        actorTypes[type].inUse = 1;
}

void Stage::unuseActorType(int type)
{
    if (isTypeIndex(type))
        actorTypes[type].inUse = 0;
}

// The managers keep their shapes until a part setter clears them.
void Stage::resetActorTypes()
{
    // Walks the whole array rather than actorTypeCount entries, since items, paint and the flag
    // can be set without raising the count.
    for (ActorType& type : actorTypes) {
        type.inUse = 0;
        type.name[0] = 0;
        memset(type.partNames, 0, sizeof(type.partNames));
        memset(type.itemNames, 0, sizeof(type.itemNames));
        type.character = 0;
        type.team = -1;
        for (int32_t& index : type.partIndex)
            index = -1;
        for (int32_t& index : type.itemIndex)
            index = -1;
        memset(type.paintHue, 0, sizeof(type.paintHue));
        memset(type.paintValueA, 0, sizeof(type.paintValueA));
        memset(type.paintValueB, 0, sizeof(type.paintValueB));
    }
    actorTypeCount = 0;
}

// Clears identity and score but leaves type and inUse alone. With team at -1 the slot fails
// takesTypeIdentity, so type changes no longer rename it or give it a team.
void Stage::resetActorStatsBy(int slot)
{
    if (slot < 0 || slot >= ACTOR_COUNT)
        return;
    Actor& actor = actors[slot];
    actor.name[0] = 0;
    actor.character = 0;
    actor.team = -1;
    actor.present = actor.rank = 0;
    actor.kills = actor.deaths = actor.points = 0;
    actor.savedKills = actor.savedDeaths = actor.savedPoints = 0;
    actor.playSeconds = 0;
    actor.playFraction = 0;
}

// A hue in degrees into -180..180.
static float centreHue(float hue)
{
    // normalizeAngle is fed tenths of a degree: 270 goes in as 2700, comes back as 270, and the
    // next line turns it into -90.
    hue = normalizeAngle(hue * 10) * 0.1f;
    return hue > 180 ? hue - 360 : hue;
}

static float clampPaintValue(float value)
{
    if (value < -1)
        return -1;
    // A value of 1 would scale to 128, one more than int8_t holds; 0.999 * 128 truncates to 127.
    // The lower end needs no margin, as -1 gives exactly -128.
    return value >= 1 ? 0.999f : value;
}

static int8_t paintByteOf(float hue)
{
    // Maps the centred hue onto the int8_t range: -180 gives -128, and 90 gives 270 * 0.7083333 -
    // 128 = 63.25, stored as 63.
    return (int8_t)truncateToInt((hue + 180) * 0.7083333f - 128);
}

void Stage::setActorTypePaintBy(int type, int part, float hue1, float valueA1, float valueB1, float hue2,
                                float valueA2, float valueB2)
{
    if (!isTypeIndex(type) || part < 0 || part >= ACTOR_PART_COUNT)
        return;
    float colors[6] = {centreHue(hue1),          clampPaintValue(valueA1), clampPaintValue(valueB1),
                       centreHue(hue2),          clampPaintValue(valueA2), clampPaintValue(valueB2)};
    ActorType& actorType = actorTypes[type];
    for (int k = 0; k < 2; k++) {
        actorType.paintHue[part][k] = paintByteOf(colors[3 * k]);
        actorType.paintValueA[part][k] = (int8_t)truncateToInt(colors[3 * k + 1] * 128);
        actorType.paintValueB[part][k] = (int8_t)truncateToInt(colors[3 * k + 2] * 128);
    }
    char variant[16];
    // The variant is named after the type, such as _T12 for type 12. The shapes get the clamped
    // floats, not the truncated bytes stored above.
    snprintf(variant, sizeof(variant), "_T%d", type);
    actorType.partShapes[part].setColorVariantBy(variant, 2, colors);
}

void Stage::setActorTypePackedPaintBy(int type, int part, const int8_t paint[6])
{
    // These are 360 / 256 and 1 / 128: a hue byte of 64 becomes 90 degrees and a value byte of 64
    // becomes 0.5.
    const float hueScale = 1.40625f, valueScale = 0.0078125f;
    setActorTypePaintBy(type, part, paint[0] * hueScale, paint[1] * valueScale, paint[2] * valueScale,
                        paint[3] * hueScale, paint[4] * valueScale, paint[5] * valueScale);
}
