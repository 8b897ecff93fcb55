#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pool textures of the sample data set: PTX type 130 images in the pack of
// their size ("Data\Image0.dat" 64x64 .. "Data\Image5.dat" 256x256).

// The pack that holds images of this size, or an empty text for no pool.
std::string texturePackFor(int width, int height);

// The pool image of `rgba` (rows top-down); false for a size no pool has.
bool encodePoolTexture(const unsigned char* rgba, int width, int height, std::vector<uint8_t>& out);

// Adds the image to the sample pack of its size (see pack_writer.h).
bool addSampleTexture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba);
// The same with an "_ALPHA" companion made of the picture's own alpha, which
// the pool would otherwise drop.
bool addSampleTextureWithAlpha(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba);

// The drawn textures that tests and the sample shapes use, with "_ALPHA" and
// "_COLOR" companions for some; at least one in every pool.
bool addSampleTextures();

// RGBA pictures for the textures above and for tests.
std::vector<unsigned char> drawSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
std::vector<unsigned char> drawChecker(int width, int height, int cell, const uint8_t one[3], const uint8_t two[3]);
// Left half red, right half green, a black band in the middle: a mask that
// recolours the halves with the two colour triples and keeps the band.
std::vector<unsigned char> drawColorMask(int width, int height);
