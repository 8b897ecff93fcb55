/*
 * Builds one BGRA raster from a picture and its optional mask, then uploads it to GL. Colour and a
 * full alpha are written first and the mask then replaces only the alpha, so these two steps must
 * keep their order. No GL call is made before the raster is complete, so a damaged picture leaves
 * the GL state as it was.
 */
#include "cutscene/scene_texture.h"

#include "cutscene/scene_bitmap_file.h"
#include "cutscene/scene_error.h"
#include "foundation/platform/message_box.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <cstring>
#include <vector>

static void maskNameOf(const char* path, char* out, size_t outSize)
{
    // The stem ends at the first dot anywhere in the path: "a/b.bmp" gives "a/b_alpha.bmp".
    size_t stem = strcspn(path, ".");
    snprintf(out, outSize, "%.*s_alpha.bmp", (int)stem, path);
}

// The mask's rows run the other way from the texture's.
static void applyMaskBy(const char* path, std::vector<uint8_t>& pixels, int width, int height)
{
    char maskName[600];
    maskNameOf(path, maskName, sizeof(maskName));
    SceneBitmapFile mask(maskName);
    // The mask is optional, so any status text ends the step without a report.
    if (mask.status[0])
        return;
    // The loop below indexes the mask with the texture's size, so both must match.
    if (!mask.holdsRgbRows() || mask.width != width || mask.height != height) {
        reportSceneErrorBy(SCENE_ERROR_FILE_DATA, 0, maskName);
        return;
    }
    size_t stride = mask.rowBytes();
    for (int row = 0; row < height; row++) {
        const uint8_t* source = mask.bits + (size_t)(height - 1 - row) * stride;
        uint8_t* target = &pixels[(size_t)row * width * 4];
        for (int x = 0; x < width; x++)
            target[x * 4 + 3] = source[x * 3 + 2];
    }
}

void loadSceneTextureBy(const char* path, uint32_t glName, int bottomUp)
{
    SceneBitmapFile image(path);
    if (!strcmp(image.status, "bmp file can not open")) {
        reportSceneErrorBy(SCENE_ERROR_FILE_NOT_FOUND, 0, path);
        terminateProgram(1);
    }
    if (!image.holdsRgbRows()) {
        reportSceneErrorBy(SCENE_ERROR_FILE_DATA, 0, path);
        return;
    }
    int width = image.width, height = image.height;
    size_t stride = image.rowBytes();
    std::vector<uint8_t> pixels((size_t)width * height * 4);
    for (int row = 0; row < height; row++) {
        int stored = bottomUp ? height - 1 - row : row;
        const uint8_t* source = image.bits + (size_t)stored * stride;
        uint8_t* target = &pixels[(size_t)row * width * 4];
        for (int x = 0; x < width; x++) {
            target[x * 4] = source[x * 3];
            target[x * 4 + 1] = source[x * 3 + 1];
            target[x * 4 + 2] = source[x * 3 + 2];
            target[x * 4 + 3] = 255;
        }
    }
    applyMaskBy(path, pixels, width, height);
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // BGRA takes the bytes in BMP order without a swap. GL copies them before the vector is freed.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
}
