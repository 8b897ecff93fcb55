#include "foundation/image/ptx_decoder.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/message_box.h"

#include <cerrno>
#include <cstring>

// Room past the coded data for the look-ahead of one damaged block (at most
// 64 symbols of 32 bits) before the block-end check catches it.
constexpr int CODED_PADDING = 512;
constexpr int LOOKAHEAD_BITS = 9;

// Valid data dequantises to well inside this; the clamp keeps the integer
// transform of damaged data from overflowing.
static const int COEFFICIENT_LIMIT = 24576;

struct HuffmanDecoder {
    uint8_t lookLength[1 << LOOKAHEAD_BITS]; // 0: the code is longer
    uint8_t lookSymbol[1 << LOOKAHEAD_BITS];
    int32_t maxCode[17];                     // largest code of each length, −1 for none
    int32_t valueOffset[17];
    const uint8_t* symbols;
};

static uint8_t codedData[PTX_MAX_CODED_SIZE + CODED_PADDING];
static uint8_t planes[4][PTX_MAX_PIXELS];
static int quantizer[64];
static uint8_t rangeLimit[1024]; // sample >> 5, wrapped to 10 bits, as a byte
static uint8_t clampTable[768];  // 0..255 clamp of −256..511
static int crr[256], cbb[256], crg[256], cbg[256];
static HuffmanDecoder dcDecoders[2], acDecoders[2];
static size_t bitPosition;
static size_t codedBits;
static int dcPredictor;
static int channelClass;
static bool initialised;

static void buildDecoder(HuffmanDecoder* decoder, const PtxHuffmanTable& source)
{
    memset(decoder->lookLength, 0, sizeof(decoder->lookLength));
    decoder->symbols = source.symbols;
    int code = 0, index = 0;
    for (int length = 1; length <= 16; length++) {
        int count = source.counts[length - 1];
        decoder->valueOffset[length] = index - code;
        decoder->maxCode[length] = count ? code + count - 1 : -1;
        for (int i = 0; i < count; i++, code++, index++) {
            if (length > LOOKAHEAD_BITS)
                continue;
            int shift = LOOKAHEAD_BITS - length;
            for (int fill = 0; fill < (1 << shift); fill++) {
                decoder->lookLength[(code << shift) | fill] = (uint8_t)length;
                decoder->lookSymbol[(code << shift) | fill] = source.symbols[index];
            }
        }
        code <<= 1;
    }
}

void ptxInit()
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
    for (int i = 0; i < 2; i++) {
        buildDecoder(&dcDecoders[i], ptxDcTables[i]);
        buildDecoder(&acDecoders[i], ptxAcTables[i]);
    }
    ptxBuildQuantizer(100, quantizer);
    channelClass = PTX_LUMINANCE;
    initialised = true;
}

[[noreturn]] static void failWith(const char* text)
{
    fprintf(stderr, "\nERROR: %s", text);
    terminateProgram(-1);
}

// 57 or more bits from the bit position on, most significant first.
static inline uint64_t peekBits()
{
    uint64_t word;
    memcpy(&word, codedData + (bitPosition >> 3), 8);
    return __builtin_bswap64(word) << (bitPosition & 7);
}

// The symbol at the top of `bits`; its length goes to *length.
static inline int decodeSymbol(const HuffmanDecoder* decoder, uint64_t bits, int* length)
{
    int look = (int)(bits >> (64 - LOOKAHEAD_BITS));
    if (decoder->lookLength[look]) {
        *length = decoder->lookLength[look];
        return decoder->lookSymbol[look];
    }
    int peek = (int)(bits >> 48);
    int l = LOOKAHEAD_BITS + 1;
    while (l <= 16 && (peek >> (16 - l)) > decoder->maxCode[l])
        l++;
    if (l > 16)
        failWith("damaged PTX data\n");
    *length = l;
    return decoder->symbols[decoder->valueOffset[l] + (peek >> (16 - l))];
}

// n extra bits at the top of `bits` as the signed value they code.
static inline int extendBits(uint64_t bits, int n)
{
    int v = (int)(bits >> (64 - n));
    return v < (1 << (n - 1)) ? v - (1 << n) + 1 : v;
}

