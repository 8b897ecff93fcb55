/*
 * Sets up a complete scene in the constructor and then draws it frame by frame. A unit is first
 * built with addUnit; each frame then runs beginFrame, queueUnit for the units wanted, and render.
 * The scene's texture manager replaces the global one for the scene's lifetime, so overlapping
 * scenes must be destroyed in reverse order of creation.
 */
#include "tools/writers/machine_scene.h"

#include "foundation/math/matrix_stack.h"
#include "foundation/platform/gl_window.h"
#include "tools/writers/test_machine.h"

#include <GL/gl.h>

// Width and height of each pool, in the order the texture manager receives them below.
static const int poolSizes[TEXTURE_POOL_COUNT][2] = {{64, 64},   {128, 64},  {256, 64},
                                                     {128, 128}, {256, 128}, {256, 256}};

MachineScene::MachineScene(int width, int height) : previousManager(textureManagerPtr)
{
    glViewport(0, 0, width, height);
    glWindowSetDefaults();
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++) {
        pools[i].reset(new Texture);
        pools[i]->initBy(".", 16, TEXTURE_FILE_PACK, poolSizes[i][0], poolSizes[i][1], 1, 0);
    }
    textures.initBy(pools[0].get(), pools[1].get(), pools[2].get(), pools[3].get(), pools[4].get(), pools[5].get());
    textureManagerPtr = &textures;
    ShapeManager::initItemFile();
    SkeletonManager::initItemFile();
    shapes.initBy(nullptr, 16, SHAPE_FILE_PACK, 200000, nullptr, 0);
    skeletons.initBy(nullptr, 4, SKELETON_FILE_PACK, 20000, nullptr, 0);

    light.addAmbientFactorBy({40, 40, 48, 255});
    Vec3 direction = {-0.8f, -0.5f, -0.3f};
    // The components above have a length of about 0.99, so they are scaled to a unit vector.
    direction.normalize();
    light.addDirectionalFactorBy({235, 228, 215, 255}, direction);

    MatrixStack stack;
    // The cast avoids integer division, which would turn 800 / 600 into 1.
    stack.perspective(45, (float)width / height, 10, 5000);
    projection = stack.top();
    // Clears the projection from the stack, so that the camera matrix holds the view alone.
    stack.loadIdentity();
    stack.lookAt(480, 360, 760, 0, 200, 0, 0, 1, 0);
    camera = stack.top();
    viewVolume.initBy(4000, 100, 4000, 400, 100, 100, nullptr, 0);
}

MachineScene::~MachineScene()
{
    textureManagerPtr = previousManager;
}

void MachineScene::addUnit(Unit& unit)
{
    unit.loadFrom(&shapes, &skeletons, TEST_MACHINE_PART_COUNT, testMachineParts, TEST_MACHINE_POSE_COUNT,
                  testMachinePoses, 1, &light, nullptr, nullptr, 0);
}

void MachineScene::beginFrame()
{
    viewVolume.beginFrame();
    viewVolume.setMatrixBy(&projection, &camera);
}

void MachineScene::queueUnit(Unit& unit, float fraction, const Matrix4& base)
{
    // The pose comes first because the part matrices are computed for it, and the unit is queued
    // after both.
    unit.setPoseBy(0, fraction);
    unit.computePartMatricesBy(&base);
    unit.renderBy(&viewVolume, &light, nullptr, 1);
}

void MachineScene::render()
{
    glClearColor(0.32f, 0.42f, 0.55f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    viewVolume.renderBy(RENDER_NORMAL, 0);
}
