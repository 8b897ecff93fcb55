/*
 * Serialises the part tables and the item kinds into byte vectors, field by field, so the order of
 * the calls in each record function is itself the file layout and must change together with the
 * reader. Records first go into a plain body through writeTableTo, which puts a count before them;
 * fileImageOf then prepends the version and rotates the body. Nothing here writes to disk or
 * checks a value, so callers get an image of whatever the records hold.
 */
#include "tools/writers/component_writer.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/file_utils.h"
#include "tools/writers/data_writer.h"
#include "world/component_file.h"

// Zero bytes written between an item's muzzle parts and its view offsets, once for each of its two
// model sets.
enum { ITEM_UNREAD_GAP = 32 };

static void writeWordsTo(ByteWriter& out, const int32_t* words, int count)
{
    for (int i = 0; i < count; i++)
        out.i32(words[i]);
}

// The name lists beside the parts and poses are not read; they stay zero.
template <int V, int P, int Q> static void writeModelSetTo(ByteWriter& out, const ModelSetInfo<V, P, Q>& set)
{
    // V, P and Q are deduced from the set's type. With V = 2 and P = 3 this writes two counts, six
    // zeroed names, then six name and scale pairs.
    writeWordsTo(out, set.partCount, V);
    out.zeros((size_t)V * P * COMPONENT_NAME_SIZE);
    // All V * P slots are written, whatever partCount says, so a model set has the same size in
    // each record of a table and later fields keep their offsets.
    for (int v = 0; v < V; v++) {
        for (int p = 0; p < P; p++) {
            out.text(set.parts[v][p].name, UNIT_NAME_SIZE);
            out.f32(set.parts[v][p].scale);
        }
    }
    writeWordsTo(out, set.poseCount, V);
    out.zeros((size_t)V * Q * COMPONENT_NAME_SIZE);
    for (int v = 0; v < V; v++)
        for (int q = 0; q < Q; q++)
            out.text(set.poses[v][q].name, UNIT_NAME_SIZE);
}

// The name is written with COMPONENT_NAME_SIZE here, while the part names inside the model set use
// UNIT_NAME_SIZE; swapping the two would shift the fields that follow.
static void writeHeadTo(ByteWriter& out, const ActorHeadInfo& head)
{
    out.text(head.name, COMPONENT_NAME_SIZE);
    writeModelSetTo(out, head.models);
    out.f32(head.weight);
    out.f32(head.radarRange);
    out.f32(head.lockAngle);
    out.i32(head.rating);
    out.f32(head.lockTime);
    out.f32(head.lockHoldTime);
}

static void writeChestTo(ByteWriter& out, const ActorChestInfo& chest)
{
    out.text(chest.name, COMPONENT_NAME_SIZE);
    writeModelSetTo(out, chest.models);
    out.i32(chest.armMount);
    out.i32(chest.legMount);
    out.i32(chest.headMount);
    out.i32(chest.boosterMount);
    out.f32(chest.capacity);
    out.i32(chest.armor);
    out.i32(chest.shield);
}

static void writeArmTo(ByteWriter& out, const ActorArmInfo& arm)
{
    out.text(arm.name, COMPONENT_NAME_SIZE);
    writeModelSetTo(out, arm.models);
    out.i32(arm.handMount);
    out.i32(arm.slot4Mount);
    out.i32(arm.slot5Mount);
    out.f32(arm.weight);
    out.i32(arm.rating);
    writeWordsTo(out, arm.ammoCapacity, AMMO_KIND_COUNT);
}

// Shared by legs and boosters. Both arrays go out at their full THRUSTER_PART_COUNT, and the count
// of thrusters follows them instead of leading.
static void writeThrustersTo(ByteWriter& out, const int32_t* parts, const int32_t* boostOnly, int32_t count)
{
    writeWordsTo(out, parts, THRUSTER_PART_COUNT);
    writeWordsTo(out, boostOnly, THRUSTER_PART_COUNT);
    out.i32(count);
}

static void writeLegTo(ByteWriter& out, const ActorLegInfo& leg)
{
    out.text(leg.name, COMPONENT_NAME_SIZE);
    writeModelSetTo(out, leg.models);
    writeThrustersTo(out, leg.thrusterParts, leg.thrusterBoostOnly, leg.thrusterCount);
    out.f32(leg.weight);
    out.f32(leg.throttleRate);
    out.f32(leg.acceleration);
    out.f32(leg.speedBonus);
    out.f32(leg.boostForwardBonus);
    out.f32(leg.boostBackwardBonus);
    out.f32(leg.boostStrafeBonus);
}

