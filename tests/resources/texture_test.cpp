/*
 * Drives texture pools and the manager above them against a real GL context, and reads the texels
 * back to prove what was uploaded. Images are drawn in memory and written as packs, BMP files or
 * PTX files; a pool is set up once by initBy, getIdBy turns a name into an object, and activateBy
 * binds it, uploading again if its slot was given away. The manager spreads its ids over six pools
 * by adding 512 per pool. PTX texels are mostly compared with a tolerance, while BMP texels must
 * match exactly.
 */
#include "foundation/image/texture.h"
#include "foundation/image/texture_manager.h"
#include "foundation/math/packed_color.h"
#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/ptx_encoder.h"
#include "tools/writers/sample_textures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

static const float noColors[6] = {0, 0, 0, 0, 0, 0};

class TextureTest : public ::testing::Test {
protected:
    // Without a context no GL call below has a meaning, and a fatal failure here keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(gl.ready()); }

    // The texels GL holds for the bound texture, rows as uploaded.
    std::vector<unsigned char> boundTexels(int width, int height)
    {
        // Width and height must be those of the bound texture: glGetTexImage writes the whole
        // level, whatever the size of this vector.
        std::vector<unsigned char> texels((size_t)width * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    static std::vector<uint8_t> ptx(const std::vector<unsigned char>& rgba, int width, int height, bool alpha = true)
    {
        std::vector<unsigned char> out;
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed encoding
        // is recorded and the helper goes on.
        EXPECT_TRUE(encodePtxAt(rgba.data(), width, height, alpha, 100, out));
        return std::vector<uint8_t>(out.begin(), out.end());
    }

    static void writeBmp(TempDataDir& dir, const std::string& name, const std::vector<unsigned char>& rgba, int w, int h)
    {
        std::vector<unsigned char> bytes;
        encodeBmp(rgba.data(), w, h, bytes);
        dir.write(name, bytes);
    }

    TempDataDir dir;
    // A pool made in a test body is destroyed before the fixture's members, so the GL context
    // outlives it.
    OffscreenGL gl{64, 64};
    TerminationTrap trap;
    CapturedReports reports;
};

static bool near(const unsigned char* texel, int r, int g, int b)
{
    // The margin of 4 per channel, ends included, allows for PTX images not coming back exactly as
    // drawn.
    return abs(texel[0] - r) <= 4 && abs(texel[1] - g) <= 4 && abs(texel[2] - b) <= 4;
}

TEST_F(TextureTest, LeastRecentlyUsedSlots)
{
    const int colors[4][3] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {250, 250, 10}};
    std::vector<PackItem> items;
    for (int i = 0; i < 4; i++)
        items.push_back({std::string("T") + std::to_string(i), ptx(drawSolid(64, 64, colors[i][0], colors[i][1], colors[i][2]), 64, 64)});
    ASSERT_TRUE(writeItemPack("Data\\Image0.dat", items));
    auto pool = std::make_unique<Texture>();
    // Three slots hold at most two resident textures, because one slot is kept free for the next
    // upload.
    pool->initBy(".", 3, TEXTURE_FILE_PACK, 64, 64, 0, 0);

    // The first slot count - 1 textures load when named.
    EXPECT_EQ(pool->getIdBy("T0", 0, noColors), 0);
    EXPECT_EQ(pool->getIdBy("t1", 0, noColors), 1);
    EXPECT_EQ(pool->getIdBy("T2", 0, noColors), 2);
    EXPECT_EQ(pool->getIdBy("T3", 0, noColors), 3);
    // T0 and T1 were loaded on being named; T2 and T3 have an object but no slot until they are
    // bound.
    EXPECT_EQ(pool->uploadCount, 2);
    EXPECT_EQ(pool->objects[0].slot, 0);
    EXPECT_EQ(pool->objects[1].slot, 1);
    EXPECT_EQ(pool->objects[2].slot, -1);

    // Each step binds one object and gives the slot it must land in. An upload goes into the free
    // slot, then the texture bound longest ago is dropped to free another. The first step puts T2
    // in slot 2 and drops T0, so slot 0 is where T3 goes two steps later, dropping T2 because T1
    // was bound more recently.
    struct Step {
        int object;
        bool uploads;
        int slot;
        int evicted; // no longer resident after the bind, -1 none
    } steps[] = {
        {2, true, 2, 0},  {1, false, 1, -1}, {3, true, 0, 2},  {1, false, 1, -1},
        {2, true, 2, 3},  {1, false, 1, -1}, {3, true, 0, 2},  {2, true, 2, 1},
    };
    for (const Step& s : steps) {
        // Counting the difference keeps each step independent of the uploads before it.
        int before = pool->uploadCount;
        pool->activateBy(s.object);
        SCOPED_TRACE(std::string("bind T") + std::to_string(s.object));
        EXPECT_EQ(pool->uploadCount - before, s.uploads ? 1 : 0);
        EXPECT_EQ(pool->objects[s.object].slot, s.slot);
        if (s.evicted >= 0) {
            EXPECT_EQ(pool->objects[s.evicted].slot, -1);
        }
        // A right slot number is not enough: the texels show that the slot really holds this
        // object's image.
        std::vector<unsigned char> texels = boundTexels(64, 64);
        const int* c = colors[s.object];
        EXPECT_TRUE(near(&texels[0], c[0], c[1], c[2])) << (int)texels[0] << "," << (int)texels[1] << "," << (int)texels[2];
    }
}

TEST_F(TextureTest, AlphaMaskAndRecolourOnTheUploadedBytes)
{
    // Three different channel values per texel show that alpha is the mean of red, green and blue
    // and not one of them. At x 10, y 20 the mean is (40 + 20 + 7) / 3 = 22, with the fraction
    // dropped. The companion's own alpha of 255 plays no part.
    std::vector<unsigned char> alpha((size_t)64 * 64 * 4);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            unsigned char* p = &alpha[(y * 64 + x) * 4];
            p[0] = (unsigned char)(x * 4), p[1] = (unsigned char)y, p[2] = 7, p[3] = 255;
        }
    writeBmp(dir, "tex/see.bmp", drawSolid(64, 64, 10, 20, 30), 64, 64);
    writeBmp(dir, "tex/see_alpha.bmp", alpha, 64, 64);
    writeBmp(dir, "tex/paint.bmp", drawSolid(64, 64, 200, 50, 50), 64, 64);
    writeBmp(dir, "tex/paint_color.bmp", drawColorMask(64, 64), 64, 64);
    writeBmp(dir, "tex/plain.bmp", drawSolid(64, 64, 200, 50, 50), 64, 64);
    writeBmp(dir, "tex/wide.bmp", drawSolid(128, 64, 1, 2, 3), 128, 64);
    auto pool = std::make_unique<Texture>();
    // Eight slots are enough for all names here, so each is loaded as soon as it is named.
    pool->initBy("tex", 8, TEXTURE_FILE_BMP, 64, 64, 0, 0);
    EXPECT_STREQ(pool->baseDirectory, "TEX");

