#include "foundation/image/ptx_transform.h"

#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static uint8_t rangeLimit[1024]; // sample >> 5, wrapped to 10 bits, as a byte
static uint8_t clampTable[768];  // 0..255 clamp of −256..511
static int crr[256], cbb[256], crg[256], cbg[256];

void ptxInitTransformTables()
{
    for (int v = 0; v < 1024; v++) {
        int s = v >= 512 ? v - 1024 : v;
        s += 128;
        rangeLimit[v] = (uint8_t)(s < 0 ? 0 : (s > 255 ? 255 : s));
    }
    for (int i = 0; i < 768; i++) {
        int v = i - 256;
        clampTable[i] = (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    for (int i = 0; i < 256; i++) {
        int c = i - 128;
        crr[i] = (91881 * c + 32768) >> 16;
        cbb[i] = (116130 * c + 32768) >> 16;
        crg[i] = -46802 * c;
        cbg[i] = -22554 * c + 32768;
    }
}

uint8_t ptxSampleByte(int sample)
{
    return rangeLimit[(sample >> 5) & 1023];
}

template <class T> static inline T scaleBy(T x, int c)
{
    return (x * c) >> 8;
}

// The fast integer butterflies of one row or column, in place; on vectors
// they run one line per lane.
template <class T> static inline void butterflies(T d[8])
{
    T t10 = d[0] + d[4], t11 = d[0] - d[4], t13 = d[2] + d[6];
    T t12 = scaleBy(d[2] - d[6], 362) - t13;
    T e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;
    T z13 = d[5] + d[3], z10 = d[5] - d[3], z11 = d[1] + d[7], z12 = d[1] - d[7];
    T o7 = z11 + z13;
    T o11 = scaleBy(z11 - z13, 362);
    T z5 = scaleBy(z10 + z12, 473);
    T o10 = scaleBy(z12, 277) - z5;
    T o12 = scaleBy(z10, -669) + z5;
    T o6 = o12 - o7;
    T o5 = o11 - o6;
    T o4 = o10 + o5;
    d[0] = e0 + o7;
    d[1] = e1 + o6;
    d[2] = e2 + o5;
    d[3] = e3 - o4;
    d[4] = e3 + o4;
    d[5] = e2 - o5;
    d[6] = e1 - o6;
    d[7] = e0 - o7;
}

void ptxTransformBlockScalar(const int coefficients[64], uint8_t samples[64])
{
    int work[64];
    for (int c = 0; c < 8; c++) {
        int d[8];
        for (int k = 0; k < 8; k++)
            d[k] = coefficients[k * 8 + c];
        // A column with only d0 gives d0 in every row: the same values, sooner.
        if (d[1] | d[2] | d[3] | d[4] | d[5] | d[6] | d[7])
            butterflies(d);
        else
            for (int k = 1; k < 8; k++)
                d[k] = d[0];
        for (int r = 0; r < 8; r++)
            work[r * 8 + c] = d[r];
    }
    for (int r = 0; r < 8; r++) {
        int* row = work + r * 8;
        butterflies(row);
        for (int c = 0; c < 8; c++)
            samples[r * 8 + c] = ptxSampleByte(row[c]);
    }
}

void ptxConvertBlockScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                           uint8_t* corner, size_t rowBytes)
{
    int channels = alpha ? 4 : 3;
    for (int r = 0, j = 0; r < 8; r++) {
        uint8_t* out = corner + r * rowBytes;
        for (int c = 0; c < 8; c++, j++, out += channels) {
            int luma = y[j] + 256;
            out[0] = clampTable[luma + crr[cr[j]]];
            out[1] = clampTable[luma + ((cbg[cb[j]] + crg[cr[j]]) >> 16)];
            out[2] = clampTable[luma + cbb[cb[j]]];
            if (alpha)
                out[3] = alpha[j];
        }
    }
}

#if defined(__SSE2__)

typedef int32_t Lanes __attribute__((vector_size(16)));

static inline Lanes loadLanes(const int* p)
{
    return (Lanes)_mm_loadu_si128((const __m128i*)p);
}

static inline void transpose4(Lanes& a, Lanes& b, Lanes& c, Lanes& d)
{
    __m128i ab0 = _mm_unpacklo_epi32((__m128i)a, (__m128i)b);
    __m128i cd0 = _mm_unpacklo_epi32((__m128i)c, (__m128i)d);
    __m128i ab2 = _mm_unpackhi_epi32((__m128i)a, (__m128i)b);
    __m128i cd2 = _mm_unpackhi_epi32((__m128i)c, (__m128i)d);
    a = (Lanes)_mm_unpacklo_epi64(ab0, cd0);
    b = (Lanes)_mm_unpackhi_epi64(ab0, cd0);
    c = (Lanes)_mm_unpacklo_epi64(ab2, cd2);
    d = (Lanes)_mm_unpackhi_epi64(ab2, cd2);
}

// The range limit of ptxSampleByte before the final clamp: bits 5..14 of the
// sample as a signed number, plus 128.
static inline __m128i limited(Lanes x)
{
    return (__m128i)(((x << 17) >> 22) + 128);
}

// Two rows of samples, each given as its left and right four, to 16 bytes;
// the saturating packs are the clamp to 0..255.
static inline void storeRows(uint8_t* out, Lanes left0, Lanes right0, Lanes left1, Lanes right1)
{
    __m128i row0 = _mm_packs_epi32(limited(left0), limited(right0));
    __m128i row1 = _mm_packs_epi32(limited(left1), limited(right1));
    _mm_storeu_si128((__m128i*)out, _mm_packus_epi16(row0, row1));
}

// Two rows of samples from the transposed halves of the row pass.
static inline void storeBlock(uint8_t samples[64], const Lanes top[8], const Lanes bottom[8])
{
    for (int r = 0; r < 4; r += 2) {
        storeRows(samples + r * 8, top[r], top[r + 4], top[r + 1], top[r + 5]);
        storeRows(samples + (r + 4) * 8, bottom[r], bottom[r + 4], bottom[r + 1], bottom[r + 5]);
    }
}

// The rows of a half of the block, one to a lane, through the row pass and
// turned back to rows of samples.
static inline void transformRows(Lanes half[8])
{
    transpose4(half[0], half[1], half[2], half[3]);
    transpose4(half[4], half[5], half[6], half[7]);
    butterflies(half);
    transpose4(half[0], half[1], half[2], half[3]);
    transpose4(half[4], half[5], half[6], half[7]);
}

// Columns first, four to a vector; then the block is turned so that the rows
// run one to a lane, and turned back for the bytes.
static void transformFull(const int coefficients[64], uint8_t samples[64])
{
    Lanes left[8], right[8];
    for (int k = 0; k < 8; k++) {
        left[k] = loadLanes(coefficients + k * 8);
        right[k] = loadLanes(coefficients + k * 8 + 4);
    }
    butterflies(left);
    butterflies(right);
    Lanes top[8] = {left[0], left[1], left[2], left[3], right[0], right[1], right[2], right[3]};
    Lanes bottom[8] = {left[4], left[5], left[6], left[7], right[4], right[5], right[6], right[7]};
    transformRows(top);
    transformRows(bottom);
    storeBlock(samples, top, bottom);
}

// Coefficients only in the top-left quarter: the right columns stay zero
// through the column pass, and the butterflies fold their known zeros away
// (adding a zero changes no value, so the bytes are the same).
static void transformQuarter(const int coefficients[64], uint8_t samples[64])
{
    const Lanes zero = {};
    Lanes left[8] = {loadLanes(coefficients), loadLanes(coefficients + 8), loadLanes(coefficients + 16),
                     loadLanes(coefficients + 24), zero, zero, zero, zero};
    butterflies(left);
    Lanes top[8] = {left[0], left[1], left[2], left[3], zero, zero, zero, zero};
    Lanes bottom[8] = {left[4], left[5], left[6], left[7], zero, zero, zero, zero};
    transpose4(top[0], top[1], top[2], top[3]);
    transpose4(bottom[0], bottom[1], bottom[2], bottom[3]);
    butterflies(top);
    butterflies(bottom);
    for (Lanes* half : {top, bottom}) {
        transpose4(half[0], half[1], half[2], half[3]);
        transpose4(half[4], half[5], half[6], half[7]);
    }
    storeBlock(samples, top, bottom);
}

void ptxTransformBlock(const int coefficients[64], int last, uint8_t samples[64])
{
    if (last < PTX_QUARTER_COEFFICIENTS)
        transformQuarter(coefficients, samples);
    else
        transformFull(coefficients, samples);
}

// One colour term of eight pixels: (a × fa + b × fb + bias) >> 16 on 16-bit
// pairs, the factors below 32768 in size.
static inline __m128i termOf(__m128i a, __m128i b, __m128i factors, __m128i bias)
{
    __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), factors), bias);
    __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), factors), bias);
    return _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
}