static void writeBoosterTo(ByteWriter& out, const ActorBoosterInfo& booster)
{
    out.text(booster.name, COMPONENT_NAME_SIZE);
    writeModelSetTo(out, booster.models);
    writeThrustersTo(out, booster.thrusterParts, booster.thrusterBoostOnly, booster.thrusterCount);
    out.f32(booster.weight);
    out.i32(booster.thrustKind);
    out.f32(booster.tiltFactor);
    out.f32(booster.boostDuration);
    out.f32(booster.boostRechargeTime);
    out.f32(booster.boostRechargeDelay);
    out.f32(booster.speed);
    out.f32(booster.boostForward);
    out.f32(booster.boostBackward);
    out.f32(booster.boostStrafe);
}

// Writes the muzzle parts of all variants first, then the gap, then the view offsets of all
// variants; the two are not interleaved per variant.
static void writeMuzzlesTo(ByteWriter& out, const int32_t muzzles[ITEM_VARIANT_COUNT][MUZZLE_PART_COUNT],
                           const Vec3 viewOffsets[ITEM_VARIANT_COUNT])
{
    for (int v = 0; v < ITEM_VARIANT_COUNT; v++)
        writeWordsTo(out, muzzles[v], MUZZLE_PART_COUNT);
    out.zeros(ITEM_UNREAD_GAP);
    for (int v = 0; v < ITEM_VARIANT_COUNT; v++)
        writeVec3To(out, viewOffsets[v]);
}

static void writeItemTo(ByteWriter& out, const ActorItemInfo& item)
{
    out.text(item.name, COMPONENT_NAME_SIZE);
    writeModelSetTo(out, item.models);
    writeMuzzlesTo(out, item.muzzleParts, item.viewOffset);
    // The second model set, with its own muzzles and offsets, repeats the layout of the first and
    // must come before the weight and the other scalar fields.
    writeModelSetTo(out, item.models5);
    writeMuzzlesTo(out, item.muzzleParts5, item.viewOffset5);
    out.f32(item.weight);
    out.i32(item.itemClass);
    out.i32(item.ammoKind);
    out.i32(item.ammoPerShot);
    out.i32(item.roundsPerBurst);
    out.f32(item.roundInterval);
    writeVec3To(out, item.barrelStep);
    out.i32(item.damageMode);
    out.i32(item.damage);
    out.f32(item.range);
    out.f32(item.projectileSpeed);
    out.f32(item.scatter);
    out.f32(item.flashSize);
    out.f32(item.splashRadius);
    out.i32(item.projectileParameter);
    out.i32(item.projectileKind);
    out.i32(item.fireSound);
    out.i32(item.impactSound);
    out.f32(item.burstInterval);
    out.f32(item.homing);
    out.f32(item.lockFactor);
    out.f32(item.knockback);
}

// Record is deduced from both the vector and the function pointer, so a table paired with another
// record's writer does not compile. An empty vector gives a count of 0 and no records.
template <typename Record>
static void writeTableTo(ByteWriter& out, const std::vector<Record>& records, void (*write)(ByteWriter&, const Record&))
{
    out.i32((int32_t)records.size());
    for (const Record& record : records)
        write(out, record);
}

// The version stays plain; every byte after it is stored rotated.
static std::vector<uint8_t> fileImageOf(int version, const ByteWriter& body)
{
    // The body is built unrotated and turned here in one pass, so the record writers need not know
    // of the rotation. The counts are part of the body and are rotated too.
    ByteWriter out;
    out.i32(version);
    for (uint8_t b : body.data)
        out.u8(rotateByteRight(b));
    return out.data;
}

// The six tables follow one another with no tags or offsets between them, so a reader finds each
// one only by reading those before it in this order.
std::vector<uint8_t> encodeComponentFile(const ComponentSet& set)
{
    ByteWriter body;
    writeTableTo(body, set.heads, writeHeadTo);
    writeTableTo(body, set.chests, writeChestTo);
    writeTableTo(body, set.arms, writeArmTo);
    writeTableTo(body, set.legs, writeLegTo);
    writeTableTo(body, set.boosters, writeBoosterTo);
    writeTableTo(body, set.items, writeItemTo);
    return fileImageOf(COMPONENT_FILE_VERSION, body);
}

static void writeItemKindTo(ByteWriter& out, const ItemInfo& kind)
{
    out.text(kind.name, COMPONENT_NAME_SIZE);
    out.i32(kind.respawnSound);
    out.i32(kind.pickupSound);
    out.f32(kind.respawnTime);
    out.text(kind.shapeName, COMPONENT_NAME_SIZE);
    // A pointer has no meaning outside the process that made it, but its slot still takes up space
    // in the record, so a zero fills it.
    out.i32(0); // the reading program's shape pointer
}

std::vector<uint8_t> encodeItemFile(const std::vector<ItemInfo>& kinds)
{
    ByteWriter body;
    writeTableTo(body, kinds, writeItemKindTo);
    return fileImageOf(ITEM_FILE_VERSION, body);
}
