#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

// Playing the player's part in a whole-program test: input as SDL events,
// and the shown frame read back.

void sendKey(SDL_Scancode scancode, bool down);
void sendMouseButton(int button, bool down); // SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT
void typeText(const char* utf8);

// The front buffer of 640 x 480, bottom row first as GL reads it.
std::vector<unsigned char> shownFrame();
// The pixel at a virtual point of such a frame.
const unsigned char* framePixel(const std::vector<unsigned char>& frame, int x, int y);
bool anyFramePixel(const std::vector<unsigned char>& frame, int x1, int y1, int x2, int y2,
                   bool (*test)(const unsigned char*));
int countFramePixels(const std::vector<unsigned char>& frame, int x1, int y1, int x2, int y2,
                     bool (*test)(const unsigned char*));
// Writes the frames as PNG files into the folder of VEMO_KEEP_PICTURES, when
// it is set, to look at.
void keepFrames(const std::vector<std::pair<const std::vector<unsigned char>*, const char*>>& frames);

// The steps of a visit: a key or the left button goes down in one pass and
// up at the next; a step can wait some passes once its screen is ready.
class VisitSteps {
public:
    int step = 0;

    void press(SDL_Scancode key);
    void pressButton();
    void release(); // at the start of every pass
    bool shownFor(int passes) { return ++waited > passes; }
    void next();
    void waitAgain() { waited = 0; }

private:
    int waited = 0;
    SDL_Scancode held = SDL_SCANCODE_UNKNOWN;
    bool buttonHeld = false;
};
