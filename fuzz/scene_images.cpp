// A cut-scene's BMP texture and its grey alpha mask from outside, uploaded
// as the player uploads them. Flags: bit 0 bottom-up.
#include "cutscene/scene_texture.h"
#include "fuzz/support/image_pair.h"
#include "fuzz/support/work_folder.h"

#include <GL/gl.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzImagePair input;
    if (!readFuzzImagePair(data, size, 0, &input))
        return 0;
    enterFuzzWorkFolder();
    requireFuzzGL();
    writeFuzzFile("t.bmp", input.image, input.imageSize);
    writeFuzzFile("t_alpha.bmp", input.companion, input.companionSize);
    GLuint name = 0;
    glGenTextures(1, &name);
    try {
        loadSceneTextureBy("t.bmp", name, input.flags & 1);
    } catch (const FuzzTerminated&) {
    }
    glDeleteTextures(1, &name);
    clearFuzzWorkFolder();
    return 0;
}
