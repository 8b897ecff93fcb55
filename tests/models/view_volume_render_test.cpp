#include "foundation/image/texture.h"
#include "foundation/model/shape.h"
#include "foundation/platform/gl_window.h"
#include "foundation/render/view_volume.h"
#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/sample_textures.h"
#include "tools/writers/shape_writer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

// Pixels under the offscreen driver. Identity matrices make the given
// coordinates the clip coordinates: x and y -1..1 across the 64x64 window,
// a smaller z nearer.
struct ViewVolumePixels : testing::Test {
    TempDataDir dir;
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
        view.setMatrixBy(&identity, &identity);

        std::vector<unsigned char> bmp;
        encodeBmp(drawSolid(64, 64, 200, 40, 60).data(), 64, 64, bmp);
        dir.write("FLAT.BMP", bmp);
        pool.reset(new Texture);
        pool->initBy(nullptr, 4, TEXTURE_FILE_BMP, 64, 64, 0, 0);
        textures.initBy(pool.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        previousManager = textureManagerPtr;
        textureManagerPtr = &textures;
    }

    void TearDown() override { textureManagerPtr = previousManager; }

    void loadShape(Shape& shape, const ShapeSource& source)
    {
        std::vector<uint8_t> bytes = encodeShp(source);
        dir.write("s.shp", std::vector<unsigned char>(bytes.begin(), bytes.end()));
        shape.loadFrom("s.shp", nullptr, 0);
        const float noColors[6] = {};
        shape.bindTextureBy("", 0, noColors);
    }

    void expectPixel(int x, int y, int r, int g, int b, int tolerance = 3)
    {
        unsigned char p[4];
        gl.readPixel(x, y, p);
        EXPECT_NEAR(p[0], r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(p[1], g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(p[2], b, tolerance) << "at " << x << "," << y;
    }

    void addQuad(float z, PackedColor color)
    {
        Vec3 corners[4] = {{-0.6f, -0.6f, z}, {0.6f, -0.6f, z}, {0.6f, 0.6f, z}, {-0.6f, 0.6f, z}};
        view.addQuadBy(-1, 0, 0, 1, 1, color, corners, RENDER_BLENDED, 1);
    }

    void addTriangle(float z, PackedColor color, int kind)
    {
        const PackedColor colors[3] = {color, color, color};
        const Vec3 vertices[3] = {{-0.8f, -0.8f, z}, {0.8f, -0.8f, z}, {0, 0.8f, z}};
        view.addTriangleBy(-1, nullptr, colors, vertices, kind == RENDER_DECAL ? &identity : nullptr, kind, 1);
    }
};

TEST_F(ViewVolumePixels, FlatTexturedShapeInEveryArrayPath)
{
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, "FLAT"));
    ASSERT_EQ(quad.elements[0].textureId, 0);
    for (int extension : {view.hasVertexArrayExt, 0}) {
        view.hasVertexArrayExt = extension;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.beginFrame();
        view.clearCounters();
        view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
        view.renderBy(RENDER_NORMAL, 0);
        expectPixel(32, 32, 200, 40, 60);
        expectPixel(4, 4, 0, 0, 0);
        EXPECT_EQ(view.textureBinds, 1);
        EXPECT_EQ(view.elementsDrawn, 1);
        EXPECT_EQ(view.trianglesDrawn, 2);
    }
    // Untextured mode draws the vertex colours.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view.beginFrame();
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    view.renderBy(RENDER_UNTEXTURED, 0);
    expectPixel(32, 32, 255, 255, 255);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(ViewVolumePixels, HalfTransparentQuadsMixFarthestFirst)
{
    // Queued nearest first: only the sort puts the red one underneath.
    addQuad(-0.5f, {0, 0, 255, 128});
    addQuad(0.5f, {255, 0, 0, 128});
    view.renderBy(RENDER_NORMAL, 0);
    expectPixel(32, 32, 64, 0, 128, 4);
}

TEST_F(ViewVolumePixels, EqualDepthDrawsTheQuadFirst)
{
    // At 0.5 both keys come out as exactly -0.5 in single precision.
    addTriangle(0.5f, {0, 255, 0, 128}, RENDER_BLENDED);
    addQuad(0.5f, {255, 0, 0, 128});
    view.renderBy(RENDER_NORMAL, 0);
    expectPixel(32, 32, 64, 128, 0, 4);
}

TEST_F(ViewVolumePixels, CoplanarDecalStaysVisible)
{
    // With a strict depth test only the polygon offset lets the decal win.
    glDepthFunc(GL_LESS);
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, ""));
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    addTriangle(0, {255, 0, 0, 255}, RENDER_DECAL);
    view.renderBy(RENDER_NORMAL, 0);
    expectPixel(32, 30, 255, 0, 0);
    expectPixel(32, 5, 0, 0, 0);
}

TEST_F(ViewVolumePixels, WireModeShowsTheBackgroundInside)
{
    glClearColor(0, 0, 0.4f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Shape quad;
    loadShape(quad, makeQuadShape(0.5f, ""));
    view.addShapeBy(&quad, nullptr, &identity, nullptr, nullptr, 1);
    view.renderBy(RENDER_WIRE, 0);
    expectPixel(40, 24, 0, 0, 102);
    std::vector<unsigned char> pixels = gl.readPixels();
    int white = 0;
    for (int y = 12; y < 20; y++)
        white += pixels[((size_t)y * 64 + 32) * 4] == 255;
    EXPECT_GT(white, 0) << "the bottom edge is drawn";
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
    Vec3 corners[4] = {{0.2f, 0.2f, 0.9f}, {0.6f, 0.2f, 0.9f}, {0.6f, 0.6f, 0.9f}, {0.2f, 0.6f, 0.9f}};
    view.addQuadBy(-1, 0, 0, 1, 1, {255, 0, 0, 255}, corners, RENDER_OVERLAY, 1);
    view.renderBy(RENDER_NORMAL, 0);
    expectPixel(45, 45, 255, 0, 0);
    expectPixel(10, 16, 0, 255, 0);
    expectPixel(10, 40, 255, 255, 255);
}
