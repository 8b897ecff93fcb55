/*
 * Runs a cut-scene on a clock in seconds and turns that into the fractional frame the player
 * draws. Loading sets the clock to zero, advanceBy moves it and remembers the frame before, and
 * drawBy hands both frames on. The player is created at the first load, and release keeps it for
 * the next one.
 */
#include "cutscene/scene.h"

#include "foundation/platform/error_reporter.h"
#include "foundation/platform/gl_window.h"

#include <cstdio>
#include <new>

static ErrorReporter sceneReporter("class Scene");

Scene::Scene() : player(nullptr), length(0.0f), frame(0.0f), previousFrame(0.0f)
{
    reset();
}

Scene::~Scene()
{
    release();
    delete player;
}

void Scene::reset()
{
    loaded = 0;
    elapsed = 0.0f;
}

void Scene::release()
{
    if (player && loaded == 1) {
        player->release();
        glWindowSetDefaults();
    }
    reset();
}

void Scene::loadFrom(const char* fileName, const char* directory)
{
    char name[256], folder[256];
    snprintf(name, sizeof(name), "%s", fileName);
    snprintf(folder, sizeof(folder), "%s", directory);
    release();
    if (!player)
        player = new (std::nothrow) ScenePlayer();
    if (player)
        player->loadFrom(name, folder);
    loaded = 1;
    elapsed = 0.0f;
    frame = 0.0f;
    previousFrame = 0.0f;
    // A player that failed holds no frame time or count: the length is 0.
    length = player ? (float)player->frameTime * player->frameCount * 0.001f : 0.0f;
    glWindowSetDefaults();
}

int Scene::advanceBy(float seconds)
{
    if (!player || loaded != 1)
        return 0;
    previousFrame = frame;
    elapsed += seconds;
    // frameTime is in milliseconds: at 40, an elapsed 0.5 s gives frame 12.5. The test avoids a
    // division by zero.
    frame = player->frameTime > 0 ? elapsed * 1000.0f / (float)player->frameTime : 0.0f;
    return elapsed <= length ? 1 : 0;
}

void Scene::drawBy(int left, int top, int right, int bottom)
{
    if (!player || loaded != 1)
        return;
    // GL counts y from the bottom: in a window 600 high, a bottom of 500 becomes y 100.
    int height = getWindowHeight();
    player->drawBy(frame, previousFrame, left, height - bottom, right - left, bottom - top);
    glWindowSetDefaults();
}
