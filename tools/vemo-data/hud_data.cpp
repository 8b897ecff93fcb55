// The HUD's crosshair pictures, chosen by the crosshairs setting, and the
// status panel's picture of every item.
#include "tools/vemo-data/registry.h"

#include "tools/writers/hud_pictures.h"
#include "tools/writers/sample_components.h"
#include "tools/writers/sample_textures.h"

#include <string>

enum { ITEM_PICTURE_WIDTH = 128, ITEM_PICTURE_HEIGHT = 64 };

static bool buildHudData(const std::string&)
{
    for (int i = 0; i < CROSSHAIR_PICTURES; i++)
        if (!addSampleTexture("Texture\\Crosshair\\Crosshair" + std::to_string(i), CROSSHAIR_SIZE, CROSSHAIR_SIZE,
                              drawCrosshair(i)))
            return false;
    int index = 0;
    for (const ActorItemInfo& item : makeSampleComponents().items) {
        const uint8_t one[3] = {(uint8_t)(80 + index * 37 % 170), (uint8_t)(60 + index * 53 % 180), 200};
        const uint8_t two[3] = {(uint8_t)(one[0] / 2), (uint8_t)(one[1] / 2), 100};
        index++;
        if (!addSampleTexture(std::string("Actor/") + item.name + "/SnapShot", ITEM_PICTURE_WIDTH,
                              ITEM_PICTURE_HEIGHT, drawChecker(ITEM_PICTURE_WIDTH, ITEM_PICTURE_HEIGHT, 16, one, two)))
            return false;
    }
    return true;
}

static BuildStep hudDataStep(300, "crosshairs and item pictures", buildHudData);
