/*
 * Loads the actor component tables and the item kinds into the stage's own arrays, and gives each
 * item kind its shape.
 */
#include "world/stage.h"

#include "world/component_file.h"

static void forwardProgress(const char* text)
{
    // The callback is optional; without one the text is dropped.
    if (stageProgressCallback)
        stageProgressCallback(0, 0, text);
}

void Stage::loadActorComponentInfoFrom(const char* path)
{
    // Each array is paired with the address of its count, so the reader can fill both in place.
    ActorComponentTables tables = {headInfos,  &headInfoCount,  chestInfos,   &chestInfoCount,
                                   armInfos,   &armInfoCount,   legInfos,     &legInfoCount,
                                   boosterInfos, &boosterInfoCount, itemInfos, &itemInfoCount};
    readActorComponentInfoFrom(path, tables, forwardProgress);
}

// An item point kind without a model name draws nothing.
void Stage::loadItemInfoFrom(const char* path)
{
    readItemInfoFrom(path, itemKinds, &itemKindCount);
    for (int i = 0; i < itemKindCount; i++) {
        ItemInfo& kind = itemKinds[i];
        kind.shape = kind.name[0] ? actorShapes.getShapePtrBy(kind.shapeName) : nullptr;
    }
}