    int see = pool->getIdBy("see", 0, noColors);
    ASSERT_GE(see, 0);
    // Loading leaves the texture bound, so its texels can be read without activateBy.
    std::vector<unsigned char> texels = boundTexels(64, 64);
    for (int i = 0; i < 64 * 64; i++) {
        int x = i % 64, y = i / 64;
        ASSERT_EQ(texels[i * 4 + 3], (x * 4 + y + 7) / 3) << x << "," << y;
        // Blue must stay 30 and not turn into the 10 of red, which would show swapped channels.
        ASSERT_EQ(texels[i * 4 + 2], 30);
    }

    // Two sets of three values: the first recolours the left band of the mask, the second the
    // right band.
    const float paint[6] = {120, 0, 0, 240, 0.5f, -0.25f};
    PackedColor first = {200, 50, 50, 255}, second = {200, 50, 50, 255};
    // The expected colours come from PackedColor::recolorBy, so the upload path must agree with it
    // exactly.
    first.recolorBy(paint[0], paint[1], paint[2]);
    second.recolorBy(paint[3], paint[4], paint[5]);
    // Columns 5, 32 and 60 are sampled, one in each band. PAINT has a colour companion, and its
    // middle band stays as it was. PLAIN has none, so the first set recolours the whole picture.
    // With flags 0 nothing is recoloured.
    struct Case {
        const char* name;
        int flags;
        PackedColor left, band, right;
    } cases[] = {
        {"PAINT", TEXTURE_RECOLOR, first, {200, 50, 50, 255}, second},
        {"PAINT*PLAIN", 0, {200, 50, 50, 255}, {200, 50, 50, 255}, {200, 50, 50, 255}},
        {"PLAIN", TEXTURE_RECOLOR, first, first, first},
    };
    for (const Case& c : cases) {
        int object = pool->getIdBy(c.name, c.flags, c.flags ? paint : noColors);
        ASSERT_GE(object, 0) << c.name;
        pool->activateBy(object);
        texels = boundTexels(64, 64);
        const unsigned char* row = &texels[20 * 64 * 4];
        const PackedColor expected[3] = {c.left, c.band, c.right};
        const int xs[3] = {5, 32, 60};
        for (int k = 0; k < 3; k++) {
            const unsigned char* t = &row[xs[k] * 4];
            EXPECT_EQ(t[0], expected[k].r) << c.name << " x " << xs[k];
            EXPECT_EQ(t[1], expected[k].g) << c.name << " x " << xs[k];
            EXPECT_EQ(t[2], expected[k].b) << c.name << " x " << xs[k];
            EXPECT_EQ(t[3], 255) << c.name;
        }
    }
    // A picture of another size is not in this pool.
    EXPECT_EQ(pool->getIdBy("WIDE", 0, noColors), -1);
    // A pool of loose files answers -1 for a name it cannot serve and does not terminate, which
    // lets a caller try another pool.
    EXPECT_EQ(pool->getIdBy("MISSING", 0, noColors), -1);
    EXPECT_EQ(pool->getIdBy("", 0, noColors), -1);
}

