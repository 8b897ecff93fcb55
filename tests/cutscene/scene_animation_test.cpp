/*
 * Checks the arithmetic that poses a cutscene at a given frame. The lower tests call key search,
 * key interpolation, slerp and the box test directly; the others build a small scene in memory,
 * read it into a player and pose the whole track, then look at the camera, nodes and lights.
 * Results are left in the track's position and rotation arrays, indexed like the track's objects,
 * and in the player itself. Expected values are worked out by hand or from the scene's own matrix
 * helpers, and compared within a small tolerance.
 */
#include "cutscene/scene_animation.h"
#include "tests/cutscene/scene_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

static const float white[4] = {1, 1, 1, 1};
static const float quarterTurn = (float)M_PI / 2;

static void expectVector(SceneVector v, float x, float y, float z, const char* what = "")
{
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.z, z, 1e-4) << what;
}

// A track of one object with the given keys, base position (7, 8, 9).
static std::unique_ptr<ScenePlayer> keyedScene(const std::vector<ScenePositionKeySource>& positions,
                                               const std::vector<SceneRotationKeySource>& rotations)
{
    // The single object replaces the fixture's own, so its results land at index 0 of the track's
    // arrays.
    SceneFileSource scene = makeQuadScene(white);
    SceneObjectSource object = sceneTargetAt(7, 8, 9);
    object.positionKeys = positions;
    object.rotationKeys = rotations;
    // Axis x, y, z and then the angle: a quarter turn about x. The rotation keys in these tests
    // turn about z, so a fallback to the base rotation cannot be mistaken for a key.
    object.baseRotation[0] = 1;
    object.baseRotation[1] = 0;
    object.baseRotation[2] = 0;
    object.baseRotation[3] = quarterTurn;
    scene.tracks[0].objects = {object};
    return readTestScene(scene);
}

// The search returns the last key whose frame has been reached, or -1 before the first one and for
// an empty list. With keys at 5, 10 and 20, frame 9.99 still belongs to key 0 and frame 10 to key
// 1.
TEST(SceneAnimation, KeySearch)
{
    const ScenePositionKey keys[3] = {{5, {}}, {10, {}}, {20, {}}};
    const struct {
        float frame;
        // For the last case, 65536 + 12 counts as frame 12 and so finds key 1; taken whole it
        // would lie past the last key and give 2.
        int key;
    } cases[] = {{0, -1}, {4.9f, -1}, {5, 0}, {9.99f, 0}, {10, 1}, {19.5f, 1}, {20, 2}, {500, 2},
                 {65536 + 12, 1}}; // the frame's low 16 bits
    for (const auto& c : cases)
        EXPECT_EQ(findSceneKeyBy(keys, 3, c.frame), c.key) << "frame " << c.frame;
    EXPECT_EQ(findSceneKeyBy(keys, 0, 7), -1);
}

// Between two keys the position is blended linearly: frame 2.5 is a quarter of the way from key 0
// to key 10, so (10, 20, -10) gives (2.5, 5, -2.5). Past the last key its position holds.
TEST(SceneAnimation, PositionKeysInterpolateAndHold)
{
    auto player = keyedScene({{0, 0, 0, 0}, {10, 10, 20, -10}}, {});
    SceneTrack* track = player->tracks;
    const struct {
        float frame;
        float x, y, z;
    } cases[] = {{0, 0, 0, 0}, {2.5f, 2.5f, 5, -2.5f}, {10, 10, 20, -10}, {12, 10, 20, -10}};
    for (const auto& c : cases) {
        applyPositionKeysBy(0, track, c.frame);
        expectVector(track->positions[0], c.x, c.y, c.z);
    }
    // The keys start at frame 5, so at frame 3 no key applies yet and the base position shows.
    // Rotation keys behave differently here: before the first of them, key 0 is used already.
    auto late = keyedScene({{5, 1, 1, 1}, {10, 2, 2, 2}}, {});
    applyPositionKeysBy(0, late->tracks, 3);
    expectVector(late->tracks->positions[0], 7, 8, 9, "before the first key: the base position");
    auto none = keyedScene({}, {});
    applyPositionKeysBy(0, none->tracks, 3);
    expectVector(none->tracks->positions[0], 7, 8, 9, "no keys");
}

