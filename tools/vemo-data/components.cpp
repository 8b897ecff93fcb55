// The part and item tables of the sample data with their shapes and
// skeletons, the `parts-info` command that prints the tables a data
// directory holds, and the fuzz seeds of the table readers.

#include "tools/vemo-data/registry.h"

#include "tools/writers/data_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/sample_components.h"
#include "tools/writers/sample_zones.h"
#include "shell/data_tables.h"
#include "shell/startup.h"
#include "world/actor.h"
#include "world/component_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Shapes and skeletons are handed one by one to the sample packs, while the two tables are encoded
// whole and written as files of their own. A failed write of the first table ends the step before
// the second is tried.
static bool buildComponents(const std::string&)
{
    for (PackItem& item : makeSampleComponentShapes())
        addSamplePackItem("Data\\Shape.dat", item.name, std::move(item.bytes));
    for (PackItem& item : makeSampleComponentSkeletons())
        addSamplePackItem("Data\\Skeleton.dat", item.name, std::move(item.bytes));
    std::vector<uint8_t> components = encodeComponentFile(makeSampleComponents());
    std::vector<uint8_t> kinds = encodeItemFile(makeSampleItemKinds());
    return writeDataFile("Data/Component.dat", components.data(), components.size()) &&
           writeDataFile("Data/Item.dat", kinds.data(), kinds.size());
}

static BuildStep componentsStep(330, "components", buildComponents);

// The tables as the program reads them; static, since they are large.
static ActorComponentStorage storage;
static ItemInfo kinds[ITEM_INFO_TABLE_SIZE];

// The sizes V (views), P and Q are taken from the argument's type, so one function serves sets of
// different sizes. With a single view the label stands alone, with two it gets the view's name.
// Only the first pose is named, and a part without a shape is still listed, so the numbers stay
// those of the array.
template <int V, int P, int Q> static void printModelSet(const char* label, const ModelSetInfo<V, P, Q>& set)
{
    for (int v = 0; v < V; v++) {
        printf("    %s%s: %d parts, pose %s\n", label, V > 1 ? (v ? " third-person" : " first-person") : "",
               set.partCount[v], set.poseCount[v] > 0 ? set.poses[v][0].name : "(none)");
        for (int p = 0; p < set.partCount[v]; p++)
            printf("      %2d %s x%g\n", p, set.parts[v][p].name[0] ? set.parts[v][p].name : "(no shape)",
                   set.parts[v][p].scale);
    }
}

// The two arrays run in parallel: parts 4 and 5 with flags 0 and 1 print as "4 5(boost)".
static void printThrusters(const int32_t* parts, const int32_t* boostOnly, int count)
{
    printf("    thrusters:");
    for (int i = 0; i < count; i++)
        printf(" %d%s", parts[i], boostOnly[i] == 1 ? "(boost)" : "");
    printf("\n");
}

// Like the print functions below, this reads the file-level tables, so runPartsInfo has to fill
// them first; count is the number of records read. The row number printed is the index by which a
// machine names its head.
static void printHeads(int count)
{
    printf("ActorHeadInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ActorHeadInfo& h = storage.headInfos[i];
        printf("  %d %s: weight %g radar %g lock angle %g rating %d lock %g s hold %g s\n", i, h.name, h.weight,
               h.radarRange, h.lockAngle, h.rating, h.lockTime, h.lockHoldTime);
        printModelSet("model", h.models);
    }
}

static void printChests(int count)
{
    printf("ActorChestInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ActorChestInfo& c = storage.chestInfos[i];
        printf("  %d %s: capacity %g armor %d shield %d mounts arm %d leg %d head %d booster %d\n", i, c.name,
               c.capacity, c.armor, c.shield, c.armMount, c.legMount, c.headMount, c.boosterMount);
        printModelSet("model", c.models);
    }
}

static void printArms(int count)
{
    printf("ActorArmInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ActorArmInfo& a = storage.armInfos[i];
        printf("  %d %s: weight %g rating %d ammo %d/%d/%d/%d mounts hand %d slot4 %d slot5 %d\n", i, a.name, a.weight,
               a.rating, a.ammoCapacity[0], a.ammoCapacity[1], a.ammoCapacity[2], a.ammoCapacity[3], a.handMount,
               a.slot4Mount, a.slot5Mount);
        printModelSet("model", a.models);
    }
}

