/*
 * Fills record arrays owned by the caller from two binary files, and ends the program with a
 * report when the input is damaged. Each load opens its file, compares a plain version word, then
 * sends its tables through one shared loop that reads a count, takes a record's bytes, decodes
 * them field by field and checks the result. A TableFormat ties a record type to its stored size,
 * decoder and check, while TableFile and RecordCheck carry the names a report prints. Nothing in
 * the files marks where a table or field starts, so the order of the reads is the layout.
 */
#include "world/component_file.h"

#include "foundation/model/model_file.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <cstdio>

static ErrorReporter errorReporter("class Stage");

// These texts are what reports print, and they differ from the names of the functions that use
// them, so a search for a reported method ends here.
static const char componentMethod[] = "loadActorComponentInfoFrom()";
static const char itemMethod[] = "loadItemInfoFrom()";

// An open table file and the method its reports name.
struct TableFile {
    FILE* file;
    const char* path;
    const char* method;
};

// One record being checked, for reports that name it.
struct RecordCheck {
    // Held by reference and built for a single check call, so the source has to outlive the check;
    // the name points into the record under test.
    const TableFile& source;
    const char* table;
    int index;
    const char* name;
};

// Does not return, so the checks that follow a call to it may take the tested value as valid.
[[noreturn]] static void refuseRecord(const RecordCheck& check, const char* field, int value)
{
    errorReporter.reportTerminationBy("invalid %s(%d) of %s %d (%s) in file %s - %s", field, value, check.table,
                                      check.index, check.name, check.source.path, check.source.method);
}

static void checkRangeBy(const RecordCheck& check, const char* field, int value, int low, int high)
{
    // Both bounds are inclusive: a count may equal its array's size, while an index has to be
    // passed with size - 1 as `high`.
    if (value < low || value > high)
        refuseRecord(check, field, value);
}

// A part index of a unit of `partCount` parts.
static void checkPartBy(const RecordCheck& check, const char* field, int value, int partCount)
{
    // A unit of 6 parts accepts 0 to 5. With 0 parts the range becomes 0 to -1, which holds
    // nothing, so whatever the value is, it is refused.
    checkRangeBy(check, field, value, 0, partCount - 1);
}

// Has to run before the table reads, which continue from the file position it leaves. It uses
// plain fread because the version bytes are stored unrotated.
static void readPlainVersion(const TableFile& source, int expected)
{
    uint8_t bytes[4];
    if (fread(bytes, 1, sizeof(bytes), source.file) != sizeof(bytes))
        errorReporter.reportTerminationBy("unexpected end of file %s - %s", source.path, source.method);
    ByteReader reader(bytes, sizeof(bytes));
    if (reader.i32() != expected)
        errorReporter.reportTerminationBy("incorrect file version, remove the file %s - %s", source.path,
                                          source.method);
}

// The element size is 1, so the result counts bytes and a record cut short is noticed as well as
// one that is missing entirely.
static void readRotatedBytes(const TableFile& source, uint8_t* bytes, size_t size)
{
    if (readRotatedFrom(bytes, 1, size, source.file) != size)
        errorReporter.reportTerminationBy("unexpected end of file %s - %s", source.path, source.method);
}

// A table's count, within its places and within the bytes the file holds.
static int readCountOf(const TableFile& source, const char* table, int limit, int recordSize)
{
    // The count itself is stored rotated, unlike the version, so it goes through the same reader
    // as the records.
    uint8_t bytes[4];
    readRotatedBytes(source, bytes, sizeof(bytes));
    ByteReader reader(bytes, sizeof(bytes));
    int count = reader.i32();
    // Tested before the size comparison below: it keeps the later writes inside the caller's array
    // and bounds the product of count and record size. Zero is accepted and gives an empty table.
    if (count < 0 || count > limit)
        errorReporter.reportTerminationBy("%s overflow(%d/limit:%d) in file %s - %s", table, count, limit,
                                          source.path, source.method);
    // A negative result skips this test, and a short file is then caught while its records are
    // read. Otherwise the records must fit in what remains: 3 records of 100 bytes pass with 300
    // bytes left and are refused with 299. Extra bytes are accepted, since further tables may
    // follow.
    long left = bytesLeftIn(source.file);
    if (left >= 0 && (long)count * recordSize > left)
        errorReporter.reportTerminationBy("%s count(%d) beyond the end of file %s - %s", table, count, source.path,
                                          source.method);
    return count;
}

