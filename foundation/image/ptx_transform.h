#pragma once

#include <cstddef>
#include <cstdint>

// The sample stages of the PTX decoder: the fast integer inverse transform of
// one block and the YCbCr conversion of one block into the raster. Each has a
// portable integer form and, where the target has SSE2, a vector form that
// gives the same bytes; the decoder calls the fast one.

// Builds the range-limit and colour tables of the integer forms.
void ptxInitTransformTables();

// The first zigzag entries, all in the top-left 4 × 4 of the block.
enum { PTX_QUARTER_COEFFICIENTS = 10 };

// One block of dequantised coefficients (natural order, each within
// ±32767) to 64 samples, 8 rows of 8. `last` is the zigzag index past which
// every coefficient is 0: blocks within the top-left quarter take a shorter
// path.
void ptxTransformBlock(const int coefficients[64], int last, uint8_t samples[64]);
void ptxTransformBlockScalar(const int coefficients[64], uint8_t samples[64]);

// The byte of a sample of the transform.
uint8_t ptxSampleByte(int sample);

// 64 pixels of one block from its bytes of each plane (alpha: none for RGB)
// into the raster at `corner`, whose rows are `rowBytes` apart.
void ptxConvertBlock(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                     uint8_t* corner, size_t rowBytes);
void ptxConvertBlockScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                           uint8_t* corner, size_t rowBytes);
