#pragma once

#include "foundation/image/texture.h"
#include "foundation/image/texture_manager.h"
#include "tools/writers/pack_writer.h"

#include <memory>
#include <vector>

// The pack items the text and 2D layer reads: the glyph textures with
// "iftex/corner" and "iftex/mouse". Drawn once per process.
const std::vector<PackItem>& textTextureItems();

// What start-up does for the text and 2D layer, for the builder's render
// command and for render tests: a 256 x 256 pool over "Data\Image5.dat" of
// the current directory behind a manager, the font textures named, the
// glyph tables built, the pen set up, and the interface's GL state for a
// window of the given size. Needs a current GL context.
class TextRenderingSetup {
public:
    TextRenderingSetup(int width, int height);
    ~TextRenderingSetup();
    TextRenderingSetup(const TextRenderingSetup&) = delete;
    TextRenderingSetup& operator=(const TextRenderingSetup&) = delete;

private:
    std::unique_ptr<Texture> pool;
    TextureManager manager;
    TextureManager* previousManager;
};
