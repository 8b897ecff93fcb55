#pragma once

#include "foundation/image/texture.h"
#include "foundation/image/texture_manager.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/render/unit.h"
#include "foundation/model/light.h"
#include "foundation/render/view_volume.h"

#include <memory>

// The test machine of the sample data standing in a lit scene, for the
// builder's render command, render tests and benchmarks. Needs a current GL
// context and the sample data directory as the current directory: the six
// texture pools over its packs, the shape and skeleton packs, a light of an
// ambient and a directional factor, and a camera looking at the machine.
class MachineScene {
public:
    MachineScene(int width, int height);
    ~MachineScene();
    MachineScene(const MachineScene&) = delete;
    MachineScene& operator=(const MachineScene&) = delete;

    // Builds another unit of the machine (shaded colour buffers); its place
    // in the scene is `base`.
    void addUnit(Unit& unit);
    // Poses a unit at `fraction` of the walk and queues it at `base`.
    void queueUnit(Unit& unit, float fraction, const Matrix4& base);
    void beginFrame();
    // Clears and draws what was queued.
    void render();

    Matrix4 projection;
    Matrix4 camera;
    Light light;
    ViewVolume viewVolume;

private:
    std::unique_ptr<Texture> pools[TEXTURE_POOL_COUNT];
    TextureManager textures;
    TextureManager* previousManager;
    ShapeManager shapes;
    SkeletonManager skeletons;
};
