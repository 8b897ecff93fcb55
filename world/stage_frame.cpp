// The world's update and render orders.
#include "world/stage.h"

#include "foundation/render/view_volume.h"

#include <GL/gl.h>

void Stage::processWorldBy(float dt, int clearBullets)
{
    processClocksBy(dt);
    processActorsBy(dt);
    // Placed between the actors and updateBullets, so bullets added while the actors are processed
    // are cleared too and do not move this frame.
    if (clearBullets)
        resetBullets();
    updateBullets(dt);
    updateEffects(dt);
    processItemStateBy(dt);
    updateLightFactors();
    processObjectsBy(dt);
    processSceneBy(dt);
}

void Stage::processActorsBy(float dt)
{
    // Freezing stops the actors, the triggers and the mission clock together; the rest of
    // processWorldBy still runs.
    if (frozen())
        return;
    for (int slot = 0; slot < actorCount; slot++)
        if (actors[slot].inUse)
            processActorBy(slot, dt);
    // The triggers come before the clock moves on, so they compare with the time reached at the
    // end of the last frame.
    processTriggers();
    // A fraction of exactly 1 waits for the next frame: only a surplus is carried.
    missionClockFraction += dt;
    // With 0.9 carried over and a dt of 1.3 the sum is 2.2: the clock gains 2 and 0.2 stays for
    // the next frame.
    if (missionClockFraction > 1) {
        int whole = (int)missionClockFraction;
        missionClock += whole;
        missionClockFraction -= (float)whole;
    }
}

void Stage::renderWorldBy(ViewVolume* viewVolume, int windowWidth, int windowHeight)
{
    if (clearColorEnabled == 1) {
        glClearColor(clearColor[0], clearColor[1], clearColor[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (sceneMode != SCENE_FREEZE) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.m);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView.m);
        viewVolume->setMatrixBy(&projection, &modelView);
        viewVolume->beginFrame();
        renderBackgroundBy(farPlane);
        processRenderingBy(viewVolume, farPlane);
        renderObjectsBy(viewVolume);
        renderActorsBy(viewVolume, 0);
        renderBullets(viewVolume);
        renderEffects(viewVolume);
        renderItemsBy(viewVolume);
        if (fogEnabled == 1) {
            setFogBy(fogColor, fogStart, fogEnd, fogDensity);
            glEnable(GL_FOG);
        }
        // Fog is enabled just ahead of this call and disabled right after it, whether or not it
        // was on, so that the second actor pass and the scene are drawn without it.
        viewVolume->renderBy(RENDER_NORMAL, 0);
        glDisable(GL_FOG);

        // The second actor pass (the view actor's own items) is drawn over
        // everything else.
        glClear(GL_DEPTH_BUFFER_BIT);
        viewVolume->beginFrame();
        renderActorsBy(viewVolume, 1);
        viewVolume->renderBy(RENDER_NORMAL, 0);
    }
    if (sceneMode != SCENE_NONE) {
        // Clearing the depth keeps the world already drawn from hiding parts of the scene.
        if (sceneMode == SCENE_OVER_WORLD)
            glClear(GL_DEPTH_BUFFER_BIT);
        renderSceneBy(0, 0, windowWidth, windowHeight);
    }
}
