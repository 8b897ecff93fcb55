#include "tools/vemo-data/registry.h"

#include "tools/writers/pack_writer.h"
#include "tools/writers/text_rendering_setup.h"

#include <cstdio>

// The glyph textures, the panel corners and the mouse cursor go into the
// 256 x 256 pack.
static bool buildTextTextures(const std::string&)
{
    const std::vector<PackItem>& items = textTextureItems();
    if (items.empty()) {
        fprintf(stderr, "vemo-data: the font files (unifont, fonts-dejavu-core) are missing\n");
        return false;
    }
    for (const PackItem& item : items)
        addSamplePackItem("Data\\Image5.dat", item.name, item.bytes);
    return true;
}

static BuildStep textTexturesStep(30, "text textures", buildTextTextures);
