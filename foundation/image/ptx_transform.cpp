#include "foundation/image/ptx_transform.h"

#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

// The fast integer butterflies of one row or column, in place; on vectors
// they run one line per lane. Each product by a constant is (x × c) >> 8,
// written out: a helper returning a vector by value would change the ABI
// between the vector widths.
template <class T> static inline void butterflies(T d[8])
{
    T t10 = d[0] + d[4], t11 = d[0] - d[4], t13 = d[2] + d[6];
    T t12 = (((d[2] - d[6]) * 362) >> 8) - t13;
    T e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;
    T z13 = d[5] + d[3], z10 = d[5] - d[3], z11 = d[1] + d[7], z12 = d[1] - d[7];
    T o7 = z11 + z13;
    T o11 = ((z11 - z13) * 362) >> 8;
    T z5 = ((z10 + z12) * 473) >> 8;
    T o10 = ((z12 * 277) >> 8) - z5;
    T o12 = ((z10 * -669) >> 8) + z5;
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

static void transformInteger(const int coefficients[64], int last, uint8_t samples[64])
{
    ptxTransformBlockScalar(coefficients, samples);
}

const PtxSampleStages ptxIntegerStages = {"integer", transformInteger, ptxConvertBlockScalar};

// RGB rows are 24 bytes a block: the 32 bytes of a row of RGBA pixels
// without every fourth.
static inline void dropAlpha(const uint8_t quads[32], uint8_t* row)
{
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 3; k++)
            row[i * 3 + k] = quads[i * 4 + k];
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

static void transformSse2(const int coefficients[64], int last, uint8_t samples[64])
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

static void convertSse2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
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
        uint8_t quads[64];
        for (int i = 0; i < 4; i++)
            _mm_storeu_si128((__m128i*)(quads + i * 16), pixels[i]);
        dropAlpha(quads, row0);
        dropAlpha(quads + 32, row1);
    }
}

#endif

#if defined(__SSE2__)
static const PtxSampleStages sse2Stages = {"SSE2", transformSse2, convertSse2};
#endif

#if defined(__x86_64__)

// The same stages on AVX2 vectors of eight, for processors that have them:
// a whole row of the block to a vector.
#define WIDE __attribute__((target("avx2")))

typedef int32_t WideLanes __attribute__((vector_size(32)));

WIDE static inline WideLanes loadWide(const int* p)
{
    return (WideLanes)_mm256_loadu_si256((const __m256i*)p);
}

WIDE static inline void transpose8(WideLanes v[8])
{
    __m256i t[8], u[8];
    for (int i = 0; i < 4; i++) {
        t[2 * i] = _mm256_unpacklo_epi32((__m256i)v[2 * i], (__m256i)v[2 * i + 1]);
        t[2 * i + 1] = _mm256_unpackhi_epi32((__m256i)v[2 * i], (__m256i)v[2 * i + 1]);
    }
    for (int i = 0; i < 2; i++) {
        u[4 * i] = _mm256_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
        u[4 * i + 1] = _mm256_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
        u[4 * i + 2] = _mm256_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
        u[4 * i + 3] = _mm256_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
    }
    for (int i = 0; i < 4; i++) {
        v[i] = (WideLanes)_mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
        v[i + 4] = (WideLanes)_mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
    }
}

WIDE static inline __m256i limitedWide(WideLanes x)
{
    return (__m256i)(((x << 17) >> 22) + 128);
}

// In a quarter block the lower rows and right columns are known zeros, which
// the butterflies fold away.
template <bool QUARTER> WIDE static inline void transformWideBy(const int coefficients[64], uint8_t samples[64])
{
    const WideLanes zero = {};
    WideLanes d[8];
    for (int k = 0; k < 8; k++)
        d[k] = QUARTER && k >= 4 ? zero : loadWide(coefficients + k * 8);
    butterflies(d);
    transpose8(d);
    for (int k = 4; QUARTER && k < 8; k++)
        d[k] = zero;
    butterflies(d);
    transpose8(d);
    // The packs keep to their 128-bit halves: four rows come out as the
    // left halves, then the right halves, of each row.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int r = 0; r < 8; r += 4) {
        __m256i upper = _mm256_packs_epi32(limitedWide(d[r]), limitedWide(d[r + 1]));
        __m256i lower = _mm256_packs_epi32(limitedWide(d[r + 2]), limitedWide(d[r + 3]));
        __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(upper, lower), order);
        _mm256_storeu_si256((__m256i*)(samples + r * 8), bytes);
    }
}

WIDE static void transformAvx2(const int coefficients[64], int last, uint8_t samples[64])
{
    if (last < PTX_QUARTER_COEFFICIENTS)
        transformWideBy<true>(coefficients, samples);
    else
        transformWideBy<false>(coefficients, samples);
}