static void expectQuaternion(SceneQuaternion q, SceneQuaternion e, const char* what)
{
    // q and -q are the same rotation.
    float sign = q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(q.x * sign, e.x, 1e-4) << what;
    EXPECT_NEAR(q.y * sign, e.y, 1e-4) << what;
    EXPECT_NEAR(q.z * sign, e.z, 1e-4) << what;
    EXPECT_NEAR(q.w * sign, e.w, 1e-4) << what;
}

static SceneQuaternion aboutZ(float angle)
{
    return {0, 0, sinf(angle / 2), cosf(angle / 2)};
}

// A rotation key is a turn relative to the key before it, not an absolute pose. Three quarter
// turns therefore reach 0.25, 0.5 and 0.75 of a turn, and frame 15 lies half way between the last
// two: 0.5 + 0.125 = 0.625.
TEST(SceneAnimation, RotationKeysAccumulateAndSlerp)
{
    // A key's fields are the frame, the angle and then the axis.
    auto player = keyedScene({}, {{0, quarterTurn, 0, 0, 1}, {10, quarterTurn, 0, 0, 1}, {20, quarterTurn, 0, 0, 1}});
    SceneTrack* track = player->tracks;
    const struct {
        float frame;
        float turns;
        const char* what;
    } cases[] = {{0, 0.25f, "key 0"},
                 {5, 0.375f, "between keys 0 and 1"},
                 {10, 0.5f, "key 1 adds to key 0"},
                 {15, 0.625f, "half way from half a turn to three quarters"},
                 {20, 0.75f, "last key"},
                 {40, 0.75f, "past the last key"}};
    for (const auto& c : cases) {
        applyRotationKeysBy(0, track, c.frame);
        // The cases count whole turns, so the factor of two pi makes them radians.
        expectQuaternion(track->rotations[0], aboutZ(c.turns * 2 * (float)M_PI), c.what);
    }
    auto late = keyedScene({}, {{8, quarterTurn, 0, 0, 1}, {9, quarterTurn, 0, 0, 1}});
    applyRotationKeysBy(0, late->tracks, 2);
    expectQuaternion(late->tracks->rotations[0], aboutZ(quarterTurn), "before the first key: key 0");
    auto none = keyedScene({}, {});
    applyRotationKeysBy(0, none->tracks, 2);
    expectQuaternion(none->tracks->rotations[0], {sinf(quarterTurn / 2), 0, 0, cosf(quarterTurn / 2)},
                     "no keys: the base rotation");
}

TEST(SceneAnimation, SlerpTakesTheShortWayAndBlendsNearlyEqualRotations)
{
    // The two differ by 0.2 radians. Their plain average has w = 0.9938, while a true slerp would
    // give cos(0.1) = 0.9950; the gap is wider than the tolerance, so the test does tell the two
    // methods apart.
    SceneQuaternion a = aboutZ(0.1f), b = aboutZ(0.3f);
    // Close rotations blend linearly, unnormalised, after the sign is matched.
    SceneQuaternion negatedB = {-b.x, -b.y, -b.z, -b.w};
    expectQuaternion(sceneSlerp(a, negatedB, 0.5f), {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, (a.w + b.w) / 2},
                     "opposite signs");
    // At 1.9 radians apart the blend follows the arc at constant speed: a quarter of the way is
    // 0.1 + 0.475 = 0.575 radians.
    SceneQuaternion far = aboutZ(2.0f);
    expectQuaternion(sceneSlerp(a, far, 0.25f), aboutZ(0.1f + 0.25f * 1.9f), "arc");
    // Equal inputs have no angle between them, where the slerp formula would divide by the sine of
    // zero.
    expectQuaternion(sceneSlerp(a, a, 0.7f), a, "equal");
}

