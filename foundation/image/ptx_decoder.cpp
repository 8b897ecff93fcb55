#include "foundation/image/ptx_decoder.h"

#include "foundation/image/ptx_transform.h"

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

constexpr int FAST_END_OF_BLOCK = 0x80; // in the run byte of a fast entry

struct HuffmanDecoder {
    uint8_t lookLength[1 << LOOKAHEAD_BITS]; // 0: the code is longer
    uint8_t lookSymbol[1 << LOOKAHEAD_BITS];
    // An AC symbol whose code and extra bits both fit the look-ahead decodes
    // in one step: (value << 16) | (run << 8) | bits used; 0 when they do not.
    int32_t fastAc[1 << LOOKAHEAD_BITS];
    int32_t maxCode[17];                     // largest code of each length, −1 for none
    int32_t valueOffset[17];
    const uint8_t* symbols;
};

static uint8_t codedData[PTX_MAX_CODED_SIZE + CODED_PADDING];
static uint8_t planes[4][PTX_MAX_PIXELS];
static int quantizer[64];
static int zigzagQuantizer[64]; // the steps in coded order
static HuffmanDecoder dcDecoders[2], acDecoders[2];
static size_t codedBits;
static int dcPredictor;
static int channelClass;
static bool initialised;
static const PtxSampleStages* stages = &ptxIntegerStages;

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

// n extra bits at the top of `bits` as the signed value they code.
static inline int extendBits(uint64_t bits, int n)
{
    int v = (int)(bits >> (64 - n));
    return v < (1 << (n - 1)) ? v - (1 << n) + 1 : v;
}

static int32_t fastEntryOf(int look, int length, int symbol)
{
    int run = symbol >> 4, size = symbol & 15;
    if (size == 0)
        return symbol == 0xF0 ? (15 << 8) | length : (FAST_END_OF_BLOCK << 8) | length;
    int used = length + size;
    if (used > LOOKAHEAD_BITS)
        return 0;
    int value = extendBits((uint64_t)look << (64 - LOOKAHEAD_BITS + length), size);
    return (int32_t)((uint32_t)value << 16) | (run << 8) | used;
}

static void buildFastAc(HuffmanDecoder* decoder)
{
    for (int look = 0; look < (1 << LOOKAHEAD_BITS); look++) {
        int length = decoder->lookLength[look];
        decoder->fastAc[look] = length ? fastEntryOf(look, length, decoder->lookSymbol[look]) : 0;
    }
}

static void buildQuantizerBy(int quality)
{
    ptxBuildQuantizer(quality, quantizer);
    for (int k = 0; k < 64; k++)
        zigzagQuantizer[k] = quantizer[ptxZigzag[k]];
}

void ptxInit()
{
    ptxInitTransformTables();
    const PtxSampleStages* vector[2];
    stages = ptxVectorStagesBy(vector) ? vector[0] : &ptxIntegerStages;
    for (int i = 0; i < 2; i++) {
        buildDecoder(&dcDecoders[i], ptxDcTables[i]);
        buildDecoder(&acDecoders[i], ptxAcTables[i]);
        buildFastAc(&acDecoders[i]);
    }
    buildQuantizerBy(100);
    channelClass = PTX_LUMINANCE;
    initialised = true;
}

[[noreturn]] static void failWith(const char* text)
{
    fprintf(stderr, "\nERROR: %s", text);
    terminateProgram(-1);
}

// The coded bits from a position on, left-aligned in a 64-bit buffer that
// each refill tops up to 56 bits or more; `next` is the byte after the
// `available` bits, so the stream position is next × 8 − available.
struct BitReader {
    const uint8_t* next;
    uint64_t buffer;
    int available;
};

static BitReader readerAt(size_t bitPosition)
{
    return {codedData + bitPosition / 8, 0, 0};
}

static inline size_t positionOf(const BitReader& reader)
{
    return (size_t)(reader.next - codedData) * 8 - reader.available;
}

