#pragma once

#include <cstdint>
#include <vector>

// The HUD's cells in the Stage's numbered textures 1, 3, 4, 5 and 6: 256x256
// atlases, each cell a solid colour of its own so that a drawn piece can be
// told by its pixels.

enum { HUD_TEXTURE_SIZE = 256 };

struct HudCell {
    int texture;
    int s0, t0, s1, t1; // texels from the top-left
    uint8_t r, g, b;
};

// The cells of one texture, empty for a texture without HUD cells.
std::vector<HudCell> hudCellsOf(int texture);

// Whether the texture holds HUD cells and is drawn at HUD_TEXTURE_SIZE.
bool isHudTexture(int texture);

// Paints the texture's cells over a HUD_TEXTURE_SIZE picture.
void paintHudCellsBy(int texture, std::vector<unsigned char>& rgba);