struct Colours {
    __m128i red, green, blue;
};

// Eight pixels as 16-bit values. The tables' factors are split so that each
// part fits a 16-bit multiply: 91881 = 65536 + 26345, 116130 = 131072 −
// 14942, −46802 = −65536 + 18734.
static inline Colours convert8(__m128i y, __m128i cb, __m128i cr)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(32768);
    Colours out;
    out.red = _mm_add_epi16(_mm_add_epi16(y, cr), termOf(cr, zero, _mm_set1_epi32(26345), half));
    const __m128i blueFactor = _mm_set1_epi32(-14942 & 0xFFFF);
    const __m128i greenFactors = _mm_set1_epi32(18734 << 16 | (-22554 & 0xFFFF)); // Cr high, Cb low
    out.blue = _mm_add_epi16(_mm_add_epi16(y, _mm_add_epi16(cb, cb)), termOf(cb, zero, blueFactor, half));
    out.green = _mm_add_epi16(_mm_sub_epi16(y, cr), termOf(cb, cr, greenFactors, half));
    return out;
}

// Sixteen pixels (two rows of the block) as bytes, clamped by the packs.
static inline Colours convert16(const uint8_t* y, const uint8_t* cb, const uint8_t* cr)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i centre = _mm_set1_epi16(128);
    __m128i y8 = _mm_loadu_si128((const __m128i*)y);
    __m128i cb8 = _mm_loadu_si128((const __m128i*)cb);
    __m128i cr8 = _mm_loadu_si128((const __m128i*)cr);
    Colours lo = convert8(_mm_unpacklo_epi8(y8, zero), _mm_sub_epi16(_mm_unpacklo_epi8(cb8, zero), centre),
                          _mm_sub_epi16(_mm_unpacklo_epi8(cr8, zero), centre));
    Colours hi = convert8(_mm_unpackhi_epi8(y8, zero), _mm_sub_epi16(_mm_unpackhi_epi8(cb8, zero), centre),
                          _mm_sub_epi16(_mm_unpackhi_epi8(cr8, zero), centre));
    return {_mm_packus_epi16(lo.red, hi.red), _mm_packus_epi16(lo.green, hi.green),
            _mm_packus_epi16(lo.blue, hi.blue)};
}

