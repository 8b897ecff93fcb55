/*
 * Loads scenes through ScenePlayer and inspects what it holds afterwards: nodes, tracks, face
 * buffers, texture batches and GL textures. Tests of drawing data and textures write files and
 * call loadFrom, which needs the GL context of the fixture; tests of parsing alone read an encoded
 * image instead. The last part takes one complete scene, damages it in one place per table entry
 * and expects the loader to refuse it with a single report and nothing kept.
 */
#include "cutscene/scene_bitmap_file.h"
#include "cutscene/scene_error.h"
#include "foundation/platform/data_path.h"
#include "tests/cutscene/scene_fixtures.h"
#include "tests/support/test_support.h"
#include "tools/writers/data_writer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>
#include <gtest/gtest.h>

#include <cmath>

static const float white[4] = {1, 1, 1, 1};

static std::string errorLog()
{
    // The result of the read is ignored, so a missing log and an empty one both come back as an
    // empty string.
    std::vector<unsigned char> bytes;
    readWholeFile("error.txt", bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The texture's level 0 as BGRA bytes.
static std::vector<uint8_t> textureImage(uint32_t name, int width, int height)
{
    std::vector<uint8_t> pixels((size_t)width * height * 4);
    // Needs a current GL context, and leaves this texture bound and the pack alignment at 1. The
    // buffer has no room for row padding: a 3 by 2 image is exactly 24 bytes.
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The data directory, GL context and report capture exist before a test body starts. Players are
// locals of the test, so they are destroyed while the context is still there.
class SceneLoaderTest : public ::testing::Test {
protected:
    TempDataDir dir;
    OffscreenGL gl{64, 64};
    CapturedReports reports;
};

TEST_F(SceneLoaderTest, SceneWithoutTexturesIsDrawnFromThePlainHolder)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneMeshSource twoSided = makeSceneQuadMesh(2, -1, -1, 1, 1, white);
    // Flag 4 puts this mesh in plain batch 1, while the quad without flags goes to batch 0.
    twoSided.faceFlags = 4;
    scene.meshes.push_back(twoSided);
    scene.nodes.push_back({2, 1, 2});
    writeTestScene("plain", scene);
    auto player = loadTestScene("plain");
    ASSERT_TRUE(player->loaded);
    EXPECT_EQ(player->textures, nullptr);
    // A batch counts mesh parts and not faces: each quad has two faces but adds one.
    EXPECT_EQ(player->plainBatches[0].count, 1);
    EXPECT_EQ(player->plainBatches[1].count, 1);
    // The batch points at the copy inside the node, so it is valid only as long as the nodes array
    // stays where it is.
    EXPECT_EQ(player->plainBatches[0].first->copy, &player->nodes[0].copy);
    EXPECT_EQ(player->plainBatches[1].first->copy, &player->nodes[1].copy);
    EXPECT_EQ(player->alphaFaces.count, 0);
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(SceneLoaderTest, NodesGetTheirOwnVertexCopies)
{
    SceneFileSource scene = makeQuadScene(white);
    // The fields are node id, visible flag and mesh id: a second, hidden node that shares mesh 1.
    scene.nodes.push_back({2, 0, 1});
    std::unique_ptr<ScenePlayer> player = readTestScene(scene);
    const SceneNode* a = &player->nodes[0];
    const SceneNode* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->mesh, b->mesh);
    // Both nodes share one mesh, but each has its own vertex arrays, separate from the mesh's too.
    // Writing to one node's vertices therefore leaves the other node and the source mesh
    // unchanged.
    EXPECT_NE(a->copy.positions, b->copy.positions);
    EXPECT_NE(a->copy.positions, a->mesh->part.positions);
    // The copies start out equal to the mesh: four vertices with three floats of position and four
    // of colour each.
    EXPECT_EQ(memcmp(b->copy.positions, b->mesh->part.positions, 4 * 3 * sizeof(float)), 0);
    EXPECT_EQ(memcmp(b->copy.colours, b->mesh->part.colours, 4 * 4 * sizeof(float)), 0);
    EXPECT_EQ(b->visible, 0);
}

TEST_F(SceneLoaderTest, FaceFlagsGiveTheFaceKinds)
{
    // Pairs of flags and expected kind. Flags 0, 1 and 64 give kinds 1, 3 and 5, and adding either
    // 4 or 8 gives the next kind up: 5 is 1 + 4 and becomes kind 4. Combinations outside that
    // scheme fall back to kind 1, such as 65 (64 + 1) or 12 (8 + 4).
    const int cases[][2] = {{0, 1}, {1, 3}, {4, 2}, {8, 2}, {5, 4}, {9, 4},
                            {64, 5}, {68, 6}, {72, 6}, {2, 1}, {65, 1}, {12, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(sceneFaceKindOf(c[0]), c[1]) << "flags " << c[0];
}

TEST_F(SceneLoaderTest, BlendedPartsGoToTheirBuffersWithTheirTexture)
{
    writeSolidBitmap("glass.bmp", 2, 2, 10, 20, 30);
    SceneFileSource scene = makeQuadScene(white);
    scene.textures.push_back({7, "glass.bmp"});
    SceneMeshSource alpha = makeSceneQuadMesh(2, -1, -1, 1, 1, white);
    // Flags 5 send the mesh to the alpha buffer as kind 4; the 64 further down sends the other one
    // to the additive buffer as kind 5.
    alpha.faceFlags = 5;
    alpha.textureId = 7;
    SceneMeshSource additive = makeSceneQuadMesh(3, -1, -1, 1, 1, white);
    additive.faceFlags = 64;
    additive.textureId = 99; // names no texture
    scene.meshes.push_back(alpha);
    scene.meshes.push_back(additive);
    scene.nodes.push_back({2, 1, 2});
    scene.nodes.push_back({3, 1, 3});
    writeTestScene("blended", scene);
    auto player = loadTestScene("blended");
    ASSERT_TRUE(player->loaded);
    // Blended buffers count single faces, unlike the plain batches, so one quad gives two.
    ASSERT_EQ(player->alphaFaces.count, 2);
    ASSERT_EQ(player->additiveFaces.count, 2);
    // The texture id 7 has been resolved to a pointer to the loaded texture, here the head of the
    // list.
    EXPECT_EQ(player->alphaFaces.faces[0].texture, player->textures);
    EXPECT_NE(player->textures->glName, 0u);
    EXPECT_EQ(player->alphaFaces.faces[1].kind, 4);
    // An id that names no texture does not fail the load; the face is kept with a null texture and
    // the mesh without a material.
    EXPECT_EQ(player->additiveFaces.faces[0].texture, nullptr);
    EXPECT_EQ(player->additiveFaces.faces[0].kind, 5);
    EXPECT_FALSE(player->meshes[2].hasMaterial);
    const SceneNode* node = &player->nodes[1];
    // The face holds the address of the node's visible flag and not its value, so a later change
    // of the flag shows through without filling the buffer again.
    EXPECT_EQ(player->alphaFaces.faces[0].visible, &node->visible);
    // The second face of a quad is vertices 0, 2, 3.
    EXPECT_EQ(player->alphaFaces.faces[1].positions[2], &node->copy.positions[3 * 3]);
    // The only mesh that uses this texture is blended, so the texture's own batch stays empty and
    // the mesh is not listed twice.
    EXPECT_EQ(player->textures->batches[0].count, 0);
}

TEST_F(SceneLoaderTest, MeshWithUnknownTextureIdKeepsNoMaterial)
{
    writeSolidBitmap("metal.bmp", 2, 2, 0, 0, 0);
    SceneFileSource scene = makeQuadScene(white);
    scene.textures.push_back({1, "metal.bmp"});
    // The only texture has id 1, so id 5 finds nothing even though the texture list is not empty.
    scene.meshes[0].textureId = 5;
    scene.meshes[0].faceFlags = 1;
    writeTestScene("unknown", scene);
    auto player = loadTestScene("unknown");
    ASSERT_TRUE(player->loaded);
    EXPECT_FALSE(player->meshes[0].hasMaterial);
    // Flags 1 still send both faces to the alpha buffer, with no texture, and neither batch of the
    // unrelated texture picks them up.
    ASSERT_EQ(player->alphaFaces.count, 2);
    EXPECT_EQ(player->alphaFaces.faces[0].texture, nullptr);
    EXPECT_EQ(player->textures->batches[0].count + player->textures->batches[1].count, 0);
}

TEST_F(SceneLoaderTest, ObjectOfKindNineHasNoIdField)
{
    SceneFileSource scene = makeQuadScene(white);
    // An unusual id, so that the second object resolves only if its own id field is read from the
    // right place.
    scene.nodes[0].id = 77;
    SceneObjectSource marker;
    marker.kind = 9;
    marker.id = 1234; // not written
    // The marker comes first on purpose of the check: if the reader took an id for it, the
    // following fields would be read four bytes off and object 77 would not be found.
    scene.tracks[0].objects = {marker, sceneNodeObject(77)};
    std::unique_ptr<ScenePlayer> player = readTestScene(scene);
    ASSERT_NE(player->tracks, nullptr);
    EXPECT_EQ(player->tracks->kinds[0], 9);
    // The slot of a kind 9 object stays in the array as null, so object indexes still match the
    // entries.
    EXPECT_EQ(player->tracks->objects[0], nullptr);
    EXPECT_EQ(player->tracks->objects[1], &player->nodes[0]);
}

TEST_F(SceneLoaderTest, TrackSectionIsReadEntriesThenKeysThenObjects)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneTrackSource second;
    second.lastFrame = 9;
    SceneObjectSource moving = sceneTargetAt(1, 2, 3);
    // Position keys are a frame followed by x, y, z. Rotation keys are a frame, an angle and then
    // the axis, so the 0.5 below is the angle.
    moving.positionKeys = {{0, 4, 5, 6}, {8, 7, 8, 9}};
    moving.rotationKeys = {{2, 0.5f, 0, 1, 0}};
    // Nothing checks these keys directly, but reader and writer have to treat this count alike for
    // the values after it to come out right.
    moving.thirdKeyCount = 3;
    moving.startPosition[0] = 11;
    moving.baseRotation[3] = 0.25f;
    second.objects = {moving, sceneNodeObject(1, 0)};
    scene.tracks.push_back(second);
    // Keys in the first track as well, so the keys of the second are found only if those of the
    // first have been consumed. With one track a wrong section order could go unnoticed.
    scene.tracks[0].objects[2].positionKeys = {{1, -1, -2, -3}};
    std::unique_ptr<ScenePlayer> player = readTestScene(scene);
    const SceneTrack* first = player->tracks;
    const SceneTrack* track = first->next;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(first->entries[2].positionKeys[0].value.z, -3);
    EXPECT_EQ(track->lastFrame, 9);
    // Parents are indexes into the same track's objects; 0 is the moving target and -1 means none.
    EXPECT_EQ(track->entries[1].parent, 0);
    ASSERT_EQ(track->entries[0].positionKeyCount, 2);
    EXPECT_EQ(track->entries[0].positionKeys[1].frame, 8);
    EXPECT_EQ(track->entries[0].positionKeys[1].value.y, 8);
    ASSERT_EQ(track->entries[0].rotationKeyCount, 1);
    EXPECT_EQ(track->entries[0].rotationKeys[0].angle, 0.5f);
    EXPECT_EQ(track->entries[0].rotationKeys[0].direction.y, 1);
    EXPECT_EQ(track->basePositions[0].z, 3);
    EXPECT_EQ(track->positions[0].x, 11);
    EXPECT_EQ(track->baseRotations[0].angle, 0.25f);
    // Both tracks animate node 1, and each holds a pointer to the same node.
    EXPECT_EQ(track->objects[1], &player->nodes[0]);
}

TEST_F(SceneLoaderTest, SettingsCaptionsAndCuesAreKept)
{
    SceneFileSource scene = makeQuadScene(white);
    scene.frameCount = 120;
    scene.frameTime = 33;
    scene.colours[0] = 0.25f;
    scene.lighting = 1;
    scene.fieldOfView = 60;
    scene.captions.push_back({5, 50, "line one", "line two"});
    scene.soundCues.push_back({10, 20, "cue.wav"});
    // Two cues, so the test also shows that the list keeps the file's order. The subdirectory in
    // the name is allowed and its backslash is kept as written.
    scene.soundCues.push_back({30, 40, "sub\\other.wav"});
    std::unique_ptr<ScenePlayer> player = readTestScene(scene);
    EXPECT_EQ(player->frameCount, 120);
    EXPECT_EQ(player->frameTime, 33);
    EXPECT_EQ(player->colours[0], 0.25f);
    EXPECT_EQ(player->lighting, 1);
    EXPECT_EQ(player->fieldOfView, 60);
    ASSERT_NE(player->captions, nullptr);
    EXPECT_STREQ(player->captions->line2, "line two");
    ASSERT_NE(player->soundCues, nullptr);
    ASSERT_NE(player->soundCues->next, nullptr);
    EXPECT_STREQ(player->soundCues->next->wave, "sub\\other.wav");
    EXPECT_EQ(player->soundCues->next->startFrame, 30);
}

// Mask rows run the other way from the texture's; the texture's own rows
// are taken as stored, their padding skipped.
TEST_F(SceneLoaderTest, TextureWithTwoDotsTakesItsMaskByTheFirstDot)
{
    const int width = 3, height = 2; // 9 bytes a row, padded to 12
    std::vector<uint8_t> colour = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // Only the third byte of each mask pixel is set, so the expected alphas show that the red
    // channel is the one used.
    std::vector<uint8_t> mask = {0, 0, 40, 0, 0, 50, 0, 0, 60, 0, 0, 10, 0, 0, 20, 0, 0, 30};
    std::vector<uint8_t> bmp = bitmapOfStoredRows(width, height, colour);
    std::vector<uint8_t> maskBmp = bitmapOfStoredRows(width, height, mask);
    ASSERT_TRUE(writeDataFile("Scene/a.b.bmp", bmp.data(), bmp.size()));
    // The mask's name is cut at the first dot: "a.b.bmp" looks for "a_alpha.bmp" and not
    // "a.b_alpha.bmp".
    ASSERT_TRUE(writeDataFile("Scene/a_alpha.bmp", maskBmp.data(), maskBmp.size()));
    writeSolidBitmap("plain.bmp", 2, 1, 100, 110, 120);
    SceneFileSource scene = makeQuadScene(white);
    scene.textures = {{1, "a.b.bmp"}, {2, "plain.bmp"}};
    writeTestScene("dots", scene);
    auto player = loadTestScene("dots");
    ASSERT_TRUE(player->loaded);
    std::vector<uint8_t> image = textureImage(player->textures->glName, width, height);
    // The colour rows stay in stored order while the alphas swap rows: the mask's first stored
    // row, 40 50 60, ends up in the second row here, and 10 20 30 in the first.
    const std::vector<uint8_t> expected = {1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30,
                                           11, 12, 13, 40, 14, 15, 16, 50, 17, 18, 19, 60};
    EXPECT_EQ(image, expected);
    std::vector<uint8_t> plain = textureImage(player->textures->next->glName, 2, 1);
    // Without a mask file the alpha is 255 throughout, and the missing mask is not reported.
    EXPECT_EQ(plain, (std::vector<uint8_t>{100, 110, 120, 255, 100, 110, 120, 255}));
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(SceneLoaderTest, BitmapReaderStatus)
{
    writeSolidBitmap("ok.bmp", 5, 3, 1, 2, 3);
    // Its 64 bytes exceed the 54 bytes of BMP headers, so the file is turned down for not starting
    // with "BM" and not for being too short.
    writeDataFile("Scene/text.bmp", "XY not a bitmap at all, but long enough to hold the headers....", 64);
    SceneBitmapFile ok("Scene\\ok.bmp");
    EXPECT_STREQ(ok.status, "");
    EXPECT_EQ(ok.width, 5);
    EXPECT_EQ(ok.height, 3);
    // Five pixels of three bytes make 15, rounded up to a multiple of four.
    EXPECT_EQ(ok.rowBytes(), 16u);
    EXPECT_TRUE(ok.holdsRgbRows());
    EXPECT_STREQ(SceneBitmapFile("Scene\\missing.bmp").status, "bmp file can not open");
    EXPECT_STREQ(SceneBitmapFile("Scene\\text.bmp").status, "file is not bitmap");
}

TEST_F(SceneLoaderTest, DamagedBitmapIsReportedAndLeftWithoutImage)
{
    std::vector<uint8_t> bmp = bitmapOfStoredRows(4, 4, std::vector<uint8_t>(48, 9));
    // The full image has 4 rows of 12 bytes, 48 in all; 28 of them remain while the header still
    // announces four rows.
    bmp.resize(bmp.size() - 20); // rows missing
    ASSERT_TRUE(writeDataFile("Scene/short.bmp", bmp.data(), bmp.size()));
    writeSolidBitmap("small.bmp", 4, 4, 1, 1, 1);
    writeSolidBitmap("small_alpha.bmp", 2, 2, 0, 0, 0); // not its texture's size
    SceneFileSource scene = makeQuadScene(white);
    scene.textures = {{1, "short.bmp"}, {2, "small.bmp"}};
    writeTestScene("shortbmp", scene);
    auto player = loadTestScene("shortbmp");
    // A bad bitmap is reported but does not fail the scene, in contrast to a damaged scene file.
    ASSERT_TRUE(player->loaded);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].text, "file data is wrong.");
    EXPECT_EQ(reports.reports[0].caption, "Scene\\short.bmp");
    EXPECT_EQ(reports.reports[1].caption, "Scene\\small_alpha.bmp");
    std::vector<uint8_t> image = textureImage(player->textures->next->glName, 4, 4);
    // The mask of the wrong size is dropped as a whole, so the first pixel keeps the alpha of a
    // texture without one.
    EXPECT_EQ(image[3], 255);
}

TEST_F(SceneLoaderTest, MissingTextureEndsTheProgram)
{
    // Has to exist before the load: it turns the end of the program into a ProgramTerminated
    // exception that the test can catch.
    TerminationTrap trap;
    SceneFileSource scene = makeQuadScene(white);
    // A texture file that is absent is fatal, unlike one that is present but damaged.
    scene.textures = {{1, "gone.bmp"}};
    writeTestScene("gone", scene);
    std::unique_ptr<ScenePlayer> player(new ScenePlayer());
    try {
        player->loadFrom("Scene\\gone.scp", "Scene");
        FAIL() << "the program went on";
    } catch (const ProgramTerminated& end) {
        EXPECT_EQ(end.code, 1);
    }
    ASSERT_NE(reports.last(), nullptr);
    EXPECT_EQ(reports.last()->text, "can not find file.");
    EXPECT_EQ(reports.last()->caption, "Scene\\gone.bmp");
    // The report is already in the log when the program ends.
    EXPECT_EQ(errorLog(), "can not find file.: Scene\\gone.bmp\n");
}

TEST_F(SceneLoaderTest, MissingFileIsReportedAndWrongMagicIsNot)
{
    auto missing = loadTestScene("nothing");
    EXPECT_FALSE(missing->loaded);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "file access failed:");
    // The path is the directory, a backslash and the name; both parts contain "Scene" here, hence
    // the doubled directory.
    EXPECT_EQ(reports.reports[0].caption, "Scene\\Scene\\nothing.scp");
    EXPECT_EQ(errorLog(), "file access failed:: Scene\\Scene\\nothing.scp\n");

    std::vector<uint8_t> bytes = encodeSceneFile(makeQuadScene(white));
    // Changes one character of the magic at the start of the file and leaves everything after it
    // intact.
    bytes[6] = '1';
    ASSERT_TRUE(writeDataFile("Scene/Scene/magic.scp", bytes.data(), bytes.size()));
    auto wrong = loadTestScene("magic");
    EXPECT_FALSE(wrong->loaded);
    EXPECT_EQ(wrong->frameTime, 0);
    // Still the one report from the missing file: a wrong magic is refused silently, so callers
    // can learn of it only from the loaded flag.
    EXPECT_EQ(reports.reports.size(), 1u);
}

TEST_F(SceneLoaderTest, PathsLeavingTheDataDirectoryAreNotOpened)
{
    writeTestScene("inside", makeQuadScene(white));
    std::unique_ptr<ScenePlayer> player(new ScenePlayer());
    // The name climbs out with "..", and the next call gives an absolute directory; each is
    // refused and reported.
    player->loadFrom("..\\Scene\\inside.scp", "Scene");
    EXPECT_FALSE(player->loaded);
    player->loadFrom("Scene\\inside.scp", "/tmp");
    EXPECT_FALSE(player->loaded);
    EXPECT_EQ(reports.reports.size(), 2u);
    // The same player then loads a proper path, so a refused load leaves it usable.
    player->loadFrom("Scene\\inside.scp", "Scene");
    EXPECT_TRUE(player->loaded);
}

TEST_F(SceneLoaderTest, FullBlendedBufferIsReportedOnce)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneMeshSource many;
    many.id = 1;
    many.faceFlags = 1;
    for (int i = 0; i < 3; i++) {
        many.positions.insert(many.positions.end(), {(float)i, 0, 0});
        many.colours.insert(many.colours.end(), {1, 1, 1, 1});
    }
    // All 1005 faces share the same three vertices; only the number of faces matters, five more
    // than the buffer takes.
    for (int f = 0; f < 1005; f++)
        many.faces.insert(many.faces.end(), {0, 1, 2});
    scene.meshes = {many};
    writeTestScene("many", scene);
    auto player = loadTestScene("many");
    ASSERT_TRUE(player->loaded);
    // The first 1000 faces are kept and the rest dropped, and the scene still counts as loaded.
    // Five faces do not fit, yet there is one report.
    EXPECT_EQ(player->alphaFaces.count, 1000);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "alpha count overflow in alpha buffer");
    EXPECT_EQ(errorLog(), "alpha count overflow in alpha buffer: (null)\n");
}

