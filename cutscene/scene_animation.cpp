/*
 * Poses the objects of a scene for one frame and decides which meshes are in view. For each track
 * it first samples the keys and joins every object to its parent's pose, then hands the finished
 * positions and rotations to nodes, cameras and lights by kind. The two passes stay apart because
 * an aimed camera or a spot reads the entry after its own. Meshes are transformed from the
 * untouched source into the node's copy, so no error builds up from frame to frame.
 */
#include "cutscene/scene_animation.h"

#include <cstring>

static const SceneQuaternion identityRotation = {0.0f, 0.0f, 0.0f, 1.0f};

void resetSceneCamera(SceneCamera* camera)
{
    memset(camera, 0, sizeof(*camera));
    camera->up = {0.0f, 1.0f, 0.0f};
    camera->side = {1.0f, 0.0f, 0.0f};
    camera->viewDirection = {0.0f, 0.0f, -1.0f};
}

// Key frames are int32 but the search works on the frame's low 16 bits.
static int keyFrameOf(float frame)
{
    // Written as a negation so that NaN takes this branch too; converting NaN or an out-of-range
    // value to int is undefined.
    if (!(frame > -2147483648.0f))
        return 0;
    if (frame >= 2147483647.0f)
        return 0xFFFF;
    return (int)frame & 0xFFFF;
}

template <typename Key> static int findKey(const Key* keys, int count, float frame)
{
    int f = keyFrameOf(frame);
    int found = -1;
    // Needs keys in ascending frame order, as it stops at the first later one. With keys at 0, 10
    // and 20, frame 15.7 gives index 1; of two keys on the same frame the later wins.
    for (int k = 0; k < count && keys[k].frame <= f; k++)
        found = k;
    return found;
}

int findSceneKeyBy(const ScenePositionKey* keys, int count, float frame)
{
    return findKey(keys, count, frame);
}

int findSceneKeyBy(const SceneRotationKey* keys, int count, float frame)
{
    return findKey(keys, count, frame);
}

void applyPositionKeysBy(int object, SceneTrack* track, float frame)
{
    const SceneTrackEntry* entry = &track->entries[object];
    int k = findSceneKeyBy(entry->positionKeys, entry->positionKeyCount, frame);
    // Before the first key, or with no keys at all, the object rests at its base position.
    if (k < 0) {
        track->positions[object] = track->basePositions[object];
        return;
    }
    const ScenePositionKey* from = &entry->positionKeys[k];
    // Past the last key both ends are that key, which keeps the read inside the array.
    const ScenePositionKey* to = k + 1 < entry->positionKeyCount ? from + 1 : from;
    float f0 = (float)from->frame, f1 = (float)to->frame;
    track->positions[object] = {sceneLinearStep(from->value.x, to->value.x, f0, frame, f1),
                                sceneLinearStep(from->value.y, to->value.y, f0, frame, f1),
                                sceneLinearStep(from->value.z, to->value.z, f0, frame, f1)};
}

static SceneQuaternion quaternionOfKey(const SceneRotationKey* key)
{
    return sceneQuaternionOf(key->direction, key->angle);
}

void applyRotationKeysBy(int object, SceneTrack* track, float frame)
{
    const SceneTrackEntry* entry = &track->entries[object];
    // The base rotation counts only when there are no keys.
    if (entry->rotationKeyCount == 0) {
        const SceneRotation* base = &track->baseRotations[object];
        track->rotations[object] = sceneQuaternionOf({base->x, base->y, base->z}, base->angle);
        return;
    }
    const SceneRotationKey* keys = entry->rotationKeys;
    int k = findSceneKeyBy(keys, entry->rotationKeyCount, frame);
    // Unlike a position, a rotation before its first key takes that key's value, not the base.
    if (k < 0) {
        track->rotations[object] = quaternionOfKey(&keys[0]);
        return;
    }
    // Each key turns on from the one before it.
    SceneQuaternion accumulated = quaternionOfKey(&keys[0]);
    // The product is rebuilt from the first key on each call, so frames can be asked for in any
    // order, at a cost that grows with the key index.
    for (int j = 1; j <= k; j++)
        accumulated = sceneMultiply(accumulated, quaternionOfKey(&keys[j]));
    // At the last key n equals k, so t is set to 0 instead of dividing by zero. Between keys at 10
    // and 20, frame 12.5 gives t 0.25.
    int n = k + 1 < entry->rotationKeyCount ? k + 1 : k;
    SceneQuaternion next = sceneMultiply(accumulated, quaternionOfKey(&keys[n]));
    float fk = (float)keys[k].frame, fn = (float)keys[n].frame;
    float t = fn == fk ? 0.0f : (frame - fk) / (fn - fk);
    track->rotations[object] = sceneSlerp(accumulated, next, t);
}

int isBoxVisibleBy(SceneVector eye, SceneVector viewDirection, SceneVector boxMinimum, SceneVector boxMaximum)
{
    for (int corner = 0; corner < 8; corner++) {
        // The three bits of corner pick minimum or maximum for x, y and z: corner 5 (binary 101)
        // is maximum x, minimum y, maximum z.
        SceneVector p = {corner & 1 ? boxMaximum.x : boxMinimum.x, corner & 2 ? boxMaximum.y : boxMinimum.y,
                         corner & 4 ? boxMaximum.z : boxMinimum.z};
        if (sceneDot(sceneSubtract(p, eye), viewDirection) >= 0.0f)
            return 1;
    }
    return 0;
}

