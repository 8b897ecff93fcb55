/*
 * Hands made-up SDL events straight to the platform layer's handler, past SDL's own queue, and
 * reads back 640 by 480 RGBA frames to probe or save. Frames stay in GL's row order, while callers
 * count y from the top, so framePixel and keepFrames turn the rows over. VisitSteps remembers what
 * it holds down, so that one release call lets it all go.
 */
#include "tests/support/program_driver.h"

#include "foundation/platform/platform_events.h"
#include "tools/writers/png_image.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void sendKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    handlePlatformEvent(&event);
}

void sendMouseButton(int button, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = (Uint8)button;
    handlePlatformEvent(&event);
}

void typeText(const char* utf8)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // Text longer than the event's fixed array is cut to fit, with its terminator kept.
    snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
    handlePlatformEvent(&event);
}

std::vector<unsigned char> shownFrame()
{
    std::vector<unsigned char> rgba(640 * 480 * 4);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

const unsigned char* framePixel(const std::vector<unsigned char>& frame, int x, int y)
{
    // The caller's row 479 is the first in memory: (2, 479) is byte 8, while (0, 0) is byte
    // 1226240. The point must lie inside the frame.
    return &frame[((479 - y) * 640 + x) * 4];
}

bool anyFramePixel(const std::vector<unsigned char>& frame, int x1, int y1, int x2, int y2,
                   bool (*test)(const unsigned char*))
{
    // The far edges are exclusive: 0, 0, 640, 480 covers the whole frame.
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            if (test(framePixel(frame, x, y)))
                return true;
    return false;
}

int countFramePixels(const std::vector<unsigned char>& frame, int x1, int y1, int x2, int y2,
                     bool (*test)(const unsigned char*))
{
    int n = 0;
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            n += test(framePixel(frame, x, y));
    return n;
}

void keepFrames(const std::vector<std::pair<const std::vector<unsigned char>*, const char*>>& frames)
{
    const char* folder = getenv("VEMO_KEEP_PICTURES");
    if (!folder)
        return;
    std::vector<unsigned char> top(640 * 480 * 4);
    for (const auto& [frame, name] : frames) {
        // A frame that was not taken is an empty vector and has no rows to copy.
        if (frame->empty())
            continue;
        // The picture is written from the top row down, so its row 0 comes from GL's row 479.
        for (int y = 0; y < 480; y++)
            memcpy(&top[y * 640 * 4], &(*frame)[(479 - y) * 640 * 4], 640 * 4);
        writePngFile(std::string(folder) + "/" + name, 640, 480, top.data());
    }
}

// One key is remembered at a time, so release must come before the next press.
void VisitSteps::press(SDL_Scancode key)
{
    sendKey(key, true);
    held = key;
}

void VisitSteps::pressButton()
{
    sendMouseButton(SDL_BUTTON_LEFT, true);
    buttonHeld = true;
}

void VisitSteps::release()
{
    if (held != SDL_SCANCODE_UNKNOWN)
        sendKey(held, false);
    if (buttonHeld)
        sendMouseButton(SDL_BUTTON_LEFT, false);
    held = SDL_SCANCODE_UNKNOWN;
    buttonHeld = false;
}

// The wait starts from nothing again, or shownFor would count the passes of the step before.
void VisitSteps::next()
{
    step++;
    waited = 0;
}