// Every child sits at its parent's position plus the parent's rotation
// applied to its own position; rotations compose down the chain.
TEST(SceneAnimation, ParentChain)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneObjectSource root = sceneTargetAt(10, 0, 0);
    root.rotationKeys = {{0, quarterTurn, 0, 0, 1}};
    SceneObjectSource child = sceneTargetAt(1, 0, 0);
    // The parent is given as an index into the same track's object list, so the order of the list
    // below matters: root 0, child 1, grandchild 2.
    child.parent = 0;
    child.rotationKeys = {{0, quarterTurn, 0, 0, 1}};
    SceneObjectSource grandchild = sceneTargetAt(1, 0, 0);
    grandchild.parent = 1;
    // Without rotation keys the base rotation counts, and an angle of 0 means the grandchild adds
    // no turn of its own.
    grandchild.baseRotation[3] = 0;
    scene.tracks[0].objects = {root, child, grandchild};
    auto player = readTestScene(scene);
    SceneTrack* track = player->tracks;
    animateSceneNodesBy(track, &player->camera, 0);

    float m[16];
    sceneRotationMatrixOf(aboutZ(quarterTurn), m);
    SceneVector turned = sceneApplyVector(m, {1, 0, 0});
    // This matrix takes x to -y for a positive angle about z. The child therefore ends at (10, -1,
    // 0), and after the child's half turn in total the grandchild ends at (9, -1, 0).
    expectVector(turned, 0, -1, 0, "the matrix of the rotation");
    expectVector(track->positions[1], 10 + turned.x, turned.y, turned.z, "child");
    expectQuaternion(track->rotations[1], aboutZ(2 * quarterTurn), "child rotation");
    sceneRotationMatrixOf(track->rotations[1], m);
    SceneVector again = sceneApplyVector(m, {1, 0, 0});
    expectVector(track->positions[2], track->positions[1].x + again.x, track->positions[1].y + again.y,
                 track->positions[1].z + again.z, "grandchild");
}

// An aimed camera takes its eye from its own object and its target from the object right after it
// in the track. View, up and side are unit vectors derived from those two points, so they change
// when only the eye moves.
TEST(SceneAnimation, AimedCameraLooksAtTheNextObject)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneObjectSource camera = sceneCameraAt(0, 0, 10);
    camera.positionKeys = {{0, 0, 0, 10}, {10, 10, 0, 10}};
    scene.tracks[0].objects = {camera, sceneTargetAt(0, 0, 0)};
    auto player = readTestScene(scene);
    animateSceneNodesBy(player->tracks, &player->camera, 0);
    const SceneCamera* c = &player->camera;
    expectVector(c->eye, 0, 0, 10, "eye");
    expectVector(c->target, 0, 0, 0, "target");
    expectVector(c->viewDirection, 0, 0, -1, "view direction");
    expectVector(c->up, 0, 1, 0, "up");
    expectVector(c->side, 1, 0, 0, "side");
    animateSceneNodesBy(player->tracks, &player->camera, 10);
    expectVector(c->eye, 10, 0, 10, "moved eye");
    // The eye at (10, 0, 10) looks along (-10, 0, -10), whose length is 10 times the root of 2.
    float r = 1 / sqrtf(2);
    expectVector(c->viewDirection, -r, 0, -r, "moved view direction");
}

TEST(SceneAnimation, CameraKeepingItsTargetTakesTheAimedCamerasRotation)
{
    SceneFileSource scene = makeQuadScene(white);
    // This camera has no target object after it. Coming last, it replaces the eye of the aimed
    // camera but leaves the target that camera set.
    SceneObjectSource keeper;
    keeper.kind = SCENE_OBJECT_CAMERA;
    keeper.basePosition[1] = 5;
    scene.tracks[0].objects = {sceneCameraAt(0, 0, 10), sceneTargetAt(0, 0, 0), keeper};
    auto player = readTestScene(scene);
    animateSceneNodesBy(player->tracks, &player->camera, 0);
    const SceneCamera* c = &player->camera;
    expectVector(c->eye, 0, 5, 0, "eye");
    expectVector(c->target, 0, 0, 0, "kept target");
    expectVector(c->viewDirection, 0, -1, 0, "view direction");
    // The view now points straight down, parallel to y, so y itself could not serve as the up
    // vector.
    expectVector(c->up, 0, 0, 1, "up: the aimed camera's rotation applied to y");
}

// Only the plane through the eye, square to the view, decides. The eye is at z = 5 looking towards
// -z, so a box with a corner at z = 5 or less counts as visible, even one far outside the picture
// to the side.
TEST(SceneAnimation, BoxVisibility)
{
    const SceneVector eye = {0, 0, 5}, view = {0, 0, -1};
    const struct {
        SceneVector low, high;
        int visible;
        const char* what;
    } cases[] = {{{-1, -1, -1}, {1, 1, 1}, 1, "in front"},
                 {{-1, -1, 6}, {1, 1, 8}, 0, "behind the eye"},
                 {{-1, -1, 4}, {1, 1, 8}, 1, "around the eye"},
                 {{-1, -1, 5}, {1, 1, 6}, 1, "a corner in the eye's plane"},
                 {{100, 100, -10}, {101, 101, -9}, 1, "far to the side but in front"}};
    for (const auto& c : cases)
        EXPECT_EQ(isBoxVisibleBy(eye, view, c.low, c.high), c.visible) << c.what;
}