static void printLegs(int count)
{
    printf("ActorLegInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ActorLegInfo& l = storage.legInfos[i];
        // The plus signs are plain text that marks these figures as bonuses, not a number format:
        // a bonus of -5 prints as +-5.
        printf("  %d %s: weight %g throttle %g acceleration %g speed +%g boost +%g/+%g/+%g\n", i, l.name, l.weight,
               l.throttleRate, l.acceleration, l.speedBonus, l.boostForwardBonus, l.boostBackwardBonus,
               l.boostStrafeBonus);
        printThrusters(l.thrusterParts, l.thrusterBoostOnly, l.thrusterCount);
        printModelSet("model", l.models);
    }
}

static void printBoosters(int count)
{
    printf("ActorBoosterInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ActorBoosterInfo& b = storage.boosterInfos[i];
        printf("  %d %s: weight %g thrust kind %d tilt %g boost %g s recharge %g s delay %g s speed %g boost "
               "%g/%g/%g\n",
               i, b.name, b.weight, b.thrustKind, b.tiltFactor, b.boostDuration, b.boostRechargeTime,
               b.boostRechargeDelay, b.speed, b.boostForward, b.boostBackward, b.boostStrafe);
        printThrusters(b.thrusterParts, b.thrusterBoostOnly, b.thrusterCount);
        printModelSet("model", b.models);
    }
}

static void printItems(int count)
{
    printf("ActorItemInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ActorItemInfo& t = storage.itemInfos[i];
        printf("  %d %s: class %d weight %g ammo %d x%d kind %d burst %d per %g s every %g s\n", i, t.name,
               t.itemClass, t.weight, t.ammoKind, t.ammoPerShot, t.projectileKind, t.roundsPerBurst, t.roundInterval,
               t.burstInterval);
        printf("    damage %d mode %d range %g speed %g scatter %g flash %g splash %g homing %g lock %g knockback %g "
               "sounds %d/%d\n",
               t.damage, t.damageMode, t.range, t.projectileSpeed, t.scatter, t.flashSize, t.splashRadius, t.homing,
               t.lockFactor, t.knockback, t.fireSound, t.impactSound);
        // Only the first entry of each muzzle list is shown.
        printf("    muzzles %d/%d shoulder %d/%d\n", t.muzzleParts[0][0], t.muzzleParts[1][0], t.muzzleParts5[0][0],
               t.muzzleParts5[1][0]);
        printModelSet("model", t.models);
        printModelSet("shoulder model", t.models5);
    }
}

static void printKinds(int count)
{
    printf("ItemInfo %d\n", count);
    for (int i = 0; i < count; i++) {
        const ItemInfo& k = kinds[i];
        // An empty name marks a kind without a model. Its row is still printed, so that the
        // numbers stay those of the table.
        if (k.name[0])
            printf("  %2d %s: shape %s sounds %d/%d respawn %g s\n", i, k.name, k.shapeName, k.pickupSound,
                   k.respawnSound, k.respawnTime);
        else
            printf("  %2d (no model)\n", i);
    }
}

// Has to be asked before printMachine, which uses the indices as they are. With three heads, head
// index 3 fails as well as -1.
static bool partsExist(const ActorTypeInfo& type)
{
    // In the order of the part indices: head, chest, arm, leg, booster. Another order would check
    // an index against the wrong table.
    const int32_t counts[ACTOR_PART_COUNT] = {storage.headInfoCount, storage.chestInfoCount, storage.armInfoCount,
                                              storage.legInfoCount, storage.boosterInfoCount};
    for (int part = 0; part < ACTOR_PART_COUNT; part++)
        if (type.partIndex[part] < 0 || type.partIndex[part] >= counts[part])
            return false;
    return true;
}

// Works out the machine's figures from its five parts and its pilot and prints them. The type must
// have passed partsExist, as the indices go straight into the tables.
static void printMachine(const ActorTypeInfo& type)
{
    const int32_t* index = type.partIndex;
    ActorParts parts = {&storage.headInfos[index[ACTOR_HEAD]], &storage.chestInfos[index[ACTOR_CHEST]],
                        &storage.armInfos[index[ACTOR_ARM]], &storage.legInfos[index[ACTOR_LEG]],
                        &storage.boosterInfos[index[ACTOR_BOOSTER]]};
    // Stored characters count from 1; 0 is a machine without a pilot.
    int character = type.character >= 1 && type.character <= CHARACTER_PROFILE_COUNT ? type.character - 1 : -1;
    // A stored character of 3 uses profile 2. A stored 0 or a number beyond the profiles becomes
    // -1, and the machine is computed with a null in place of pilot stats.
    ActorStats s = computeActorStatsBy(parts, character >= 0 ? characterProfiles[character].stats : nullptr, 0);
    printf("  %s (pilot %d, team %d, parts %d/%d/%d/%d/%d)\n", type.name, character, type.team, index[0], index[1],
           index[2], index[3], index[4]);
    // The stats keep the radar range squared, so the root is taken to print a plain distance:
    // 360,000 shows as 600.
    printf("    weight %g load %g armor %d shield %d ammo %d/%d/%d/%d radar %g lock angle %g lock %g s hold %g s\n",
           s.totalWeight, s.maxLoad, s.maxArmor, s.maxShield, s.maxAmmo[0], s.maxAmmo[1], s.maxAmmo[2],
           s.maxAmmo[3], sqrtf(s.radarRangeSquared), s.lockAngle, s.lockTime, s.lockHoldTime);
    printf("    speed %g units/s throttle %g/s acceleration %g boost %g/%g/%g for %g s recharge %g s delay %g s\n",
           s.maxSpeed, s.throttleRate, s.acceleration, s.boostForward, s.boostBackward, s.boostLeft,
           s.boostDuration, s.boostRechargeTime, s.boostRechargeDelay);
}

