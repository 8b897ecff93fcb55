// The status panel of the own machine: damage flash, lock cone, armour and
// shield, ammunition, item slots, the weapon picture, boost and place.
#include "control/console.h"

#include "control/hud.h"
#include "foundation/platform/gl_window.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "shell/game_start.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

// Draws the own machine's state over the frame. renderStatusPanel fetches the own actor once and
// passes it to the helpers, so none of them runs without one. The flash comes first and lies under
// the rest. Pieces tied to a window edge or the centre use window pixels, while the flash, the
// points and the place text use virtual units. Apart from drawItemPicture, which keeps loaded
// texture ids in the console, the helpers just read state.
static void drawDamageFlash(const Actor& own)
{
    if (own.hitFlash <= 0)
        return;
    glColor4f(1, 0, 0, own.hitFlash * 0.5f);
    fillVirtualRectangle(0, 0, 640, 480);
}

static bool canLock(const Stage& stage, const Actor& own)
{
    int item = own.currentItem;
    // The range tests must come first, since the item number indexes itemInfos.
    return item >= 0 && item < stage.itemInfoCount && stage.itemInfos[item].lockFactor > 0;
}

// A ring at the window centre from the lock angle's radius (the angle in
// tenths of a degree) out to 1.2 times it, fading outwards.
static void drawLockCone(const Console& console, const Actor& own)
{
    // Being threatened shows the cone even when the weapon in hand cannot lock.
    if (!own.threatened && !canLock(console.stage, own))
        return;
    int w = getWindowWidth(), h = getWindowHeight();
    float halfFov = getFieldOfView() * 0.5f * (float)M_PI / 180;
    // The angle is projected like the scene: with a 90 degree vertical view, a 480 pixel high
    // window and lockAngle 100, tan(10°) * 240 gives about 42 pixels.
    float radius = std::tan(own.stats.lockAngle * (float)M_PI / 1800) * (h / 2.0f) / std::tan(halfFov);
    // Off the network a threatened player still sees the green cone; the red tint needs a network
    // match.
    bool warning = own.threatened && console.playKind == PLAY_NETWORK;
    float r = warning ? 1 : 0.5f, g = warning ? 0.5f : 1;
    beginHudBlend();
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_STRIP);
    // 37 steps, not 36: the last one repeats the first angle and closes the ring.
    for (int step = 0; step <= 36; step++) {
        float a = step * 10 * (float)M_PI / 180, c = std::cos(a), s = std::sin(a);
        glColor4f(r, g, 0.5f, 0.25f);
        glVertex2f(w / 2.0f + c * radius, h / 2.0f + s * radius);
        glColor4f(r, g, 0.5f, 0);
        glVertex2f(w / 2.0f + c * radius * 1.2f, h / 2.0f + s * radius * 1.2f);
    }
    glEnd();
}

// Window rectangles measured from the bottom, drawn with y from the top.
static void drawWindowCellBy(TextureId texture, float x1, float bottom1, float x2, float bottom2, float s0, float t0,
                             float s1, float t1)
{
    float h = (float)getWindowHeight();
    // The two bottoms swap places as y is flipped: 8 to 82 from the bottom of a 480 pixel window
    // becomes y 398 to 472.
    drawHudCellBy(texture, 0, x1, h - bottom2, x2, h - bottom1, s0, t0, s1, t1);
}

static void drawPanel(const Console& console, const Actor& own)
{
    TextureId panel = console.stage.effectTextures[3];
    setHudColor(1, 1, 1, 1);
    drawWindowCellBy(panel, 16, 8, 272, 82, 0, 182, 256, 256);
    int h = getWindowHeight();
    // The pen numbers take the GL colour, which setHudColor does not touch.
    glColor4f(1, 1, 1, 1);
    penDrawNumber(87, h - 45, 1, own.armor, 3, 0);
    penDrawNumber(188, h - 45, 1, own.shield, 3, 0);
}

static void drawAmmunition(const Console& console, const Actor& own)
{
    int w = getWindowWidth(), h = getWindowHeight();
    TextureId boxes = console.stage.effectTextures[3];
    for (int k = 0; k < AMMO_KIND_COUNT; k++) {
        float x = (float)(w - 252 + 61 * k);
        bool current = k == own.currentAmmoKind;
        // The atlas holds two rows of 39-texel boxes, the one at 48 for the ammunition in use and
        // the one at 87 for the others.
        float t = current ? 48 : 87;
        setHudColor(1, 1, 1, 1);
        drawWindowCellBy(boxes, x, 19, x + 61, 58, (float)(61 * k), t, (float)(61 * k + 61), t + 39);
        glColor4f(1, 1, 1, current ? 1 : 0.5f);
        penDrawNumber((int)x + 37, h - 25, 0.5f, own.ammo[k], 3, 0);
    }
    TextureId marks = console.stage.effectTextures[4];
    for (int k = 0; k < ACTOR_ITEM_SLOT_COUNT; k++) {
        float x = (float)(w - 252 + 40 * k), s = k == own.currentSlot ? 0 : 39;
        // These marks still use the white HUD colour set in the loop above.
        drawWindowCellBy(marks, x, 66, x + 39, 74, s, 0, s + 39, 8);
    }
}