TEST(SceneAnimation, NodesAreTransformedOnTheCpuAndHiddenBehindTheEye)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneObjectSource node = sceneNodeObject(1);
    node.positionKeys = {{0, 0, 0, 0}, {10, 0, 0, 20}};
    node.rotationKeys = {{0, quarterTurn, 0, 0, 1}};
    // The node's object takes the place of the fixture's third one, so the aimed camera and its
    // target before it stay in use.
    scene.tracks[0].objects[2] = node;
    auto player = readTestScene(scene);
    SceneNode* n = player->nodes;
    animateSceneNodesBy(player->tracks, &player->camera, 0);
    EXPECT_EQ(n->visible, 1);
    // Vertex 0 (-1, -1, 0) turned by the node's matrix.
    SceneVector v = sceneApplyPoint(n->matrix, {-1, -1, 0});
    expectVector({n->copy.positions[0], n->copy.positions[1], n->copy.positions[2]}, v.x, v.y, v.z, "vertex");
    expectVector(v, -1, 1, 0, "turned vertex");
    // The box is measured on the turned vertices; a quarter turn maps this square onto itself, so
    // the limits stay at -1 and 1.
    expectVector(n->boxMinimum, -1, -1, 0, "box minimum");
    expectVector(n->boxMaximum, 1, 1, 0, "box maximum");
    EXPECT_EQ(n->mesh->part.positions[0], -1.0f); // the mesh keeps its own coordinates
    EXPECT_EQ(n->copy.normals[2], 1.0f); // normals stay as read

    animateSceneNodesBy(player->tracks, &player->camera, 10); // z = 20, behind the eye at z = 5
    EXPECT_EQ(n->visible, 0);
    // The vertices are moved even in a frame where the node is hidden.
    EXPECT_NEAR(n->copy.positions[2], 20, 1e-4);
}

// The object after an aimed camera only supplies the point to look at, even when it names a node.
// The node keeps its hidden flag from the file, and its first vertex stays at x = -1 instead of
// moving by 3 to 2.
TEST(SceneAnimation, TargetOfAnAimedCameraIsNotAnObjectOfItsOwn)
{
    SceneFileSource scene = makeQuadScene(white);
    scene.nodes[0].visible = 0;
    SceneObjectSource target = sceneNodeObject(1);
    target.basePosition[0] = 3;
    scene.tracks[0].objects = {sceneCameraAt(0, 0, 5), target};
    auto player = readTestScene(scene);
    animateSceneNodesBy(player->tracks, &player->camera, 0);
    expectVector(player->camera.target, 3, 0, 0, "target");
    EXPECT_EQ(player->nodes->visible, 0);
    EXPECT_EQ(player->nodes->copy.positions[0], -1.0f);
}

// A light object finds its light by id. A spot also takes its direction from the object after it:
// from (0, 10, 0) to the origin gives (0, -1, 0) once normalised.
TEST(SceneAnimation, LightsFollowTheirObjects)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneLightSource point, spot;
    point.id = 4;
    spot.kind = 2;
    spot.id = 5;
    scene.lights = {point, spot};
    SceneObjectSource pointObject = sceneTargetAt(1, 2, 3);
    pointObject.kind = SCENE_OBJECT_LIGHT;
    pointObject.id = 4;
    SceneObjectSource spotObject = sceneTargetAt(0, 10, 0);
    spotObject.kind = SCENE_OBJECT_SPOT;
    spotObject.id = 5;
    scene.tracks[0].objects = {pointObject, spotObject, sceneTargetAt(0, 0, 0)};
    auto player = readTestScene(scene);
    animateSceneNodesBy(player->tracks, &player->camera, 0);
    expectVector(player->lights[0].position, 1, 2, 3, "point light");
    expectVector(player->lights[1].position, 0, 10, 0, "spot position");
    expectVector(player->lights[1].direction, 0, -1, 0, "spot direction");
}