static inline int dequantize(int64_t coefficient, int step)
{
    int64_t d = coefficient * step;
    return (int)(d < -COEFFICIENT_LIMIT ? -COEFFICIENT_LIMIT : (d > COEFFICIENT_LIMIT ? COEFFICIENT_LIMIT : d));
}

// One block's coefficients, dequantised, in natural order; returns false when
// only the DC coefficient is set.
static bool decodeBlock(int block[64])
{
    uint64_t bits = peekBits();
    int length;
    int category = decodeSymbol(&dcDecoders[channelClass], bits, &length);
    bits <<= length;
    int difference = category ? extendBits(bits, category) : 0;
    bitPosition += length + category;
    dcPredictor += difference;
    block[0] = dequantize(dcPredictor, quantizer[0]);

    const HuffmanDecoder* ac = &acDecoders[channelClass];
    bool hasAc = false;
    for (int k = 1; k < 64; k++) {
        bits = peekBits();
        int symbol = decodeSymbol(ac, bits, &length);
        int run = symbol >> 4, size = symbol & 15;
        if (size == 0 && run != 15) {
            bitPosition += length;
            break;
        }
        k += run;
        if (k > 63)
            failWith("damaged PTX data\n");
        bitPosition += length + size;
        if (size == 0)
            continue;
        int zig = ptxZigzag[k];
        block[zig] = dequantize(extendBits(bits << length, size), quantizer[zig]);
        hasAc = true;
    }
    if (bitPosition > codedBits)
        failWith("damaged PTX data\n");
    return hasAc;
}

static inline int scaleBy(int x, int c)
{
    return (x * c) >> 8;
}

// The fast integer butterflies of one row or column; `step` is the distance
// between its elements.
static inline void transformLine(const int* in, int* out, int step)
{
    int d0 = in[0], d1 = in[step], d2 = in[2 * step], d3 = in[3 * step];
    int d4 = in[4 * step], d5 = in[5 * step], d6 = in[6 * step], d7 = in[7 * step];
    int t10 = d0 + d4, t11 = d0 - d4, t13 = d2 + d6;
    int t12 = scaleBy(d2 - d6, 362) - t13;
    int e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;
    int z13 = d5 + d3, z10 = d5 - d3, z11 = d1 + d7, z12 = d1 - d7;
    int o7 = z11 + z13;
    int o11 = scaleBy(z11 - z13, 362);
    int z5 = scaleBy(z10 + z12, 473);
    int o10 = scaleBy(z12, 277) - z5;
    int o12 = scaleBy(z10, -669) + z5;
    int o6 = o12 - o7;
    int o5 = o11 - o6;
    int o4 = o10 + o5;
    out[0] = e0 + o7;
    out[step] = e1 + o6;
    out[2 * step] = e2 + o5;
    out[3 * step] = e3 - o4;
    out[4 * step] = e3 + o4;
    out[5 * step] = e2 - o5;
    out[6 * step] = e1 - o6;
    out[7 * step] = e0 - o7;
}

static void inverseTransform(const int block[64], uint8_t* samples)
{
    int work[64];
    for (int c = 0; c < 8; c++) {
        const int* column = block + c;
        if (!(column[8] | column[16] | column[24] | column[32] | column[40] | column[48] | column[56])) {
            for (int r = 0; r < 8; r++)
                work[r * 8 + c] = column[0];
            continue;
        }
        transformLine(column, work + c, 8);
    }
    for (int r = 0; r < 8; r++) {
        const int* row = work + r * 8;
        // All butterflies of a row with only w0 give w0: the same bytes, sooner.
        if (!(row[1] | row[2] | row[3] | row[4] | row[5] | row[6] | row[7])) {
            memset(samples + r * 8, rangeLimit[(row[0] >> 5) & 1023], 8);
            continue;
        }
        int out[8];
        transformLine(row, out, 1);
        for (int c = 0; c < 8; c++)
            samples[r * 8 + c] = rangeLimit[(out[c] >> 5) & 1023];
    }
}

static void decodeChannel(int channel, int blockCount)
{
    channelClass = (channel == 0 || channel == 3) ? PTX_LUMINANCE : PTX_CHROMINANCE;
    dcPredictor = 0;
    uint8_t* plane = planes[channel];
    for (int b = 0; b < blockCount; b++, plane += 64) {
        int block[64] = {};
        if (decodeBlock(block))
            inverseTransform(block, plane);
        else
            memset(plane, rangeLimit[(block[0] >> 5) & 1023], 64);
    }
}

