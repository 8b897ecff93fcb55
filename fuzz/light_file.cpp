// A light's factors from outside (`Light::loadFrom`): counts, kinds and
// values of any bits, then a box shaded by them in both modes.
#include "foundation/model/shape.h"
#include "foundation/model/shape_shading.h"
#include "foundation/model/light.h"
#include "fuzz/support/work_folder.h"
#include "tools/writers/shape_writer.h"

#include <vector>

static Shape* testBox()
{
    static Shape box;
    static bool loaded = false;
    if (!loaded) {
        std::vector<uint8_t> bytes = encodeShp(makeBoxShape(50, ""));
        readFuzzBytes(bytes.data(), bytes.size(), [](FILE* file) { box.loadShpFormatFrom(file, nullptr, 0, "BOX"); });
        loaded = true;
    }
    return &box;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    Shape* box = testBox();
    static Light light;
    readFuzzBytes(data, size, [box](FILE* file) {
        light.clear();
        light.loadFrom(file);
        std::vector<PackedColor> colors(box->vertexCount);
        computeShapeShadingColorsBy(colors.data(), SHADING_SET, box, &light, nullptr);
        computeShapeShadingColorsBy(colors.data(), SHADING_ADD, box, &light, nullptr);
    });
    return 0;
}
