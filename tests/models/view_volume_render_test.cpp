/*
 * Draws small scenes into an offscreen 64x64 window and reads pixels back to check how a view
 * volume sorts, colours, textures and skips what is queued in it. The fixture sets up the GL
 * state, the view and a texture manager that replaces the global one during a test. A test writes
 * the pictures it needs, loads its shapes, queues them after beginFrame, and calls renderBy before
 * it reads a pixel. Sample points are judged by pixel centre: column x lies at (x + 0.5) / 32 - 1
 * in clip coordinates, and rows convert alike.
 */
#include "foundation/image/texture.h"
#include "foundation/model/shape.h"
#include "foundation/platform/gl_window.h"
#include "foundation/model/light.h"
#include "foundation/render/view_volume.h"
#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/sample_textures.h"
#include "tools/writers/shape_writer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>

// Pixels under the offscreen driver. Identity matrices make the given
// coordinates the clip coordinates: x and y -1..1 across the 64x64 window,
// a smaller z nearer.
struct ViewVolumePixels : testing::Test {
    TempDataDir dir;
    // Members are destroyed in reverse order, so the view and the texture pool declared below go
    // while the GL context still exists.
    OffscreenGL gl{64, 64};
    ViewVolume view;
    Matrix4 identity;
    std::unique_ptr<Texture> pool;
    TextureManager textures;
    TextureManager* previousManager = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(gl.ready());
        glWindowSetDefaults();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setIdentityMatrix(identity);
        view.initBy(100, 10, 1000, 100, 10, 10, nullptr, 0);
        view.beginFrame();
        // The matrices survive later beginFrame calls, so tests that start another frame on this
        // view don't set them again.
        view.setMatrixBy(&identity, &identity);

        std::vector<unsigned char> bmp;
        encodeBmp(drawSolid(64, 64, 200, 40, 60).data(), 64, 64, bmp);
        dir.write("FLAT.BMP", bmp);
        pool.reset(new Texture);
        pool->initBy(nullptr, 4, TEXTURE_FILE_BMP, 64, 64, 0, 0);
        textures.initBy(pool.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        // The old pointer is kept because the manager is a process-wide global that other tests
        // share.
        previousManager = textureManagerPtr;
        textureManagerPtr = &textures;
    }

    // Runs before the members are destroyed, so the global is not left pointing at a dead manager.
    void TearDown() override { textureManagerPtr = previousManager; }

    void loadShape(Shape& shape, const ShapeSource& source)
    {
        // The same file name serves for each shape. Overwriting it does not disturb a shape loaded
        // earlier, so a test may hold several at once. Pictures named by the source must be
        // written before this call, since the textures are bound here.
        std::vector<uint8_t> bytes = encodeShp(source);
        dir.write("s.shp", std::vector<unsigned char>(bytes.begin(), bytes.end()));
        shape.loadFrom("s.shp", nullptr, 0);
        const float noColors[6] = {};
        shape.bindTextureBy("", 0, noColors);
    }

