#pragma once

#include <cstddef>
#include <cstdint>

// The sample stages of the PTX decoder: the fast integer inverse transform of
// one block and the YCbCr conversion of one block into the raster. Each has a
// portable integer form and vector forms (SSE2, AVX2) that give the same
// bytes; the decoder runs the widest the processor has.

// Builds the range-limit and colour tables of the integer forms.
void ptxInitTransformTables();

// The first zigzag entries, all in the top-left 4 × 4 of the block.
enum { PTX_QUARTER_COEFFICIENTS = 10 };

// One block of dequantised coefficients (natural order, each within
// ±32767) to 64 samples, 8 rows of 8.
void ptxTransformBlockScalar(const int coefficients[64], uint8_t samples[64]);

// The byte of a sample of the transform.
uint8_t ptxSampleByte(int sample);

// 64 pixels of one block from its bytes of each plane (alpha: none for RGB)
// into the raster at `corner`, whose rows are `rowBytes` apart.
void ptxConvertBlockScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                           uint8_t* corner, size_t rowBytes);

// One form of both stages. `last` is the zigzag index past which every
// coefficient is 0: blocks within the top-left quarter take a shorter path.
struct PtxSampleStages {
    const char* name;
    void (*transform)(const int coefficients[64], int last, uint8_t samples[64]);
    void (*convert)(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha, uint8_t* corner,
                    size_t rowBytes);
};

extern const PtxSampleStages ptxIntegerStages;
// The vector forms this processor runs, widest first; none without SSE2.
int ptxVectorStagesBy(const PtxSampleStages* out[2]);
