// The camera and the per-frame screen data derived from it.
#include "world/stage.h"

#include "foundation/math/matrix_stack.h"
#include "foundation/render/view_volume.h"

void Stage::setCameraBy(const Vec3& newEye, const Vec3& newDirection, const Vec3& newUp, float fov, int width,
                        int height, float nearDistance, float farDistance, float dt)
{
    eye = newEye;
    direction = newDirection;
    up = newUp;

    MatrixStack stack;
    Vec3 centre = eye + direction;
    stack.lookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    modelView = stack.top();
    fieldOfView = fov;
    viewportWidth = width;
    viewportHeight = height;
    nearPlane = nearDistance;
    farPlane = farDistance;
    stack.loadIdentity();
    stack.perspective(fov, (float)width / (float)height, nearDistance, farDistance);
    projection = stack.top();
    multiplyMatrixBy(viewProjection, projection, modelView);

    if (!frozen())
        updateObjectVisibilityBy(dt);
}

static bool insideClipVolume(const float clip[4])
{
    float w = clip[3];
    return -w < clip[0] && clip[0] < w && -w < clip[1] && clip[1] < w && -w < clip[2] && clip[2] < w;
}

// Glowing objects fade in while the eye sees them and out while it does not.
void Stage::updateObjectVisibilityBy(float dt)
{
    for (int slot = 0; slot < objectCount; slot++) {
        ZoneObject& object = objectPool[slot];
        if (!object.active || !(object.flags & OBJECT_GLOW))
            continue;
        transformPointBy(object.clipPosition, viewProjection, object.position);
        if (insideClipVolume(object.clipPosition) && !checkLineBy(eye, object.position, nullptr)) {
            object.visibility += dt * 4;
            if (object.visibility > 1)
                object.visibility = 1;
        } else {
            object.visibility -= dt * 4;
            if (object.visibility < 0)
                object.visibility = 0;
        }
    }
}
