/*
 * Compresses an RGBA picture into a PTX image in the manner of baseline JPEG: colour conversion,
 * 8x8 DCT, quantising and Huffman coding. encodePtxAt writes the header and then the channels one
 * after another, each as a complete plane of blocks. For a block, encodeChannel prepares the
 * coefficients, ChannelCoder turns them into symbols and BitWriter appends the bits to the
 * caller's vector. encodePtx repeats this at falling quality until the size limit is met. The
 * tables and the quantiser come from the decoder's header, which ties both sides to the same
 * numbers.
 */
#include "tools/writers/ptx_encoder.h"

#include "foundation/image/ptx_decoder.h"
#include "foundation/platform/byte_io.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>

// Code and bit length by symbol. A length of 0 marks a symbol the table does not contain; its code
// is left unset.
struct HuffmanCode {
    uint8_t length[256];
    uint16_t code[256];
};

// Codes of one length count upwards, and a 0 bit is appended on moving to the next length. With
// two symbols of length 2, they get 00 and 01, and the first of length 3 gets 100.
static void buildCode(HuffmanCode* table, const PtxHuffmanTable& source)
{
    for (int i = 0; i < 256; i++)
        table->length[i] = 0;
    int code = 0, index = 0;
    for (int length = 1; length <= 16; length++) {
        for (int i = 0; i < source.counts[length - 1]; i++, code++, index++) {
            table->length[source.symbols[index]] = (uint8_t)length;
            table->code[source.symbols[index]] = (uint16_t)code;
        }
        code <<= 1;
    }
}

// Packs bits into bytes, highest bit first: 101 followed by flush() gives the byte 0xA0. Full
// bytes go out unchanged, with nothing stuffed after an 0xFF.
struct BitWriter {
    std::vector<unsigned char>* out;
    uint32_t pending = 0;
    int pendingBits = 0;

    void put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; i--) {
            pending = (pending << 1) | ((value >> i) & 1);
            if (++pendingBits == 8) {
                out->push_back((unsigned char)pending);
                pending = 0;
                pendingBits = 0;
            }
        }
    }

    // Channels start on whole bytes; the padding bits are zero.
    void flush()
    {
        if (pendingBits)
            put(0, 8 - pendingBits);
    }
};

// The number of bits in the magnitude: 0 for 0, 1 for ±1, 3 for ±5 and 8 for ±255.
static int getCategory(int value)
{
    int magnitude = value < 0 ? -value : value;
    int n = 0;
    while (magnitude) {
        n++;
        magnitude >>= 1;
    }
    return n;
}

// The n extra bits of a value: negative values are coded as v + 2^n − 1.
static uint32_t getExtraBits(int value, int n)
{
    // For 3 bits, 5 is written as 101 and −5 as −5 + 8 − 1 = 2, that is 010. A leading 0 bit thus
    // marks a negative value.
    return (uint32_t)(value < 0 ? value + (1 << n) - 1 : value);
}

