/*
 * Draws the picture shown while a zone loads, driven by the load's progress reports.
 * onLoadingProgress takes a report, updates the clock and lines held in loadingScreen, and either
 * presents one picture or runs a whole fade before it returns. A load has to report -1 first,
 * since that clears the old lines and fetches the tunnel texture, and loadingKind must be set by
 * then because the opening fade already shows the texts. drawLoadingScreen leaves the buffer swap
 * to its caller, so that fadeBy can lay its veil over the picture first.
 */
#include "control/loading_screen.h"

#include "foundation/image/texture_manager.h"
#include "foundation/math/vector.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/time_sync.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"

#include <GL/gl.h>
#include <cstdio>

LoadingScreen loadingScreen;

// Times the loading screen alone, apart from the game's frame timer.
static TimeSync loadingTimer;

// 18 quads of 200 make 3600, a full turn in tenths of a degree; changing one number alone leaves a
// gap or an overlap in the wall.
static const int tunnelQuads = 18, tunnelStep = 200;
static const float tunnelRadius = 400;
// Ten circumferences, 10 * 2 * pi * 400: with ten texture repeats along the depth, each repeat is
// as long as the tunnel is round.
static const float tunnelDepth = 25132.742f;

static const char* const playTypeLines[] = {
    "PLAY TYPE: DEATH MATCH",   "PLAY TYPE: TEAM DEATH MATCH",   "PLAY TYPE: ROCKET ARENA",
    "PLAY TYPE: TEAM ROCKET ARENA", "PLAY TYPE: SUDDEN DEATH", "PLAY TYPE: TEAM SUDDEN DEATH",
};

// As scroll grows, a given point of the texture comes nearer to z = 0, about 2513 units for each 1
// of scroll.
static void drawTunnel(float scroll)
{
    glBegin(GL_QUADS);
    for (int k = 0; k < tunnelQuads; k++) {
        float s0 = (float)k / tunnelQuads, s1 = (float)(k + 1) / tunnelQuads;
        Vec3 a = {0, tunnelRadius, 0}, b = {0, tunnelRadius, 0};
        a.rotateBy(0, tunnelStep * k);
        b.rotateBy(0, tunnelStep * (k + 1));
        glTexCoord2f(s0, scroll);
        glVertex3f(a.x, a.y, 0);
        glTexCoord2f(s1, scroll);
        glVertex3f(b.x, b.y, 0);
        glTexCoord2f(s1, scroll + 10);
        glVertex3f(b.x, b.y, -tunnelDepth);
        glTexCoord2f(s0, scroll + 10);
        glVertex3f(a.x, a.y, -tunnelDepth);
    }
    glEnd();
}

static void drawLoadingTexts()
{
    bool titled = loadingScreen.loadingKind == 1 || loadingScreen.loadingKind == 3;
    // With a title at 102 the zone stands at 70 + 64 = 134; without one it moves up to 102, and
    // the later rows follow.
    int b = titled ? 64 : 32;
    char line[300];
    setTextColor(1, 1, 0, 1);
    if (titled) {
        snprintf(line, sizeof(line), "TITLE: %s", roomTitle);
        drawTextBySize(150, 102, line, 16);
    }
    const char* zone = selectedMap >= 0 && selectedMap < mapCount ? mapNames[selectedMap] : "";
    snprintf(line, sizeof(line), "ZONE: %s", zone);
    drawTextBySize(150, 70 + b, line, 16);
    // An unknown play type leaves its row blank; the rows below keep their places.
    if (playType >= 0 && playType < (int)(sizeof(playTypeLines) / sizeof(playTypeLines[0])))
        drawTextBySize(150, 102 + b, playTypeLines[playType], 16);
    snprintf(line, sizeof(line), "FRAG LIMIT: %d", fragLimit);
    drawTextBySize(150, 134 + b, line, 16);
    snprintf(line, sizeof(line), "TIME LIMIT: %d", timeLimit);
    drawTextBySize(150, 166 + b, line, 16);
    if (loadingScreen.progressLineCount > 0) {
        setTextColor(0.5f, 0.5f, 0.5f, 1);
        drawTextBySize(150, 214 + b, loadingScreen.progressLines[loadingScreen.progressLineCount - 1], 16);
    }
}

void drawLoadingScreen(float scroll)
{
    glClearColor(0.5f, 0.5f, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setProjectionBy(1, 1);
    glEnable(GL_TEXTURE_2D);
    textureManagerPtr->activateBy(loadingScreen.tunnelTexture);
    glColor4f(0.5f, 0.5f, 1, 0.5f);
    drawTunnel(scroll);
    glDisable(GL_TEXTURE_2D);
    setProjectionBy(0, 1);
    drawLoadingTexts();
}

static void addProgressLine(const char* text)
{
    // Once 32 lines are stored, later ones are dropped and the screen keeps showing the last
    // stored line until the next -1.
    if (loadingScreen.progressLineCount >= LOADING_LINE_COUNT)
        return;
    copyBoundedText(loadingScreen.progressLines[loadingScreen.progressLineCount], LOADING_LINE_SIZE, text);
    loadingScreen.progressLineCount++;
}

static void presentLoadingScreen()
{
    drawLoadingScreen(loadingScreen.loadingSeconds);
    swapGLBuffers();
}

// A white veil over the screen: fading in it clears, fading out it closes.
// The loop runs inside the progress call, so it keeps the events flowing.
static void fadeBy(bool fadingIn)
{
    loadingScreen.fadeLevel = 0;
    while (loadingScreen.fadeLevel < 1) {
        pumpPlatformEvents();
        drawLoadingScreen(loadingScreen.loadingSeconds);
        // The level is drawn before it is raised, so a fade-in begins fully white and a fade-out
        // fully clear.
        glColor4f(1, 1, 1, fadingIn ? 1 - loadingScreen.fadeLevel : loadingScreen.fadeLevel);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        penFillRectangle(0, 0, getWindowWidth(), getWindowHeight());
        float dt = loadingTimer.getFrameTime();
        loadingScreen.fadeLevel += dt;
        loadingScreen.loadingSeconds += dt;
        swapGLBuffers();
    }
}

void onLoadingProgress(int code, int value, const char* text)
{
    // Read before the switch, so that on -1 the reset also discards the time just added.
    loadingScreen.loadingSeconds += loadingTimer.getFrameTime();
    switch (code) {
    case -1:
        loadingScreen.loadingSeconds = 0;
        loadingScreen.progressLineCount = 0;
        addProgressLine(text);
        loadingScreen.tunnelTexture = textureManagerPtr->getIdBy("Iftex/Cylinder", 0, nullptr);
        fadeBy(true);
        break;
    case -2:
        addProgressLine(text);
        fadeBy(false);
        break;
    case 1:
        addProgressLine(text);
        presentLoadingScreen();
        break;
    default:
        presentLoadingScreen();
        break;
    }
}
