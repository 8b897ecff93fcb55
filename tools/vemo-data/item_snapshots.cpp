// One picture per item record, found by the design screen's name
// ("Actor/item/<name>/snapshot") and the status panel's ("Actor/<record
// name>/SnapShot") alike, since the records are named "ITEM\<name>".
#include "tools/vemo-data/registry.h"

#include "tools/writers/item_snapshots.h"
#include "tools/writers/sample_components.h"
#include "tools/writers/sample_textures.h"

#include <cstring>

static bool buildItemSnapshots(const std::string&)
{
    ComponentSet set = makeSampleComponents();
    for (const ActorItemInfo& item : set.items) {
        const char* slash = strrchr(item.name, '\\');
        const char* shortName = slash ? slash + 1 : item.name;
        if (!addSampleTexture(itemSnapshotName(item.name), ITEM_SNAPSHOT_WIDTH, ITEM_SNAPSHOT_HEIGHT,
                              drawItemSnapshot(shortName, item.itemClass, item.ammoKind)))
            return false;
    }
    return true;
}

static BuildStep itemSnapshotsStep(310, "item snapshots", buildItemSnapshots);
