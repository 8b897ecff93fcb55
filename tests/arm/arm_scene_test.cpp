#include "screens/menus/camera_goals.h"
#include "screens/menus/wall_menu.h"
#include "tests/arm/arm_fixture.h"
#include "tests/arm/arm_pixels.h"

#include <GL/glu.h>

#include <cmath>

namespace {

struct Point {
    int x, y;
};

// Where a point of the topmost floor record lands on the screen.
Point floorPointOnScreen(float x, float y, float z)
{
    setProjection(PROJECTION_PERSPECTIVE);
    applyInterfaceCamera();
    glScalef(0.8f, 0.8f, 0.8f);
    glTranslatef(0, 5 * 5 + 1 - 105, 0);
    double modelView[16], projection[16], wx, wy, wz;
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz);
    glLoadIdentity();
    return {(int)lround(wx), VIRTUAL_HEIGHT - 1 - (int)lround(wy)};
}

bool lit(const Pixel& p)
{
    return p.brightest() > 40;
}

// The floor's square reaches 600 units from its centre (480 on the screen's
// scale); nothing is drawn beyond it or above the floor.
TEST_F(ArmScreenTest, TheSpiralFloorLiesUnderTheMachine)
{
    useInterfacePictures();
    armEntryMode = 1;
    enterArmScreen();
    setPoint(interfaceCameraEye, 0, 550, 1300);
    setPoint(interfaceCameraTarget, 0, -200, 0);
    clearFrame();
    applyArmPerspective();
    drawSpiralFloor();
    FramePixels frame;
    struct Case {
        float x, z;
        bool drawn;
    } cases[] = {{0, -590, true}, {0, -640, false}, {-590, -300, true}, {-640, -300, false}, {590, -590, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        Point p = floorPointOnScreen(c.x, -600, c.z);
        ASSERT_TRUE(p.x >= 0 && p.x < VIRTUAL_WIDTH && p.y >= 0 && p.y < VIRTUAL_HEIGHT);
        bool any = false;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                any = any || lit(frame.at(p.x + dx, p.y + dy));
        EXPECT_EQ(any, c.drawn);
    }
    Point centre = floorPointOnScreen(0, -600, 0);
    for (int x = 0; x < VIRTUAL_WIDTH; x += 4)
        EXPECT_FALSE(lit(frame.at(x, centre.y - 200))) << x;
}

// Squares 2 and 3 breathe between half sizes 200 and 600 in opposite phase;
// each record turns at its own speed; leaving gives the sizes back to the
// tunnel.
TEST_F(ArmScreenTest, TheSpiralFloorBreathesAndTurns)
{
    useInterfacePictures();
    armEntryMode = 1;
    enterArmScreen();
    EXPECT_FLOAT_EQ(tunnelPulseSizes[0][0], 200);
    EXPECT_FLOAT_EQ(tunnelPulseSizes[1][0], 600);
    float low = 1000, high = 0;
    for (int frame = 0; frame < 500; frame++) {
        drawSpiralFloor();
        float a = tunnelPulseSizes[0][0], b = tunnelPulseSizes[1][0];
        ASSERT_NEAR(a + b, 800, 0.01f) << frame;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_NEAR(low, 200, 2.01f);
    EXPECT_NEAR(high, 600, 2.01f);
    initSpiralFloor();
    frameFactor = 2;
    drawSpiralFloor();
    const float turns[SPIRAL_FLOOR_RECORDS] = {0.3f, -0.7f, -3, 3, -0.36f, 0.36f};
    for (int i = 0; i < SPIRAL_FLOOR_RECORDS; i++)
        EXPECT_FLOAT_EQ(spiralFloor[i].angle, turns[i]) << i;
    armPhase = ARM_OPEN;
    leaveArmScreen(0);
    EXPECT_FLOAT_EQ(tunnelPulseSizes[0][0], 10);
    EXPECT_FLOAT_EQ(tunnelPulseSizes[1][0], 48);
}

// During the flight in the corridor is the main menu's for the menu, the
// lobby's purple and red for the lobby and none for the player set-up;
// only the lobby's advances the walls' pulse.
TEST_F(ArmScreenTest, TheFlightInShowsTheCorridorOfTheEntry)
{
    useInterfacePictures();
    struct Case {
        int entry;
        bool drawn, red, pulses;
    } cases[] = {{1, true, false, false}, {2, false, false, false}, {3, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        armEntryMode = c.entry;
        enterArmScreen();
        menuPulse = 50;
        menuPulseStep = 1;
        setProjection(PROJECTION_ORTHO); // as the frame before left it
        clearFrame();
        drawArmScreen();
        FramePixels frame;
        double r = 0, g = 0, b = 0;
        int count = 0;
        for (int y = 0; y < VIRTUAL_HEIGHT; y++)
            for (int x = 0; x < VIRTUAL_WIDTH; x++) {
                Pixel p = frame.at(x, y);
                if (p.brightest() == 0)
                    continue;
                r += p.r;
                g += p.g;
                b += p.b;
                count++;
            }
        EXPECT_EQ(count > 500, c.drawn) << count;
        if (count) {
            EXPECT_EQ(r > 1.5 * g && r > 1.2 * b, c.red) << r / count << " " << g / count << " " << b / count;
        }
        EXPECT_EQ(menuPulse != 50, c.pulses);
    }
}

} // namespace
