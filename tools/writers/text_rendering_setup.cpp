/*
 * Prepares the textures, tables and GL state that text and 2D drawing work with. The pack items
 * are drawn on first use and kept, while each TextRenderingSetup points the global texture manager
 * at its own and puts the former one back when destroyed. Setups that overlap must therefore end
 * in the reverse order of their creation.
 */
#include "tools/writers/text_rendering_setup.h"

#include "foundation/platform/gl_window.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_glyphs.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/interface_resources.h"
#include "shell/startup.h"
#include "foundation/text2d/text_color_table.h"
#include "tools/writers/glyph_textures.h"
#include "tools/writers/interface_pictures.h"

#include <GL/gl.h>

static std::vector<PackItem> drawTextTextureItems()
{
    std::vector<PackItem> items;
    // Any failure drops the items made so far, so the list is either complete or empty.
    if (!makeGlyphTextureItems(items))
        return {};
    std::vector<unsigned char> picture(GLYPH_TEXTURE_BYTES * 4);
    drawCornerPicture(picture.data());
    if (!addPictureItems("IFTEX\\CORNER", picture.data(), items))
        return {};
    drawMousePicture(picture.data());
    if (!addPictureItems("IFTEX\\MOUSE", picture.data(), items))
        return {};
    return items;
}

const std::vector<PackItem>& textTextureItems()
{
    // The first call decides the result for the whole process: an empty list after a failure is
    // kept and not tried again.
    static const std::vector<PackItem> items = drawTextTextureItems();
    return items;
}

TextRenderingSetup::TextRenderingSetup(int width, int height)
    : pool(new Texture), previousManager(textureManagerPtr)
{
    static const float plain[6] = {};
    screenWidth = glWindowWidth = width;
    screenHeight = glWindowHeight = height;
    // The factors are 1/640 and 1/480, so a 640 x 480 window has scale 1 and a 1280 x 960 window
    // has scale 2 both ways.
    scaleX = width * 0.0015625f;
    scaleY = height * 0.0020833334f;
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    projectionMode = PROJECTION_PERSPECTIVE;
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();

    pool->initBy(".", 40, TEXTURE_FILE_PACK, 256, 256, 0, 0);
    manager.initBy(nullptr, nullptr, nullptr, nullptr, nullptr, pool.get());
    // The global now points into this object, so the manager needs its pool before this and the
    // object must outlive all drawing through it.
    textureManagerPtr = &manager;
    fontEnglish8 = manager.getIdBy("iftex/english8", 0, plain);
    fontEnglish16 = manager.getIdBy("iftex/english16", 0, plain);
    fontHanCho = manager.getIdBy("iftex/han_cho", 0, plain);
    fontHanJungJong = manager.getIdBy("iftex/han_jung_jong", 0, plain);
    cornerTexture = manager.getIdBy("iftex/corner", 0, plain);
    interfaceMouseTexture = manager.getIdBy("iftex/mouse", 0, plain);
    initEnglishGlyphUV();
    initHangulGlyphUV();
    initTextColorTable();
    penInit("Interface\\PenFont");
}

TextRenderingSetup::~TextRenderingSetup()
{
    // The destructor body runs before the members are destroyed, so the global pointer leaves this
    // manager while it still exists. The ids were handed out by it and are cleared for the same
    // reason.
    textureManagerPtr = previousManager;
    fontEnglish8 = fontEnglish16 = fontHanCho = fontHanJungJong = -1;
    cornerTexture = interfaceMouseTexture = penFontTexture = -1;
}
