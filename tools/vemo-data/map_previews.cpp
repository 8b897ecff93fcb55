/*
 * Draws a labelled picture for each sample zone, splits it into pack items and queues them, ending
 * the build step at the first zone that fails.
 */
#include "tools/vemo-data/registry.h"

#include "tools/writers/glyph_textures.h"
#include "tools/writers/map_previews.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/sample_zones.h"

#include <cstdio>

// Each map of the map list gets its preview "stage/<map>/<map>" in the
// 256 x 256 pack.
static bool buildMapPreviews(const std::string&)
{
    for (int i = 0; i < SAMPLE_ZONE_COUNT; i++) {
        std::string name = sampleZoneNames[i];
        std::vector<unsigned char> rgba;
        if (!drawMapPreview(i, name, rgba)) {
            fprintf(stderr, "vemo-data: the label font (fonts-dejavu-core) is missing\n");
            return false;
        }
        std::vector<PackItem> items;
        if (!addPictureItems("stage/" + name + "/" + name, rgba.data(), items))
            return false;
        // The bytes are moved, not copied; the list belongs to this zone alone and is not read
        // again.
        for (PackItem& item : items)
            addSamplePackItem("Data\\Image5.dat", item.name, std::move(item.bytes));
    }
    return true;
}

static BuildStep mapPreviewsStep(32, "map previews", buildMapPreviews);
