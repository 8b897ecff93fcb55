/*
 * Puts six fixed-size texture pools behind one kind of id. initBy() checks and stores the pools,
 * getIdBy() packs a pool's position and an object's number into an id, and activateBy() and
 * isOpaqueBy() split it again to pass the call on. The pools are borrowed pointers, not deleted
 * here, and a null place is skipped.
 */
#include "foundation/image/texture_manager.h"

#include "foundation/image/texture.h"
#include "foundation/platform/error_reporter.h"

static ErrorReporter errorReporter("class TextureManager");

TextureManager textureManager;
TextureManager* textureManagerPtr = nullptr;

static const int poolWidths[TEXTURE_POOL_COUNT] = {64, 128, 256, 128, 256, 256};
static const int poolHeights[TEXTURE_POOL_COUNT] = {64, 64, 64, 128, 128, 256};

TextureManager::TextureManager()
{
    reset();
}

TextureManager::~TextureManager()
{
    reset();
}

void TextureManager::reset()
{
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++)
        pools[i] = nullptr;
}

void TextureManager::initBy(Texture* pool64x64, Texture* pool128x64, Texture* pool256x64, Texture* pool128x128,
                            Texture* pool256x128, Texture* pool256x256)
{
    Texture* given[TEXTURE_POOL_COUNT] = {pool64x64, pool128x64, pool256x64, pool128x128, pool256x128, pool256x256};
    reset();
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++) {
        Texture* pool = given[i];
        // Each pool must fit its place, because getIdBy() relies on this order to try smaller
        // images first; a 128x64 pool given third is reported.
        if (pool && (pool->width != poolWidths[i] || pool->height != poolHeights[i]))
            errorReporter.reportTerminationBy("texture image size mismatch (%dx%d != %dx%d) - initBy()", poolWidths[i],
                                              poolHeights[i], pool->width, pool->height);
    }
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++)
        pools[i] = given[i];
}

TextureId TextureManager::getIdBy(const char* name, int flags, const float colors[6])
{
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++) {
        if (!pools[i])
            continue;
        int object = pools[i]->getIdBy(name, flags, colors);
        if (object >= 0)
            return i * TEXTURE_ID_POOL_STRIDE + object;
    }
    errorReporter.reportTerminationBy("can't find texture object (%s) - getIdBy()", name ? name : "");
}

void TextureManager::activateBy(TextureId id)
{
    // Must precede the division: -1 / 512 is 0 and -1 % 512 is -1, so id -1 would reach pool 0 as
    // object -1.
    if (id < 0)
        return;
    // Id 1541 splits into pool 3 and object 5 (3 x 512 + 5); ids from 3072 up find no pool and
    // leave the binding alone.
    Texture* pool = id / TEXTURE_ID_POOL_STRIDE < TEXTURE_POOL_COUNT ? pools[id / TEXTURE_ID_POOL_STRIDE] : nullptr;
    if (pool)
        pool->activateBy(id % TEXTURE_ID_POOL_STRIDE);
}

bool TextureManager::isOpaqueBy(TextureId id) const
{
    if (id < 0 || id / TEXTURE_ID_POOL_STRIDE >= TEXTURE_POOL_COUNT)
        return false;
    const Texture* pool = pools[id / TEXTURE_ID_POOL_STRIDE];
    return pool && pool->isOpaqueBy(id % TEXTURE_ID_POOL_STRIDE);
}

void TextureManager::resetFrameCounters()
{
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++)
        if (pools[i])
            pools[i]->uploadCount = 0;
}
