// The HUD's crosshair pictures, chosen by the crosshairs setting; their clear
// ground needs the alpha companion to show the battle through. The status
// panel's item pictures are the design screen's snapshots.
#include "tools/vemo-data/registry.h"

#include "tools/writers/hud_pictures.h"
#include "tools/writers/sample_textures.h"

#include <string>

static bool buildHudData(const std::string&)
{
    for (int i = 0; i < CROSSHAIR_PICTURES; i++)
        if (!addSampleTextureWithAlpha("Texture\\Crosshair\\Crosshair" + std::to_string(i), CROSSHAIR_SIZE,
                                       CROSSHAIR_SIZE, drawCrosshair(i)))
            return false;
    return true;
}

static BuildStep hudDataStep(300, "crosshairs", buildHudData);
