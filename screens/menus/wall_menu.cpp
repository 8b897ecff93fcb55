/*
 * Draws menu panels on the two side walls of a tunnel and keeps their shared animation. A layout
 * says where the panels stand and which textures they take; drawWallPanels draws it in layers:
 * base, moving light, the lit picture of the hovered panel, then the labels. setMenuHover and
 * stepWallMenuAnimation change the glow, pulse and scroll values that the drawing reads, so the
 * step belongs once in each frame. The white start fade and the connect picture are full-screen
 * overlays drawn in orthographic projection.
 */
#include "screens/menus/wall_menu.h"

#include "foundation/text2d/virtual_screen.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"

#include <GL/gl.h>

int menuHovering;
int menuLastHover = -1;
float menuHoverGlow = 40;
float menuHoverGlowStep = -1;
float menuPulse;
float menuPulseStep = 1;
float menuScroll;
float menuScrollSpeed = 1.0f;
float startFadeLevel;

// A negative id or a missing texture manager leaves the earlier texture bound.
static void bind(TextureId id)
{
    if (id >= 0 && textureManagerPtr)
        textureManagerPtr->activateBy(id);
}

// One quad on the wall plane x, y from top to bottom, z from z1 to z2 with u
// running u1 to u2 along it.
static void wallQuad(float x, float top, float bottom, float z1, float z2, float u1, float u2, float v1, float v2)
{
    glBegin(GL_QUADS);
    glTexCoord2f(u1, v1);
    glVertex3f(x, top, z1);
    glTexCoord2f(u2, v1);
    glVertex3f(x, top, z2);
    glTexCoord2f(u2, v2);
    glVertex3f(x, bottom, z2);
    glTexCoord2f(u1, v2);
    glVertex3f(x, bottom, z1);
    glEnd();
}

static void placePanel(const WallMenuLayout& layout, int k)
{
    applyInterfaceCamera();
    glTranslatef(0, 0, layout.depth);
    glRotatef(layout.angle[k], 0, 0, 1);
}

// Layers lie 0.1 apart, each nearer the centre than the one below.
static float layerX(const WallMenuLayout& layout, int k, int layer)
{
    return layout.side[k] * (30 - 0.1f * layer);
}

static void drawBaseLayer(const WallMenuLayout& layout)
{
    float h = layout.baseHalfHeight;
    const RealColor& c = layout.baseColor;
    glColor4f(c.r, c.g, c.b, layout.baseAlpha - 0.003f * menuPulse);
    for (int k = 0; k < layout.count; k++) {
        placePanel(layout, k);
        bool left = layout.side[k] < 0;
        wallQuad(layerX(layout, k, 0), h, -h, 40, -40, left ? 0 : 1, left ? 1 : 0, 0.5f, 1);
    }
}

// The light strip: the upper half of the texture shifted along the wall,
// split where the strip has run to.
static void drawScrollLayer(const WallMenuLayout& layout)
{
    float h = layout.baseHalfHeight;
    // At menuScroll 50 the split is at z 20 and the shift is 0.25: the first quad runs u from 0.25
    // to 0.5 and the second from 0.5 to 1.25, one unbroken picture. u nears 2 at the end, so the
    // texture has to repeat, which also hides the jump from 200 back to 0.
    float split = 40 - 0.4f * menuScroll;
    float shift = 0.005f * menuScroll;
    float uSplit = (40 - split) / 80;
    const RealColor& c = layout.scrollColor;
    glColor4f(c.r, c.g, c.b, c.a);
    for (int k = 0; k < layout.count; k++) {
        placePanel(layout, k);
        float x = layerX(layout, k, 1);
        wallQuad(x, h, -h, 40, split, shift, shift + uSplit, 0, 0.5f);
        wallQuad(x, h, -h, split, -40, shift + uSplit, shift + 1, 0, 0.5f);
    }
}

static void drawLabel(const WallMenuLayout& layout, int k, int layer)
{
    placePanel(layout, k);
    float h = layout.labelHalfHeight;
    float v1 = layout.stripHeight * k, v2 = v1 + layout.stripHeight;
    // u runs from near to far on the left wall and from far to near on the right, so the labels
    // read the right way round on both.
    if (layout.side[k] < 0)
        wallQuad(layerX(layout, k, layer), h, -h, layout.labelLeftZ, -layout.labelLeftZ, 0, 1, v1, v2);
    else
        wallQuad(layerX(layout, k, layer), h, -h, -layout.labelRightZ, layout.labelRightZ, 0, 1, v1, v2);
}

