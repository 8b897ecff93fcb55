// Item points: pick-ups that machines take by walking into them and that
// come back after their kind's respawn time, and warp zones.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/math/matrix_stack.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/render/view_volume.h"

#include <cmath>

// An item point is either present, when the first machine found standing at it is served, or
// taken, when its timer runs until it comes back. The type divided by 10 chooses between pick-ups
// and warps, and the remainder chooses the row of a gain table or whether a warp acts. Drawing
// shows the present items, turned by the spin that the state pass advances. Both loops skip types
// below 0 first, since the type is later used as an index.
enum { ITEM_AMMUNITION = 0, ITEM_ARMOUR_SHIELD = 1, ITEM_WARP_SPINNING = 2, ITEM_WARP = 3, ITEM_UNKNOWN = 4 };

static const float SOUND_REACH = 100000;

// What a pick-up of category 0 or 1 gives, by subtype.
struct ItemGain {
    int field; // an ammunition kind 0..3, or GAIN_ARMOUR / GAIN_SHIELD
    int amount;
    int extra; // added to the cap
    int fullBit;
    const char* text;
};

// Numbered on from the ammunition kinds, so one field can hold either an index into the ammunition
// or one of these two.
enum { GAIN_ARMOUR = AMMO_KIND_COUNT, GAIN_SHIELD };

// Indexed by subtype. There are six rows for ten possible subtypes, so takeItemBy checks the range
// first.
static const ItemGain ammunitionGains[6] = {
    {0, 1, 0, FULL_AMMO << 0, "+1 30MM CELL"},       {0, 40, 0, FULL_AMMO << 0, "+40 30MM CELLS"},
    {1, 40, 0, FULL_AMMO << 1, "+40 60MM CELLS"},    {2, 40, 0, FULL_AMMO << 2, "+40 E-PACK CELLS"},
    {3, 15, 0, FULL_AMMO << 3, "+15 MISSILE CELLS"}, {3, 5, 0, FULL_AMMO << 3, "+5 MISSILE CELLS"}};

// A full row for each subtype from 0 to 9, so the remainder of a type by 10 needs no check here.
static const ItemGain protectionGains[10] = {
    {GAIN_ARMOUR, 10, 0, FULL_ARMOR, "+10 ARMOR"},
    {GAIN_ARMOUR, 25, 0, FULL_ARMOR, "+25 ARMOR"},
    {GAIN_ARMOUR, 50, 0, FULL_ARMOR, "+50 ARMOR"},
    {GAIN_ARMOUR, 100, 0, FULL_ARMOR, "+100 ARMOR"},
    {GAIN_ARMOUR, 100, 100, FULL_ARMOR_EXTRA, "+100 EXTENDED ARMOR"},
    {GAIN_SHIELD, 10, 0, FULL_SHIELD, "+10 SHIELD"},
    {GAIN_SHIELD, 25, 0, FULL_SHIELD, "+25 SHIELD"},
    {GAIN_SHIELD, 50, 0, FULL_SHIELD, "+50 SHIELD"},
    {GAIN_SHIELD, 100, 0, FULL_SHIELD, "+100 SHIELD"},
    {GAIN_SHIELD, 100, 100, FULL_SHIELD_EXTRA, "+100 EXTENDED SHIELD"}};

// A type beyond the loaded kinds: no model, no sounds.
static const ItemInfo noKind = {{}, -1, -1, 0, {}, nullptr};

// Only the upper end is checked; callers must have ruled out negative types.
static const ItemInfo& kindOf(const Stage& stage, int type)
{
    return type < stage.itemKindCount ? stage.itemKinds[type] : noKind;
}

// With a cap of 100, 95 plus 10 gives 100. The cap is also the result when the value began above
// it.
static void addCapped(int32_t& value, int amount, int cap)
{
    value = value + amount < cap ? value + amount : cap;
}

// The extra raises the cap for armour and shield alone: with a maximum of 100, an extended pick-up
// can fill up to 200.
static void giveBy(Actor& actor, const ItemGain& gain)
{
    if (gain.field == GAIN_ARMOUR)
        addCapped(actor.armor, gain.amount, actor.stats.maxArmor + gain.extra);
    else if (gain.field == GAIN_SHIELD)
        addCapped(actor.shield, gain.amount, actor.stats.maxShield + gain.extra);
    else
        addCapped(actor.ammo[gain.field], gain.amount, actor.stats.maxAmmo[gain.field]);
}

static void tellPickupBy(Actor& actor, const char* text)
{
    copyBoundedText(actor.pickupText, sizeof(actor.pickupText), text);
    actor.pickupTime = 0;
}

// The first machine in slot order that stands at the item, -1 none.
static int takerOf(const Stage& stage, const ItemPoint& point)
{
    for (int slot = 0; slot < stage.actorCount; slot++) {
        const Actor& actor = stage.actors[slot];
        if (!actor.inUse || actor.lifeState != ACTOR_ACTIVE)
            continue;
        // A cube around the item, not a sphere: a radius of 40 reaches just under 60 units along
        // each axis.
        float reach = 1.5f * actor.radius;
        Vec3 d = actor.current.position - point.position;
        if (fabsf(d.x) < reach && fabsf(d.y) < reach && fabsf(d.z) < reach)
            return slot;
    }
    return -1;
}

