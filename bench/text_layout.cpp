// The layout of an interface text: three passes over a mixed Latin and
// Hangul line, quads recorded instead of drawn, so only the layout counts.
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_glyphs.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "foundation/text2d/text_color_table.h"

#include <benchmark/benchmark.h>

static int quadCount;

static void countQuad(const QuadRecord&)
{
    quadCount++;
}

static void BM_DrawMixedText(benchmark::State& state)
{
    static const char text[] = "Pilot $[5abA \xC1\xB6\xC1\xBE\xBB\xE7 \xBC\xB1\xC5\xC3 ready|Frags 20 "
                               "\xC0\xFC\xC5\xF5 \xB0\xB3\xBD\xC3 Time 10:00";
    quadRecorder = countQuad;
    projectionMode = PROJECTION_ORTHO;
    initEnglishGlyphUV();
    initHangulGlyphUV();
    initTextColorTable();
    for (auto _ : state) {
        drawText(20, 20, text);
        drawTextLinesCentred(0, 60, 640, text);
    }
    benchmark::DoNotOptimize(quadCount);
    state.SetItemsProcessed(state.iterations() * 2);
    quadRecorder = nullptr;
}

BENCHMARK(BM_DrawMixedText);
