/*
 * Draws all menu pictures in one call, then turns each into pack items, so a drawing failure ends
 * the step before anything is added.
 */
#include "tools/vemo-data/registry.h"

#include "tools/writers/glyph_textures.h"
#include "tools/writers/menu_pictures.h"
#include "tools/writers/pack_writer.h"

#include <cstdio>

// The title, tunnel and menu pictures go into the 256 x 256 pack.
static bool buildMenuTextures(const std::string&)
{
    std::vector<MenuPicture> pictures;
    if (!drawMenuPictures(pictures)) {
        fprintf(stderr, "vemo-data: the label font (fonts-dejavu-core) is missing\n");
        return false;
    }
    for (const MenuPicture& picture : pictures) {
        std::vector<PackItem> items;
        if (!addPictureItems(picture.name, picture.rgba.data(), items))
            return false;
        // Moving the bytes out is fine because the item list is discarded after each picture.
        for (PackItem& item : items)
            addSamplePackItem("Data\\Image5.dat", item.name, std::move(item.bytes));
    }
    return true;
}

static BuildStep menuTexturesStep(31, "menu textures", buildMenuTextures);