// The picture of the weapon in hand, loaded the first time it is shown.
static void drawItemPicture(Console& console, const Actor& own)
{
    Stage& stage = console.stage;
    int item = own.currentItem;
    // The item must fit both the stage's list, for its name, and the picture cache, which has its
    // own size.
    if (item < 0 || item >= stage.itemInfoCount || item >= ITEM_PICTURE_COUNT)
        return;
    // A negative id means not loaded yet; if the load gives a negative id too, it is tried again
    // on the next draw.
    if (console.itemPictures[item] < 0) {
        char name[COMPONENT_NAME_SIZE + 32];
        snprintf(name, sizeof(name), "Actor/%s/SnapShot", stage.itemInfos[item].name);
        console.itemPictures[item] = textureManagerPtr->getIdBy(name, 0, nullptr);
    }
    int w = getWindowWidth();
    setHudColor(1, 1, 1, 1);
    drawWindowCellBy(console.itemPictures[item], (float)(w - 136), 82, (float)(w - 8), 146, 0, 0, 256, 256);
}

static void drawBoostGauge(const Actor& own)
{
    int h = getWindowHeight();
    // The gauge runs from 22 to 182 pixels above the bottom, so a boostEnergy of 0.5 puts the
    // level at 102.
    float level = 22 + own.boostEnergy * 160;
    bool odd = (int)(own.age * 4) % 2 == 1;
    // Exhausted boost is steadily red; low boost changes colour each time age grows by 0.25.
    bool red = own.boostExhausted || (own.boostLow && odd);
    beginHudBlend();
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 0.25f);
    penFillRectangle(8, h - 182, 16, h - (int)level);
    if (red)
        glColor4f(1, 0, 0, 0.75f);
    else
        glColor4f(1, 1, 1, 0.75f);
    penFillRectangle(8, h - (int)level, 16, h - 22);
    glColor4f(0, 0, 1, 1);
    penDrawRectangle(8, h - 182, 16, h - 22);
}

static void drawCrosshair(const Console& console)
{
    if (console.crosshairTexture < 0)
        return;
    int w = getWindowWidth(), h = getWindowHeight();
    setHudColor(1, 1, 1, 1);
    drawHudCellBy(console.crosshairTexture, 0, w / 2.0f - 32, h / 2.0f - 32, w / 2.0f + 32, h / 2.0f + 32, 0, 0,
                  256, 256);
}

static void drawPlace(Console& console, const Actor& own)
{
    // First place earns the emblem once there is a kill; until then the place is written as text.
    if (console.ownPlace != 1 || own.kills <= 0) {
        char text[32];
        snprintf(text, sizeof(text), "%d/%d ", console.ownPlace, console.rankedCount);
        setTextColor(1, 1, 1, 1);
        // Right-aligned at 13 units a character, the trailing space included: "3/8 " starts at
        // 588.
        drawTextBySize(640 - 13 * (int)strlen(text), 8, text, 16);
        return;
    }
    int w = getWindowWidth();
    setHudColor(1, 1, 1, 1);
    drawHudCellBy(console.stage.effectTextures[1], 0, (float)(w - 64), 0, (float)w, 64, 0, 192, 64, 256);
}

void Console::renderStatusPanel()
{
    Actor* own = ownActor();
    if (!own)
        return;
    drawDamageFlash(*own);
    drawLockCone(*this, *own);
    drawPanel(*this, *own);
    if (gameKind == 2) {
        setHudColor(1, 1, 1, 1);
        renderLevelBadge(own->rank, 4, 8);
        renderHudIcon(28, 8, 0);
        char points[16];
        snprintf(points, sizeof(points), "%d", own->points);
        setTextColor(1, 1, 1, 1);
        drawTextBySize(52, 8, points, 16);
    }
    drawAmmunition(*this, *own);
    // The weapon picture is left out while the view actor is the player's own slot.
    if (playerSlot != stage.viewActor)
        drawItemPicture(*this, *own);
    drawBoostGauge(*own);
    if (ownActorAlive())
        drawCrosshair(*this);
    drawPlace(*this, *own);
}