// Opacity is that of the uploaded image, alpha companion included, and is
// known only while the object is resident.
TEST_F(TextureTest, OpaqueOnlyWhenEveryUploadedTexelHasFullAlpha)
{
    std::vector<unsigned char> almost = drawSolid(64, 64, 255, 255, 255);
    // The mean is (255 + 254 + 255) / 3 = 254, so this single texel is enough to make the picture
    // not opaque.
    almost[(10 * 64 + 20) * 4 + 1] = 254; // one texel's grey level, averaged into alpha, below full
    writeBmp(dir, "tex/plain.bmp", drawSolid(64, 64, 200, 50, 50), 64, 64);
    writeBmp(dir, "tex/white.bmp", drawSolid(64, 64, 1, 2, 3), 64, 64);
    writeBmp(dir, "tex/white_alpha.bmp", drawSolid(64, 64, 255, 255, 255), 64, 64);
    writeBmp(dir, "tex/almost.bmp", drawSolid(64, 64, 1, 2, 3), 64, 64);
    writeBmp(dir, "tex/almost_alpha.bmp", almost, 64, 64);
    auto pool = std::make_unique<Texture>();
    // With two slots just one texture stays resident, so each bind in the loop drops the one
    // before.
    pool->initBy("tex", 2, TEXTURE_FILE_BMP, 64, 64, 0, 0);
    TextureManager manager;
    manager.initBy(pool.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        bool opaque;
    } cases[] = {{"PLAIN", true}, {"WHITE", true}, {"ALMOST", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int object = pool->getIdBy(c.name, 0, noColors);
        ASSERT_GE(object, 0);
        pool->activateBy(object);
        // The question is asked right after the bind, while the object is sure to be resident. The
        // manager gives the same answer because this pool is its first and the ids coincide.
        EXPECT_EQ(pool->isOpaqueBy(object), c.opaque);
        EXPECT_EQ(manager.isOpaqueBy(object), c.opaque);
    }
    // Two slots: the first object is no longer resident.
    EXPECT_EQ(pool->objects[0].slot, -1);
    EXPECT_FALSE(pool->isOpaqueBy(0));
    // Past the named objects, in a pool not given, past the pools.
    const TextureId outside[] = {-1, 100, TEXTURE_ID_POOL_STRIDE + 1, TEXTURE_POOL_COUNT * TEXTURE_ID_POOL_STRIDE};
    for (TextureId id : outside)
        EXPECT_FALSE(manager.isOpaqueBy(id)) << id;
}

// Loose PTX files: the size comes from the header's block counts, and the
// companions are decoded from their own files.
TEST_F(TextureTest, LooseRawImagesWithTheirCompanions)
{
    dir.write("raw/see.raw", ptx(drawSolid(64, 64, 10, 20, 30), 64, 64));
    dir.write("raw/see_alpha.raw", ptx(drawSolid(64, 64, 90, 90, 90), 64, 64));
    dir.write("raw/paint.raw", ptx(drawSolid(64, 64, 200, 50, 50), 64, 64));
    dir.write("raw/paint_color.raw", ptx(drawColorMask(64, 64), 64, 64));
    dir.write("raw/wide.raw", ptx(drawSolid(128, 64, 1, 2, 3), 128, 64));
    dir.write("raw/notptx.raw", std::string(64, 'x'));
    auto pool = std::make_unique<Texture>();
    pool->initBy("raw", 8, TEXTURE_FILE_RAW, 64, 64, 0, 0);

    // Naming the picture also fetches see_alpha, whose grey of 90 becomes the alpha.
    int see = pool->getIdBy("see", 0, noColors);
    ASSERT_GE(see, 0);
    std::vector<unsigned char> texels = boundTexels(64, 64);
    EXPECT_TRUE(near(&texels[0], 10, 20, 30));
    EXPECT_NEAR(texels[3], 90, 3) << "the alpha companion's grey";

    const float paint[6] = {120, 0, 0, 240, 0.5f, -0.25f};
    // Recolouring the drawn colour is close enough for a picture that went through PTX; the
    // comparison allows for the loss.
    PackedColor left = {200, 50, 50, 255};
    left.recolorBy(paint[0], paint[1], paint[2]);
    int painted = pool->getIdBy("paint", TEXTURE_RECOLOR, paint);
    ASSERT_GE(painted, 0);
    pool->activateBy(painted);
    texels = boundTexels(64, 64);
    EXPECT_TRUE(near(&texels[(20 * 64 + 5) * 4], left.r, left.g, left.b)) << "the colour companion's first band";
    EXPECT_TRUE(near(&texels[(20 * 64 + 32) * 4], 200, 50, 50)) << "unmasked texels keep their colour";
    EXPECT_EQ(texels[(20 * 64 + 32) * 4 + 3], 255) << "no alpha companion: opaque";

    // Neither a picture of another size nor a file that is not PTX is fatal in a pool of loose
    // files.
    EXPECT_EQ(pool->getIdBy("wide", 0, noColors), -1);
    EXPECT_EQ(pool->getIdBy("notptx", 0, noColors), -1);
    EXPECT_EQ(pool->getIdBy("missing", 0, noColors), -1);
}

TEST_F(TextureTest, PackImagesAreOpaqueWithoutAlphaAndKeepVariantsApart)
{
    ASSERT_TRUE(writeItemPack("Data\\Image0.dat", {{"WALL", ptx(drawSolid(64, 64, 120, 120, 200, 30), 64, 64)}}));
    auto pool = std::make_unique<Texture>();
    pool->initBy(nullptr, 8, TEXTURE_FILE_PACK, 64, 64, 1, 1);
    const float three[6] = {0, 1, 0, 0, 0, 0};
    const float four[6] = {240, 0, 0, 0, 0, 0};
    int plain = pool->getIdBy("WALL", 0, noColors);
    // The part from the star on belongs to the object's name but not to the picture's: WALL,
    // WALL*3 and WALL*4 are three objects made from one pack item. Two colourings that must exist
    // side by side need different suffixes.
    int a = pool->getIdBy("wall*3", TEXTURE_RECOLOR, three);
    int b = pool->getIdBy("WALL*4", TEXTURE_RECOLOR, four);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // All three are resident in the eight slots, each with an upload of its own.
    EXPECT_EQ(pool->uploadCount, 3);

    pool->activateBy(plain);
    std::vector<unsigned char> texels = boundTexels(64, 64);
    EXPECT_EQ(texels[3], 255); // the image's own alpha of 30 is replaced
    EXPECT_TRUE(near(&texels[0], 120, 120, 200));
    pool->activateBy(a);
    texels = boundTexels(64, 64);
    EXPECT_GT(texels[0], 190); // hue 0, saturation up: red
    EXPECT_LT(texels[2], 10);

    // Same name, flags and colours: same object, nothing loaded again.
    int uploads = pool->uploadCount;
    // The count must not move here, as an unneeded upload would go unnoticed in the picture.
    EXPECT_EQ(pool->getIdBy("WALL*3", TEXTURE_RECOLOR, three), a);
    EXPECT_EQ(pool->uploadCount, uploads);
    // New colours recolour a resident texture at once.
    const float green[6] = {120, 1, 0, 0, 0, 0};
    // Colours are not part of the identity: the id stays the same and the picture changes for
    // everyone who holds it.
    EXPECT_EQ(pool->getIdBy("WALL*3", TEXTURE_RECOLOR, green), a);
    pool->activateBy(a);
    texels = boundTexels(64, 64);
    EXPECT_GT(texels[1], 190);
    EXPECT_LT(texels[0], 10);
    // A reload shows the plain image, and keeps it after the next load too.
    pool->reloadBy(a);
    pool->activateBy(a);
    EXPECT_TRUE(near(&boundTexels(64, 64)[0], 120, 120, 200));
    // The flag has to go along with the colours, or the next load would paint the picture again.
    EXPECT_EQ(pool->objects[a].flags & TEXTURE_RECOLOR, 0);

    // A plain request after a recolour shows the plain image; a recolour
    // request with the colours it already holds paints it again.
    struct Request {
        int flags;
        const float* colors;
        int r, g, b;
    } requests[] = {
        {TEXTURE_RECOLOR, three, 200, 0, 0},
        {0, three, 120, 120, 200},
        {TEXTURE_RECOLOR, three, 200, 0, 0},
        {0, noColors, 120, 120, 200},
    };
    // All requests reach the same object, and the order matters: each one must undo what the one
    // before left. In the second the flag is absent although colours are passed, so the flag
    // decides. In the third the colours equal the last ones, so comparing colours alone would
    // wrongly leave the plain picture in place.
    for (const Request& r : requests) {
        EXPECT_EQ(pool->getIdBy("WALL*3", r.flags, r.colors), a);
        pool->activateBy(a);
        texels = boundTexels(64, 64);
        EXPECT_TRUE(near(&texels[0], r.r, r.g, r.b))
            << r.flags << ": " << (int)texels[0] << "," << (int)texels[1] << "," << (int)texels[2];
    }
}

TEST_F(TextureTest, ManagerResolvesSmallestPoolFirst)
{
    const char* packs[6] = {"Image0", "Image1", "Image2", "Image3", "Image4", "Image5"};
    // Place i in the manager goes with size i, and the pools are searched in this order.
    const int sizes[6][2] = {{64, 64}, {128, 64}, {256, 64}, {128, 128}, {256, 128}, {256, 256}};
    for (int i = 0; i < 6; i++) {
        std::vector<PackItem> items;
        int w = sizes[i][0], h = sizes[i][1];
        // SHARED sits in pools 0 and 3, so the id returned tells which one was searched first.
        if (i == 0 || i == 3)
            items.push_back({"SHARED", ptx(drawSolid(w, h, 10 * i, 0, 0), w, h)});
        if (i == 3)
            items.push_back({"MID", ptx(drawSolid(w, h, 0, 200, 0), w, h)});
        if (i == 5)
            items.push_back({"BIG", ptx(drawSolid(w, h, 0, 0, 200), w, h)});
        // Packs without items are written too, because a pack pool cannot be set up without its
        // file.
        ASSERT_TRUE(writeItemPack(std::string("Data\\") + packs[i] + ".dat", items));
    }
    std::unique_ptr<Texture> pools[6];
    for (int i = 0; i < 6; i++) {
        pools[i] = std::make_unique<Texture>();
        pools[i]->initBy(".", 4, TEXTURE_FILE_PACK, sizes[i][0], sizes[i][1], 0, 0);
    }
    TextureManager manager;
    manager.initBy(pools[0].get(), pools[1].get(), pools[2].get(), pools[3].get(), pools[4].get(), pools[5].get());
    EXPECT_EQ(manager.getIdBy("shared", 0, noColors), 0);
    // An id is the pool's place times 512 plus the object's index there: MID is the first object
    // of pool 3, so 3 * 512 + 0 = 1536.
    EXPECT_EQ(manager.getIdBy("MID", 0, noColors), 3 * 512);
    EXPECT_EQ(manager.getIdBy("BIG", 0, noColors), 2560);
    // Null is accepted for the colours when no recolouring is asked for, and the second request
    // must not add a second object.
    EXPECT_EQ(manager.getIdBy("BIG", 0, nullptr), 2560);
    EXPECT_EQ(pools[5]->objectCount, 1);
    manager.activateBy(2560);
    EXPECT_TRUE(near(&boundTexels(256, 256)[0], 0, 0, 200));
    // A single pool reports a missing name with -1; it is fatal when none of the manager's pools
    // has it.
    EXPECT_THROW(manager.getIdBy("MISSING", 0, noColors), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "can't find texture object (MISSING) - getIdBy()");

    TextureManager partial;
    partial.initBy(nullptr, nullptr, nullptr, pools[3].get(), nullptr, pools[5].get());
    // Places may be left null and are skipped. MID already has index 0 in pool 3, so SHARED gets
    // index 1 and the id 1537.
    EXPECT_EQ(partial.getIdBy("SHARED", 0, noColors), 3 * 512 + 1);

    struct Case {
        int place;
        const char* text;
    } mismatches[] = {
        {0, "texture image size mismatch (64x64 != 128x128) - initBy()"},
        {5, "texture image size mismatch (256x256 != 128x128) - initBy()"},
    };
    for (const Case& c : mismatches) {
        // One pool is put in a place meant for another size. The message gives the size the place
        // requires, then the size of the pool.
        Texture* given[6] = {};
        given[c.place] = pools[3].get();
        TextureManager wrong;
        EXPECT_THROW(wrong.initBy(given[0], given[1], given[2], given[3], given[4], given[5]), ProgramTerminated);
        EXPECT_EQ(reports.last()->text, c.text);
        EXPECT_EQ(wrong.pools[3], nullptr);
    }
}

TEST_F(TextureTest, PoolFailuresAreFatal)
{
    std::vector<PackItem> items = {
        {"LARGE", ptx(drawSolid(128, 128, 1, 1, 1), 128, 128)},
        {"RGB", ptx(drawSolid(64, 64, 1, 1, 1), 64, 64, false)},
        {"SMALL", ptx(drawSolid(64, 64, 1, 1, 1), 64, 64)},
        {"SMALL_ALPHA", ptx(drawSolid(64, 128, 1, 1, 1), 64, 128)},
    };
    ASSERT_TRUE(writeItemPack("Data\\Image0.dat", items));
    auto pool = std::make_unique<Texture>();
    // Four slots mean that naming loads at once, so the faulty pictures already fail in getIdBy.
    pool->initBy(".", 4, TEXTURE_FILE_PACK, 64, 64, 0, 0);
    // For pack pictures a wrong size is fatal, unlike in pools of loose files. SMALL itself fits;
    // it is its companion SMALL_ALPHA, 64x128, that fails. RGB was encoded without alpha, which
    // this pool does not take.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"LARGE", "mismatching image size(64x64/128x128)-bindBy()"},
        {"RGB", "mismatching image type(130/129)-bindBy()"},
        {"SMALL", "mismatching image size(64x64/64x128)-bindBy()"},
    };
    // The same pool goes through all the cases, so a failed load has to leave it fit for the next
    // request.
    for (const Case& c : cases) {
        EXPECT_THROW(pool->getIdBy(c.name, 0, noColors), ProgramTerminated) << c.name;
        EXPECT_EQ(reports.last()->text, c.text);
        EXPECT_EQ(reports.last()->caption.find("Error in class Texture "), 0u);
    }
    // A pool takes initBy once; repeating it is fatal even with the same arguments.
    EXPECT_THROW(pool->initBy(".", 4, TEXTURE_FILE_PACK, 64, 64, 0, 0), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "duplicate initialization - init()");

    auto missing = std::make_unique<Texture>();
    // The pack's file name follows from the size: 128x64 belongs to Image1, and the base directory
    // goes in front in upper case.
    EXPECT_THROW(missing->initBy("elsewhere", 4, TEXTURE_FILE_PACK, 128, 64, 0, 0), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "can't open file(ELSEWHERE\\Data\\Image1.dat) - initBy()");
    auto odd = std::make_unique<Texture>();
    // A size outside the six known ones has its measures in the file name, and a base directory of
    // a single dot adds no prefix.
    EXPECT_THROW(odd->initBy(".", 4, TEXTURE_FILE_PACK, 32, 32, 0, 0), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "can't open file(Data\\Image32x32.dat) - initBy()");
    // The work buffers hold one 256x256 image: a larger pool is refused at set-up.
    auto large = std::make_unique<Texture>();
    // BMP mode needs no pack, so nothing but the size can cause this refusal.
    EXPECT_THROW(large->initBy(".", 4, TEXTURE_FILE_BMP, 512, 256, 0, 0), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "invalid texture size(512x256)-initBy()");
}

