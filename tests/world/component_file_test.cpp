/*
 * Tests the reading of the component and item files against bytes made in two ways. Some files are
 * laid out by hand at fixed offsets, which checks the field positions without relying on the
 * writer. Others come from the writer's encoder with sample data that is damaged either before or
 * after encoding, and these check the exact text of the fatal report. Files go through a temporary
 * data directory, and the fixture holds the tables that the readers fill. Apart from the version
 * at the front, the bytes are stored rotated, so helpers that build or patch a file must rotate
 * them too.
 */
#include "foundation/platform/file_utils.h"
#include "tests/models/fatal_report.h"
#include "tools/writers/component_writer.h"
#include "tools/writers/sample_components.h"
#include "world/component_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Kept at file scope because the reader takes a plain function as its progress callback, which can
// carry no pointer to the fixture. It outlives a single test, so a test that compares it must
// clear it first.
static std::vector<std::string> progressTexts;

// Stores a copy of the text as a string, so the list does not depend on how long the reader keeps
// its pointer valid.
static void recordProgress(const char* text)
{
    progressTexts.push_back(text);
}

// GoogleTest builds a new fixture for every test, so tables and kinds filled by one test are not
// seen by the next. Cases looped over inside one test do share them.
struct ComponentFileTest : testing::Test {
    TempDataDir dir;
    std::unique_ptr<ActorComponentStorage> tables = std::make_unique<ActorComponentStorage>();
    ItemInfo kinds[ITEM_INFO_TABLE_SIZE];
    // Starts at a value no good file gives, so a read that leaves the count alone cannot pass for
    // an empty or a filled table.
    int32_t kindCount = -1;

