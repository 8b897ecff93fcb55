#pragma once

#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_glyphs.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "foundation/text2d/text_color_table.h"

#include <gtest/gtest.h>
#include <vector>

// Catches the quads the drawers emit instead of drawing them. The fonts get
// distinct ids so that each quad tells its pass; the projection counts as
// set so no GL call is made.
class QuadRecording : public ::testing::Test {
protected:
    enum { ENGLISH8 = 5001, ENGLISH16 = 5002, HAN_CHO = 5003, HAN_JUNG_JONG = 5004 };

    void SetUp() override
    {
        quads().clear();
        quadRecorder = record;
        projectionMode = PROJECTION_ORTHO;
        fontEnglish8 = ENGLISH8;
        fontEnglish16 = ENGLISH16;
        fontHanCho = HAN_CHO;
        fontHanJungJong = HAN_JUNG_JONG;
        initEnglishGlyphUV();
        initHangulGlyphUV();
        initTextColorTable();
        setTextColor(1, 1, 1, 1);
        setTextClipWidth(640);
        setTextClipHeight(480);
        textClipped = 0;
    }
    void TearDown() override { quadRecorder = nullptr; }

    static std::vector<QuadRecord>& quads()
    {
        static std::vector<QuadRecord> list;
        return list;
    }
    static void record(const QuadRecord& quad) { quads().push_back(quad); }

    // The quads of one texture, in drawing order.
    static std::vector<QuadRecord> quadsOf(TextureId texture)
    {
        std::vector<QuadRecord> result;
        for (const QuadRecord& quad : quads())
            if (quad.texture == texture)
                result.push_back(quad);
        return result;
    }

    static void expectQuad(const QuadRecord& quad, float x1, float y1, float x2, float y2, const GlyphUV& uv)
    {
        EXPECT_EQ(quad.x1, x1);
        EXPECT_EQ(quad.y1, y1);
        EXPECT_EQ(quad.x2, x2);
        EXPECT_EQ(quad.y2, y2);
        EXPECT_EQ(quad.u1, uv.u1);
        EXPECT_EQ(quad.v1, uv.v1);
        EXPECT_EQ(quad.u2, uv.u2);
        EXPECT_EQ(quad.v2, uv.v2);
    }
};
