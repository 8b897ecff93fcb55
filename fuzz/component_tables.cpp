// Part tables and item kinds from outside: every input is read as
// "Data/Component.dat" and as "Data/Item.dat". What the readers accept is
// walked as the world walks it: every name and listed part, and every part
// index an actor follows each frame, which must lie inside its model.
#include "fuzz/support/work_folder.h"
#include "world/component_file.h"

#include <cstring>

static ActorComponentStorage storage;
static ItemInfo kinds[ITEM_INFO_TABLE_SIZE];

// The name lengths add up here. Each strlen reads on to a terminator, so a name left without one
// is read past its end.
static size_t walked;

// Aborts unless index lies in 0 to partCount - 1. With a partCount of 0 every index fails, 0 and
// -1 included.
static void requirePart(int index, int partCount)
{
    if (index < 0 || index >= partCount)
        abort();
}

template <int V, int P, int Q> static void walkModelSet(const ModelSetInfo<V, P, Q>& set)
{
    for (int v = 0; v < V; v++) {
        for (int p = 0; p < set.partCount[v]; p++)
            walked += strlen(set.parts[v][p].name);
        for (int q = 0; q < set.poseCount[v]; q++)
            walked += strlen(set.poses[v][q].name);
    }
}

// A thrusterCount of zero checks nothing, so a model without thrusters passes even when it has no
// parts.
static void walkThrusters(const int32_t* parts, int count, int partCount)
{
    for (int i = 0; i < count; i++)
        requirePart(parts[i], partCount);
}

static void walkTables(const ActorComponentStorage& s)
{
    for (int i = 0; i < s.headInfoCount; i++)
        walkModelSet(s.headInfos[i].models);
    for (int i = 0; i < s.chestInfoCount; i++) {
        const ActorChestInfo& c = s.chestInfos[i];
        walkModelSet(c.models);
        // Mounts are held against variant 0 alone. A chest whose variant 0 has no parts aborts
        // here, because even mount 0 is then out of range.
        for (int mount : {c.armMount, c.legMount, c.headMount, c.boosterMount})
            requirePart(mount, c.models.partCount[0]);
    }
    for (int i = 0; i < s.armInfoCount; i++) {
        const ActorArmInfo& a = s.armInfos[i];
        walkModelSet(a.models);
        for (int mount : {a.handMount, a.slot4Mount, a.slot5Mount})
            requirePart(mount, a.models.partCount[0]);
    }
    for (int i = 0; i < s.legInfoCount; i++) {
        const ActorLegInfo& l = s.legInfos[i];
        walkModelSet(l.models);
        walkThrusters(l.thrusterParts, l.thrusterCount, l.models.partCount[0]);
    }
    for (int i = 0; i < s.boosterInfoCount; i++) {
        const ActorBoosterInfo& b = s.boosterInfos[i];
        walkModelSet(b.models);
        walkThrusters(b.thrusterParts, b.thrusterCount, b.models.partCount[0]);
    }
    for (int i = 0; i < s.itemInfoCount; i++) {
        const ActorItemInfo& t = s.itemInfos[i];
        walkModelSet(t.models);
        walkModelSet(t.models5);
        for (int v = 0; v < ITEM_VARIANT_COUNT; v++) {
            // A variant may be empty, and its muzzle index then means nothing, so it is checked
            // only where the variant has parts. Both model sets are tested on their own counts: 3
            // parts in one and 0 in the other checks the first and skips the second.
            if (t.models.partCount[v] > 0)
                requirePart(t.muzzleParts[v][0], t.models.partCount[v]);
            if (t.models5.partCount[v] > 0)
                requirePart(t.muzzleParts5[v][0], t.models5.partCount[v]);
        }
        if (t.ammoKind >= AMMO_KIND_COUNT)
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    writeFuzzFile("Component.dat", data, size);
    try {
        // When the reader throws, walkTables is skipped, so tables left half filled by a refused
        // file are not held to these rules.
        readActorComponentInfoFrom("Component.dat", storage.tables(), nullptr);
        walkTables(storage);
    } catch (const FuzzTerminated&) {
    }
    // The second reader has its own try block, so a file refused as component tables is still read
    // as item kinds. The count starts at 0 and bounds the walk to the entries the reader reports.
    try {
        int32_t count = 0;
        readItemInfoFrom("Component.dat", kinds, &count);
        for (int i = 0; i < count; i++)
            walked += strlen(kinds[i].name) + strlen(kinds[i].shapeName);
    } catch (const FuzzTerminated&) {
    }
    return 0;
}
