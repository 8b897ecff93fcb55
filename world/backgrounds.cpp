// The backgrounds around the camera: the sphere, the sky dome, the side
// layers and the floor, drawn in immediate mode before the queue, and the
// clocks that scroll the sky and animate the floor.
#include "world/stage.h"

#include "foundation/math/matrix_stack.h"

#include <GL/gl.h>
#include <cmath>

static const float SPHERE_RADIUS = 10000, SKY_OUTER_RADIUS = 10000, SKY_INNER_RADIUS = 9000, SIDE_RADIUS = 8000;

// The side layers' heights for kind 1 and the taller kind 2: 8,000 x pi/12
// and 8,000 x pi/6.
static const float sideHeights[2] = {2094.3953f, 4188.7905f};

void Stage::initBackgroundDirections()
{
    const float scale = 1.0f / sqrtf(27);
    for (int face = 0; face < BACKGROUND_FACES; face++)
        for (int a = 0; a < BACKGROUND_GRID; a++)
            for (int b = 0; b < BACKGROUND_GRID; b++) {
                Vec3 v = Vec3{3, (float)(3 - a), (float)(b - 3)} * scale;
                if (face == 0)
                    v.rotateBy(0, 900);
                else if (face == 5)
                    v.rotateBy(0, -900);
                else
                    v.rotateBy(2, 900 - face * 900);
                sphereFaces[face][a][b] = v;
            }
    for (int a = 0; a < BACKGROUND_GRID; a++)
        for (int b = 0; b < BACKGROUND_GRID; b++) {
            Vec3 v = unitVectorY;
            v.rotateBy(1, (a - 3) * 200);
            v.rotateBy(0, (b - 3) * 200);
            v.y -= 0.5f;
            skyDome[a][b] = v;
        }
    for (int k = 0; k < SIDE_BANDS; k++)
        for (int i = 0; i < SIDE_BAND_POINTS; i++) {
            Vec3 v = {0, 1, 1};
            v.rotateBy(2, 600 * k + 200 * i);
            sideBands[k][i][0] = v;
            sideBands[k][i][1] = {v.x, 0, v.z};
        }
    for (int a = 0; a < FLOOR_GRID; a++)
        for (int b = 0; b < FLOOR_GRID; b++)
            floorGrid[a][b] = {(float)(b - 5) * 0.2f, 0, (float)(a - 5) * 0.2f};
}

void Stage::processClocksBy(float dt)
{
    if (frozen())
        return;
    skyFraction1 += dt * 0.025f;
    if (skyFraction1 >= 1)
        skyFraction1 -= 1;
    skyFraction2 += dt * 0.025f;
    if (skyFraction2 >= 1)
        skyFraction2 -= 1;
    if (floorBackgroundKind != 2)
        return;
    floorFraction += dt * 15;
    if (floorFraction >= 1) {
        floorFrame = (floorFrame + 1) % FLOOR_FRAMES;
        floorFraction -= 1;
    }
}

// The camera's view turned only, from `from` along its direction.
static void loadViewFrom(const Vec3& from, const Vec3& direction, const Vec3& up)
{
    MatrixStack stack;
    Vec3 to = from + direction;
    stack.lookAt(from.x, from.y, from.z, to.x, to.y, to.z, up.x, up.y, up.z);
    glLoadMatrixf(stack.top().m);
}

// Drawn in white, a layer of an opaque texture covers what lies behind it:
// it is sent without blending (the same picture), so the driver neither
// reads the frame buffer nor blends, and may drop what the layer hides.
void Stage::bindBackgroundTextureBy(TextureId id)
{
    if (!textureManagerPtr)
        return;
    textureManagerPtr->activateBy(id);
    if (backgroundBlending && !textureManagerPtr->isOpaqueBy(id))
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

// Backgrounds are seen from both sides, white under their textures; only
// the floor takes part in the depth test. White times the texel is the
// texel: replacing spares the driver the colour's interpolation and product
// per pixel, the same picture.
static void setStripStateBy(bool depthTest)
{
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

static void vertexAt(const Vec3& v, float scale, float u, float t)
{
    glTexCoord2f(u, t);
    glVertex3f(v.x * scale, v.y * scale, v.z * scale);
}

// Kind 1 shows the ceiling and the upper rows of the four walls, their
// textures stretched over them; kind 2 the whole cube of six faces.
void Stage::drawSphereBackground()
{
    int faces = sphereBackgroundKind == 1 ? 5 : BACKGROUND_FACES;
    int rows = sphereBackgroundKind == 1 ? 2 : BACKGROUND_GRID - 1;
    setStripStateBy(false);
    for (int face = 0; face < faces; face++) {
        bindBackgroundTextureBy(sphereTextures[face]);
        float k = sphereBackgroundKind == 1 && face != 0 ? 1.0f / 3 : 1.0f / 6;
        for (int a = 0; a < rows; a++) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int b = 0; b < BACKGROUND_GRID; b++) {
                // The seams keep off the texture's edge texels.
                float u = (float)b / 6 + (b == 0 ? 0.01f : b == 6 ? -0.01f : 0);
                float upper = (float)a / 6 + (a == 0 ? 0.01f : 0);
                vertexAt(sphereFaces[face][a][b], SPHERE_RADIUS, u, upper);
                vertexAt(sphereFaces[face][a + 1][b], SPHERE_RADIUS, u, (float)(a + 1) * k);
            }
            glEnd();
        }
    }
}