void ptxConvertBlock(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                     uint8_t* corner, size_t rowBytes)
{
    for (int r = 0; r < 8; r += 2) {
        int j = r * 8;
        Colours c = convert16(y + j, cb + j, cr + j);
        __m128i a = alpha ? _mm_loadu_si128((const __m128i*)(alpha + j)) : _mm_setzero_si128();
        __m128i rgLo = _mm_unpacklo_epi8(c.red, c.green), rgHi = _mm_unpackhi_epi8(c.red, c.green);
        __m128i baLo = _mm_unpacklo_epi8(c.blue, a), baHi = _mm_unpackhi_epi8(c.blue, a);
        __m128i pixels[4] = {_mm_unpacklo_epi16(rgLo, baLo), _mm_unpackhi_epi16(rgLo, baLo),
                             _mm_unpacklo_epi16(rgHi, baHi), _mm_unpackhi_epi16(rgHi, baHi)};
        uint8_t* row0 = corner + r * rowBytes;
        uint8_t* row1 = row0 + rowBytes;
        if (alpha) {
            _mm_storeu_si128((__m128i*)row0, pixels[0]);
            _mm_storeu_si128((__m128i*)(row0 + 16), pixels[1]);
            _mm_storeu_si128((__m128i*)row1, pixels[2]);
            _mm_storeu_si128((__m128i*)(row1 + 16), pixels[3]);
            continue;
        }
        // RGB rows are 24 bytes a block: drop every fourth byte.
        uint8_t quads[64];
        for (int i = 0; i < 4; i++)
            _mm_storeu_si128((__m128i*)(quads + i * 16), pixels[i]);
        for (int i = 0; i < 8; i++) {
            for (int k = 0; k < 3; k++) {
                row0[i * 3 + k] = quads[i * 4 + k];
                row1[i * 3 + k] = quads[32 + i * 4 + k];
            }
        }
    }
}

#else

void ptxTransformBlock(const int coefficients[64], int last, uint8_t samples[64])
{
    ptxTransformBlockScalar(coefficients, samples);
}

void ptxConvertBlock(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                     uint8_t* corner, size_t rowBytes)
{
    ptxConvertBlockScalar(y, cb, cr, alpha, corner, rowBytes);
}

#endif
