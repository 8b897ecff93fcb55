#pragma once

class Texture;

// A `TextureId` is pool index x 512 + object index in that pool, pools in
// size order 64x64, 128x64, 256x64, 128x128, 256x128, 256x256; -1 is none.
typedef int TextureId;

enum { TEXTURE_POOL_COUNT = 6, TEXTURE_ID_POOL_STRIDE = 512 };

class TextureManager {
public:
    TextureManager();
    virtual ~TextureManager();

    void reset();
    void initBy(Texture* pool64x64, Texture* pool128x64, Texture* pool256x64, Texture* pool128x128,
                Texture* pool256x128, Texture* pool256x256);
    // The id of the named texture in the smallest pool that has the image;
    // a name no pool knows ends the program. Colours may be none (zeros).
    TextureId getIdBy(const char* name, int flags, const float colors[6]);
    // Leaves the texture bound to GL_TEXTURE_2D, loading it when needed.
    void activateBy(TextureId id);
    // Resident with full alpha in every texel: drawn in white or in colours
    // of full alpha, it covers what lies behind it whatever the blending.
    bool isOpaqueBy(TextureId id) const;
    void resetFrameCounters();

    Texture* pools[TEXTURE_POOL_COUNT];
};

extern TextureManager textureManager;
extern TextureManager* textureManagerPtr; // set by start-up before any texture is named