static void drawDomeBy(const Vec3 dome[BACKGROUND_GRID][BACKGROUND_GRID], float scale, float s, float t)
{
    for (int a = 0; a < BACKGROUND_GRID - 1; a++) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int b = 0; b < BACKGROUND_GRID; b++) {
            vertexAt(dome[a][b], scale, (float)b + s, (float)a + t);
            vertexAt(dome[a + 1][b], scale, (float)b + s, (float)(a + 1) + t);
        }
        glEnd();
    }
}

// The inner layer scrolls twice as fast as the outer one.
void Stage::drawSkyBackground()
{
    setStripStateBy(false);
    bindBackgroundTextureBy(skyOuterTexture);
    drawDomeBy(skyDome, SKY_OUTER_RADIUS, skyFraction1, skyFraction2);
    if (skyBackgroundKind == 2) {
        bindBackgroundTextureBy(skyInnerTexture);
        drawDomeBy(skyDome, SKY_INNER_RADIUS, 2 * skyFraction1, 2 * skyFraction2);
    }
}

// The side layers stand around the camera, which rises among them as it
// rises in the world scaled down to their size.
void Stage::drawSideBackgroundBy(float farPlane)
{
    float scale = SPHERE_RADIUS / farPlane;
    loadViewFrom({0, eye.y * scale, 0}, direction, up);
    float height = sideHeights[sideBackgroundKind == 1 ? 0 : 1];
    setStripStateBy(false);
    for (int k = 0; k < SIDE_BANDS; k++) {
        bindBackgroundTextureBy(sideTextures[k]);
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < SIDE_BAND_POINTS; i++) {
            const Vec3& p = sideBands[k][i][0];
            glTexCoord2f((float)i / 3, 0);
            glVertex3f(SIDE_RADIUS * p.x, height, SIDE_RADIUS * p.z);
            glTexCoord2f((float)i / 3, 1);
            glVertex3f(SIDE_RADIUS * p.x, 0, SIDE_RADIUS * p.z);
        }
        glEnd();
    }
}

// A floor at height 0 that follows the camera, its texture fixed to the
// world (one repeat per 10,000 units), fading into the fog.
void Stage::drawFloorBackgroundBy(float farPlane)
{
    loadViewFrom({0, eye.y, 0}, direction, up);
    setFogBy(fogColor, fogStart, fogEnd, fogDensity);
    glEnable(GL_FOG);
    setStripStateBy(true);
    bindBackgroundTextureBy(floorTextures[floorFrame]);
    for (int a = 0; a < FLOOR_GRID - 1; a++) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int b = 0; b < FLOOR_GRID; b++)
            for (int row = a; row <= a + 1; row++) {
                Vec3 p = floorGrid[row][b] * farPlane;
                glTexCoord2f((p.x + eye.x) * 0.0001f, (p.z + eye.z) * 0.0001f);
                glVertex3f(p.x, p.y, p.z);
            }
        glEnd();
    }
    glDisable(GL_FOG);
}

// The sky dome's rim lies at or below the horizon, and the first kind of
// sphere (ceiling and upper walls) keeps above 13 degrees of elevation: seen
// from the same point, an opaque outer sky hides all of that sphere.
bool Stage::sphereHiddenBySky() const
{
    bool dome = skyBackgroundKind == 1 || skyBackgroundKind == 2;
    return sphereBackgroundKind == 1 && dome && textureManagerPtr && textureManagerPtr->isOpaqueBy(skyOuterTexture);
}

void Stage::renderBackgroundBy(float farPlane)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    backgroundBlending = glIsEnabled(GL_BLEND);
    loadViewFrom({0, 0, 0}, direction, up);
    if (sphereBackgroundKind != 0 && !sphereHiddenBySky())
        drawSphereBackground();
    if (skyBackgroundKind != 0)
        drawSkyBackground();
    if (sideBackgroundKind == 1 || sideBackgroundKind == 2)
        drawSideBackgroundBy(farPlane);
    if (floorBackgroundKind != 0)
        drawFloorBackgroundBy(farPlane);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); // the window's, which the queue draws with
    if (backgroundBlending)
        glEnable(GL_BLEND);
    glPopMatrix();
}
