#pragma once

#include <cstdint>
#include <cstdio>

// PTX: the engine's own DCT-coded image format. A 16-byte header, then each
// channel coded by itself with the fixed JPEG code tables; no markers.
// All decoder state is static: one image at a time. Failures write to stderr
// and end the program with -1.

enum {
    PTX_HEADER_SIZE = 16,
    PTX_VERSION = 256,
    PTX_TYPE_RGB = 129,
    PTX_TYPE_RGBA = 130,
    PTX_KIND_RGB = 2, // the kinds the loaders give back
    PTX_KIND_RGBA = 3,
    PTX_MAX_PIXELS = 65536,    // each channel is decoded into a 64 KB plane
    PTX_MAX_CODED_SIZE = 65536 // coded data of all channels together
};

void ptxInit();
// The destination receives width × height pixels of 3 (kind 2) or 4 (kind 3)
// bytes, rows top to bottom; it must hold PTX_MAX_PIXELS × 4 bytes unless the
// caller knows the image. ptxLoadFromFile reads from the file's position
// (a pack item) and leaves the file open.
void ptxLoadFrom(const char* path, unsigned char* destination, int* kind, int* width, int* height);
void ptxLoadFromFile(FILE* file, unsigned char* destination, int* kind, int* width, int* height);

// The format's fixed tables, shared with the encoder of the data builder.
enum { PTX_LUMINANCE = 0, PTX_CHROMINANCE = 1 };

struct PtxHuffmanTable {
    uint8_t counts[16]; // codes of each length 1..16
    const uint8_t* symbols;
    int symbolCount;
};

extern const PtxHuffmanTable ptxDcTables[2];
extern const PtxHuffmanTable ptxAcTables[2];
extern const uint8_t ptxZigzag[64];           // natural position of the k-th coded coefficient
extern const int ptxLuminanceQuantizer[64];   // JPEG Table K.1, natural order
extern const int ptxScaleFactors[64];         // of the fast inverse DCT, natural order
// The dequantisation step of each natural position for a quality (≥ 1).
void ptxBuildQuantizer(int quality, int out[64]);