    // The name must be the same relative path that the read helpers below use, or they will look
    // for a file that was not written.
    void write(const char* name, const std::vector<uint8_t>& bytes)
    {
        dir.write(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    void readComponents() { readActorComponentInfoFrom("Data/Component.dat", tables->tables(), recordProgress); }
    void readKinds() { readItemInfoFrom("Data/Item.dat", kinds, &kindCount); }
};

// A record laid out by hand at the file's offsets, independent of the writer.
struct RecordImage {
    std::vector<uint8_t> bytes;
    // The fill shows up wherever a test writes nothing: 0xEE makes a field read from a wrong
    // offset stand out, while 0 gives an empty record.
    RecordImage(size_t size, uint8_t fill) : bytes(size, fill) {}

    // Writes the low byte first whatever the host's byte order. The cast to unsigned makes the
    // shifts well defined for negative values: -3 is stored as FD FF FF FF.
    void i32(size_t at, int32_t v)
    {
        for (int i = 0; i < 4; i++)
            bytes[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
    }
    // Copies the bit pattern instead of converting the number, so 1.5 is stored as its four float
    // bytes and not as the integer 1.
    void f32(size_t at, float v)
    {
        int32_t bits;
        memcpy(&bits, &v, 4);
        i32(at, bits);
    }
    // Exactly `field` bytes: a text that fills them has no terminator.
    void text(size_t at, const char* s, size_t field)
    {
        // The whole field is cleared first, so a short text is followed by zeros and not by the
        // record's fill: "ARM" in a field of 64 leaves 61 zero bytes.
        memset(&bytes[at], 0, field);
        memcpy(&bytes[at], s, std::min(strlen(s), field));
    }
};

// Version plain; each table a count and its records, every byte rotated.
static std::vector<uint8_t> tableFileOf(int version, const std::vector<std::vector<RecordImage>>& tables)
{
    // A record of four bytes serves as a plain word here and for the counts below, so they get the
    // same byte order as the record fields.
    RecordImage head(4, 0);
    head.i32(0, version);
    std::vector<uint8_t> out = head.bytes;
    for (const std::vector<RecordImage>& table : tables) {
        RecordImage count(4, 0);
        count.i32(0, (int32_t)table.size());
        std::vector<uint8_t> body = count.bytes;
        for (const RecordImage& record : table)
            body.insert(body.end(), record.bytes.begin(), record.bytes.end());
        // The rotation covers the count as well as the records. The version was put into the
        // output before the loop and so stays as it is.
        for (uint8_t b : body)
            out.push_back(rotateByteRight(b));
    }
    return out;
}

// The tests expect 63 letters back from these 64, because the reader has to give up the last place
// of the field for the terminator.
static const std::string longName(64, 'N'); // fills its field: no terminator in the file

// Every kind of record is written once with distinct values, so a field read from a neighbour's
// offset shows as a wrong value. Counts and mounts must still agree with one another, since the
// reader checks them and would end in a fatal report.
TEST_F(ComponentFileTest, ReadsRecordsLaidOutByHand)
{
    // Regions the program never reads are filled with 0xEE.
    RecordImage head(ACTOR_HEAD_INFO_SIZE, 0xEE);
    head.text(0, longName.c_str(), 64);
    head.i32(64, 2);
    // A part takes 68 bytes, a name of 64 and a float scale, so the second one starts at 580 + 68
    // = 648. Eight places end at 580 + 544 = 1124, where the pose count stands.
    head.text(580, "HEAD\\A", 64);
    head.f32(644, 1.5f);
    head.text(648, "HEAD\\B", 64);
    head.f32(712, 2);
    head.i32(1124, 1);
    head.text(1256, "HEAD\\POSE", 64);
    // The fourth value is a placeholder: its offset, 1384 + 4 * 3 = 1396, belongs to the integer
    // rating, which is written after the loop and must stay after it.
    const float headValues[6] = {7.5f, 123, 45, 0, 0.25f, 2.5f};
    for (int i = 0; i < 6; i++)
        head.f32(1384 + 4 * i, headValues[i]);
    head.i32(1396, -3);

    RecordImage chest(ACTOR_CHEST_INFO_SIZE, 0xEE);
    chest.text(0, "CHEST", 64);
    chest.i32(64, 4);
    chest.i32(1124, 0);
    // All eight part names are cleared although the count is 4, so no name in the table is left as
    // 0xEE bytes without a terminator.
    for (int p = 0; p < 8; p++)
        chest.text(580 + 68 * p, "", 64);
    for (int q = 0; q < 2; q++)
        chest.text(1256 + 64 * q, "", 64);
    // In file order these are the arm, leg, head and booster mounts. They are part indexes and
    // must stay below the part count of 4 set above; four different values reveal any two that are
    // swapped.
    const int32_t mounts[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; i++)
        chest.i32(1384 + 4 * i, mounts[i]);
    chest.f32(1400, 88.5f);
    chest.i32(1404, 400);
    chest.i32(1408, 250);

    RecordImage arm(ACTOR_ARM_INFO_SIZE, 0xEE);
    arm.text(0, "ARM", 64);
    arm.i32(64, 8);
    // The last of the eight places of the first variant, at 1092 + 476 = 1568. Sixteen places of
    // 68 bytes reach from 1092 to 2180, where the pose counts begin.
    arm.text(1092 + 68 * 7, "ARM\\LAST", 64);
    arm.f32(1092 + 68 * 7 + 64, 0.5f);
    arm.i32(2180, 2);
    arm.text(2312 + 64, "ARM\\SECOND", 64);
    // The three mounts from here to 2448 index the arm's 8 parts, so 7 is the highest value that
    // passes.
    arm.i32(2440, 5);
    arm.i32(2444, 6);
    arm.i32(2448, 7);
    arm.f32(2452, 20);
    arm.i32(2456, 4);
    for (int k = 0; k < 4; k++)
        arm.i32(2460 + 4 * k, 100 + k);

    RecordImage leg(ACTOR_LEG_INFO_SIZE, 0xEE);
    leg.text(0, "LEG", 64);
    leg.i32(64, 7);
    leg.i32(2180, 1);
    // Two thrusters, on parts 2 and 5, with their boost-only flags 64 bytes further on, after 16
    // part places. The other places keep 0xEE and are still accepted, as the count at 2568 is 2.
    leg.i32(2440, 2);
    leg.i32(2444, 5);
    leg.i32(2504, 0);
    leg.i32(2508, 1);
    leg.i32(2568, 2);
    for (int i = 0; i < 7; i++)
        leg.f32(2572 + 4 * i, 1 + i * 0.5f);

    RecordImage booster(ACTOR_BOOSTER_INFO_SIZE, 0xEE);
    booster.text(0, "BOOSTER", 64);
    booster.i32(64, 3);
    booster.text(836 + 68 * 2, "BOOSTER\\NOZZLE", 64);
    booster.i32(1652, 1);
    booster.text(1784, "BOOSTER\\POSE", 64);
    // Fills the last of the 16 thruster places while the count at 2040 stays 0, which shows that
    // the whole array is read whatever the count says.
    booster.i32(1912 + 4 * 15, 2);
    booster.i32(2040, 0);
    booster.f32(2044, 16);
    booster.i32(2048, 2);
    for (int i = 0; i < 8; i++)
        booster.f32(2052 + 4 * i, 10 + i);

    RecordImage item(ACTOR_ITEM_INFO_SIZE, 0xEE);
    item.text(0, "WEAPON\\GUN", 64);
    item.i32(64, 3);
    item.i32(68, 2);
    // A variant of an item has 12 part places, so variant 1 starts 816 bytes after variant 0, at
    // 2424.
    item.text(1608 + 68 * 12, "GUN\\TP-BODY", 64); // variant 1, part 0
    item.i32(3240, 1);
    item.i32(3244, 1);
    item.text(3504 + 64 * 2, "GUN\\TP-POSE", 64);
    item.i32(3760, 2);
    // Each variant has 16 muzzle places of four bytes, so the first muzzle of variant 1 is 64
    // bytes on. Its value 1 must be below that variant's part count of 2.
    item.i32(3760 + 64, 1);
    item.f32(3920, 1);
    item.f32(3928, 3);
    item.f32(3932, -4);
    // The shoulder model set repeats the layout of the first one 3880 bytes later: part counts 64
    // become 3944, parts 1608 become 5488, muzzles 3760 become 7640 and view offsets 3920 become
    // 7800.
    item.i32(3944, 2);
    item.i32(3948, 0);
    item.text(5488 + 68, "GUN\\SHOULDER", 64);
    item.i32(7120, 1);
    item.i32(7124, 0);
    item.text(7384, "GUN\\SHOULDER-POSE", 64);
    item.i32(7640, 1);
    item.f32(7800, 70);
    item.f32(7812, -7);
    item.f32(7824, 12.5f);
    // The second word is the ammunition kind. It is 3, the highest one that passes, as the damaged
    // files below show 4 being refused.
    const int32_t itemWords[5] = {1, 3, 2, 4, 0};
    for (int i = 0; i < 5; i++)
        item.i32(7828 + 4 * i, itemWords[i]);
    item.f32(7844, 0.1f);
    item.f32(7848, 5);
    item.f32(7856, 6);
    item.i32(7860, 1);
    item.i32(7864, 90);
    const float shotValues[5] = {50000, 6000, 40, 150, 800};
    for (int i = 0; i < 5; i++)
        item.f32(7868 + 4 * i, shotValues[i]);
    const int32_t kindWords[4] = {77, 5, 53, -1};
    for (int i = 0; i < 4; i++)
        item.i32(7888 + 4 * i, kindWords[i]);
    const float lastValues[4] = {1.5f, 0.75f, 2, 30};
    for (int i = 0; i < 4; i++)
        item.f32(7904 + 4 * i, lastValues[i]);

    // The tables carry no tags, so their order here must be the order in which the reader takes
    // them: head, chest, arm, leg, booster, item.
    write("Data/Component.dat", tableFileOf(COMPONENT_FILE_VERSION, {{head}, {chest}, {arm}, {leg}, {booster}, {item}}));
    progressTexts.clear();
    readComponents();
    for (int32_t count : {tables->headInfoCount, tables->chestInfoCount, tables->armInfoCount, tables->legInfoCount,
                          tables->boosterInfoCount, tables->itemInfoCount})
        EXPECT_EQ(count, 1);
    // Compares the whole list, so a missing, repeated or reordered progress text fails as well as
    // a wrong one.
    EXPECT_EQ(progressTexts, (std::vector<std::string>{"read ActorHeadInfo", "read ActorChestInfo", "read ActorArmInfo",
                                                       "read ActorLegInfo", "read ActorBoosterInfo",
                                                       "read ActorItemInfo"}));

    const ActorHeadInfo& h = tables->headInfos[0];
    EXPECT_EQ(std::string(h.name), longName.substr(0, 63));
    EXPECT_EQ(h.models.partCount[0], 2);
    EXPECT_STREQ(h.models.parts[0][1].name, "HEAD\\B");
    EXPECT_EQ(h.models.parts[0][0].scale, 1.5f);
    EXPECT_EQ(h.models.poseCount[0], 1);
    EXPECT_STREQ(h.models.poses[0][0].name, "HEAD\\POSE");
    EXPECT_EQ(h.weight, 7.5f);
    EXPECT_EQ(h.radarRange, 123);
    EXPECT_EQ(h.rating, -3);
    EXPECT_EQ(h.lockHoldTime, 2.5f);

    const ActorChestInfo& c = tables->chestInfos[0];
    EXPECT_EQ(c.armMount, 1);
    EXPECT_EQ(c.legMount, 0);
    EXPECT_EQ(c.headMount, 3);
    EXPECT_EQ(c.boosterMount, 2);
    EXPECT_EQ(c.capacity, 88.5f);
    EXPECT_EQ(c.armor, 400);
    EXPECT_EQ(c.shield, 250);

    const ActorArmInfo& a = tables->armInfos[0];
    EXPECT_STREQ(a.models.parts[0][7].name, "ARM\\LAST");
    EXPECT_EQ(a.models.parts[0][7].scale, 0.5f);
    EXPECT_STREQ(a.models.poses[0][1].name, "ARM\\SECOND");
    EXPECT_EQ(a.handMount, 5);
    EXPECT_EQ(a.slot5Mount, 7);
    EXPECT_EQ(a.rating, 4);
    EXPECT_EQ(a.ammoCapacity[3], 103);

    const ActorLegInfo& l = tables->legInfos[0];
    EXPECT_EQ(l.thrusterParts[1], 5);
    EXPECT_EQ(l.thrusterBoostOnly[1], 1);
    EXPECT_EQ(l.thrusterCount, 2);
    EXPECT_EQ(l.weight, 1);
    EXPECT_EQ(l.boostStrafeBonus, 4);

    const ActorBoosterInfo& b = tables->boosterInfos[0];
    EXPECT_STREQ(b.models.parts[0][2].name, "BOOSTER\\NOZZLE");
    EXPECT_STREQ(b.models.poses[0][0].name, "BOOSTER\\POSE");
    EXPECT_EQ(b.thrusterParts[15], 2);
    EXPECT_EQ(b.weight, 16);
    EXPECT_EQ(b.thrustKind, 2);
    EXPECT_EQ(b.tiltFactor, 10);
    EXPECT_EQ(b.boostStrafe, 17);

    const ActorItemInfo& t = tables->itemInfos[0];
    EXPECT_EQ(t.models.partCount[1], 2);
    EXPECT_STREQ(t.models.parts[1][0].name, "GUN\\TP-BODY");
    EXPECT_STREQ(t.models.poses[1][0].name, "GUN\\TP-POSE");
    EXPECT_EQ(t.muzzleParts[0][0], 2);
    EXPECT_EQ(t.muzzleParts[1][0], 1);
    EXPECT_EQ(t.viewOffset[0].x, 1);
    EXPECT_EQ(t.viewOffset[0].z, 3);
    EXPECT_EQ(t.viewOffset[1].x, -4);
    EXPECT_STREQ(t.models5.parts[0][1].name, "GUN\\SHOULDER");
    EXPECT_STREQ(t.models5.poses[0][0].name, "GUN\\SHOULDER-POSE");
    EXPECT_EQ(t.muzzleParts5[0][0], 1);
    EXPECT_EQ(t.viewOffset5[0].x, 70);
    EXPECT_EQ(t.viewOffset5[1].x, -7);
    EXPECT_EQ(t.weight, 12.5f);
    EXPECT_EQ(t.itemClass, 1);
    EXPECT_EQ(t.ammoKind, 3);
    EXPECT_EQ(t.ammoPerShot, 2);
    EXPECT_EQ(t.roundsPerBurst, 4);
    EXPECT_EQ(t.roundInterval, 0.1f);
    EXPECT_EQ(t.barrelStep.x, 5);
    EXPECT_EQ(t.barrelStep.z, 6);
    EXPECT_EQ(t.damageMode, 1);
    EXPECT_EQ(t.damage, 90);
    EXPECT_EQ(t.range, 50000);
    EXPECT_EQ(t.splashRadius, 800);
    EXPECT_EQ(t.projectileParameter, 77);
    EXPECT_EQ(t.projectileKind, 5);
    EXPECT_EQ(t.fireSound, 53);
    EXPECT_EQ(t.impactSound, -1);
    EXPECT_EQ(t.burstInterval, 1.5f);
    EXPECT_EQ(t.homing, 0.75f);
    EXPECT_EQ(t.lockFactor, 2);
    EXPECT_EQ(t.knockback, 30);
}

// The first record has its fields filled by hand and the second is all zero, which must be read as
// an entry with an empty name and still be counted.
TEST_F(ComponentFileTest, ReadsItemKindsLaidOutByHand)
{
    RecordImage kind(ITEM_INFO_SIZE, 0xEE);
    kind.text(0, longName.c_str(), 64);
    kind.i32(64, 75);
    kind.i32(68, 70);
    kind.f32(72, 30);
    kind.text(76, "ITEM\\CRATE", 64);
    RecordImage empty(ITEM_INFO_SIZE, 0);
    write("Data/Item.dat", tableFileOf(ITEM_FILE_VERSION, {{kind, empty}}));
    readKinds();
    // Stops the test on a wrong count, since the checks below look into entries that would then
    // not have been read.
    ASSERT_EQ(kindCount, 2);
    EXPECT_EQ(std::string(kinds[0].name), longName.substr(0, 63));
    EXPECT_EQ(kinds[0].respawnSound, 75);
    EXPECT_EQ(kinds[0].pickupSound, 70);
    EXPECT_EQ(kinds[0].respawnTime, 30);
    EXPECT_STREQ(kinds[0].shapeName, "ITEM\\CRATE");
    EXPECT_EQ(kinds[0].shape, nullptr); // the stored bytes are no pointer of ours
    EXPECT_STREQ(kinds[1].name, "");
}

// One way to spoil a component file and the exact report expected for it. Damage to the set is
// encoded like good data and tests the checks on values; damage to the bytes tests the version,
// the counts and the length.
struct DamagedCase {
    const char* what;
    std::function<void(ComponentSet&)> damageSet; // applied to the sample set before it is written
    std::function<void(std::vector<uint8_t>&)> damageBytes;
    const char* report;
};

static void noSetDamage(ComponentSet&) {}
static void noByteDamage(std::vector<uint8_t>&) {}

// Rotates the bytes as the file does, so it suits words after the version but not the version
// itself. Offset 4 is the count of the first table.
static void setWord(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = rotateByteRight((uint8_t)((uint32_t)value >> (8 * i)));
}

// Joined to the text before it by the compiler, as neighbouring string literals are, so it must
// stay a literal.
#define IN_FILE " in file Data/Component.dat - loadActorComponentInfoFrom()"

TEST_F(ComponentFileTest, DamagedComponentFilesEndInTheirReports)
{
    // Cutting to 6 bytes leaves the version and half of the first count. Dropping the last byte
    // shortens the item table, which is the last one, so its 26 records no longer fit. The reports
    // name the record by index and name, so the cases depend on the order and names of the sample
    // set.
    const DamagedCase cases[] = {
        {"version", noSetDamage, [](std::vector<uint8_t>& b) { b[0] = 0x06; },
         "incorrect file version, remove the file Data/Component.dat - loadActorComponentInfoFrom()"},
        {"cut in the version", noSetDamage, [](std::vector<uint8_t>& b) { b.resize(3); },
         "unexpected end of file Data/Component.dat - loadActorComponentInfoFrom()"},
        {"cut before a count", noSetDamage, [](std::vector<uint8_t>& b) { b.resize(6); },
         "unexpected end of file Data/Component.dat - loadActorComponentInfoFrom()"},
        {"33 heads", noSetDamage, [](std::vector<uint8_t>& b) { setWord(b, 4, 33); },
         "ActorHeadInfo overflow(33/limit:32)" IN_FILE},
        {"negative count", noSetDamage, [](std::vector<uint8_t>& b) { setWord(b, 4, -1); },
         "ActorHeadInfo overflow(-1/limit:32)" IN_FILE},
        {"count beyond the bytes", noSetDamage, [](std::vector<uint8_t>& b) { b.pop_back(); },
         "ActorItemInfo count(26) beyond the end of file Data/Component.dat - loadActorComponentInfoFrom()"},
        {"head part count", [](ComponentSet& s) { s.heads[1].models.partCount[0] = 9; }, noByteDamage,
         "invalid partCount(9) of ActorHeadInfo 1 (HD-2 SENTRY)" IN_FILE},
        {"arm pose count", [](ComponentSet& s) { s.arms[0].models.poseCount[0] = 3; }, noByteDamage,
         "invalid poseCount(3) of ActorArmInfo 0 (AR-1 STANDARD)" IN_FILE},
        {"arm mount at the part count", [](ComponentSet& s) { s.chests[0].armMount = 3; }, noByteDamage,
         "invalid armMount(3) of ActorChestInfo 0 (CH-1 LIGHT)" IN_FILE},
        {"negative leg mount", [](ComponentSet& s) { s.chests[1].legMount = -1; }, noByteDamage,
         "invalid legMount(-1) of ActorChestInfo 1 (CH-2 HEAVY)" IN_FILE},
        {"booster mount", [](ComponentSet& s) { s.chests[1].boosterMount = 4; }, noByteDamage,
         "invalid boosterMount(4) of ActorChestInfo 1 (CH-2 HEAVY)" IN_FILE},
        {"slot 5 mount", [](ComponentSet& s) { s.arms[1].slot5Mount = 8; }, noByteDamage,
         "invalid slot5Mount(8) of ActorArmInfo 1 (AR-2 HEAVY)" IN_FILE},
        {"17 leg thrusters", [](ComponentSet& s) { s.legs[0].thrusterCount = 17; }, noByteDamage,
         "invalid thrusterCount(17) of ActorLegInfo 0 (LG-1 BIPED)" IN_FILE},
        {"leg thruster part", [](ComponentSet& s) { s.legs[1].thrusterParts[3] = 7; }, noByteDamage,
         "invalid thrusterParts(7) of ActorLegInfo 1 (LG-2 STRIDER)" IN_FILE},
        {"booster thruster part", [](ComponentSet& s) { s.boosters[2].thrusterParts[0] = -1; }, noByteDamage,
         "invalid thrusterParts(-1) of ActorBoosterInfo 2 (BS-3 HEAVY)" IN_FILE},
        {"ammunition kind", [](ComponentSet& s) { s.items[7].ammoKind = 4; }, noByteDamage,
         "invalid ammoKind(4) of ActorItemInfo 7 (ITEM\\RP-4 ROCKET POD)" IN_FILE},
        {"third-person muzzle", [](ComponentSet& s) { s.items[0].muzzleParts[1][0] = 4; }, noByteDamage,
         "invalid muzzleParts(4) of ActorItemInfo 0 (ITEM\\MG-10)" IN_FILE},
        {"shoulder muzzle", [](ComponentSet& s) { s.items[25].muzzleParts5[0][0] = -2; }, noByteDamage,
         "invalid muzzleParts5(-2) of ActorItemInfo 25 (ITEM\\RL-1 ROCKET LAUNCHER)" IN_FILE},
    };
    for (const DamagedCase& c : cases) {
        // A new set for each case keeps the damage of one from reaching the next, where an earlier
        // fault could be reported first.
        ComponentSet set = makeSampleComponents();
        c.damageSet(set);
        std::vector<uint8_t> bytes = encodeComponentFile(set);
        c.damageBytes(bytes);
        write("Data/Component.dat", bytes);
        EXPECT_EQ(fatalTextOf([&] { readComponents(); }), c.report) << c.what;
    }
    EXPECT_EQ(fatalTextOf([&] { readActorComponentInfoFrom("Data/Missing.dat", tables->tables(), nullptr); }),
              "can't open file Data/Missing.dat - loadActorComponentInfoFrom()");
}

// What the world can serve is kept: a variant without parts has no unit to
// fire from, a negative ammunition kind fires nothing, a table may fill all
// its places.
TEST_F(ComponentFileTest, AcceptsEdgesTheWorldServes)
{
    ComponentSet set = makeSampleComponents();
    set.items[0].models5.partCount[1] = 0;
    // Part 40 would be out of range for a variant with parts, but the line above leaves this one
    // with none, so its muzzles must not be checked.
    set.items[0].muzzleParts5[1][0] = 40;
    set.items[1].ammoKind = -5;
    set.legs[0].thrusterCount = 0;
    // With a thruster count of 0, this part index is outside the counted entries and must not be
    // refused.
    set.legs[0].thrusterParts[0] = 99;
    // The highest count that passes, as 17 is refused. All 16 places are then checked, so the loop
    // fills them with the valid parts 0, 1, 2, 0 and so on.
    set.boosters[0].thrusterCount = 16;
    for (int i = 0; i < 16; i++)
        set.boosters[0].thrusterParts[i] = i % 3;
    // The copies repeat the edge values of item 0, and the table ends up exactly full, one record
    // short of an overflow.
    while (set.items.size() < COMPONENT_TABLE_SIZE)
        set.items.push_back(set.items[0]);
    write("Data/Component.dat", encodeComponentFile(set));
    // An empty text means that the read came back without a fatal report.
    EXPECT_EQ(fatalTextOf([&] { readComponents(); }), "");
    EXPECT_EQ(tables->itemInfoCount, COMPONENT_TABLE_SIZE);
    EXPECT_EQ(tables->itemInfos[1].ammoKind, -5);
}

// Here the damage is done to encoded bytes alone. The version is changed directly because it is
// not rotated, while the count goes through setWord. Cutting 100 bytes breaks the last of the 37
// records, and cutting to 5 bytes leaves one byte of the count.
TEST_F(ComponentFileTest, DamagedItemFilesEndInTheirReports)
{
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* report;
    } cases[] = {
        {"version", [](std::vector<uint8_t>& b) { b[1] = 0; },
         "incorrect file version, remove the file Data/Item.dat - loadItemInfoFrom()"},
        {"201 kinds", [](std::vector<uint8_t>& b) { setWord(b, 4, 201); },
         "ItemInfo overflow(201/limit:200) in file Data/Item.dat - loadItemInfoFrom()"},
        {"cut record", [](std::vector<uint8_t>& b) { b.erase(b.end() - 100, b.end()); },
         "ItemInfo count(37) beyond the end of file Data/Item.dat - loadItemInfoFrom()"},
        {"cut count", [](std::vector<uint8_t>& b) { b.resize(5); },
         "unexpected end of file Data/Item.dat - loadItemInfoFrom()"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = encodeItemFile(makeSampleItemKinds());
        c.damage(bytes);
        write("Data/Item.dat", bytes);
        EXPECT_EQ(fatalTextOf([&] { readKinds(); }), c.report) << c.what;
    }
    // The item reader words this report differently from the component reader, and the test holds
    // it to that wording.
    EXPECT_EQ(fatalTextOf([&] { readItemInfoFrom("Data/None.dat", kinds, &kindCount); }),
              "can not read file Data/None.dat - loadItemInfoFrom()");
}