void Stage::takeItemBy(int point, int slot)
{
    ItemPoint& item = itemPoints[point];
    Actor& actor = actors[slot];
    int subtype = item.type % 10;
    if (item.type / 10 == ITEM_AMMUNITION && subtype > 5)
        stageErrorReporter.reportTerminationBy("can't figure out the item type (%d) - processItemStateBy()",
                                               item.type);
    const ItemGain& gain = item.type / 10 == ITEM_AMMUNITION ? ammunitionGains[subtype] : protectionGains[subtype];
    // A machine marked full for this gain leaves the item in place. As takerOf offers just the
    // first machine, others standing there wait until that one moves away.
    if (actor.fullFlags & gain.fullBit)
        return;
    giveBy(actor, gain);
    tellPickupBy(actor, gain.text);
    playSoundAtBy(kindOf(*this, item.type).pickupSound, item.position, eye, direction, SOUND_REACH);
    item.state = 1;
    // The timer also runs while the item is present, so the respawn wait has to start from 0 here.
    item.timer = 0;
}

// A warp to an item point that is not in the zone does nothing.
void Stage::warpActorBy(int point, int slot)
{
    const ItemPoint& item = itemPoints[point];
    // The link comes from the zone's data and is used as an index, so it is checked against the
    // points in use.
    if (item.link < 0 || item.link >= numOfItemPoint)
        return;
    const ItemPoint& target = itemPoints[item.link];
    Actor& actor = actors[slot];
    // The machine comes out on the opposite side, half as far again: 20 units to the +x side of
    // the item becomes 30 units to the -x side of the target. One entering at the edge of its
    // reach thus lands beyond the same reach at the target and is not caught by a warp back.
    actor.next.position = (item.position - actor.current.position) * 1.5f + target.position;
    // Degrees to tenths of a degree: 45 becomes 450. The target's spin is in tenths already.
    actor.current.pitch = (float)target.value * 10;
    actor.current.heading = target.spin;
    tellPickupBy(actor, "WARP ZONE");
    playSoundAtBy(kindOf(*this, item.type).pickupSound, item.position, eye, direction, SOUND_REACH);
}

void Stage::handOutItemBy(int point, float dt)
{
    ItemPoint& item = itemPoints[point];
    // Type 14 is category 1, subtype 4. The comparisons below rely on the numeric order of the
    // categories.
    int category = item.type / 10, subtype = item.type % 10;
    // 600 tenths, or 60 degrees, per unit of time.
    if (category <= ITEM_WARP_SPINNING)
        item.spin += dt * 600;
    int slot = takerOf(*this, item);
    if (slot < 0)
        return;
    if (category <= ITEM_ARMOUR_SHIELD) {
        takeItemBy(point, slot);
    } else if (category <= ITEM_WARP) {
        // Other subtypes of the warp categories do nothing. A warp stays present, so it acts again
        // on each pass that finds a machine there.
        if (subtype >= 4 && subtype <= 6)
            warpActorBy(point, slot);
    } else if (!item.reported) {
        // Once per point: the report's box would otherwise stop every frame.
        item.reported = 1;
        stageErrorReporter.reportMessageBy("can't figure out the item type (%d) - processItemStateBy()", item.type);
    }
}

void Stage::processItemStateBy(float dt)
{
    for (int point = 0; point < numOfItemPoint; point++) {
        ItemPoint& item = itemPoints[point];
        if (item.type < 0)
            continue;
        if (item.state == 0) {
            handOutItemBy(point, dt);
        } else if (item.timer > kindOf(*this, item.type).respawnTime) {
            playSoundAtBy(kindOf(*this, item.type).respawnSound, item.position, eye, direction, SOUND_REACH);
            // The item is back from here on, but is first handed out on the next pass.
            item.state = 0;
            item.timer = 0;
        }
        item.timer += dt;
    }
}

// Each item's matrix lives in the stage until the queue has been drawn.
void Stage::renderItemsBy(ViewVolume* viewVolume)
{
    for (int point = 0; point < numOfItemPoint; point++) {
        const ItemPoint& item = itemPoints[point];
        if (item.type < 0 || item.state == 1)
            continue;
        const Shape* shape = kindOf(*this, item.type).shape;
        if (!shape)
            continue;
        // The shape's radius is added so that an item whose centre is just too far away still
        // shows its near side.
        float reach = shape->radius + renderingDistance;
        Vec3 d = item.position - eye;
        if (fabsf(d.x) > reach || fabsf(d.y) > reach || fabsf(d.z) > reach)
            continue;
        MatrixStack stack;
        stack.translate(item.position.x, item.position.y, item.position.z);
        // The spin is in tenths of a degree and the rotation takes degrees.
        stack.rotate(item.spin / 10, 0, 1, 0);
        itemMatrices[point] = stack.top();
        viewVolume->addShapeBy(shape, nullptr, &itemMatrices[point], nullptr, nullptr, 1);
    }
}