static SceneVector vertexOf(const float* array, int i)
{
    return {array[i * 3], array[i * 3 + 1], array[i * 3 + 2]};
}

void cullSceneNodesBy(SceneNode* node, const float matrix[16], const SceneCamera* camera)
{
    const ScenePart* source = &node->mesh->part;
    ScenePart* copy = &node->copy;
    // An empty mesh has no vertex to start a box from, so it is hidden and its old box is left
    // alone.
    if (source->vertexCount == 0) {
        node->visible = 0;
        return;
    }
    SceneVector low = {0, 0, 0}, high = {0, 0, 0};
    for (int i = 0; i < source->vertexCount; i++) {
        SceneVector p = sceneApplyPoint(matrix, vertexOf(source->positions, i));
        copy->positions[i * 3] = p.x;
        copy->positions[i * 3 + 1] = p.y;
        copy->positions[i * 3 + 2] = p.z;
        // The first vertex starts the box; growing it from the zero vectors would stretch it to
        // the origin.
        if (i == 0) {
            low = high = p;
            continue;
        }
        low = {p.x < low.x ? p.x : low.x, p.y < low.y ? p.y : low.y, p.z < low.z ? p.z : low.z};
        high = {p.x > high.x ? p.x : high.x, p.y > high.y ? p.y : high.y, p.z > high.z ? p.z : high.z};
    }
    node->boxMinimum = low;
    node->boxMaximum = high;
    node->visible = isBoxVisibleBy(camera->eye, camera->viewDirection, low, high);
}

static void setTranslation(float m[16], SceneVector p)
{
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
}

// Parents precede their children, so one pass in order composes the chain.
static void composeTrackBy(SceneTrack* track, float frame)
{
    for (int i = 0; i < track->objectCount; i++) {
        applyPositionKeysBy(i, track, frame);
        applyRotationKeysBy(i, track, frame);
        int parent = track->entries[i].parent;
        SceneQuaternion parentRotation = parent < 0 ? identityRotation : track->rotations[parent];
        // The parent's entry already holds its composed rotation, so this one multiplication takes
        // in all ancestors.
        track->rotations[i] = sceneMultiply(track->rotations[i], parentRotation);
        if (parent < 0)
            continue;
        float m[16];
        sceneRotationMatrixOf(parentRotation, m);
        // The offset is turned by the parent's rotation and then added: with an unturned parent at
        // (10, 0, 0), an offset of (0, 2, 0) ends at (10, 2, 0).
        track->positions[i] = sceneAdd(track->positions[parent], sceneApplyVector(m, track->positions[i]));
    }
}

static void placeNodeBy(SceneTrack* track, int i, const SceneCamera* camera)
{
    SceneNode* node = (SceneNode*)track->objects[i];
    sceneRotationMatrixOf(track->rotations[i], node->matrix);
    setTranslation(node->matrix, track->positions[i]);
    cullSceneNodesBy(node, node->matrix, camera);
}

static void placeCameraBy(SceneTrack* track, int i, SceneCamera* camera)
{
    SceneVector position = track->positions[i];
    setTranslation(camera->matrix, position);
    camera->eye = position;
    camera->up = sceneApplyVector(camera->matrix, {0.0f, 1.0f, 0.0f});
    camera->viewDirection = sceneNormalise(sceneSubtract(camera->target, camera->eye));
    camera->side = sceneApplyVector(camera->matrix, {1.0f, 0.0f, 0.0f});
}

static void aimCameraBy(SceneTrack* track, int i, SceneCamera* camera)
{
    SceneVector position = track->positions[i];
    sceneRotationMatrixOf(track->rotations[i], camera->matrix);
    setTranslation(camera->matrix, position);
    camera->eye = position;
    // The target is the next entry of the same track, so an aimed camera needs one entry after it.
    camera->target = track->positions[i + 1];
    camera->viewDirection = sceneNormalise(sceneSubtract(camera->target, camera->eye));
    camera->up = sceneApplyVector(camera->matrix, {0.0f, 0.0f, -1.0f});
    camera->side = sceneNormalise(sceneCross(camera->viewDirection, camera->up));
}

void animateSceneNodesBy(SceneTrack* tracks, SceneCamera* camera, float frame)
{
    for (SceneTrack* track = tracks; track; track = track->next) {
        composeTrackBy(track, frame);
        for (int i = 0; i < track->objectCount; i++) {
            switch (track->kinds[i]) {
            case SCENE_OBJECT_NODE:
                placeNodeBy(track, i, camera);
                break;
            case SCENE_OBJECT_CAMERA:
                placeCameraBy(track, i, camera);
                break;
            case SCENE_OBJECT_AIMED_CAMERA:
                aimCameraBy(track, i, camera);
                i++; // the target is not an object of its own
                break;
            case SCENE_OBJECT_LIGHT:
                ((SceneLight*)track->objects[i])->position = track->positions[i];
                break;
            case SCENE_OBJECT_SPOT: {
                SceneLight* light = (SceneLight*)track->objects[i];
                light->position = track->positions[i];
                light->direction = sceneNormalise(sceneSubtract(track->positions[i + 1], light->position));
                i++;
                break;
            }
            default:
                break;
            }
        }
    }
}