    void expectPixel(int x, int y, int r, int g, int b, int tolerance = 3)
    {
        // Rows count from the bottom, as GL does. Alpha is not compared, and the tolerance absorbs
        // rounding in the blending.
        unsigned char p[4];
        gl.readPixel(x, y, p);
        EXPECT_NEAR(p[0], r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(p[1], g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(p[2], b, tolerance) << "at " << x << "," << y;
    }

    void addQuad(float z, PackedColor color)
    {
        Vec3 corners[4] = {{-0.6f, -0.6f, z}, {0.6f, -0.6f, z}, {0.6f, 0.6f, z}, {-0.6f, 0.6f, z}};
        // Texture -1 leaves the quad untextured, so a pixel shows the given colour alone.
        view.addQuadBy(-1, 0, 0, 1, 1, color, corners, RENDER_BLENDED, 1);
    }

    void addTriangle(float z, PackedColor color, int kind)
    {
        const PackedColor colors[3] = {color, color, color};
        const Vec3 vertices[3] = {{-0.8f, -0.8f, z}, {0.8f, -0.8f, z}, {0, 0.8f, z}};
        // A decal is passed with a model matrix and other kinds with null. As that matrix is the
        // identity, the coordinates mean the same either way.
        view.addTriangleBy(-1, nullptr, colors, vertices, kind == RENDER_DECAL ? &identity : nullptr, kind, 1);
    }
};

TEST_F(ViewVolumePixels, FlatTexturedShapeInEveryArrayPath)
{
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, "FLAT"));
    ASSERT_EQ(quad.elements[0].textureId, 0);
    // The list is built before the loop changes the field, so the first pass uses the value the
    // view found and the second forces the path without the extension.
    for (int extension : {view.hasVertexArrayExt, 0}) {
        view.hasVertexArrayExt = extension;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.beginFrame();
        view.clearCounters();
        view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
        view.renderBy(RENDER_NORMAL, 0);
        // The vertex colours are white and leave the texture's colour as it is. The next sample,
        // (4, 4), lies at -0.86, outside the quad's 0.5.
        expectPixel(32, 32, 200, 40, 60);
        expectPixel(4, 4, 0, 0, 0);
        EXPECT_EQ(view.textureBinds, 1);
        EXPECT_EQ(view.elementsDrawn, 1);
        EXPECT_EQ(view.trianglesDrawn, 2);
    }
    // Untextured mode draws the vertex colours.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Same quad and texture as before, so white instead of the texture's colour proves that the
    // mode ignores the texture.
    view.beginFrame();
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    view.renderBy(RENDER_UNTEXTURED, 0);
    expectPixel(32, 32, 255, 255, 255);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Elements of full alpha in texture and colours cover the green behind
// them; any alpha below full still mixes with it, batched or drawn alone,
// and blending is on again for what is drawn next.
TEST_F(ViewVolumePixels, OnlyElementsOfFullAlphaCoverWhatIsBehind)
{
    std::vector<unsigned char> bmp;
    encodeBmp(drawSolid(64, 64, 128, 128, 128).data(), 64, 64, bmp);
    // This grey picture supplies the alpha, 128, of the texture GLASS, so both files must exist
    // before the glass shape is loaded.
    dir.write("GLASS_ALPHA.BMP", bmp);
    encodeBmp(drawSolid(64, 64, 200, 40, 60).data(), 64, 64, bmp);
    dir.write("GLASS.BMP", bmp);
    Shape flat, glass;
    loadShape(flat, makeQuadShape(0.5f, "FLAT"));
    loadShape(glass, makeQuadShape(0.5f, "GLASS"));
    struct Case {
        const char* name;
        const Shape* shape;
        uint8_t alpha; // of the vertex colours
        int r, g, b;
    } cases[] = {
        {"opaque", &flat, 255, 200, 40, 60},
        {"half alpha colours", &flat, 128, 100, 147, 30},
        {"half alpha texture", &glass, 255, 100, 147, 30},
    };
    // At alpha 128 about half of each colour remains: red 200 / 2 = 100, green 40 / 2 + 255 / 2 =
    // 147, blue 60 / 2 = 30. It makes no difference whether the alpha comes from the vertices or
    // the texture.
    for (const Case& c : cases)
        for (int batched : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (batched ? " batched" : " alone"));
            view.batchElements = batched;
            PackedColor colors[4];
            for (PackedColor& color : colors)
                color = {255, 255, 255, c.alpha};
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            view.beginFrame();
            view.addShapeBy(c.shape, colors, &identity, nullptr, nullptr, 1);
            view.renderBy(RENDER_NORMAL, 0);
            expectPixel(32, 32, c.r, c.g, c.b);
            EXPECT_TRUE(glIsEnabled(GL_BLEND));
        }
}

TEST_F(ViewVolumePixels, HalfTransparentQuadsMixFarthestFirst)
{
    // Queued nearest first: only the sort puts the red one underneath.
    addQuad(-0.5f, {0, 0, 255, 128});
    addQuad(0.5f, {255, 0, 0, 128});
    view.renderBy(RENDER_NORMAL, 0);
    // Red goes on black first and gives 128; blue then halves it to 64 and adds 128 of its own.
    // The opposite order would leave 128 red and 64 blue. Two blends round twice, hence the wider
    // tolerance.
    expectPixel(32, 32, 64, 0, 128, 4);
}

