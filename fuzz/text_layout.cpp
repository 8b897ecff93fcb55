// Texts from peers and files (names, chat, table lines) through every text
// drawer, recorded instead of drawn: lead bytes at the end, cut escapes,
// escape digits outside the table and texts longer than the line buffers.
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_glyphs.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "foundation/text2d/text_color_table.h"

#include <cstddef>
#include <cstdint>
#include <vector>

static void ignoreQuad(const QuadRecord&)
{
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quadRecorder = ignoreQuad;
    projectionMode = PROJECTION_ORTHO;
    initEnglishGlyphUV();
    initHangulGlyphUV();
    initPenCells();
    initTextColorTable();
    std::vector<char> text(data, data + size);
    text.push_back(0);
    const char* s = text.data();
    drawText(10, 10, s);
    drawTextCentred(0, 30, 640, s);
    drawTextMedium(10, 50, s);
    drawTextLinesCentred(0, 70, 640, s);
    drawTextLargeLinesCentred(0, 90, 640, s);
    drawTextSmall(10, 130, s);
    drawTextSmallCentred(0, 150, 640, s);
    countVisibleLatinChars(s);
    penDrawText(10, 170, 1, "%s", s);
    penGetTextWidth(s, 0);
    quadRecorder = nullptr;
    return 0;
}
