/*
 * Paints an item's picture in layers, each covering the one before: frame colour, plate, weapon
 * shape, then the name. The class picks the shape and the ammunition kind picks its tint. A
 * separate helper builds the name under which such a picture is looked up.
 */
#include "tools/writers/item_snapshots.h"

#include "tools/writers/picture_text.h"

#include <cstdint>

// x2 and y2 are exclusive. Nothing is clipped, so a box must lie within the 128 x 64 picture or
// the write leaves the buffer.
static void fill(std::vector<unsigned char>& rgba, int x1, int y1, int x2, int y2, const uint8_t color[4])
{
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++) {
            unsigned char* p = &rgba[((size_t)y * ITEM_SNAPSHOT_WIDTH + x) * 4];
            for (int i = 0; i < 4; i++)
                p[i] = color[i];
        }
}

// Each ammunition kind its own tint, so that slots read apart at a glance.
static const uint8_t ammoTints[5][4] = {
    {200, 200, 200, 255}, {230, 170, 60, 255}, {80, 220, 255, 255}, {255, 90, 70, 255}, {120, 230, 120, 255}};

std::vector<unsigned char> drawItemSnapshot(const char* shortName, int itemClass, int ammoKind)
{
    std::vector<unsigned char> rgba((size_t)ITEM_SNAPSHOT_WIDTH * ITEM_SNAPSHOT_HEIGHT * 4);
    static const uint8_t plate[4] = {16, 28, 60, 255}, frame[4] = {0, 200, 200, 255};
    fill(rgba, 0, 0, ITEM_SNAPSHOT_WIDTH, ITEM_SNAPSHOT_HEIGHT, frame);
    // The inset leaves a 2-pixel frame showing around the plate.
    fill(rgba, 2, 2, ITEM_SNAPSHOT_WIDTH - 2, ITEM_SNAPSHOT_HEIGHT - 2, plate);
    // Kinds outside 0..3, negative ones included, share the fifth tint.
    const uint8_t* tint = ammoTints[ammoKind >= 0 && ammoKind < 4 ? ammoKind : 4];
    if (itemClass == 0) { // a hand weapon: body, grip and a long barrel
        fill(rgba, 24, 14, 72, 30, tint);
        fill(rgba, 72, 19, 116, 25, tint);
        fill(rgba, 34, 30, 44, 42, tint);
    } else { // a shoulder pod: a box of tubes
        fill(rgba, 30, 10, 98, 40, tint);
        // Plate-coloured holes at x 38, 58 and 78, each 12 wide, inside the box.
        for (int k = 0; k < 3; k++)
            fill(rgba, 38 + 20 * k, 16, 50 + 20 * k, 34, plate);
    }
    static const uint8_t white[4] = {255, 255, 255, 255};
    drawPictureTextCentred(rgba.data(), ITEM_SNAPSHOT_WIDTH, ITEM_SNAPSHOT_HEIGHT, ITEM_SNAPSHOT_WIDTH / 2, 58,
                           shortName, 11, PICTURE_FONT_SANS_BOLD, white);
    return rgba;
}

std::string itemSnapshotName(const char* recordName)
{
    return std::string("Actor\\") + recordName + "\\SnapShot";
}