// Decodes one model set whose dimensions come from the destination type. The file stores it as
// whole blocks, one after another: part counts, a skipped block, the parts, pose counts, a second
// skipped block, the poses. Places beyond a variant's count are stored too, so the loops run to V,
// P and Q and not to the counts.
template <int V, int P, int Q> static void readModelSetFrom(ByteReader& reader, ModelSetInfo<V, P, Q>& set)
{
    for (int v = 0; v < V; v++)
        set.partCount[v] = reader.i32();
    // One component-sized name for each part place, which is stepped over and not kept. Without
    // the skip the part names below would be read from the wrong bytes.
    reader.skip((size_t)V * P * COMPONENT_NAME_SIZE);
    for (int v = 0; v < V; v++) {
        for (int p = 0; p < P; p++) {
            // Each part's scale follows its name directly, so the two reads have to stay in one
            // loop.
            reader.text(set.parts[v][p].name, UNIT_NAME_SIZE, UNIT_NAME_SIZE);
            set.parts[v][p].scale = reader.f32();
        }
    }
    for (int v = 0; v < V; v++)
        set.poseCount[v] = reader.i32();
    // The same kind of unused block, this time sized by pose places: V * Q names.
    reader.skip((size_t)V * Q * COMPONENT_NAME_SIZE);
    for (int v = 0; v < V; v++)
        for (int q = 0; q < Q; q++)
            reader.text(set.poses[v][q].name, UNIT_NAME_SIZE, UNIT_NAME_SIZE);
}

// The counts size the part and pose lists handed to the units.
template <int V, int P, int Q> static void checkModelSetBy(const RecordCheck& check, const ModelSetInfo<V, P, Q>& set)
{
    // Zero is a valid count and means the variant has no parts or poses. A count equal to P or Q
    // is valid too, as it fills the list exactly.
    for (int v = 0; v < V; v++) {
        checkRangeBy(check, "partCount", set.partCount[v], 0, P);
        checkRangeBy(check, "poseCount", set.poseCount[v], 0, Q);
    }
}

static void readWordsFrom(ByteReader& reader, int32_t* words, int count)
{
    for (int i = 0; i < count; i++)
        words[i] = reader.i32();
}

