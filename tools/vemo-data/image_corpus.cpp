#include "tools/vemo-data/registry.h"

#include "foundation/image/ptx_decoder.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/ptx_encoder.h"

#include <vector>

// Seeds for the image reader fuzz targets: small valid images of each kind
// and the damaged forms the readers must refuse.

static std::vector<unsigned char> makeSeedImage(int width, int height)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            bool edge = ((x / 3) ^ (y / 5)) & 1;
            p[0] = edge ? 240 : 10;
            p[1] = (unsigned char)(x * 16);
            p[2] = (unsigned char)(y * 16);
            p[3] = edge ? 255 : 0;
        }
    return rgba;
}

static void setInt16(std::vector<unsigned char>& bytes, int at, int value)
{
    bytes[at] = (unsigned char)value;
    bytes[at + 1] = (unsigned char)(value >> 8);
}

static bool writePtxSeeds(const std::string& folder)
{
    std::vector<unsigned char> image = makeSeedImage(16, 16);
    std::vector<unsigned char> rgb, rgba, small;
    if (!encodePtxAt(image.data(), 16, 16, false, 300, rgb) || !encodePtxAt(image.data(), 16, 16, true, 60, rgba) ||
        !encodePtxAt(image.data(), 8, 8, false, 100, small))
        return false;
    std::vector<unsigned char> truncated(rgba.begin(), rgba.begin() + rgba.size() / 2);
    std::vector<unsigned char> noQuality = rgb, tooLarge = rgb, wrongType = rgb, wrongVersion = rgb;
    setInt16(noQuality, 12, 0);
    setInt16(tooLarge, 6, 33);
    setInt16(tooLarge, 8, 32);
    setInt16(wrongType, 10, 131);
    setInt16(wrongVersion, 4, 255);
    return writeSeedFile(folder, "rgb16", rgb) && writeSeedFile(folder, "rgba16", rgba) && writeSeedFile(folder, "rgb8", small) &&
           writeSeedFile(folder, "truncated", truncated) && writeSeedFile(folder, "quality0", noQuality) &&
           writeSeedFile(folder, "too_large", tooLarge) && writeSeedFile(folder, "type131", wrongType) &&
           writeSeedFile(folder, "version255", wrongVersion);
}

static FuzzCorpus ptxCorpus("ptx_decoder", writePtxSeeds);

static bool writeBmpSeeds(const std::string& folder)
{
    std::vector<unsigned char> image = makeSeedImage(12, 8);
    std::vector<unsigned char> even, odd;
    encodeBmp(image.data(), 12, 8, even);
    encodeBmp(image.data(), 5, 3, odd);
    std::vector<unsigned char> sixteenBit = even, shortPixels(even.begin(), even.begin() + 80);
    sixteenBit[28] = 16;
    std::vector<unsigned char> shortHeader(even.begin(), even.begin() + 30);
    std::vector<unsigned char> hugeSize = even; // rows far past the end of any file
    hugeSize[18] = 0x10, hugeSize[21] = 0x70;
    hugeSize[22] = 0x10, hugeSize[25] = 0x70;
    return writeSeedFile(folder, "bgr12x8", even) && writeSeedFile(folder, "bgr5x3", odd) &&
           writeSeedFile(folder, "16bit", sixteenBit) && writeSeedFile(folder, "short_pixels", shortPixels) &&
           writeSeedFile(folder, "short_header", shortHeader) && writeSeedFile(folder, "huge_size", hugeSize);
}

static FuzzCorpus bmpCorpus("bmp_reader", writeBmpSeeds);