TEST_F(ViewVolumePixels, EqualDepthDrawsTheQuadFirst)
{
    // At 0.5 both keys come out as exactly -0.5 in single precision.
    addTriangle(0.5f, {0, 255, 0, 128}, RENDER_BLENDED);
    addQuad(0.5f, {255, 0, 0, 128});
    view.renderBy(RENDER_NORMAL, 0);
    // The triangle was queued first, yet its green lies on top: red is halved to 64 and green is
    // 128. So the kind decides a tie, not the queue order.
    expectPixel(32, 32, 64, 128, 0, 4);
}

TEST_F(ViewVolumePixels, CoplanarDecalStaysVisible)
{
    // With a strict depth test only the polygon offset lets the decal win.
    glDepthFunc(GL_LESS);
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, ""));
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    // Lies at z 0, exactly in the plane of the quad.
    addTriangle(0, {255, 0, 0, 255}, RENDER_DECAL);
    view.renderBy(RENDER_NORMAL, 0);
    expectPixel(32, 30, 255, 0, 0);
    // Row 5 is at -0.83, just below the decal's lower edge at -0.8, so the background shows.
    expectPixel(32, 5, 0, 0, 0);
}

TEST_F(ViewVolumePixels, WireModeShowsTheBackgroundInside)
{
    // A blue background, 0.4 * 255 = 102, can be told from both the white lines and an unset black
    // pixel.
    glClearColor(0, 0, 0.4f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, ""));
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    view.renderBy(RENDER_WIRE, 0);
    expectPixel(40, 24, 0, 0, 102);
    std::vector<unsigned char> pixels = gl.readPixels();
    int white = 0;
    // The bottom edge, y -0.5, falls on the border of rows 15 and 16, and which row a line lights
    // is up to the driver, so a band of rows is searched. Red 255 means white here, as the
    // background has no red.
    for (int y = 12; y < 20; y++)
        white += pixels[((size_t)y * 64 + 32) * 4] == 255;
    EXPECT_GT(white, 0) << "the bottom edge is drawn";
    // Wire mode must put the polygon mode back, or whatever is drawn next would come out as lines
    // too.
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
}

TEST_F(ViewVolumePixels, LinesAndOverlaysDrawOverEverything)
{
    Shape quad;
    loadShape(quad, makeQuadShape(0.9f, ""));
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    view.addLineBy({0, 255, 0, 255}, {-1, -0.48f, -0.9f}, {1, -0.48f, -0.9f}, 1);
    // At z 0.9 the overlay is behind the quad at 0 and would fail a depth test, so it shows only
    // because overlays are drawn regardless of depth.
    Vec3 corners[4] = {{0.2f, 0.2f, 0.9f}, {0.6f, 0.2f, 0.9f}, {0.6f, 0.6f, 0.9f}, {0.2f, 0.6f, 0.9f}};
    view.addQuadBy(-1, 0, 0, 1, 1, {255, 0, 0, 255}, corners, RENDER_OVERLAY, 1);
    view.renderBy(RENDER_NORMAL, 0);
    expectPixel(45, 45, 255, 0, 0);
    // The line's y of -0.48 is 0.52 * 32 = 16.64 from the bottom, which is row 16.
    expectPixel(10, 16, 0, 255, 0);
    expectPixel(10, 40, 255, 255, 255);
}

// A grid whose red level tells the quarter of u and whose green level the
// quarter of v at a pixel.
static std::vector<unsigned char> drawUvGrid()
{
    std::vector<unsigned char> rgba((size_t)64 * 64 * 4, 255);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            unsigned char* p = &rgba[((size_t)y * 64 + x) * 4];
            // Integer division gives the quarter, 0 to 3, and 85 spreads it over the byte: x 40
            // gives 40 / 16 = 2 and so 170.
            p[0] = (unsigned char)(x / 16 * 85);
            p[1] = (unsigned char)(y / 16 * 85);
            p[2] = 0;
        }
    return rgba;
}