// Like the other record decoders, it must read in stored order. Swapping two reads of equal width
// would still load without a report and would exchange the two fields.
static void readHeadFrom(ByteReader& reader, ActorHeadInfo& head)
{
    reader.text(head.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    readModelSetFrom(reader, head.models);
    head.weight = reader.f32();
    head.radarRange = reader.f32();
    head.lockAngle = reader.f32();
    head.rating = reader.i32();
    head.lockTime = reader.f32();
    head.lockHoldTime = reader.f32();
}

static void checkHeadBy(const RecordCheck& check, const ActorHeadInfo& head)
{
    // Only the two count lists are tested here; the weight, radar and lock values are taken as
    // they are read.
    checkModelSetBy(check, head.models);
}

static void readChestFrom(ByteReader& reader, ActorChestInfo& chest)
{
    reader.text(chest.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    readModelSetFrom(reader, chest.models);
    // These four are part indexes into the chest's own models, and nothing limits them until
    // checkChestBy runs after the whole record is decoded.
    chest.armMount = reader.i32();
    chest.legMount = reader.i32();
    chest.headMount = reader.i32();
    chest.boosterMount = reader.i32();
    chest.capacity = reader.f32();
    chest.armor = reader.i32();
    chest.shield = reader.i32();
}

static void checkChestBy(const RecordCheck& check, const ActorChestInfo& chest)
{
    // Comes first so that partCount[0] is known to lie in its range before it serves as the bound
    // for the mounts.
    checkModelSetBy(check, chest.models);
    // Mounts are compared with variant 0 alone. If that variant has no parts the record is refused
    // at armMount, whereas later variants may be empty.
    int parts = chest.models.partCount[0];
    checkPartBy(check, "armMount", chest.armMount, parts);
    checkPartBy(check, "legMount", chest.legMount, parts);
    checkPartBy(check, "headMount", chest.headMount, parts);
    checkPartBy(check, "boosterMount", chest.boosterMount, parts);
}

static void readArmFrom(ByteReader& reader, ActorArmInfo& arm)
{
    reader.text(arm.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    readModelSetFrom(reader, arm.models);
    arm.handMount = reader.i32();
    arm.slot4Mount = reader.i32();
    arm.slot5Mount = reader.i32();
    arm.weight = reader.f32();
    arm.rating = reader.i32();
    // One capacity for each ammo kind, so changing AMMO_KIND_COUNT changes the stored size of an
    // arm record.
    readWordsFrom(reader, arm.ammoCapacity, AMMO_KIND_COUNT);
}

static void checkArmBy(const RecordCheck& check, const ActorArmInfo& arm)
{
    checkModelSetBy(check, arm.models);
    // As with the chest, variant 0 sets the bound, so an arm needs at least one part there to
    // pass.
    int parts = arm.models.partCount[0];
    checkPartBy(check, "handMount", arm.handMount, parts);
    checkPartBy(check, "slot4Mount", arm.slot4Mount, parts);
    checkPartBy(check, "slot5Mount", arm.slot5Mount, parts);
}

// Shared by legs and boosters, which store the same block. Both arrays take their full
// THRUSTER_PART_COUNT places in the file, and the count of places in use comes after them.
static void readThrustersFrom(ByteReader& reader, int32_t* parts, int32_t* boostOnly, int32_t* count)
{
    readWordsFrom(reader, parts, THRUSTER_PART_COUNT);
    readWordsFrom(reader, boostOnly, THRUSTER_PART_COUNT);
    *count = reader.i32();
}

static void checkThrustersBy(const RecordCheck& check, const int32_t* parts, int count, int partCount)
{
    // Has to precede the loop, which would otherwise index past the end of `parts`. Places from
    // `count` on are not examined: with a count of 2, only parts[0] and parts[1] are compared.
    if (count > THRUSTER_PART_COUNT)
        refuseRecord(check, "thrusterCount", count);
    for (int i = 0; i < count; i++)
        checkPartBy(check, "thrusterParts", parts[i], partCount);
}

static void readLegFrom(ByteReader& reader, ActorLegInfo& leg)
{
    reader.text(leg.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    readModelSetFrom(reader, leg.models);
    readThrustersFrom(reader, leg.thrusterParts, leg.thrusterBoostOnly, &leg.thrusterCount);
    leg.weight = reader.f32();
    leg.throttleRate = reader.f32();
    leg.acceleration = reader.f32();
    leg.speedBonus = reader.f32();
    leg.boostForwardBonus = reader.f32();
    leg.boostBackwardBonus = reader.f32();
    leg.boostStrafeBonus = reader.f32();
}

static void checkLegBy(const RecordCheck& check, const ActorLegInfo& leg)
{
    checkModelSetBy(check, leg.models);
    // Legs without thrusters are valid, even when variant 0 has no parts, because the loop then
    // has nothing to compare.
    checkThrustersBy(check, leg.thrusterParts, leg.thrusterCount, leg.models.partCount[0]);
}

static void readBoosterFrom(ByteReader& reader, ActorBoosterInfo& booster)
{
    reader.text(booster.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    readModelSetFrom(reader, booster.models);
    readThrustersFrom(reader, booster.thrusterParts, booster.thrusterBoostOnly, &booster.thrusterCount);
    booster.weight = reader.f32();
    booster.thrustKind = reader.i32();
    booster.tiltFactor = reader.f32();
    booster.boostDuration = reader.f32();
    booster.boostRechargeTime = reader.f32();
    booster.boostRechargeDelay = reader.f32();
    booster.speed = reader.f32();
    booster.boostForward = reader.f32();
    booster.boostBackward = reader.f32();
    booster.boostStrafe = reader.f32();
}

static void checkBoosterBy(const RecordCheck& check, const ActorBoosterInfo& booster)
{
    checkModelSetBy(check, booster.models);
    checkThrustersBy(check, booster.thrusterParts, booster.thrusterCount, booster.models.partCount[0]);
}

enum { ITEM_UNREAD_GAP = 32 }; // between each muzzle list and its view offsets

static void readMuzzlesFrom(ByteReader& reader, int32_t muzzles[ITEM_VARIANT_COUNT][MUZZLE_PART_COUNT],
                            Vec3 viewOffsets[ITEM_VARIANT_COUNT])
{
    for (int v = 0; v < ITEM_VARIANT_COUNT; v++)
        readWordsFrom(reader, muzzles[v], MUZZLE_PART_COUNT);
    // The gap occurs once in the block, after the muzzle lists of the whole set of variants and
    // before the first view offset, so it stays outside both loops.
    reader.skip(ITEM_UNREAD_GAP);
    for (int v = 0; v < ITEM_VARIANT_COUNT; v++)
        viewOffsets[v] = readVec3From(reader);
}

static void readItemFrom(ByteReader& reader, ActorItemInfo& item)
{
    reader.text(item.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    readModelSetFrom(reader, item.models);
    readMuzzlesFrom(reader, item.muzzleParts, item.viewOffset);
    // The second model set repeats the complete block, with its own muzzle lists, gap and view
    // offsets, before the single values begin.
    readModelSetFrom(reader, item.models5);
    readMuzzlesFrom(reader, item.muzzleParts5, item.viewOffset5);
    item.weight = reader.f32();
    item.itemClass = reader.i32();
    item.ammoKind = reader.i32();
    item.ammoPerShot = reader.i32();
    item.roundsPerBurst = reader.i32();
    item.roundInterval = reader.f32();
    item.barrelStep = readVec3From(reader);
    item.damageMode = reader.i32();
    item.damage = reader.i32();
    item.range = reader.f32();
    item.projectileSpeed = reader.f32();
    item.scatter = reader.f32();
    item.flashSize = reader.f32();
    item.splashRadius = reader.f32();
    item.projectileParameter = reader.i32();
    item.projectileKind = reader.i32();
    item.fireSound = reader.i32();
    item.impactSound = reader.i32();
    item.burstInterval = reader.f32();
    item.homing = reader.f32();
    item.lockFactor = reader.f32();
    item.knockback = reader.f32();
}

// A variant without parts has no unit to fire from, so its muzzle entry
// names nothing.
static void checkMuzzlesBy(const RecordCheck& check, const char* field,
                           const int32_t muzzles[ITEM_VARIANT_COUNT][MUZZLE_PART_COUNT], const int32_t* partCounts)
{
    for (int v = 0; v < ITEM_VARIANT_COUNT; v++)
        if (partCounts[v] > 0)
            checkPartBy(check, field, muzzles[v][0], partCounts[v]);
}

static void checkItemBy(const RecordCheck& check, const ActorItemInfo& item)
{
    checkModelSetBy(check, item.models);
    checkModelSetBy(check, item.models5);
    // Each muzzle list is paired with the part counts of its own model set; crossing the pairs
    // would test indexes against the wrong units.
    checkMuzzlesBy(check, "muzzleParts", item.muzzleParts, item.models.partCount);
    checkMuzzlesBy(check, "muzzleParts5", item.muzzleParts5, item.models5.partCount);
    if (item.ammoKind >= AMMO_KIND_COUNT)
        refuseRecord(check, "ammoKind", item.ammoKind);
}

// Sizes the stack buffer that readTableFrom uses for whichever table it reads. It must be at least
// as large as the recordSize of each format, so a record type that outgrows the item record has to
// take its place here.
enum { LARGEST_RECORD_SIZE = ACTOR_ITEM_INFO_SIZE };

// The Record parameter binds decoder, check and destination array together, so a format cannot be
// used with another table's array.
template <typename Record> struct TableFormat {
    const char* name;
    int recordSize;
    void (*read)(ByteReader& reader, Record& record);
    void (*check)(const RecordCheck& check, const Record& record); // none: nothing to refuse
};

// Reads one table into `records` and leaves the file at the start of the next. The count is stored
// only after the last record has passed, so `*count` does not cover records that are still
// unchecked.
template <typename Record>
static void readTableFrom(const TableFile& source, const TableFormat<Record>& format, int limit, Record* records,
                          int32_t* count)
{
    int n = readCountOf(source, format.name, limit, format.recordSize);
    for (int i = 0; i < n; i++) {
        uint8_t bytes[LARGEST_RECORD_SIZE];
        readRotatedBytes(source, bytes, format.recordSize);
        // The reader spans one record, and the next record is fetched by its full recordSize, so
        // bytes a decoder leaves unread do not shift the records after it.
        ByteReader reader(bytes, format.recordSize);
        // Decoding comes before the check, which compares the decoded fields and takes the
        // record's name from them for its report.
        format.read(reader, records[i]);
        if (format.check)
            format.check({source, format.name, i, records[i].name}, records[i]);
    }
    *count = n;
}

// The first member appears both in reports and in the progress text, so renaming a format changes
// what is shown while loading.
static const TableFormat<ActorHeadInfo> headFormat = {"ActorHeadInfo", ACTOR_HEAD_INFO_SIZE, readHeadFrom, checkHeadBy};
static const TableFormat<ActorChestInfo> chestFormat = {"ActorChestInfo", ACTOR_CHEST_INFO_SIZE, readChestFrom,
                                                        checkChestBy};
static const TableFormat<ActorArmInfo> armFormat = {"ActorArmInfo", ACTOR_ARM_INFO_SIZE, readArmFrom, checkArmBy};
static const TableFormat<ActorLegInfo> legFormat = {"ActorLegInfo", ACTOR_LEG_INFO_SIZE, readLegFrom, checkLegBy};
static const TableFormat<ActorBoosterInfo> boosterFormat = {"ActorBoosterInfo", ACTOR_BOOSTER_INFO_SIZE,
                                                            readBoosterFrom, checkBoosterBy};
static const TableFormat<ActorItemInfo> itemFormat = {"ActorItemInfo", ACTOR_ITEM_INFO_SIZE, readItemFrom, checkItemBy};

template <typename Record>
static void readComponentTableFrom(const TableFile& source, const TableFormat<Record>& format, Record* records,
                                   int32_t* count, ComponentProgressFunction progress)
{
    if (progress) {
        // The text lives on this stack frame, so a progress function that wants to keep it has to
        // copy it. A longer format name would be cut off by snprintf.
        char text[64];
        snprintf(text, sizeof(text), "read %s", format.name);
        progress(text);
    }
    readTableFrom(source, format, COMPONENT_TABLE_SIZE, records, count);
}

// Reads six tables in the order in which the file stores them. As nothing in the file identifies a
// table, exchanging two of these calls would decode one table's bytes as another's.
void readActorComponentInfoFrom(const char* path, const ActorComponentTables& tables,
                                ComponentProgressFunction progress)
{
    OpenFile open = {openDataFile(path, "rb")};
    if (!open.file)
        errorReporter.reportTerminationBy("can't open file %s - %s", path, componentMethod);
    TableFile source = {open.file, path, componentMethod};
    readPlainVersion(source, COMPONENT_FILE_VERSION);
    readComponentTableFrom(source, headFormat, tables.headInfos, tables.headInfoCount, progress);
    readComponentTableFrom(source, chestFormat, tables.chestInfos, tables.chestInfoCount, progress);
    readComponentTableFrom(source, armFormat, tables.armInfos, tables.armInfoCount, progress);
    readComponentTableFrom(source, legFormat, tables.legInfos, tables.legInfoCount, progress);
    readComponentTableFrom(source, boosterFormat, tables.boosterInfos, tables.boosterInfoCount, progress);
    readComponentTableFrom(source, itemFormat, tables.itemInfos, tables.itemInfoCount, progress);
}

static void readItemKindFrom(ByteReader& reader, ItemInfo& info)
{
    reader.text(info.name, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    info.respawnSound = reader.i32();
    info.pickupSound = reader.i32();
    info.respawnTime = reader.f32();
    // The shape is recorded by name only, and the caller finds the shape from it later.
    reader.text(info.shapeName, COMPONENT_NAME_SIZE, COMPONENT_NAME_SIZE);
    info.shape = nullptr; // the stored word was a pointer of the writing program
}

// An item kind indexes nothing: its sounds are checked where they play.
static const TableFormat<ItemInfo> itemKindFormat = {"ItemInfo", ITEM_INFO_SIZE, readItemKindFrom, nullptr};

// Follows the same steps with a single table, its own version and its own limit, and calls
// readTableFrom directly because there is no progress to announce.
void readItemInfoFrom(const char* path, ItemInfo* itemInfos, int32_t* itemInfoCount)
{
    OpenFile open = {openDataFile(path, "rb")};
    if (!open.file)
        errorReporter.reportTerminationBy("can not read file %s - %s", path, itemMethod);
    TableFile source = {open.file, path, itemMethod};
    readPlainVersion(source, ITEM_FILE_VERSION);
    readTableFrom(source, itemKindFormat, ITEM_INFO_TABLE_SIZE, itemInfos, itemInfoCount);
}
