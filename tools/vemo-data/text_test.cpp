/*
 * Draws a fixed page of sample text, frames, numbers and the mouse cursor with the fonts of a
 * given data directory, and saves it as a PNG for checking by eye. The command enters that
 * directory, sets up an offscreen GL context and the text rendering, draws both sample groups,
 * writes the frame and returns to where it started. The colour and mouse position are shared state
 * that the drawing calls read, so each sample sets what it needs first.
 */
#include "tools/vemo-data/registry.h"

#include "shell/cursors.h"
#include "foundation/text2d/interface_primitives.h"
#include "shell/interface_skin.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "tools/writers/offscreen_gl.h"
#include "tools/writers/png_image.h"
#include "tools/writers/text_rendering_setup.h"

#include "screens/input/input_dispatch.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

enum { PAGE_WIDTH = 640, PAGE_HEIGHT = 480 };

// KS X 1001 samples.
static const char koreanPangram[] = "\xC7\xD1\xB1\xDB\x20\xBD\xC3\xC7\xE8\x3A\x20\xB4\xD9\xB6\xF7\xC1\xE3\x20\xC7\xE5"
                                    "\x20\xC3\xC2\xB9\xD9\xC4\xFB\xBF\xA1\x20\xC5\xB8\xB0\xED\xC6\xC4"; // 한글 시험: 다람쥐 헌 쳇바퀴에 타고파
static const char koreanReady[] = "\xB1\xE2\xC3\xBC\x20\xC1\xD8\xBA\xF1\x20\xBF\xCF\xB7\xE1"; // 기체 준비 완료
static const char koreanBattle[] = "\xC0\xFC\xC5\xF5\x20\xB0\xB3\xBD\xC3";                     // 전투 개시
static const char koreanPilot[] = "\xC1\xB6\xC1\xBE\xBB\xE7\x20\xBC\xB1\xC5\xC3";             // 조종사 선택

static void drawInterfaceSamples()
{
    setTextColor(1, 1, 1, 1);
    drawTextLargeLinesCentred(0, 8, PAGE_WIDTH, "VEMO TEXT TEST");
    setTextColor(0, 1, 0, 1);
    drawText(16, 52, "8px: The quick brown fox jumps over the lazy dog. 0123456789");
    drawTextMedium(16, 72, "13px: Pilot ready $[1abR$[2abG$[3abB$[4abC$[5abY$[6abM");
    setTextColor(1, 1, 0, 1);
    drawTextSmall(16, 94, "small: THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789");
    setTextColor(1, 1, 1, 1);
    drawText(16, 110, koreanPangram);
    drawTextMedium(16, 130, koreanReady);
    setTextColor(0, 1, 1, 1);
    drawTextLargeLinesCentred(0, 152, PAGE_WIDTH, koreanBattle);
    setTextColor(1, 0.6f, 0.2f, 1);
    // Kept in a named string so that the pointer from c_str() stays valid while the line is drawn.
    std::string mixed = std::string("Mode: ") + koreanPilot + " (210)";
    drawTextLinesCentred(0, 192, PAGE_WIDTH, mixed.c_str());

    // The same rectangle is drawn twice, first in half-dark blue at alpha 0.4, then in opaque
    // cyan, with a different last argument; the order leaves the cyan on top.
    setColor(&primitiveColor, 0, 0, 0.5f, 0.4f);
    drawRect(360, 250, 600, 330, 1);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(360, 250, 600, 330, 0);
    // Back to white, so that no earlier GL colour carries over into the frame pieces.
    glColor4f(1, 1, 1, 1);
    drawFrameQuarters(360, 250, 600, 330);
    drawFrameQuarter(360, 250, 600, 330);
    // drawMouseCursor takes no position; it is given one through these globals.
    mouseX = 540;
    mouseY = 360;
    drawMouseCursor();
}

static void drawPenSamples()
{
    glColor4f(1, 1, 1, 1);
    // The pen functions take a printf format, so this one ends in "Time 04:07", and a percent sign
    // has to be doubled as in the line of symbols below.
    penDrawText(16, 240, 1, "Pen large: Frags %d  Time %02d:%02d", 12, 4, 7);
    penDrawText(16, 258, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    penDrawText(16, 274, 1, "abcdefghijklmnopqrstuvwxyz 0123456789 %%&@!?");
    glColor4f(1, 0.8f, 0.3f, 1);
    penDrawText(16, 294, 0, "Pen small: speed %d km/h\tammo %d", 118, 40);
    glColor4f(0.3f, 1, 0.3f, 1);
    penDrawNumber(200, 350, 0.8f, 1234567890, 10, 0);
    penDrawNumber(120, 400, 1.0f, -42, 4, 1);
    penDrawNumber(240, 440, 0.6f, 987, 3, 0);
}

// Must run before any chdir, as it joins the path to the directory current at the call: "out.png"
// called from /tmp gives "/tmp/out.png". If getcwd fails the path comes back unchanged.
static std::string absolutePath(const char* path)
{
    if (path[0] == '/')
        return path;
    char cwd[4096];
    return getcwd(cwd, sizeof(cwd)) ? std::string(cwd) + "/" + path : path;
}

// Returns 2 for wrong usage, 1 when a directory, the GL context or the picture fails, and 0 on
// success.
static int runTextTest(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: vemo-data text-test DIR OUT.png\n");
        return 2;
    }
    std::string out = absolutePath(argv[2]);
    char previous[4096];
    if (!getcwd(previous, sizeof(previous)) || chdir(argv[1]) != 0) {
        fprintf(stderr, "vemo-data: cannot enter %s\n", argv[1]);
        return 1;
    }
    // Starts as failure, so the branch without a GL context needs only its message.
    int result = 1;
    {
        // The inner block ends the lives of setup and then gl, in that order, while the data
        // directory is still the current one.
        OffscreenGL gl(PAGE_WIDTH, PAGE_HEIGHT);
        if (gl.ready()) {
            TextRenderingSetup setup(PAGE_WIDTH, PAGE_HEIGHT);
            glClearColor(0.05f, 0.05f, 0.15f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            drawInterfaceSamples();
            drawPenSamples();
            // Waits for the drawing to complete before the frame is read back for the picture.
            glFinish();
            result = gl.writeFramePng(out) ? 0 : 1;
        } else {
            fprintf(stderr, "vemo-data: no GL context (try SDL_VIDEODRIVER=offscreen)\n");
        }
    }
    // Reached after success and failure alike; being unable to return also turns a good result
    // into a failure, and the path is then not printed.
    if (chdir(previous) != 0)
        result = 1;
    if (result == 0)
        printf("%s\n", out.c_str());
    return result;
}

static DataCommand textTestCommand("text-test", "text-test DIR OUT.png  render sample text of a data directory",
                                   runTextTest);