TEST_F(SceneLoaderTest, ReleaseFreesTheSceneAndItsTextures)
{
    writeSolidBitmap("t.bmp", 2, 2, 1, 2, 3);
    SceneFileSource scene = makeQuadScene(white);
    scene.textures = {{1, "t.bmp"}};
    writeTestScene("released", scene);
    auto player = loadTestScene("released");
    ASSERT_TRUE(player->loaded);
    GLuint name = player->textures->glName;
    // GL calls a name a texture only once it has been bound, so this also shows that the upload
    // took place.
    EXPECT_TRUE(glIsTexture(name));
    player->release();
    EXPECT_FALSE(player->loaded);
    // The name was saved before the release because the texture record is gone now. The release
    // needs the GL context to delete it.
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(player->textures, nullptr);
    EXPECT_EQ(player->nodes, nullptr);
    EXPECT_EQ(player->plainBatches[0].count, 0);
    // A second release finds nothing to free and must do no harm.
    player->release();
    EXPECT_FALSE(player->loaded);
}

// Damaged files: each is rejected as a whole, reported once, and leaves
// nothing loaded.
typedef void (*SourceDamage)(SceneFileSource& scene);
// The layout gives the offset of each section in the encoded bytes, so damage can be placed
// without fixed file positions. Lambdas without captures convert to these plain function pointers.
typedef void (*ByteDamage)(std::vector<uint8_t>& bytes, const SceneFileLayout& layout);

