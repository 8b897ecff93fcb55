/*
 * Builds the box shapes and the two skeletons of a jointed sample machine, with the tables that
 * name them. The node index ties the data together: testMachineParts, the node list in
 * standingSkeleton and the key assignments in walkingSkeleton all use the same order. The walk is
 * the standing skeleton with keys added and linked before encoding.
 */
#include "tools/writers/test_machine.h"

#include "tools/writers/shape_writer.h"
#include "tools/writers/skeleton_writer.h"

#include <cmath>

// Hip, body, head, left thigh and shin, right thigh and shin, then the two arms. Each name must
// match an item of makeTestMachineShapes; six shapes serve the nine parts.
const UnitPartInfo testMachineParts[TEST_MACHINE_PART_COUNT] = {
    {"TESTMECH\\HIP", 1}, {"TESTMECH\\BODY", 1},  {"TESTMECH\\HEAD", 1}, {"TESTMECH\\THIGH", 1}, {"TESTMECH\\SHIN", 1},
    {"TESTMECH\\THIGH", 1}, {"TESTMECH\\SHIN", 1}, {"TESTMECH\\ARM", 1},  {"TESTMECH\\ARM", 1},
};

const UnitPoseInfo testMachinePoses[TEST_MACHINE_POSE_COUNT] = {{"TESTMECH\\WALK"}, {"TESTMECH\\STAND"}};

static std::vector<uint8_t> boxBytes(Vec3 min, Vec3 max, const char* texture)
{
    return encodeShp(makeBoxShapeFrom(min, max, texture));
}

std::vector<PackItem> makeTestMachineShapes()
{
    // Each box is placed around its joint at the origin. Limbs run from y = 0 downwards, so a
    // rotation swings them from their upper end, while body and head rise from y = 0.
    return {
        {"TESTMECH\\HIP", boxBytes({-40, -20, -30}, {40, 20, 30}, "PANEL")},
        {"TESTMECH\\BODY", boxBytes({-60, 0, -45}, {60, 120, 45}, "HULL")},
        {"TESTMECH\\HEAD", boxBytes({-25, 0, -30}, {25, 40, 35}, "HULL")},
        {"TESTMECH\\THIGH", boxBytes({-15, -110, -18}, {15, 0, 18}, "PANEL")},
        {"TESTMECH\\SHIN", boxBytes({-13, -110, -16}, {13, 0, 30}, "HULL")},
        {"TESTMECH\\ARM", boxBytes({-12, -90, -12}, {12, 0, 12}, "PANEL")},
    };
}

static const float DEGREES = 3.14159265f / 180;

// Five keys a second, the last equal to the first so the cycle loops.
static const int keyTimes[5] = {0, 250, 500, 750, 1000};

static std::vector<RotationKey> swingAboutX(const float degrees[5])
{
    std::vector<RotationKey> keys;
    for (int k = 0; k < 5; k++) {
        RotationKey key = {};
        key.time = keyTimes[k];
        // An absolute angle about the x axis, converted to radians. Duration and delta stay zero
        // until linkSkeletonKeys fills them.
        key.rotation = {degrees[k] * DEGREES, 1, 0, 0};
        keys.push_back(key);
    }
    return keys;
}

static std::vector<PositionKey> bobbing(Vec3 rest, float depth)
{
    std::vector<PositionKey> keys;
    for (int k = 0; k < 5; k++) {
        PositionKey key = {};
        key.time = keyTimes[k];
        // Odd keys are lowered: a rest height of 220 with depth 8 gives 220, 212, 220, 212, 220,
        // two dips in a cycle.
        key.position = {rest.x, rest.y - (k % 2 ? depth : 0), rest.z};
        keys.push_back(key);
    }
    return keys;
}

static SkeletonSource standingSkeleton()
{
    const Rotation none = {0, 1, 0, 0};
    SkeletonSource s;
    s.duration = 1000;
    // Positions are offsets from the parent, and a parent comes before its children. The left shin
    // joint thus stands at 220 - 10 - 110 = 100 when nothing is rotated.
    s.nodes = {
        {"HIP", -1, {0, 220, 0}, none, {}, {}},     {"BODY", 0, {0, 20, 0}, none, {}, {}},
        {"HEAD", 1, {0, 120, 0}, none, {}, {}},     {"LTHIGH", 0, {-28, -10, 0}, none, {}, {}},
        {"LSHIN", 3, {0, -110, 0}, none, {}, {}},   {"RTHIGH", 0, {28, -10, 0}, none, {}, {}},
        {"RSHIN", 5, {0, -110, 0}, none, {}, {}},   {"LARM", 1, {-75, 110, 0}, none, {}, {}},
        {"RARM", 1, {75, 110, 0}, none, {}, {}},
    };
    return s;
}

// Legs swing in opposite phase, knees bend on the way forward, arms swing
// against their legs, the hip dips at every step. The machine faces +z.
static SkeletonSource walkingSkeleton()
{
    SkeletonSource s = standingSkeleton();
    // The left knee bends most, 45 degrees at 750 ms, while its thigh passes from 25 to -25. The
    // right leg does the same half a cycle earlier, at 250 ms.
    static const float leftThigh[5] = {-25, 0, 25, 0, -25};
    static const float rightThigh[5] = {25, 0, -25, 0, 25};
    static const float leftShin[5] = {10, 5, 10, 45, 10};
    static const float rightShin[5] = {10, 45, 10, 5, 10};
    static const float leftArm[5] = {20, 0, -20, 0, 20};
    static const float rightArm[5] = {-20, 0, 20, 0, -20};
    // The other nodes descend from the hip, so its bobbing carries the whole machine.
    s.nodes[0].positionKeys = bobbing(s.nodes[0].position, 8);
    s.nodes[3].rotationKeys = swingAboutX(leftThigh);
    s.nodes[4].rotationKeys = swingAboutX(leftShin);
    s.nodes[5].rotationKeys = swingAboutX(rightThigh);
    s.nodes[6].rotationKeys = swingAboutX(rightShin);
    s.nodes[7].rotationKeys = swingAboutX(leftArm);
    s.nodes[8].rotationKeys = swingAboutX(rightArm);
    linkSkeletonKeys(s);
    return s;
}

std::vector<PackItem> makeTestMachineSkeletons()
{
    return {
        {"TESTMECH\\WALK", encodeSke(walkingSkeleton())},
        {"TESTMECH\\STAND", encodeSke(standingSkeleton())},
    };
}