// Loads whole bytes below the buffered bits; the bits already there are
// loaded again unchanged.
static inline void refill(BitReader& reader)
{
    uint64_t word;
    memcpy(&word, reader.next, 8);
    reader.buffer |= __builtin_bswap64(word) >> reader.available;
    reader.next += (63 - reader.available) >> 3;
    reader.available |= 56;
}

static inline void consume(BitReader& reader, int bits)
{
    reader.buffer <<= bits;
    reader.available -= bits;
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

static inline int dequantize(int64_t coefficient, int step)
{
    int64_t d = coefficient * step;
    return (int)(d < -COEFFICIENT_LIMIT ? -COEFFICIENT_LIMIT : (d > COEFFICIENT_LIMIT ? COEFFICIENT_LIMIT : d));
}

// One block's coefficients, dequantised, into `block` (natural order, zero
// on entry); returns the zigzag index of the last coefficient set, 0 when
// only the DC coefficient is.
static int decodeBlock(int block[64], BitReader& reader)
{
    refill(reader);
    int length;
    int category = decodeSymbol(&dcDecoders[channelClass], reader.buffer, &length);
    int difference = category ? extendBits(reader.buffer << length, category) : 0;
    consume(reader, length + category);
    dcPredictor += difference;
    block[0] = dequantize(dcPredictor, quantizer[0]);

    const HuffmanDecoder* ac = &acDecoders[channelClass];
    int last = 0;
    for (int k = 1; k < 64; k++) {
        refill(reader);
        int32_t fast = ac->fastAc[reader.buffer >> (64 - LOOKAHEAD_BITS)];
        int run, used, value;
        if (fast) {
            run = (fast >> 8) & 0xFF;
            used = fast & 0xFF;
            value = fast >> 16;
        } else {
            int symbol = decodeSymbol(ac, reader.buffer, &length);
            int size = symbol & 15;
            run = size == 0 && symbol != 0xF0 ? FAST_END_OF_BLOCK : symbol >> 4;
            used = length + size;
            value = size ? extendBits(reader.buffer << length, size) : 0;
        }
        consume(reader, used);
        if (run == FAST_END_OF_BLOCK)
            break;
        k += run;
        if (k > 63)
            failWith("damaged PTX data\n");
        if (value) { // a run of 16 zeros sets nothing
            int zig = ptxZigzag[k];
            block[zig] = dequantize(value, zigzagQuantizer[k]);
            last = k;
        }
    }
    if (positionOf(reader) > codedBits)
        failWith("damaged PTX data\n");
    return last;
}

// Decodes the channel that starts at a byte into its plane; returns the
// bit position after its last block.
static size_t decodeChannel(int channel, int blockCount, size_t bitPosition)
{
    channelClass = (channel == 0 || channel == 3) ? PTX_LUMINANCE : PTX_CHROMINANCE;
    dcPredictor = 0;
    uint8_t* plane = planes[channel];
    BitReader reader = readerAt(bitPosition);
    int block[64] = {};
    for (int b = 0; b < blockCount; b++, plane += 64) {
        int last = decodeBlock(block, reader);
        if (last)
            stages->transform(block, last, plane);
        else
            memset(plane, ptxSampleByte(block[0]), 64);
        for (int k = 0; k <= last; k++)
            block[ptxZigzag[k]] = 0;
    }
    return positionOf(reader);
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
        stages->convert(planes[0] + j, planes[1] + j, planes[2] + j, channels == 4 ? planes[3] + j : nullptr, corner,
                        rowBytes);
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
    buildQuantizerBy(quality);
    memset(codedData + got, 0, CODED_PADDING);
    codedBits = got * 8;
    size_t bitPosition = 0;
    int blockCount = blocksWide * blocksHigh;
    for (int channel = 0; channel < channels; channel++) {
        bitPosition = decodeChannel(channel, blockCount, bitPosition);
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