// The computer-driven machines of the sample zones as a mission builds them.
static void printSampleMachines()
{
    // The folder is relative to the data directory that runPartsInfo has entered. It is set before
    // the profiles are loaded, and they before printMachine reads them.
    strcpy(dataFolder, "initdata/");
    loadCharacterProfiles();
    for (int zone = 0; zone < SAMPLE_ZONE_COUNT; zone++) {
        ZoneSource source = makeSampleZone(zone);
        printf("Machines of %s\n", sampleZoneNames[zone]);
        for (size_t i = 1; i < source.typeInfos.size(); i++) {
            // The machines come from the built-in sample zones, but their part indices are looked
            // up in the tables of DIR, which may hold fewer parts. Such a machine gets a line of
            // its own and the listing goes on.
            if (partsExist(source.typeInfos[i]))
                printMachine(source.typeInfos[i]);
            else
                printf("  %s: a part outside the tables\n", source.typeInfos[i].name);
        }
    }
}

// Returns 2 for a missing argument, 1 when DIR can't be entered and 0 after printing.
static int runPartsInfo(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: vemo-data parts-info DIR\n");
        return 2;
    }
    // The paths below are relative, so the process moves into DIR for the rest of its run.
    if (chdir(argv[1]) != 0) {
        fprintf(stderr, "vemo-data: cannot enter %s\n", argv[1]);
        return 1;
    }
    readActorComponentInfoFrom("Data/Component.dat", storage.tables(), nullptr);
    // Starts at 0, so that printKinds lists nothing unless the reader sets a count.
    int32_t kindCount = 0;
    readItemInfoFrom("Data/Item.dat", kinds, &kindCount);
    printHeads(storage.headInfoCount);
    printChests(storage.chestInfoCount);
    printArms(storage.armInfoCount);
    printLegs(storage.legInfoCount);
    printBoosters(storage.boosterInfoCount);
    printItems(storage.itemInfoCount);
    printKinds(kindCount);
    // Last, because the machines are put together from the part tables read above.
    printSampleMachines();
    return 0;
}

static DataCommand partsInfoCommand("parts-info", "parts-info DIR       print the part, item and item point tables and the sample machines",
                                    runPartsInfo);

// Seeds: the sample files whole, a small table file, and both cut inside a
// record.
static bool componentCorpus(const std::string& folder)
{
    std::vector<uint8_t> components = encodeComponentFile(makeSampleComponents());
    // Hides the file-level table of the same name; here it is the encoded file.
    std::vector<uint8_t> kinds = encodeItemFile(makeSampleItemKinds());
    // One head and one item with the other lists empty, so the small file has both filled and
    // empty tables.
    ComponentSet few;
    few.heads = {makeSampleComponents().heads[0]};
    few.items = {makeSampleComponents().items[0]};
    std::vector<uint8_t> small = encodeComponentFile(few);
    // The sample has to encode to at least 3,000 bytes, and the items below to 400, for the
    // iterators to stay in range. Both cuts are meant to fall within a record, so a change of the
    // record sizes may call for other numbers.
    std::vector<uint8_t> cut(components.begin(), components.begin() + 3000);
    std::vector<uint8_t> cutKinds(kinds.begin(), kinds.begin() + 400);
    return writeSeedFile(folder, "component.dat", components) && writeSeedFile(folder, "item.dat", kinds) &&
           writeSeedFile(folder, "small.dat", small) && writeSeedFile(folder, "cut.dat", cut) &&
           writeSeedFile(folder, "cut-item.dat", cutKinds);
}

static FuzzCorpus componentSeeds("component_tables", componentCorpus);