WIDE static inline __m256i termOfWide(__m256i a, __m256i b, __m256i factors, __m256i bias)
{
    __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), factors), bias);
    __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), factors), bias);
    return _mm256_packs_epi32(_mm256_srai_epi32(lo, 16), _mm256_srai_epi32(hi, 16));
}

struct WideColours {
    __m256i red, green, blue;
};

// Sixteen pixels as 16-bit values, with the factors split as in convert8.
WIDE static inline WideColours convertWide16(__m256i y, __m256i cb, __m256i cr)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i redFactor = _mm256_set1_epi32(26345);
    const __m256i blueFactor = _mm256_set1_epi32(-14942 & 0xFFFF);
    const __m256i greenFactors = _mm256_set1_epi32(18734 << 16 | (-22554 & 0xFFFF));
    WideColours out;
    out.red = _mm256_add_epi16(_mm256_add_epi16(y, cr), termOfWide(cr, zero, redFactor, half));
    out.blue = _mm256_add_epi16(_mm256_add_epi16(y, _mm256_add_epi16(cb, cb)), termOfWide(cb, zero, blueFactor, half));
    out.green = _mm256_add_epi16(_mm256_sub_epi16(y, cr), termOfWide(cb, cr, greenFactors, half));
    return out;
}

// Thirty-two pixels (four rows of the block) as bytes. The unpacks and packs
// keep to their 128-bit halves, so the pixels stay in order.
WIDE static inline WideColours convertWide32(const uint8_t* y, const uint8_t* cb, const uint8_t* cr)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i centre = _mm256_set1_epi16(128);
    __m256i y8 = _mm256_loadu_si256((const __m256i*)y);
    __m256i cb8 = _mm256_loadu_si256((const __m256i*)cb);
    __m256i cr8 = _mm256_loadu_si256((const __m256i*)cr);
    WideColours lo = convertWide16(_mm256_unpacklo_epi8(y8, zero),
                                   _mm256_sub_epi16(_mm256_unpacklo_epi8(cb8, zero), centre),
                                   _mm256_sub_epi16(_mm256_unpacklo_epi8(cr8, zero), centre));
    WideColours hi = convertWide16(_mm256_unpackhi_epi8(y8, zero),
                                   _mm256_sub_epi16(_mm256_unpackhi_epi8(cb8, zero), centre),
                                   _mm256_sub_epi16(_mm256_unpackhi_epi8(cr8, zero), centre));
    return {_mm256_packus_epi16(lo.red, hi.red), _mm256_packus_epi16(lo.green, hi.green),
            _mm256_packus_epi16(lo.blue, hi.blue)};
}

WIDE static void convertAvx2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* alpha,
                             uint8_t* corner, size_t rowBytes)
{
    for (int r = 0; r < 8; r += 4) {
        int j = r * 8;
        WideColours c = convertWide32(y + j, cb + j, cr + j);
        __m256i a = alpha ? _mm256_loadu_si256((const __m256i*)(alpha + j)) : _mm256_setzero_si256();
        __m256i rgLo = _mm256_unpacklo_epi8(c.red, c.green), rgHi = _mm256_unpackhi_epi8(c.red, c.green);
        __m256i baLo = _mm256_unpacklo_epi8(c.blue, a), baHi = _mm256_unpackhi_epi8(c.blue, a);
        // Pixels 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27, 12-15 | 28-31.
        __m256i p0 = _mm256_unpacklo_epi16(rgLo, baLo), p1 = _mm256_unpackhi_epi16(rgLo, baLo);
        __m256i p2 = _mm256_unpacklo_epi16(rgHi, baHi), p3 = _mm256_unpackhi_epi16(rgHi, baHi);
        __m256i rows[4] = {_mm256_permute2x128_si256(p0, p1, 0x20), _mm256_permute2x128_si256(p2, p3, 0x20),
                           _mm256_permute2x128_si256(p0, p1, 0x31), _mm256_permute2x128_si256(p2, p3, 0x31)};
        for (int i = 0; i < 4; i++) {
            uint8_t* out = corner + (r + i) * rowBytes;
            if (alpha) {
                _mm256_storeu_si256((__m256i*)out, rows[i]);
                continue;
            }
            uint8_t quads[32];
            _mm256_storeu_si256((__m256i*)quads, rows[i]);
            dropAlpha(quads, out);
        }
    }
}

static const PtxSampleStages avx2Stages = {"AVX2", transformAvx2, convertAvx2};

#endif

int ptxVectorStagesBy(const PtxSampleStages* out[2])
{
    int count = 0;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        out[count++] = &avx2Stages;
#endif
#if defined(__SSE2__)
    out[count++] = &sse2Stages;
#endif
    return count;
}
