#pragma once

// The colour of GL colour calls and of the interface: floats 0..1.
struct RealColor {
    float r, g, b, a;

    // Replaces the hue (degrees) and shifts saturation and value; alpha stays.
    void recolorBy(float hue, float saturationShift, float valueShift);

    static const RealColor none, black, grey, white, red, green, blue, yellow;
    static const RealColor palette[16];
};

// The hue of a grey (saturation 0) is undefined and given as this value.
extern const float UNDEFINED_HUE;

void rgbToHsvBy(float r, float g, float b, float* hue, float* saturation, float* value);
void hsvToRgbBy(float hue, float saturation, float value, float* r, float* g, float* b);