// The planes hold the image block by block; the destination row by row.
static void convertPlanes(unsigned char* destination, int width, int height, int channels)
{
    int blocksWide = width / 8;
    int blockCount = blocksWide * (height / 8);
    size_t rowBytes = (size_t)width * channels;
    for (int b = 0; b < blockCount; b++) {
        unsigned char* corner = destination + (size_t)(b / blocksWide) * 8 * rowBytes + (size_t)(b % blocksWide) * 8 * channels;
        int j = b * 64;
        for (int r = 0; r < 8; r++) {
            unsigned char* out = corner + r * rowBytes;
            for (int c = 0; c < 8; c++, j++, out += channels) {
                int y = planes[0][j] + 256, cb = planes[1][j], cr = planes[2][j];
                out[0] = clampTable[y + crr[cr]];
                out[1] = clampTable[y + ((cbg[cb] + crg[cr]) >> 16)];
                out[2] = clampTable[y + cbb[cb]];
                if (channels == 4)
                    out[3] = planes[3][j];
            }
        }
    }
}

// Header and coded data come in whole before decoding starts, so that no
// file is left open behind a failure.
static size_t readImage(FILE* file, unsigned char header[PTX_HEADER_SIZE])
{
    if (fread(header, 1, PTX_HEADER_SIZE, file) != PTX_HEADER_SIZE)
        return (size_t)-1;
    return fread(codedData, 1, PTX_MAX_CODED_SIZE, file);
}

static void decodeImage(const unsigned char header[PTX_HEADER_SIZE], size_t got, unsigned char* destination,
                        int* kind, int* width, int* height)
{
    if (got == (size_t)-1)
        failWith("Not PTX file\n");
    ByteReader in(header, PTX_HEADER_SIZE);
    uint32_t magic = in.u32();
    int version = in.i16();
    int blocksWide = in.i16(), blocksHigh = in.i16();
    int type = in.i16();
    int quality = in.i16();
    if (magic != 0x00585450 || version != PTX_VERSION)
        failWith("Not PTX file\n");
    if (type != PTX_TYPE_RGB && type != PTX_TYPE_RGBA)
        failWith("not implemented\n");
    if (blocksWide <= 0 || blocksHigh <= 0 || 64LL * blocksWide * blocksHigh > PTX_MAX_PIXELS || quality <= 0)
        failWith("damaged PTX file\n");
    if (!initialised)
        ptxInit();
    int channels = type == PTX_TYPE_RGB ? 3 : 4;
    ptxBuildQuantizer(quality, quantizer);
    memset(codedData + got, 0, CODED_PADDING);
    codedBits = got * 8;
    bitPosition = 0;
    int blockCount = blocksWide * blocksHigh;
    for (int channel = 0; channel < channels; channel++) {
        decodeChannel(channel, blockCount);
        bitPosition = (bitPosition + 7) & ~(size_t)7;
    }
    convertPlanes(destination, blocksWide * 8, blocksHigh * 8, channels);
    *kind = type == PTX_TYPE_RGB ? PTX_KIND_RGB : PTX_KIND_RGBA;
    *width = blocksWide * 8;
    *height = blocksHigh * 8;
}

void ptxLoadFromFile(FILE* file, unsigned char* destination, int* kind, int* width, int* height)
{
    unsigned char header[PTX_HEADER_SIZE];
    size_t got = readImage(file, header);
    decodeImage(header, got, destination, kind, width, height);
}

void ptxLoadFrom(const char* path, unsigned char* destination, int* kind, int* width, int* height)
{
    FILE* file = openDataFile(path, "rb");
    if (!file) {
        fprintf(stderr, "\nCRTL ERROR: %s\n", strerror(errno));
        fprintf(stderr, "CRTL ERROR: %s", path);
        terminateProgram(-1);
    }
    unsigned char header[PTX_HEADER_SIZE];
    size_t got = readImage(file, header);
    fclose(file);
    decodeImage(header, got, destination, kind, width, height);
}
