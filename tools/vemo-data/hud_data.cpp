// The HUD's crosshair pictures and the help page of the game.
#include "tools/vemo-data/registry.h"

#include "tools/writers/data_writer.h"
#include "tools/writers/hud_pictures.h"
#include "tools/writers/sample_textures.h"

#include <string>

static bool buildHudData(const std::string&)
{
    for (int i = 0; i < CROSSHAIR_PICTURES; i++)
        if (!addSampleTexture("Texture\\Crosshair\\Crosshair" + std::to_string(i), CROSSHAIR_SIZE, CROSSHAIR_SIZE,
                              drawCrosshair(i)))
            return false;
    std::string help = sampleHelpText();
    return writeDataFile("Help.txt", help.data(), help.size());
}

static BuildStep hudDataStep(300, "hud", buildHudData);
