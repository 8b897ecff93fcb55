/*
 * Turns virtual points into GL vertices and sets the matrices they pass through. setProjection
 * leaves the modelview matrix current, and applyInterfaceCamera and rotateXYZ rely on that. A
 * repeated mode returns early, so a new window size or field of view needs a change of mode to
 * reach the matrix.
 */
#include "foundation/text2d/virtual_screen.h"

#include <GL/gl.h>
#include <GL/glu.h>

int screenWidth = 640, screenHeight = 480;
float scaleX = 1.0f, scaleY = 1.0f;
int projectionMode;
float fieldOfView = 45.0f;
float aspectRatio = 4.0f / 3.0f;
float interfaceCameraEye[3] = {0.0f, 0.0f, 500.0f};
float interfaceCameraTarget[3] = {0.0f, 0.0f, 400.0f};

void vertex2D(float x, float y)
{
    // With a scale of 2 and a height of 960, point (10, 20) becomes (20, 920).
    glVertex2i((int)(x * scaleX), screenHeight - (int)(y * scaleY));
}

void setProjection(int mode)
{
    if (mode == projectionMode)
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (mode == PROJECTION_PERSPECTIVE) {
        gluPerspective(fieldOfView, aspectRatio, 1.0, 20000.0);
        glEnable(GL_DEPTH_TEST);
    } else {
        gluOrtho2D(0.0, screenWidth, 0.0, screenHeight);
        glDisable(GL_DEPTH_TEST);
    }
    projectionMode = mode;
    glMatrixMode(GL_MODELVIEW);
}

void applyInterfaceCamera()
{
    glLoadIdentity();
    gluLookAt(interfaceCameraEye[0], interfaceCameraEye[1], interfaceCameraEye[2], interfaceCameraTarget[0],
              interfaceCameraTarget[1], interfaceCameraTarget[2], 0.0, 1.0, 0.0);
}

void rotateXYZ(float ax, float ay, float az)
{
    glRotatef(ax, 1.0f, 0.0f, 0.0f);
    glRotatef(ay, 0.0f, 1.0f, 0.0f);
    glRotatef(az, 0.0f, 0.0f, 1.0f);
}
