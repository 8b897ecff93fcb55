/*
 * Loads the whole sample set through the real managers, then checks how colour variants affect
 * textures. A texture id combines a pool number and a slot, so dividing by the stride gives the
 * pool and the remainder gives the slot. Shapes ask for their textures by name while they load,
 * which is why a variant set between two loads changes only the names used by the second.
 */
#include "tests/resources/sample_data_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

// Both suffixes are six characters long, and the strict comparison requires at least one character
// before them.
static bool isCompanion(const char* name)
{
    size_t n = strlen(name);
    return (n > 6 && !strcmp(name + n - 6, "_ALPHA")) || (n > 6 && !strcmp(name + n - 6, "_COLOR"));
}

TEST_F(SampleDataTest, EveryTextureAndShapeLoads)
{
    int textures = 0;
    for (int i = 0; i < 6; i++) {
        const ItemPack& pack = pools[i]->pack;
        EXPECT_GT(pack.itemCount, 0) << "pool " << i;
        for (int e = 0; e < pack.itemCount; e++) {
            const char* name = pack.itemBuffer[e].name;
            if (isCompanion(name))
                continue;
            TextureId id = manager.getIdBy(name, 0, noColors);
            // The name was taken from pool i's own pack, so the manager must find it in that same
            // pool.
            EXPECT_EQ(id / TEXTURE_ID_POOL_STRIDE, i) << name;
            manager.activateBy(id);
            GLint width = 0;
            // Reads the width back from GL for the bound texture, so activateBy() has to come
            // first.
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            EXPECT_EQ(width, pools[i]->width) << name;
            textures++;
        }
    }
    EXPECT_GE(textures, 10);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    ASSERT_GE(shapeItems.itemCount, 3);
    // Room for the whole pack, however many shapes the sample set holds.
    ShapeManager shapes;
    shapes.initBy(nullptr, shapeItems.itemCount, SHAPE_FILE_PACK, 4000 * shapeItems.itemCount, nullptr, 0);
    for (int e = 0; e < shapeItems.itemCount; e++) {
        Shape* shape = shapes.getShapePtrBy(shapeItems.itemBuffer[e].name);
        ASSERT_NE(shape, nullptr);
        EXPECT_GT(shape->elementCount, 0);
        // An element has a valid texture id exactly when it names a texture.
        for (int k = 0; k < shape->elementCount; k++)
            EXPECT_EQ(shape->elements[k].textureId >= 0, shape->elements[k].textureName[0] != 0)
                << shapeItems.itemBuffer[e].name;
    }
    Shape* tower = shapes.getShapePtrBy("TOWER");
    ASSERT_EQ(tower->elementCount, 2);
    EXPECT_EQ(tower->elements[1].textureId, -1); // untextured roof
}

TEST_F(SampleDataTest, ColourVariantsNameTheTexturesOfLaterLoads)
{
    ShapeManager shapes;
    shapes.initBy(nullptr, 8, SHAPE_FILE_PACK, 100000, nullptr, 0);
    // TOWER loads before the variant is set and keeps the plain name HULL, while BOX loads after
    // it and gets WALL*3.
    Shape* before = shapes.getShapePtrBy("TOWER");
    const float paint[6] = {240, 0.5f, 0, 120, 0.5f, 0};
    shapes.setColorVariantBy("3", TEXTURE_RECOLOR, paint);
    Shape* after = shapes.getShapePtrBy("BOX");
    Texture* hullPool = pools[3].get();
    int hull = before->elements[0].textureId % TEXTURE_ID_POOL_STRIDE;
    int wall = after->elements[0].textureId % TEXTURE_ID_POOL_STRIDE;
    EXPECT_STREQ(hullPool->objects[hull].name, "HULL");
    EXPECT_STREQ(hullPool->objects[wall].name, "WALL*3");
    // Colours reach the shapes held before too, and clearing brings the plain image back.
    EXPECT_NE(hullPool->objects[hull].flags & TEXTURE_RECOLOR, 0);
    EXPECT_FLOAT_EQ(hullPool->objects[hull].colors[0], 240);
    shapes.clearColor();
    EXPECT_EQ(hullPool->objects[hull].flags & TEXTURE_RECOLOR, 0);
    EXPECT_EQ(hullPool->objects[wall].flags & TEXTURE_RECOLOR, 0);

    // Setting an overlong variant raises nothing yet. The report comes when QUAD loads and the
    // variant is joined to its texture name CHECKER.
    shapes.setColorVariantBy(std::string(60, 'V').c_str(), 0, noColors);
    EXPECT_THROW(shapes.getShapePtrBy("QUAD"), ProgramTerminated);
    EXPECT_EQ(reports.last()->text,
              "texture object name is too long (CHECKER+" + std::string(60, 'V') + ") - bindTextureBy()");
}