// One edit of a complete scene. Each entry sets exactly one of the two functions; with both null
// the file would stay valid and the case would fail.
struct DamagedCase {
    const char* name;
    SourceDamage source; // before writing, or null
    ByteDamage bytes; // after writing, or null
};

// Overwrites four bytes in place, low byte first; all four must lie inside the vector. The cast to
// unsigned makes the shifts well defined for negative values: -2 becomes FE FF FF FF.
static void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (uint8_t)((uint32_t)value >> (8 * i));
}

// A valid scene with something in each section, so that every cut and count in the table has data
// to hit. The track's objects are camera 0, target 1, node 2 and light 3, and the table depends on
// this order: parent 3 on object 1 names a later object, and cutting the list to one leaves the
// camera without its target.
static SceneFileSource fullScene()
{
    SceneFileSource scene = makeQuadScene(white);
    scene.textures = {{1, "t.bmp"}};
    scene.meshes[0].textureId = 1;
    scene.lights.push_back({});
    SceneObjectSource light;
    light.kind = SCENE_OBJECT_LIGHT;
    scene.tracks[0].objects.push_back(light);
    scene.tracks[0].objects[2].positionKeys = {{0, 0, 0, 0}, {10, 1, 0, 0}};
    scene.tracks[0].objects[2].rotationKeys = {{0, 1, 0, 0, 1}};
    scene.captions.push_back({0, 10, "a", "b"});
    scene.soundCues.push_back({0, 10, "s.wav"});
    return scene;
}

