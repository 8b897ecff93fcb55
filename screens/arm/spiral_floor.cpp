// The turning floor under the design preview: the tunnel's spiral frames
// laid flat, two of them breathing in opposite phase.
#include "screens/arm/arm_screen.h"

#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/camera_goals.h"
#include "shell/interface_mode.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

TunnelFrame spiralFloor[SPIRAL_FLOOR_RECORDS];

void initSpiralFloor()
{
    static const float square[4][2] = {{-600, -600}, {600, -600}, {600, 600}, {-600, 600}};
    for (int i = 0; i < SPIRAL_FLOOR_RECORDS; i++) {
        TunnelFrame& record = spiralFloor[i];
        record = TunnelFrame();
        // All four corners share the height -600, which is what lays the square flat; x and z span
        // 1200 units.
        for (int k = 0; k < 4; k++)
            setPoint(record.corners[k], square[k][0], -600, square[k][1]);
        record.speed = tunnelFrameSpeeds[i];
    }
    // Each pair is a size and its step. One starts at 200 and grows by 2 while the other starts at
    // 600 and shrinks by 2, which sets the opposite phase.
    tunnelPulseSizes[0][0] = 200;
    tunnelPulseSizes[0][1] = 2;
    tunnelPulseSizes[1][0] = 600;
    tunnelPulseSizes[1][1] = -2;
}

static void resizeRecord(TunnelFrame& record, float s)
{
    // The height is read back from the record, so only x and z follow the new half-size.
    float y = record.corners[0][1];
    setPoint(record.corners[0], -s, y, s);
    setPoint(record.corners[1], s, y, s);
    setPoint(record.corners[2], s, y, -s);
    setPoint(record.corners[3], -s, y, -s);
}

static void drawRecord(int i)
{
    TunnelFrame& record = spiralFloor[i];
    applyInterfaceCamera();
    glScalef(0.8f, 0.8f, 0.8f);
    glColor4f(1, 1, 1, 1);
    // Textures are taken from the far end of the table: record 1 uses entry TUNNEL_FRAMES - 2.
    TextureId texture = spiralTextures[TUNNEL_FRAMES - 1 - i];
    if (texture >= 0 && textureManagerPtr)
        textureManagerPtr->activateBy(texture);
    if (i == 2 || i == 3)
        resizeRecord(record, tunnelPulseSizes[i == 2 ? 1 : 0][0]);
    // Records lie 5 units apart, record 1 at -99 and record 2 at -94, so that they don't share a
    // plane. The rotation comes after the translation in the code, so it acts on the corners first
    // and each record turns about its own axis.
    glTranslatef(record.position[0], 5.0f * i + 1 - 105, record.position[2]);
    glRotatef(record.angle, 0, 1, 0);
    const float(*c)[4] = record.corners;
    drawTunnelSquare(c[0], c[1], c[2], c[3]);
}

// The panels drawn after the floor expect no camera on the model-view stack.
void drawSpiralFloor()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 1; i < SPIRAL_FLOOR_RECORDS; i++)
        drawRecord(i);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    // Turning and pulsing happen once per call, after drawing, so their speed follows the number
    // of frames drawn.
    for (TunnelFrame& record : spiralFloor)
        turnTunnelFrame(record);
    stepPulseSize(tunnelPulseSizes[0], 200, 600, 2);
    stepPulseSize(tunnelPulseSizes[1], 200, 600, 2);
}
