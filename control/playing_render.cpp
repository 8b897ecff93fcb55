// The picture of a playing frame: the world in two actor passes, the
// cut-scene, then the HUD by the state of the match.
#include "control/console.h"

#include "foundation/platform/gl_window.h"
#include "shell/settings.h"

#include <GL/gl.h>

// Draws a loaded game's frame in layers: the world, a second actor pass, the cut-scene and last
// the HUD. Each of the first two is queued into `viewVolume` and drawn before the next is queued,
// and the depth buffer is cleared between them so the later one lies on top. `stage.sceneMode`
// decides which layers appear, and a frozen scene leaves out both world passes.
void Console::renderPlayingBy()
{
    if (!loaded)
        return;
    beginPlayingRender();
    if (stage.sceneMode != SCENE_FREEZE) {
        queueWorld();
        drawWorldQueue();
        queueActorPass();
        viewVolume.renderBy(RENDER_NORMAL, stage.missionClockFraction);
    }
    if (stage.sceneMode != SCENE_NONE) {
        // The world's depth values would otherwise hide parts of the scene. After a freeze nothing
        // has been drawn, so the clear in beginPlayingRender still holds.
        if (stage.sceneMode == SCENE_OVER_WORLD)
            glClear(GL_DEPTH_BUFFER_BIT);
        stage.renderSceneBy(0, 0, getWindowWidth(), getWindowHeight());
    }
    setProjectionBy(0, 1);
    renderHud();
}

void Console::beginPlayingRender()
{
    textureManagerPtr->resetFrameCounters();
    viewVolume.clearCounters();
    glClearDepth(getFarPlane());
    // Without a clear colour only depth is reset, and the old pixels stay until something is drawn
    // over them.
    if (stage.clearColorEnabled) {
        glClearColor(stage.clearColor[0], stage.clearColor[1], stage.clearColor[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    setProjectionBy(1, 1);
}

// The world of the frame's camera into the render queue.
void Console::queueWorld()
{
    // Comes first because the calls below queue against the matrices it sets.
    beginWorldQueue();
    stage.renderBackgroundBy(stage.farPlane);
    stage.processRenderingBy(&viewVolume, stage.farPlane);
    stage.renderObjectsBy(&viewVolume);
    stage.renderActorsBy(&viewVolume, 0);
    stage.renderBullets(&viewVolume);
    stage.renderEffects(&viewVolume);
    stage.renderItemsBy(&viewVolume);
}

void Console::drawWorldQueue()
{
    if (stage.fogEnabled) {
        stage.setFogBy(stage.fogColor, stage.fogStart, stage.fogEnd, stage.fogDensity);
        glEnable(GL_FOG);
    }
    viewVolume.renderBy(RENDER_NORMAL, stage.missionClockFraction);
    // Switched off whether or not it was on, so the second actor pass and the HUD are drawn
    // without fog.
    glDisable(GL_FOG);
}

// The second actor pass, the cockpit's own items, over everything drawn.
void Console::queueActorPass()
{
    glClear(GL_DEPTH_BUFFER_BIT);
    viewVolume.beginFrame();
    stage.renderActorsBy(&viewVolume, 1);
}

// The HUD's pieces by the state of the own machine and of the match.
void Console::renderHud()
{
    Actor* own = ownActor();
    bool ownAlive = ownActorAlive();
    bool running = !gameOver && !leaving;
    // A running scene hides this whole block, while the team score, frame rate, help, menu and
    // recording mark below are still drawn.
    if (stage.sceneMode == SCENE_NONE) {
        if (own && running)
            renderActorMarkers();
        if (ownAlive && running)
            renderLockMarkers();
        if (!menuOpen && !helpShown) {
            if (ownAlive && running)
                renderStatusPanel();
            // Shown on request or whenever the player is out of play. `!own` has to stand before
            // the tests that read through `own`.
            if (controls.score || !own || own->present == 0 || own->lifeState == ACTOR_DESTROYED || !running)
                renderScorePanel();
            // Appears while enterBattle is waiting for the fire key: a slot is held but its actor
            // is not in use.
            if (own && !own->inUse && chatState == 0 && running)
                renderStartPrompt();
            if (ownAlive && chatState == 0 && running && messageLog.centerTimer > 0)
                renderNotice();
        }
        if (logShowTime > 0)
            renderMessageLog();
        if (chatState != 0)
            renderChatInput();
        if (running)
            renderGameTimer();
        Actor* top = gameOver ? getTopActorPtr() : nullptr;
        if (top && top->inUse && top->lifeState == ACTOR_ACTIVE)
            renderTopPlayer();
    }
    if (stage.teamPlay)
        renderTeamScore();
    if (graphicSettings.viewFps)
        renderFrameRate();
    if (helpShown)
        renderHelp();
    if (menuOpen)
        renderMenu();
    if (recording)
        renderRecordingMark();
}