void drawWallPanels(const WallMenuLayout& layout, int hovered, bool backdrop, float backdropLabelAlpha)
{
    setProjection(PROJECTION_PERSPECTIVE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The layers are only 0.1 apart, so depth writes are off and the drawing order decides which
    // one covers another. They must be on again at the end, as clearing the depth buffer also
    // obeys this mask.
    glDepthMask(GL_FALSE);
    bind(layout.base);
    drawBaseLayer(layout);
    drawScrollLayer(layout);
    if (!backdrop && hovered >= 0 && hovered < layout.count) {
        bind(layout.lit);
        const RealColor& c = layout.litColor;
        glColor4f(c.r, c.g, c.b, 1 - 0.025f * menuHoverGlow);
        drawLabel(layout, hovered, 2);
    }
    bind(layout.label);
    for (int k = 0; k < layout.count; k++) {
        // The backdrop alpha wins, then a layout alpha of 0 or more, then the hover. At glow 40
        // the hovered label has 1 - 0.4 = 0.6, the same as the others, so it brightens without a
        // jump.
        float alpha = backdrop                ? backdropLabelAlpha
                      : layout.labelAlpha >= 0 ? layout.labelAlpha
                      : k == hovered           ? 1 - 0.01f * menuHoverGlow
                                               : 0.6f;
        glColor4f(1, 1, 1, alpha);
        drawLabel(layout, k, 3);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    glLoadIdentity();
}

void stepMenuSlide(float& offset, float& speed, int& active)
{
    if (!active)
        return;
    // offset falls by exactly what speed gains, so their sum stays fixed while sliding. speed only
    // nears 250: an offset of -1400 with speed 0 heads for -1650 and is snapped there, while a
    // starting sum well above -1400 would never finish.
    float d = (250 - speed) * frameFactor * 0.1f;
    speed += d;
    if (offset > -1649.9f) {
        offset -= d;
    } else {
        active = 0;
        offset = -1650;
    }
}

void setMenuHover(int hovered)
{
    menuHovering = hovered >= 0;
    // menuLastHover is kept when the cursor leaves, so coming back to the same panel resumes its
    // glow and only a different one restarts it at 40.
    if (hovered >= 0 && hovered != menuLastHover) {
        menuLastHover = hovered;
        menuHoverGlow = 40;
        menuHoverGlowStep = -1;
    }
}

void stepMenuHoverGlow()
{
    if (!menuHovering)
        return;
    menuHoverGlow += menuHoverGlowStep * frameFactor;
    // The direction is set, not flipped, so a large step past a limit can't make it reverse on
    // every frame.
    if (menuHoverGlow <= 2)
        menuHoverGlowStep = 1;
    else if (menuHoverGlow >= 38)
        menuHoverGlowStep = -1;
}

void stepWallMenuAnimation()
{
    stepMenuHoverGlow();
    menuPulse += menuPulseStep * frameFactor;
    if (menuPulse <= 0)
        menuPulseStep = 1;
    else if (menuPulse >= 100)
        menuPulseStep = -1;
    menuScroll += menuScrollSpeed * frameFactor;
    if (menuScroll >= 200)
        menuScroll = 0;
}

static void beginOverlay()
{
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void drawStartFade()
{
    startFadeLevel += 0.015f * frameFactor;
    beginOverlay();
    glDisable(GL_TEXTURE_2D);
    // The level keeps growing past 1, so the alpha is capped; from 0, full white takes about 67
    // frame units.
    glColor4f(1, 1, 1, startFadeLevel < 1 ? startFadeLevel : 1);
    glBegin(GL_QUADS);
    vertex2D(0, 0);
    vertex2D(640, 0);
    vertex2D(640, 480);
    vertex2D(0, 480);
    glEnd();
}

void drawGameConnectScreen()
{
    beginOverlay();
    TextureId id = textureManagerPtr ? textureManagerPtr->getIdBy("iftex/gameconnect", 0, nullptr) : -1;
    bind(id);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    vertex2D(0, 0);
    glTexCoord2f(1, 0);
    vertex2D(640, 0);
    glTexCoord2f(1, 1);
    vertex2D(640, 480);
    glTexCoord2f(0, 1);
    vertex2D(0, 480);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// The first half of `count` panels on the left wall, the rest on the right,
// each turned by its angle.
static void placeWallPanels(WallMenuLayout& layout, int count, const float* angles)
{
    layout.count = count;
    for (int k = 0; k < count; k++) {
        layout.side[k] = k < count / 2 ? -1 : 1;
        layout.angle[k] = angles[k];
    }
}

WallMenuLayout fourPanelMenuLayout(TextureId lit, TextureId label, float depth)
{
    WallMenuLayout layout = {};
    static const float angles[4] = {-35, 35, 35, -35};
    placeWallPanels(layout, 4, angles);
    layout.baseHalfHeight = 12;
    layout.labelHalfHeight = 6;
    layout.labelLeftZ = 35;
    layout.labelRightZ = 35;
    layout.stripHeight = 0.25f;
    layout.base = menu34Texture;
    layout.lit = lit;
    layout.label = label;
    layout.depth = depth;
    return layout;
}

WallMenuLayout sixPanelMenuLayout(TextureId lit, TextureId label, float depth)
{
    WallMenuLayout layout = {};
    // A panel at x -30 turned by -40 degrees moves to about x -23, y 19, and on the right wall +40
    // gives the same height, so the three panels of each side run from top to bottom.
    static const float angles[6] = {-40, 0, 40, 40, 0, -40};
    placeWallPanels(layout, 6, angles);
    layout.baseHalfHeight = 10;
    layout.labelHalfHeight = 5;
    layout.labelLeftZ = 35;
    layout.labelRightZ = 45;
    layout.stripHeight = 5.0f / 32;
    layout.base = menu34Texture;
    layout.lit = lit;
    layout.label = label;
    layout.depth = depth;
    return layout;
}
