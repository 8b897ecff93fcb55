// The cut-scene slot of the world.
#include "world/stage.h"

#include <cstdio>

// Only notes the name and the mode: the file is read by the first processSceneBy that finds the
// scene not loaded.
void Stage::startSceneBy(const char* path, int mode)
{
    stopScene();
    // A null path becomes an empty name, and one too long is cut to fit.
    snprintf(sceneName, sizeof(sceneName), "%s", path ? path : "");
    sceneMode = mode;
    sceneFreeze = mode == SCENE_FREEZE ? 1 : 0;
}

void Stage::stopScene()
{
    scene.release();
    sceneMode = SCENE_NONE;
    sceneFreeze = 0;
}

void Stage::processSceneBy(float dt)
{
    if (sceneMode == SCENE_NONE)
        return;
    if (!scene.loaded)
        scene.loadFrom(sceneName, directories[SCENE_DIRECTORY]);
    if (scene.advanceBy(dt) == 0)
        sceneMode = SCENE_NONE;
}

void Stage::renderSceneBy(int x, int y, int width, int height)
{
    if (sceneMode != SCENE_NONE)
        scene.drawBy(x, y, width, height);
}