// An animated texture shifts by the offset along its kind's axis; a plain
// one does not. The quad maps (0, 0) to its lower left corner: the pixel
// sampled sees u = v = 0.14, the first quarter of both.
TEST_F(ViewVolumePixels, AnimatedTexturesShiftTheirCoordinatesByKind)
{
    std::vector<unsigned char> bmp;
    encodeBmp(drawUvGrid().data(), 64, 64, bmp);
    const struct {
        const char* name;
        int uQuarter, vQuarter;
    } cases[] = {
        {"GRID", 0, 0}, {"GRID_ANI", 0, 1}, {"GRID_ANI0", 0, 1}, {"GRID_ANI1", 1, 0}, {"GRID_ANI2", 0, 3}, {"GRID_ANI3", 3, 0},
    };
    // The picture is the same for each name, so only the ending of the name can cause a shift.
    for (const auto& c : cases) {
        dir.write(std::string(c.name) + ".BMP", bmp);
        Shape quad;
        loadShape(quad, makeQuadShape(0.5f, c.name));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.beginFrame();
        view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
        // The offset is one quarter of the texture. Forwards, 0.14 + 0.25 = 0.39 is in quarter 1;
        // backwards, 0.14 - 0.25 = -0.11 wraps to 0.89 in quarter 3.
        view.renderBy(RENDER_NORMAL, 0.25f);
        SCOPED_TRACE(c.name);
        expectPixel(20, 20, c.uQuarter * 85, c.vQuarter * 85, 0);
    }
}

// The shifted coordinates are built in a scratch of 1000 vertices: a larger
// element with an animated texture is not drawn, a plain one is.
TEST_F(ViewVolumePixels, AnimatedElementsOfMoreThanAThousandVerticesAreSkipped)
{
    std::vector<unsigned char> bmp;
    encodeBmp(drawUvGrid().data(), 64, 64, bmp);
    dir.write("GRID.BMP", bmp);
    dir.write("GRID_ANI.BMP", bmp);
    const struct {
        const char* texture;
        int vertices;
        bool drawn;
    } cases[] = {{"GRID_ANI", 1000, true}, {"GRID_ANI", 1001, false}, {"GRID", 1001, true}};
    for (const auto& c : cases) {
        ShapeSource source = makeQuadShape(0.5f, c.texture);
        ShapeSourceElement& e = source.elements[0];
        // The padding vertices belong to no triangle, so they raise the vertex count without
        // changing the picture or the two triangles counted.
        while ((int)e.vertices.size() < c.vertices) {
            e.vertices.push_back({0, 0, 0});
            e.normals.push_back(unitVectorZ);
            e.colors.push_back(PackedColor::white);
            e.texCoords.push_back({0, 0});
        }
        Shape shape;
        loadShape(shape, source);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.beginFrame();
        view.clearCounters();
        view.addShapeBy(&shape, nullptr, &identity, nullptr, nullptr, 1);
        // The limit holds even for an offset of 0: the animated element of 1001 vertices is still
        // left out.
        view.renderBy(RENDER_NORMAL, 0);
        SCOPED_TRACE(std::string(c.texture) + " with " + std::to_string(c.vertices) + " vertices");
        unsigned char p[4];
        gl.readPixel(36, 36, p); // the grid's third quarter in u and v when drawn
        EXPECT_EQ(p[0] == 170 && p[1] == 170, c.drawn);
        // A skipped element is not counted either.
        EXPECT_EQ(view.trianglesDrawn, c.drawn ? 2 : 0);
    }
}