static int clampInt(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

// The orthonormal 8x8 DCT of JPEG on level-shifted samples.
static void forwardTransform(const unsigned char samples[64], double out[64])
{
    static double basis[8][8];
    static bool ready = false;
    // The cosine table is filled on the first call and reused afterwards.
    if (!ready) {
        const double pi = 3.14159265358979323846;
        for (int u = 0; u < 8; u++)
            for (int x = 0; x < 8; x++)
                basis[u][x] = (u ? 0.5 : 0.5 / sqrt(2.0)) * cos((2 * x + 1) * u * pi / 16);
        ready = true;
    }
    double rows[64];
    // Rows are transformed first and columns second, so `u` in the result is the vertical
    // frequency. A flat block comes out as 8 × (value − 128) in its first term, for example 1016
    // for 255.
    for (int y = 0; y < 8; y++)
        for (int v = 0; v < 8; v++) {
            double sum = 0;
            for (int x = 0; x < 8; x++)
                sum += basis[v][x] * (samples[y * 8 + x] - 128);
            rows[y * 8 + v] = sum;
        }
    for (int u = 0; u < 8; u++)
        for (int v = 0; v < 8; v++) {
            double sum = 0;
            for (int y = 0; y < 8; y++)
                sum += basis[u][y] * rows[y * 8 + v];
            out[u * 8 + v] = sum;
        }
}

// Codes the blocks of one channel. The predictor carries over from block to block, so a new coder
// is needed for each channel.
struct ChannelCoder {
    BitWriter bits;
    const HuffmanCode* dc;
    const HuffmanCode* ac;
    int predictor = 0;

    void putSymbol(const HuffmanCode* table, int symbol) { bits.put(table->code[symbol], table->length[symbol]); }

    void putBlock(const int coefficients[64])
    {
        // The predictor follows the clamped difference, not the wanted value, so it stays equal to
        // the sum of the written differences. From 0, a coefficient of 3000 writes 2047, and a
        // second 3000 writes the remaining 953.
        int difference = clampInt(coefficients[0] - predictor, -2047, 2047);
        predictor += difference;
        int n = getCategory(difference);
        putSymbol(dc, n);
        if (n)
            bits.put(getExtraBits(difference, n), n);
        int run = 0;
        for (int k = 1; k < 64; k++) {
            // The clamp keeps the size at 10 bits or fewer, which fits the low half of the symbol.
            int value = clampInt(coefficients[ptxZigzag[k]], -1023, 1023);
            if (!value) {
                run++;
                continue;
            }
            // The symbol has 4 bits for the run. After 35 zeros, two 0xF0 symbols stand for 32 of
            // them, and the value's own symbol carries the other 3.
            for (; run >= 16; run -= 16)
                putSymbol(ac, 0xF0);
            int size = getCategory(value);
            putSymbol(ac, run << 4 | size);
            bits.put(getExtraBits(value, size), size);
            run = 0;
        }
        // One 0x00 stands for all the zeros at the end; a block whose last coefficient is not zero
        // gets no end symbol.
        if (run)
            putSymbol(ac, 0x00);
    }
};

// The JFIF conversion of one pixel; channel 3 is alpha.
static unsigned char getSample(const unsigned char* p, int channel)
{
    double r = p[0], g = p[1], b = p[2];
    double v;
    switch (channel) {
    case 0: v = 0.299 * r + 0.587 * g + 0.114 * b; break;
    case 1: v = -0.168735892 * r - 0.331264108 * g + 0.5 * b + 128; break;
    case 2: v = 0.5 * r - 0.418687589 * g - 0.081312411 * b + 128; break;
    default: return p[3];
    }
    // Rounding can pass the byte range: pure blue gives 127.5 + 128 = 255.5 in channel 1, which
    // rounds to 256.
    return (unsigned char)clampInt((int)lround(v), 0, 255);
}

// What the decoder makes of a block with only its DC term: the level
// (dc × step) >> 5, wrapped to 10 bits, plus 128 and clamped to a byte.
static int flatBlockSample(int dc, int step)
{
    // The mask and the test below restore the sign: a product of −32 gives −1, masked to 1023,
    // read back as −1, so the sample is 127.
    int level = ((dc * step) >> 5) & 1023;
    int sample = (level >= 512 ? level - 1024 : level) + 128;
    return clampInt(sample, 0, 255);
}

// A block of one value decodes through its DC term alone, and rounding the
// DC can miss the value (a 255 alpha reading 254): of the DCs next to the
// rounded one, the one that decodes closest to the value is taken (exact
// wherever the step allows).
static int flatBlockDc(int value, int step, int rounded)
{
    // With step 100 and value 255, a rounded DC of 40 decodes to 253 and 41 to 255, so 41 is
    // taken. On equal error the earlier candidate stays, and the rounded one comes first.
    int best = rounded;
    for (int d : {1, -1, 2, -2})
        if (abs(flatBlockSample(rounded + d, step) - value) < abs(flatBlockSample(best, step) - value))
            best = rounded + d;
    return best;
}

static bool isFlatBlock(const unsigned char samples[64])
{
    for (int i = 1; i < 64; i++)
        if (samples[i] != samples[0])
            return false;
    return true;
}

static void encodeChannel(const unsigned char* rgba, int width, int height, int channel, const int quantizer[64],
                          ChannelCoder& coder)
{
    for (int by = 0; by < height / 8; by++)
        for (int bx = 0; bx < width / 8; bx++) {
            unsigned char samples[64];
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++)
                    samples[y * 8 + x] = getSample(rgba + ((size_t)(by * 8 + y) * width + bx * 8 + x) * 4, channel);
            double transformed[64];
            forwardTransform(samples, transformed);
            int coefficients[64];
            // The decoder multiplies by its step and by 4·su·sv on the way back.
            for (int i = 0; i < 64; i++)
                coefficients[i] =
                    quantizer[i] ? (int)lround(transformed[i] * ptxScaleFactors[i] / 4096.0 / quantizer[i]) : 0;
            if (quantizer[0] && isFlatBlock(samples))
                coefficients[0] = flatBlockDc(samples[0], quantizer[0], coefficients[0]);
            coder.putBlock(coefficients);
        }
}

