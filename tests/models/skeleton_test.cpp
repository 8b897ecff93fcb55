/*
 * Tests how a skeleton is loaded from binary .ske and text .ase data, and how the matrix of a node
 * is sampled from its keys. The .ske tests encode a small source, write it to a temporary
 * directory and load it back, then check fields, sampled matrices or the text of the fatal report.
 * The .ase tests do the same with scene text, whose Z-up coordinates come out Y-up and whose child
 * transforms come out relative to the parent. Expected matrices are built with MatrixStack or the
 * matrix functions.
 */
#include "foundation/math/matrix_stack.h"
#include "foundation/model/skeleton.h"
#include "tests/models/fatal_report.h"
#include "tests/models/skeleton_keys.h"
#include "tools/writers/skeleton_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

static const float PI = 3.14159265f;

static void expectMatrixNear(const Matrix4& expected, const Matrix4& actual, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

// Leaves both key lists empty; the caller adds the keys it needs.
static SkeletonSourceNode sourceNode(const char* name, int parent, Vec3 position, Rotation rotation)
{
    SkeletonSourceNode node;
    node.name = name;
    node.parent = parent;
    node.position = position;
    node.rotation = rotation;
    return node;
}

// A root that walks from x 0 to 100 while turning a quarter about y, and a
// child with one position key and no rotation keys.
static SkeletonSource walkingSkeleton()
{
    SkeletonSource source;
    source.duration = 1000;
    SkeletonSourceNode root = sourceNode("ROOT", -1, {0, 0, 0}, {0, 0, 1, 0});
    root.positionKeys = {positionKey(0, {0, 0, 0}), positionKey(1000, {100, 0, 0})};
    root.rotationKeys = {rotationKey(0, {0, 0, 1, 0}), rotationKey(1000, {PI / 2, 0, 1, 0})};
    // The rest position 5 6 7 differs from the only key, 1 2 3, so a sampled matrix tells which of
    // the two was used.
    SkeletonSourceNode arm = sourceNode("ARM", 0, {5, 6, 7}, {PI, 1, 0, 0});
    arm.positionKeys = {positionKey(300, {1, 2, 3})};
    SkeletonSourceNode rest = sourceNode("REST", 1, {9, 8, 7}, {PI / 2, 0, 0, 1});
    source.nodes = {root, arm, rest};
    // positionKey and rotationKey set just the time and the value, so this has to run once the
    // keys are in place. It works on source because its nodes are copies of the locals above.
    linkSkeletonKeys(source);
    return source;
}

static void writeFile(const TempDataDir& dir, const char* name, const std::vector<uint8_t>& bytes)
{
    dir.write(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Builds translation · rotation: the stack multiplies on the right, so the turn acts first and the
// position is not rotated. The angle is in degrees, whereas a Rotation holds radians.
static Matrix4 translatedTurn(Vec3 position, float degrees, Vec3 axis)
{
    MatrixStack stack;
    stack.translate(position.x, position.y, position.z);
    stack.rotate(degrees, axis.x, axis.y, axis.z);
    return stack.top();
}

TEST(Skeleton, SkeRoundTripKeepsEveryField)
{
    TempDataDir dir;
    SkeletonSource source = walkingSkeleton();
    writeFile(dir, "walk.ske", encodeSke(source));
    Skeleton skeleton;
    // The upper-case name must find walk.ske, as file names are matched without regard to case.
    skeleton.loadFrom("WALK.SKE", nullptr, 0);
    ASSERT_EQ(skeleton.nodeCount, 3);
    EXPECT_EQ(skeleton.positionKeyCount, 3);
    EXPECT_EQ(skeleton.rotationKeyCount, 2);
    EXPECT_EQ(skeleton.duration, 1000);
    // Three nodes, three position keys and two rotation keys: 336 + 96 + 80 = 512 bytes.
    EXPECT_EQ(skeleton.dataSize, 3 * 112 + 3 * 32 + 2 * 40);
    for (int i = 0; i < 3; i++) {
        const SkeletonNode& node = skeleton.nodes()[i];
        const SkeletonSourceNode& expected = source.nodes[i];
        EXPECT_STREQ(node.name, expected.name.c_str());
        EXPECT_EQ(node.parent, expected.parent);
        EXPECT_EQ(memcmp(&node.position, &expected.position, sizeof(Vec3)), 0);
        EXPECT_EQ(memcmp(&node.rotation, &expected.rotation, sizeof(Rotation)), 0);
        // These two are assertions because the loops below index the source's keys by the loaded
        // counts.
        ASSERT_EQ(node.positionKeyCount, (int)expected.positionKeys.size());
        ASSERT_EQ(node.rotationKeyCount, (int)expected.rotationKeys.size());
        // Comparing the bytes of whole keys covers duration and delta as well, and allows no
        // rounding on the way through the file.
        for (int k = 0; k < node.positionKeyCount; k++)
            EXPECT_EQ(memcmp(&node.positionKeys()[k], &expected.positionKeys[k], sizeof(PositionKey)), 0);
        for (int k = 0; k < node.rotationKeyCount; k++)
            EXPECT_EQ(memcmp(&node.rotationKeys()[k], &expected.rotationKeys[k], sizeof(RotationKey)), 0);
    }
}

TEST(Skeleton, NodeMatrixAtStartEndAndBetweenKeys)
{
    TempDataDir dir;
    writeFile(dir, "walk.ske", encodeSke(walkingSkeleton()));
    Skeleton skeleton;
    skeleton.loadFrom("walk.ske", nullptr, 0);
    Matrix4 m;
    skeleton.getNodeMatrixBy(m, 0, 0.0f);
    expectMatrixNear(translatedTurn({0, 0, 0}, 0, {0, 1, 0}), m);
    // The fraction is scaled by the duration: 0.5 · 1000 is time 500, half-way between the keys at
    // 0 and 1000, hence x 50 and 45 degrees.
    skeleton.getNodeMatrixBy(m, 0, 0.5f);
    expectMatrixNear(translatedTurn({50, 0, 0}, 45, {0, 1, 0}), m);
    skeleton.getNodeMatrixBy(m, 0, 1.0f);
    expectMatrixNear(translatedTurn({100, 0, 0}, 90, {0, 1, 0}), m);
    // Beyond the range the time is clamped to the duration.
    skeleton.getNodeMatrixBy(m, 0, 7.0f);
    expectMatrixNear(translatedTurn({100, 0, 0}, 90, {0, 1, 0}), m);

    // One position key: standing still at it, turned by the rest rotation.
    for (float fraction : {0.0f, 0.5f, 1.0f}) {
        // The key is at time 300, so the fractions fall before and after it. The parent walks
        // meanwhile, but nothing of that shows: the matrix is relative to the parent.
        skeleton.getNodeMatrixBy(m, 1, fraction);
        expectMatrixNear(translatedTurn({1, 2, 3}, 180, {1, 0, 0}), m);
    }
    // No keys at all: the rest pose.
    skeleton.getNodeMatrixBy(m, 2, 0.5f);
    expectMatrixNear(translatedTurn({9, 8, 7}, 90, {0, 0, 1}), m);

    Matrix4 identity;
    setIdentityMatrix(identity);
    // The indices just outside the three nodes must give the exact identity and not read beyond
    // the node array.
    for (int node : {3, -1}) {
        skeleton.getNodeMatrixBy(m, node, 0.5f);
        expectMatrixNear(identity, m, 0);
    }
}

TEST(Skeleton, TimeBeforeTheFirstPositionKeyIsRaisedForTheRotationToo)
{
    TempDataDir dir;
    SkeletonSource source;
    source.duration = 1000;
    SkeletonSourceNode node = sourceNode("N", -1, {0, 0, 0}, {0, 0, 1, 0});
    // Both keys hold x 7, so the position is the same at any time and only the rotation reveals
    // which time was used.
    node.positionKeys = {positionKey(200, {7, 0, 0}), positionKey(1000, {7, 0, 0})};
    node.rotationKeys = {rotationKey(0, {0, 0, 1, 0}), rotationKey(1000, {PI / 2, 0, 1, 0})};
    source.nodes = {node};
    linkSkeletonKeys(source);
    writeFile(dir, "late.ske", encodeSke(source));
    Skeleton skeleton;
    skeleton.loadFrom("late.ske", nullptr, 0);
    Matrix4 m;
    skeleton.getNodeMatrixBy(m, 0, 0.0f);
    // Time 0 is raised to the first position key, 200, and the rotation is sampled there too: 200
    // / 1000 · 90 = 18 degrees instead of 0.
    expectMatrixNear(translatedTurn({7, 0, 0}, 18, {0, 1, 0}), m);
}

TEST(Skeleton, CallerBufferMustHoldTheData)
{
    TempDataDir dir;
    std::vector<uint8_t> bytes = encodeSke(walkingSkeleton());
    writeFile(dir, "walk.ske", bytes);
    int needed = 3 * 112 + 3 * 32 + 2 * 40;
    alignas(8) static uint8_t buffer[1024];
    Skeleton skeleton;
    // A buffer of exactly 512 bytes is enough. It stays the caller's, so owns is 0, and the data
    // begins at its first byte.
    skeleton.loadFrom("walk.ske", buffer, needed);
    EXPECT_EQ(skeleton.owns, 0);
    EXPECT_EQ(skeleton.dataMemory, buffer);
    EXPECT_EQ(fatalTextOf([&] { skeleton.loadFrom("walk.ske", buffer, needed - 1); }),
              "reserved dataMemory overflow(512/511)-loadFrom()");
}

TEST(Skeleton, PathsAreReadByExtension)
{
    TempDataDir dir;
    std::vector<uint8_t> bytes = encodeSke(walkingSkeleton());
    // The files a to d hold the same valid bytes, so a refusal can only come from the name.
    writeFile(dir, "a.SKE", bytes);
    writeFile(dir, "b.skex", bytes);
    writeFile(dir, "c.txt", bytes);
    writeFile(dir, "d.ske/e", bytes);
    dir.write("f.ase", std::string("*GEOMOBJECT {\n*NODE_NAME \"ONE\"\n}\n"));
    Skeleton skeleton;
    skeleton.loadFrom("a.SKE", nullptr, 0);
    EXPECT_EQ(skeleton.nodeCount, 3);
    // An extension that merely begins with ske is accepted too.
    skeleton.loadFrom("b.skex", nullptr, 0);
    EXPECT_EQ(skeleton.nodeCount, 3);
    skeleton.loadFrom("F.ASE", nullptr, 0);
    EXPECT_EQ(skeleton.nodeCount, 1);
    EXPECT_STREQ(skeleton.nodes()[0].name, "ONE");
    EXPECT_EQ(fatalTextOf([&] { skeleton.loadFrom("c.txt", nullptr, 0); }),
              "can't figure out what the format of the file(c.txt) is-loadFrom()");
    // The dot belongs to the directory, so the file e itself has no extension.
    EXPECT_EQ(fatalTextOf([&] { skeleton.loadFrom("d.ske\\e", nullptr, 0); }),
              "can't figure out what the format of the file(d.ske\\e) is-loadFrom()");
    // With a known extension the load gets as far as reading the file, and so fails with a
    // different report.
    EXPECT_EQ(fatalTextOf([&] { skeleton.loadFrom("missing.ske", nullptr, 0); }),
              "can not read file missing.ske-loadFrom()");
}

// Byte offsets into the image of walkingSkeleton().
enum { NODE_START = 36, KEY_START = 36 + 3 * 112 };

// Stores the lowest byte first, the byte order of the file. As uint32_t a negative value has its
// two's complement bits to shift: −1 becomes ff ff ff ff, and 513 becomes 01 02 00 00.
static void putInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[offset + i] = (uint8_t)((uint32_t)value >> (8 * i));
}

TEST(Skeleton, DamagedSkeFilesAreRefused)
{
    struct Damage {
        const char* what;
        size_t offset; // the int32 to overwrite, or the size to cut to
        int32_t value;
        // When set, the file ends at offset and value is not used.
        bool cut;
    };
    // In the 36-byte header the data size is at 4, the node count at 16 and the duration at 32. In
    // a 112-byte node the parent is at 64 and the key counts are at 96 and 104. A parent must be
    // −1 or an index lower than the node's own. The key counts must add up to the header's totals,
    // so changing a 2 of the root to 3 or to 1 is refused. The last cut leaves 40 of the 176 key
    // bytes.
    const Damage damages[] = {
        {"short header", 20, 0, true},
        {"negative node count", 16, -1, false},
        {"data size that does not match the counts", 4, 513, false},
        {"more nodes than the file holds", 16, 40, false},
        {"negative duration", 32, -5, false},
        {"a parent after its child", NODE_START + 112 + 64, 2, false},
        {"a parent that is the node itself", NODE_START + 112 + 64, 1, false},
        {"a parent below -1", NODE_START + 64, -2, false},
        {"node keys beyond the totals", NODE_START + 96, 3, false},
        {"node keys short of the totals", NODE_START + 104, 1, false},
        {"negative key count", NODE_START + 112 + 96, -1, false},
        {"keys cut short", KEY_START + 40, 0, true},
    };
    std::vector<uint8_t> good = encodeSke(walkingSkeleton());
    for (const Damage& damage : damages) {
        TempDataDir dir;
        // Each case damages a fresh copy, so a refusal comes from that one change alone.
        std::vector<uint8_t> bytes = good;
        if (damage.cut)
            bytes.resize(damage.offset);
        else
            putInt(bytes, damage.offset, damage.value);
        writeFile(dir, "bad.ske", bytes);
        Skeleton skeleton;
        // Every kind of damage gives the same report, so only the label tells which case failed.
        EXPECT_EQ(fatalTextOf([&] { skeleton.loadFrom("bad.ske", nullptr, 0); }), "can not read file bad.ske-loadFrom()")
            << damage.what;
    }
}

// The temporary directory ends with this function, so by then the skeleton must hold all it needs
// in memory.
static void loadAseText(Skeleton& skeleton, const std::string& text)
{
    TempDataDir dir;
    dir.write("scene.ase", text);
    skeleton.loadFrom("scene.ase", nullptr, 0);
}

// Position, axis and angle are in the Z-up space of the scene, not relative to the parent; the
// loader converts them.
static AseSourceNode aseNode(const char* name, const char* parent, Vec3 position, Vec3 axis, float angle)
{
    AseSourceNode node;
    node.name = name;
    node.parent = parent;
    node.position = position;
    node.axis = axis;
    node.angle = angle;
    return node;
}

TEST(AseSkeleton, FrameSpeedAfterLastFrameSetsTheDurationAndKeyTimes)
{
    // Last frame 100, 30 frames a second and 160 ticks a frame.
    AseSource scene = {100, 30, 160, {aseNode("BODY", "", {1, 2, 3}, {0, 0, 1}, 0)}};
    scene.nodes[0].positionKeys = {{0, {1, 2, 3}}, {4800, {4, 5, 6}}};
    Skeleton skeleton;
    loadAseText(skeleton, encodeAse(scene));
    // A frame lasts 1000 / 30 = 33 whole milliseconds with the fraction dropped, so 100 frames
    // give 3300 and not 3333.
    EXPECT_EQ(skeleton.duration, 3300);
    ASSERT_EQ(skeleton.nodeCount, 1);
    const SkeletonNode& node = skeleton.nodes()[0];
    // Z-up x y z becomes Y-up x z −y: 1 2 3 turns into 1 3 −2, and the second key's 4 5 6 into 4 6
    // −5.
    EXPECT_FLOAT_EQ(node.position.x, 1);
    EXPECT_FLOAT_EQ(node.position.y, 3);
    EXPECT_FLOAT_EQ(node.position.z, -2);
    ASSERT_EQ(node.positionKeyCount, 2);
    const PositionKey* keys = node.positionKeys();
    // 4800 ticks at 160 a frame are frame 30, and 30 · 33 = 990.
    EXPECT_EQ(keys[1].time, 990);
    // Duration and delta lead from a key to the next one: 990 − 0 in time and 4 − 1 = 3 in x. The
    // last key has no successor, so both are 0.
    EXPECT_EQ(keys[0].duration, 990);
    EXPECT_EQ(keys[1].duration, 0);
    EXPECT_FLOAT_EQ(keys[1].position.y, 6);
    EXPECT_FLOAT_EQ(keys[1].position.z, -5);
    EXPECT_FLOAT_EQ(keys[0].delta.x, 3);
    EXPECT_FLOAT_EQ(keys[1].delta.x, 0);
}

TEST(AseSkeleton, FrameSpeedBeforeLastFrameLeavesNoDuration)
{
    Skeleton skeleton;
    // The duration is worked out at the frame speed line. The last frame is still unknown there
    // and reading it afterwards does not make up for it, so the order of these two lines decides
    // the result.
    loadAseText(skeleton, "*SCENE {\n*SCENE_FRAMESPEED 30\n*SCENE_LASTFRAME 100\n}\n*GEOMOBJECT {\n}\n");
    EXPECT_EQ(skeleton.duration, 0);
    EXPECT_EQ(skeleton.nodeCount, 1);
}

TEST(AseSkeleton, BadTimingAndParentsAreFatal)
{
    struct Case {
        const char* text;
        const char* report;
    };
    // A parent is searched among the nodes already read, so B, which follows its child, is not
    // found, and neither is a node that names itself. Frame speed and ticks per frame divide in
    // the time calculation, which is why 0 is fatal for both.
    const Case cases[] = {
        {"*SCENE_FRAMESPEED 0\n*GEOMOBJECT {\n}\n", "invalid frame speed(0)-loadAseFormatFrom()"},
        {"*SCENE_TICKSPERFRAME 0\n*GEOMOBJECT {\n}\n", "invalid ticks per frame(0)-loadAseFormatFrom()"},
        {"*SCENE_LASTFRAME -4\n*GEOMOBJECT {\n}\n", "invalid last frame(-4)-loadAseFormatFrom()"},
        {"*GEOMOBJECT {\n*NODE_NAME \"A\"\n*NODE_PARENT \"B\"\n}\n*GEOMOBJECT {\n*NODE_NAME \"B\"\n}\n",
         "can't find parent part(B)-loadAseFormatFrom()"},
        {"*GEOMOBJECT {\n*NODE_NAME \"A\"\n*NODE_PARENT \"A\"\n}\n", "can't find parent part(A)-loadAseFormatFrom()"},
    };
    for (const Case& c : cases) {
        Skeleton skeleton;
        EXPECT_EQ(fatalTextOf([&] { loadAseText(skeleton, c.text); }), c.report) << c.text;
    }
}

static Matrix4 restMatrixOf(Vec3 position, Rotation rotation)
{
    Matrix4 m, r;
    setIdentityMatrix(m);
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    // m is output and left operand at once, which multiplyMatrixBy has to allow. The translation
    // stands on the left, or it would be rotated as well.
    return multiplyMatrixBy(m, m, getMatrixFromRotation(r, rotation));
}

TEST(AseSkeleton, ParentRelativeRestTransformsRebuildTheSceneTransforms)
{
    AseSource scene = {10, 30, 160,
                       {aseNode("HIP", "", {10, 20, 30}, {0, 0, 1}, 0.5f),
                        aseNode("LEG", "HIP", {15, 20, 40}, {0.6f, 0, 0.8f}, 0.3f)}};
    Skeleton skeleton;
    loadAseText(skeleton, encodeAse(scene));
    ASSERT_EQ(skeleton.nodeCount, 2);
    const SkeletonNode* nodes = skeleton.nodes();
    EXPECT_EQ(nodes[1].parent, 0);
    // The scene transforms turned Y-up.
    Matrix4 hipScene = restMatrixOf({10, 30, -20}, {-0.5f, 0, 1, 0});
    Matrix4 legScene = restMatrixOf({15, 40, -20}, {-0.3f, 0.6f, 0.8f, 0});
    expectMatrixNear(hipScene, restMatrixOf(nodes[0].position, nodes[0].rotation));
    Matrix4 rebuilt;
    // Parent times child must give the leg's scene transform again. That holds only if the loader
    // stored the leg as the inverse of the hip times the leg.
    multiplyMatrixBy(rebuilt, restMatrixOf(nodes[0].position, nodes[0].rotation),
                     restMatrixOf(nodes[1].position, nodes[1].rotation));
    expectMatrixNear(legScene, rebuilt);
}

TEST(AseSkeleton, RotationKeysAreComposedWithThePreviousKey)
{
    AseSource scene = {10, 10, 100, {aseNode("ARM", "", {0, 0, 0}, {0, 0, 1}, 0)}};
    // Each angle is a further turn from the key before it, not a rotation of its own.
    scene.nodes[0].rotationKeys = {{0, {0, 0, 1}, 0.2f}, {500, {0, 0, 1}, 0.3f}, {1000, {1, 0, 0}, 0.4f}};
    Skeleton skeleton;
    loadAseText(skeleton, encodeAse(scene));
    const SkeletonNode& node = skeleton.nodes()[0];
    ASSERT_EQ(node.rotationKeyCount, 3);
    const RotationKey* keys = node.rotationKeys();
    // At 10 frames a second a frame lasts 100 ms, and 500 ticks at 100 a frame are frame 5, hence
    // 500.
    EXPECT_EQ(keys[1].time, 500);
    Rotation first = {-0.2f, 0, 1, 0};
    Rotation second, third;
    // The new turn goes on the left of the accumulated one. The first two share an axis and simply
    // add up to −0.5, while the third turns about x, so a swapped order would show there.
    composeRotationBy(second, {-0.3f, 0, 1, 0}, first);
    composeRotationBy(third, {-0.4f, 1, 0, 0}, second);
    Matrix4 expected, actual;
    expectMatrixNear(getMatrixFromRotation(expected, first), getMatrixFromRotation(actual, keys[0].rotation));
    expectMatrixNear(getMatrixFromRotation(expected, second), getMatrixFromRotation(actual, keys[1].rotation));
    expectMatrixNear(getMatrixFromRotation(expected, third), getMatrixFromRotation(actual, keys[2].rotation));
    // The delta turns each key into the next one.
    Matrix4 step, turned;
    getMatrixFromRotation(step, keys[0].delta);
    // The delta stands on the right of the key, unlike the scene's turns above, which are composed
    // on the left.
    multiplyMatrixBy(turned, getMatrixFromRotation(actual, keys[0].rotation), step);
    expectMatrixNear(getMatrixFromRotation(expected, keys[1].rotation), turned);
    EXPECT_EQ(keys[2].duration, 0);
    EXPECT_FLOAT_EQ(keys[2].delta.angle, 0);
}

TEST(AseSkeleton, CamerasAndSecondControllersAddNothing)
{
    // One camera comes before the node and one after it, so values of either would show up in ONE
    // if cameras were not skipped. The node's second position controller is dropped as well, which
    // leaves 2 keys and not 3.
    std::string text = "*CAMERAOBJECT {\n*NODE_NAME \"CAM\"\n*TM_POS 5 5 5\n}\n"
                       "*GEOMOBJECT {\n*NODE_NAME \"ONE\"\n"
                       "*CONTROL_POS_TCB {\n*CONTROL_TCB_POS_KEY 0 1 2 3\n*CONTROL_TCB_POS_KEY 160 4 5 6\n}\n"
                       "*CONTROL_POS_TCB {\n*CONTROL_TCB_POS_KEY 320 7 8 9\n}\n}\n"
                       "*CAMERAOBJECT {\n*CONTROL_POS_TCB {\n*CONTROL_TCB_POS_KEY 0 1 1 1\n}\n}\n";
    Skeleton skeleton;
    loadAseText(skeleton, text);
    ASSERT_EQ(skeleton.nodeCount, 1);
    EXPECT_EQ(skeleton.positionKeyCount, 2);
    const SkeletonNode& node = skeleton.nodes()[0];
    EXPECT_STREQ(node.name, "ONE");
    // The camera's 5 5 5 must not become the rest position of the node that follows.
    EXPECT_FLOAT_EQ(node.position.x, 0);
    ASSERT_EQ(node.positionKeyCount, 2);
    EXPECT_FLOAT_EQ(node.positionKeys()[1].position.x, 4);
}

TEST(AseSkeleton, NoGeometryLeavesTheSkeletonEmpty)
{
    Skeleton skeleton;
    loadAseText(skeleton, "*SCENE {\n*SCENE_LASTFRAME 10\n}\n*CAMERAOBJECT {\n}\n");
    EXPECT_EQ(skeleton.nodeCount, 0);
    EXPECT_EQ(skeleton.dataSize, 0);
    Matrix4 m, identity;
    // Without nodes even index 0 is out of range, so the result is the identity again and no node
    // data is read.
    skeleton.getNodeMatrixBy(m, 0, 0.5f);
    expectMatrixNear(setIdentityMatrix(identity), m, 0);
}
