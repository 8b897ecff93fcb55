#pragma once

#include <string>
#include <vector>

// A hidden window with a real GL 1.1 context (offscreen driver through Mesa)
// for render tests and the builder's render commands. Pixels are read back with `readPixel` (y up, as GL).
class OffscreenGL {
public:
    OffscreenGL(int width = 640, int height = 480);
    ~OffscreenGL();
    bool ready() const { return window != nullptr; }
    void readPixel(int x, int y, unsigned char rgba[4]) const;
    std::vector<unsigned char> readPixels() const; // RGBA rows bottom-up
    // The frame as an opaque PNG picture, rows top-down.
    bool writeFramePng(const std::string& path) const;
    int width, height;

private:
    void* window = nullptr;
    void* context = nullptr;
};
