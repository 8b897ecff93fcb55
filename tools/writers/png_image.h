#pragma once

#include <string>
#include <vector>

// PNG pictures for inspection and for the builder's render commands.
// Pixels are 8-bit RGBA, rows top-down.
bool writePngFile(const std::string& path, int width, int height, const unsigned char* rgba);
bool readPngFile(const std::string& path, int* width, int* height, std::vector<unsigned char>& rgba);
