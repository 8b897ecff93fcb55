// Fuzz seeds of a zone's light block: one factor of each kind, and a block
// cut inside its factors.

#include "tools/vemo-data/registry.h"

#include "foundation/model/light.h"
#include "tools/writers/light_writer.h"

static bool writeLightSeeds(const std::string& folder)
{
    Light light;
    light.addAmbientFactorBy({20, 30, 40, 255});
    light.addDirectionalFactorBy({200, 200, 180, 255}, {0, -1, 0});
    light.addPointFactorBy({255, 120, 0, 255}, 300, {10, 20, 30});
    LightFactor positional = {};
    positional.kind = LIGHT_POSITIONAL;
    positional.color = {90, 90, 255, 255};
    positional.position = {0, 100, 0};
    positional.range = 500;
    light.addFactorBy(positional);
    ByteWriter whole;
    encodeLightBlock(light, whole);
    std::vector<uint8_t> cut(whole.data.begin(), whole.data.begin() + whole.data.size() / 2);
    return writeSeedFile(folder, "four_kinds", whole.data) && writeSeedFile(folder, "cut", cut);
}

static FuzzCorpus lightCorpus("light_file", writeLightSeeds);