TEST_F(TextureTest, ObjectListOverflow)
{
    std::vector<uint8_t> image = ptx(drawSolid(64, 64, 1, 1, 1), 64, 64);
    std::vector<PackItem> items;
    // One picture more than the object list holds, so that N512 exists and the overflow cannot be
    // mistaken for a missing item.
    for (int i = 0; i < 513; i++)
        items.push_back({std::string("N").append(std::to_string(i)), image});
    ASSERT_TRUE(writeItemPack("Data\\Image0.dat", items));
    auto pool = std::make_unique<Texture>();
    // With a single slot no texture loads when named, so the list can be filled without one
    // upload.
    pool->initBy(".", 1, TEXTURE_FILE_PACK, 64, 64, 0, 0);
    for (int i = 0; i < 512; i++)
        ASSERT_EQ(pool->getIdBy(std::string("N").append(std::to_string(i)).c_str(), 0, noColors), i);
    EXPECT_EQ(pool->uploadCount, 0);
    // The limit of 512 equals the step between pools in the manager's ids; a further index would
    // fall into the next pool's range.
    EXPECT_THROW(pool->getIdBy("N512", 0, noColors), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "[64x64] object buffer overflow(512) - getIdBy()");
}

TEST(TextureNames, AnimationKindFromTheNameEnd)
{
    // A name ending in _ANI or _ANI0 is kind 1, and a final digit n from 0 to 3 gives n + 1. A 4
    // is out of range and gives 0, as does a star suffix, since _ANI is then no longer at the end.
    // ANIMAL shows that the underscore is needed.
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"WATER_ANI", 1}, {"WATER_ANI0", 1}, {"WATER_ANI1", 2}, {"LAVA_ANI2", 3}, {"X_ANI3", 4},
                 {"WATER_ANI4", 0}, {"ANIMAL", 0},    {"_ANI", 1},       {"WATER_ANI*3", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(getTextureAnimationKindBy(c.name), c.kind) << c.name;
}
