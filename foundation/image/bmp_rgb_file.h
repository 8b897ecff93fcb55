#pragma once

#include <cstdint>
#include <cstdio>

// Reader of uncompressed 24-bit BMP files for the texture pools: tells the
// image size and copies a clipped rectangle into an RGB or RGBA raster.
// Header faults and a too wide rectangle are fatal reports.

enum {
    BMP_FILE_HEADER_SIZE = 14,
    BMP_INFO_HEADER_SIZE = 40,
    _SIZE_OF_ROW_BUFFER = 1024 // pixels of one copied row
};

class BMPRGBFile {
public:
    BMPRGBFile();
    virtual ~BMPRGBFile();

    // The open file, or null (no report) when the path cannot be opened.
    FILE* initBy(const char* path);
    // Coordinates count from the top-left of the image and of the buffer;
    // bufferDepth is 3 (RGB) or 4 (RGBA, alpha 255). With bottomUp the buffer
    // receives the image bottom row first, as GL textures expect.
    void copyTo(unsigned char* buffer, int bufferWidth, int bufferHeight, int bufferDepth, int sourceX,
                int sourceY, int destinationX, int destinationY, int width, int height, bool bottomUp);
    void close();

    FILE* file;
    unsigned char fileHeader[BMP_FILE_HEADER_SIZE];
    unsigned char infoHeader[BMP_INFO_HEADER_SIZE];
    int32_t imageWidth, imageHeight;
};