// The colours a shape link is drawn with, from what it was queued with:
// its own colours, a light, a tint, and the element's stored colours.
TEST_F(ViewVolumePixels, LinkColoursFromColoursLightAndTint)
{
    Light ambient;
    ambient.addAmbientFactorBy({50, 60, 70, 255});
    const PackedColor red = {255, 0, 0, 255}, tint = {10, 20, 100, 255};
    // Sums are taken per channel and stop at 255: red with light and tint gives 255, 0 + 60 + 20 =
    // 80 and 0 + 70 + 100 = 170. Without own colours, light and tint replace the element's 90
    // instead of adding to it. A stored-colour element ignores the light, and given own colours it
    // ignores the tint as well.
    const struct {
        const char* what;
        int elementFlags;
        bool colors;
        const Light* light;
        const PackedColor* tint;
        int r, g, b;
    } cases[] = {
        {"own colours", 0, true, nullptr, nullptr, 255, 0, 0},
        {"own colours and a tint", 0, true, nullptr, &tint, 255, 20, 100},
        {"own colours and a light", 0, true, &ambient, nullptr, 255, 60, 70},
        {"own colours, light and tint", 0, true, &ambient, &tint, 255, 80, 170},
        {"own colours of a stored-colour element", ELEMENT_STORED_COLORS, true, &ambient, &tint, 255, 0, 0},
        {"nothing: the element's colours", 0, false, nullptr, nullptr, 90, 90, 90},
        {"a tint alone", 0, false, nullptr, &tint, 10, 20, 100},
        {"a light alone", 0, false, &ambient, nullptr, 50, 60, 70},
        {"a light and a tint", 0, false, &ambient, &tint, 60, 80, 170},
        {"a stored-colour element, no tint", ELEMENT_STORED_COLORS, false, &ambient, nullptr, 90, 90, 90},
    };
    for (const auto& c : cases) {
        ShapeSource source = makeQuadShape(0.5f, "");
        source.elements[0].flags = c.elementFlags;
        source.elements[0].colors.assign(4, PackedColor{90, 90, 90, 255});
        Shape quad;
        loadShape(quad, source);
        // Links keep a pointer to the colours, so the array has to live until renderBy has run.
        const PackedColor colors[4] = {red, red, red, red};
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.beginFrame();
        view.addShapeBy(&quad, c.colors ? colors : nullptr, &identity, c.light, c.tint, 1);
        // Untextured mode shows the computed colours without a texture multiplied in.
        view.renderBy(RENDER_UNTEXTURED, 0);
        SCOPED_TRACE(c.what);
        expectPixel(32, 32, c.r, c.g, c.b);
    }
}

// Colours built in the scratch need room for the element's vertices.
TEST_F(ViewVolumePixels, ElementsLargerThanTheColourScratchAreSkippedWhenItIsNeeded)
{
    ViewVolume small;
    // The third argument sizes the colour scratch: 3 entries are one too few for a quad of 4
    // vertices.
    small.initBy(100, 10, 3, 100, 10, 10, nullptr, 0);
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, ""));
    const PackedColor tint = {0, 200, 0, 0};
    // The cast gives both list entries one type; a bare nullptr would keep the compiler from
    // deducing the list.
    for (const PackedColor* t : {(const PackedColor*)nullptr, &tint}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        small.beginFrame();
        // This view is separate from the fixture's and needs its own matrices.
        small.setMatrixBy(&identity, &identity);
        small.clearCounters();
        small.addShapeBy(&quad, nullptr, &identity, nullptr, t, 1);
        small.renderBy(RENDER_UNTEXTURED, 0);
        // Untinted, the quad uses the element's own colours and needs no scratch, so its size does
        // not matter. The tint needs new colours and the element is dropped whole.
        EXPECT_EQ(small.trianglesDrawn, t ? 0 : 2) << (t ? "tinted" : "plain");
    }
}

// A sprite faces the eye: its corners are the offsets around the position
// in eye space, pushed back by the depth offset.
TEST_F(ViewVolumePixels, SpritesSpanTheirOffsetsAroundThePosition)
{
    const struct {
        float depthOffset;
        int kind;
        bool drawn;
    } cases[] = {{0, RENDER_BLENDED, true}, {-0.5f, RENDER_OVERLAY, true}, {2, RENDER_BLENDED, false}};
    // With identity matrices an offset of 2 puts the sprite outside the clip range of -1 to 1, so
    // it is cut away entirely.
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.beginFrame();
        view.addSpriteBy(-1, 0, 0, 1, 1, c.depthOffset, {255, 0, 0, 255}, {-0.25f, -0.25f}, {0.25f, 0.5f},
                         {0.25f, 0, 0}, c.kind, 1);
        view.renderBy(RENDER_NORMAL, 0);
        SCOPED_TRACE("depth offset " + std::to_string(c.depthOffset));
        // x from 0 to 0.5 and y from -0.25 to 0.5 in clip coordinates.
        expectPixel(34, 30, c.drawn ? 255 : 0, 0, 0);
        // The sprite covers columns 32 to 47 and rows 24 to 47. The first two samples lie near
        // opposite corners inside; the others lie just left of, below and above it.
        expectPixel(46, 46, c.drawn ? 255 : 0, 0, 0);
        expectPixel(30, 30, 0, 0, 0);
        expectPixel(40, 22, 0, 0, 0);
        expectPixel(40, 50, 0, 0, 0);
    }
}