// Offsets are built up from record sizes: in a track section, 4 bytes of count, a 52-byte header
// and 32 bytes per entry, so the key count of object 2 lies 4 + 52 + 2 * 32 + 8 = 128 bytes in.
// Some counts are chosen to wrap when multiplied: 0x10000000 vertices with 16 bytes of colour are
// 2^32 bytes, which is 0 in 32 bits. A frame count of 3e7 is finite, but floats that large are 2
// apart, so adding 1 to it changes nothing.
static const DamagedCase damagedCases[] = {
    // Truncated inside each section.
    {"cut in magic", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout&) { b.resize(18); }},
    {"cut in textures", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.textures + 100); }},
    {"cut in meshes", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.meshes + 150); }},
    {"cut in vertices", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.meshTextures - 30); }},
    {"cut in mesh textures", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.meshTextures + 2); }},
    {"cut in nodes", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.nodes + 90); }},
    {"cut in lights", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.lights + 30); }},
    {"cut in track headers", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.tracks + 45); }},
    {"cut in keys", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.trackObjects - 10); }},
    {"cut in track objects", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.settings - 2); }},
    {"cut in settings", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.settings + 60); }},
    {"cut in captions", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { b.resize(l.captions + 300); }},
    {"cut in cues", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout&) { b.resize(b.size() - 1); }},
    // Counts beyond the bytes there, or below their minimum.
    {"texture count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.textures, 0x7FFFFFFF); }},
    {"negative texture count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.textures, -1); }},
    {"mesh count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.meshes, 40000); }},
    {"no mesh", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.meshes, 0); }},
    {"vertex count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.meshes + 4 + 136, 0x10000000); }},
    {"negative vertex count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.meshes + 4 + 136, -4); }},
    {"face count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.meshes + 4 + 136 + 40, 0x7FFFFFFF); }},
    {"node count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.nodes, 1000); }},
    {"light count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.lights, 0x40000000); }},
    {"no track", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.tracks, 0); }},
    {"object count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.tracks + 4 + 36, 0x7FFFFFFF); }},
    {"negative object count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.tracks + 4 + 36, -2); }},
    {"key count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.tracks + 4 + 52 + 2 * 32 + 8, 0x7FFFFFFF); }},
    {"negative key count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.tracks + 4 + 52 + 12, -1); }},
    {"third key count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.tracks + 4 + 52 + 16, 0x08000000); }},
    {"caption count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.captions, 2); }},
    {"cue count", nullptr, [](std::vector<uint8_t>& b, const SceneFileLayout& l) { putInt(b, l.soundCues, 9); }},
    // Indexes and ids that name nothing.
    {"face index", [](SceneFileSource& s) { s.meshes[0].faces[4] = 4; }, nullptr},
    {"negative face index", [](SceneFileSource& s) { s.meshes[0].faces[0] = -1; }, nullptr},
    {"node mesh id", [](SceneFileSource& s) { s.nodes[0].meshId = 2; }, nullptr},
    {"object node id", [](SceneFileSource& s) { s.tracks[0].objects[2].id = 5; }, nullptr},
    {"object light id", [](SceneFileSource& s) { s.tracks[0].objects[3].id = 3; }, nullptr},
    {"parent is itself", [](SceneFileSource& s) { s.tracks[0].objects[2].parent = 2; }, nullptr},
    {"parent after child", [](SceneFileSource& s) { s.tracks[0].objects[1].parent = 3; }, nullptr},
    {"parent below -1", [](SceneFileSource& s) { s.tracks[0].objects[1].parent = -2; }, nullptr},
    {"aimed camera last", [](SceneFileSource& s) { s.tracks[0].objects.resize(1); }, nullptr},
    {"spot light last", [](SceneFileSource& s) { s.tracks[0].objects[3].kind = SCENE_OBJECT_SPOT; }, nullptr},
    {"part count", [](SceneFileSource& s) { s.meshes[0].partCount = 2; }, nullptr},
    {"vertex components", [](SceneFileSource& s) { s.meshes[0].components = 3; }, nullptr},
    {"frame time", [](SceneFileSource& s) { s.frameTime = 0; }, nullptr},
    {"infinite frame count", [](SceneFileSource& s) { s.frameCount = INFINITY; }, nullptr},
    {"frame count not a number", [](SceneFileSource& s) { s.frameCount = NAN; }, nullptr},
    {"negative frame count", [](SceneFileSource& s) { s.frameCount = -1; }, nullptr},
    {"frame count past float steps", [](SceneFileSource& s) { s.frameCount = 3e7f; }, nullptr},
    // Names that would leave the scene directory.
    {"texture name up", [](SceneFileSource& s) { s.textures[0].name = "..\\t.bmp"; }, nullptr},
    {"texture name absolute", [](SceneFileSource& s) { s.textures[0].name = "/etc/t.bmp"; }, nullptr},
    {"texture name empty", [](SceneFileSource& s) { s.textures[0].name = ""; }, nullptr},
    {"cue name up", [](SceneFileSource& s) { s.soundCues[0].wave = "sub/../../s.wav"; }, nullptr},
    {"cue name drive", [](SceneFileSource& s) { s.soundCues[0].wave = "c:s.wav"; }, nullptr},
};

TEST_F(SceneLoaderTest, DamagedFilesAreRejected)
{
    // Every load below names this texture, and an absent one would end the program.
    writeSolidBitmap("t.bmp", 2, 2, 1, 2, 3);
    {
        // The undamaged scene has to load without a report first; otherwise the rejections below
        // could come from the scene itself and not from the damage.
        writeTestScene("whole", fullScene());
        auto whole = loadTestScene("whole");
        ASSERT_TRUE(whole->loaded);
        ASSERT_TRUE(reports.reports.empty());
    }
    for (const DamagedCase& c : damagedCases) {
        // Rebuilt for each case, so that damage does not add up.
        SceneFileSource scene = fullScene();
        if (c.source)
            c.source(scene);
        SceneFileLayout layout;
        std::vector<uint8_t> bytes = encodeSceneFile(scene, &layout);
        // Runs after encoding, since the layout is filled in by the encoder.
        if (c.bytes)
            c.bytes(bytes, layout);
        ASSERT_TRUE(writeDataFile("Scene/Scene/damaged.scp", bytes.data(), bytes.size()));
        // Reports are cleared before each load, so the count of one below belongs to this case
        // alone.
        reports.reports.clear();
        auto player = loadTestScene("damaged");
        EXPECT_FALSE(player->loaded) << c.name;
        // Settings come late in the file, yet even a file cut at its last byte must leave none of
        // them behind.
        EXPECT_EQ(player->frameTime, 0) << c.name;
        EXPECT_EQ(player->nodes, nullptr) << c.name;
        // ASSERT, because the next lines index the first report; a failure here ends the loop and
        // skips the remaining cases.
        ASSERT_EQ(reports.reports.size(), 1u) << c.name;
        EXPECT_EQ(reports.reports[0].text, "file data is wrong.") << c.name;
        EXPECT_EQ(reports.reports[0].caption, "Scene\\Scene\\damaged.scp") << c.name;
    }
}
