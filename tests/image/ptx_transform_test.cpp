#include "foundation/image/ptx_decoder.h"
#include "foundation/image/ptx_transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The decoder's vector sample stages must give exactly the bytes of the
// integer forms, on any input the decoder can hand them.

static std::vector<const PtxSampleStages*> vectorStages()
{
    const PtxSampleStages* found[2];
    int count = ptxVectorStagesBy(found);
    return std::vector<const PtxSampleStages*>(found, found + count);
}

static uint32_t nextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

static int randomCoefficient(uint32_t& state, int limit)
{
    return (int)(nextRandom(state) % (2 * limit + 1)) - limit;
}

TEST(PtxTransform, VectorTransformMatchesTheIntegerForm)
{
    struct Case {
        const char* what;
        int limit;      // largest magnitude; the decoder clamps to 24576
        int setPercent; // share of coefficients that are not zero
        int zigzagEnd;  // coefficients from here on in zigzag order are 0
        bool dcOnlyColumns;
    } cases[] = {
        {"full range, dense", 24576, 100, 64, false},
        {"full range, sparse", 24576, 10, 64, false},
        {"typical texture", 600, 25, 64, false},
        {"small values round near zero", 40, 50, 64, false},
        {"columns with only their first row", 24576, 100, 64, true},
        {"top-left quarter, full range", 24576, 100, PTX_QUARTER_COEFFICIENTS, false},
        {"top-left quarter, typical", 600, 40, PTX_QUARTER_COEFFICIENTS, false},
        {"just past the quarter", 24576, 60, PTX_QUARTER_COEFFICIENTS + 1, false},
    };
    ptxInit();
    uint32_t state = 12345;
    for (const PtxSampleStages* stages : vectorStages())
        for (const Case& c : cases)
            for (int round = 0; round < 2000; round++) {
                int block[64] = {};
                int last = 0;
                for (int k = 0; k < c.zigzagEnd; k++) {
                    int i = ptxZigzag[k];
                    bool set = (int)(nextRandom(state) % 100) < c.setPercent && !(c.dcOnlyColumns && i >= 8);
                    block[i] = set ? randomCoefficient(state, c.limit) : 0;
                    last = block[i] ? k : last;
                }
                uint8_t fast[64], scalar[64];
                stages->transform(block, last, fast);
                ptxTransformBlockScalar(block, scalar);
                ASSERT_EQ(memcmp(fast, scalar, 64), 0) << stages->name << ", " << c.what << ", round " << round;
            }
}

// Every pair of Cb and Cr with changing Y and alpha, through rows of both
// pixel sizes placed at a stride, as in the raster.
TEST(PtxTransform, VectorColourConversionMatchesTheTables)
{
    ptxInit();
    const int blocks = 65536 / 64;
    std::vector<uint8_t> y(65536), cb(65536), cr(65536), alpha(65536);
    uint32_t state = 777;
    for (int i = 0; i < 65536; i++) {
        cb[i] = (uint8_t)(i >> 8);
        cr[i] = (uint8_t)i;
        y[i] = (uint8_t)nextRandom(state);
        alpha[i] = (uint8_t)(i * 7);
    }
    for (const PtxSampleStages* stages : vectorStages()) {
        for (const uint8_t* a : {(const uint8_t*)nullptr, (const uint8_t*)alpha.data()}) {
            int channels = a ? 4 : 3;
            size_t rowBytes = 8 * channels + 5; // a raster wider than the block
            std::vector<uint8_t> fast(8 * rowBytes, 0x5A), scalar(8 * rowBytes, 0x5A);
            for (int b = 0; b < blocks; b++) {
                int j = b * 64;
                stages->convert(&y[j], &cb[j], &cr[j], a ? a + j : nullptr, fast.data(), rowBytes);
                ptxConvertBlockScalar(&y[j], &cb[j], &cr[j], a ? a + j : nullptr, scalar.data(), rowBytes);
                ASSERT_EQ(fast, scalar) << stages->name << ", " << channels << " channels, block " << b;
            }
        }
    }
}