bool encodePtxAt(const unsigned char* rgba, int width, int height, bool withAlpha, int quality,
                 std::vector<unsigned char>& out)
{
    // The product is formed in 64 bits, so large sides cannot overflow before the comparison. When
    // this test fails, `out` is left as it was.
    if (width <= 0 || height <= 0 || width % 8 || height % 8 || (long long)width * height > PTX_MAX_PIXELS ||
        quality < 1 || quality > PTX_ENCODER_MAX_QUALITY)
        return false;
    HuffmanCode dcCodes[2], acCodes[2];
    for (int i = 0; i < 2; i++) {
        buildCode(&dcCodes[i], ptxDcTables[i]);
        buildCode(&acCodes[i], ptxAcTables[i]);
    }
    int quantizer[64];
    ptxBuildQuantizer(quality, quantizer);

    ByteWriter header;
    // The 4 bytes include the string's terminating zero. Sizes are stored in blocks, so a width of
    // 256 is written as 32.
    header.bytes("PTX", 4);
    header.i16(PTX_VERSION);
    header.i16((int16_t)(width / 8));
    header.i16((int16_t)(height / 8));
    header.i16(withAlpha ? PTX_TYPE_RGBA : PTX_TYPE_RGB);
    header.i16((int16_t)quality);
    header.i16(0);
    out = header.data;
    int channels = withAlpha ? 4 : 3;
    for (int channel = 0; channel < channels; channel++) {
        int kind = (channel == 0 || channel == 3) ? PTX_LUMINANCE : PTX_CHROMINANCE;
        ChannelCoder coder;
        coder.bits.out = &out;
        coder.dc = &dcCodes[kind];
        coder.ac = &acCodes[kind];
        encodeChannel(rgba, width, height, channel, quantizer, coder);
        coder.bits.flush();
    }
    // When only this limit fails, `out` holds the oversized image, which encodePtx overwrites on
    // its next round.
    return out.size() - PTX_HEADER_SIZE <= PTX_MAX_CODED_SIZE;
}

bool encodePtx(const unsigned char* rgba, int width, int height, bool withAlpha, int quality,
               std::vector<unsigned char>& out)
{
    // From 32 the qualities tried are 32, 27, 22, 17, 16 and so on. Above 20 the result can
    // therefore lie up to 4 below the best quality that fits. A bad picture size fails at each
    // step and ends in false.
    for (int q = quality; q >= 1; q -= (q > 20 ? 5 : 1))
        if (encodePtxAt(rgba, width, height, withAlpha, q, out))
            return true;
    return false;
}
