/*
 * Builds small images in memory, encodes them as PTX or BMP, and writes both the good encodings
 * and altered copies as seed files. One RGBA pattern generator feeds every writer, so the seeds
 * differ in encoding, size and damage, not in picture source. The texture and scene writers also
 * join two encoded images into a single input through a shared packing function. Four static
 * registration objects tie a target name to its writer, which stops at the first file that fails.
 */
#include "tools/vemo-data/registry.h"

#include "foundation/image/ptx_decoder.h"
#include "foundation/platform/byte_io.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/ptx_encoder.h"

#include <vector>

// Seeds for the image reader fuzz targets: small valid images of each kind
// and the damaged forms the readers must refuse.

static std::vector<unsigned char> makeSeedImage(int width, int height)
{
    // Widening width first makes the whole product size_t, so it is not computed in int.
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            // Cells are 3 pixels wide and 5 high. At x=3, y=0 the test is 1^0, giving red 240 and
            // alpha 255; at x=3, y=5 it is 1^1, giving red 10 and alpha 0.
            bool edge = ((x / 3) ^ (y / 5)) & 1;
            p[0] = edge ? 240 : 10;
            // The ramp wraps after 16 pixels: x=15 gives 240 and x=16 gives 0 again, so larger
            // images repeat it.
            p[1] = (unsigned char)(x * 16);
            p[2] = (unsigned char)(y * 16);
            p[3] = edge ? 255 : 0;
        }
    return rgba;
}

// Stores the low byte first and overwrites in place, so at + 1 must lie inside the vector: 131
// becomes the bytes 131, 0.
static void setInt16(std::vector<unsigned char>& bytes, int at, int value)
{
    bytes[at] = (unsigned char)value;
    bytes[at + 1] = (unsigned char)(value >> 8);
}

static bool writePtxSeeds(const std::string& folder)
{
    std::vector<unsigned char> image = makeSeedImage(16, 16);
    std::vector<unsigned char> rgb, rgba, small;
    // The 8 x 8 seed reuses the 16 x 16 buffer, which holds more pixels than it needs.
    if (!encodePtxAt(image.data(), 16, 16, false, 300, rgb) || !encodePtxAt(image.data(), 16, 16, true, 60, rgba) ||
        !encodePtxAt(image.data(), 8, 8, false, 100, small))
        return false;
    std::vector<unsigned char> truncated(rgba.begin(), rgba.begin() + rgba.size() / 2);
    // Each copy starts from the complete rgb stream and has only its own fields changed, so a
    // refusal can be traced to them.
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

// The target name is also the folder the seeds land in, and what the TARGET argument is compared
// with.
static FuzzCorpus ptxCorpus("ptx_decoder", writePtxSeeds);

static bool writeBmpSeeds(const std::string& folder)
{
    std::vector<unsigned char> image = makeSeedImage(12, 8);
    // At three bytes a pixel, 12 pixels fill 36 bytes exactly, while 5 pixels fill 15 and BMP pads
    // the row to 16.
    std::vector<unsigned char> even, odd;
    encodeBmp(image.data(), 12, 8, even);
    encodeBmp(image.data(), 5, 3, odd);
    // The usual BMP headers take 54 bytes, so 80 leaves 26 bytes of pixels, less than one 36-byte
    // row.
    std::vector<unsigned char> sixteenBit = even, shortPixels(even.begin(), even.begin() + 80);
    sixteenBit[28] = 16;
    std::vector<unsigned char> shortHeader(even.begin(), even.begin() + 30);
    std::vector<unsigned char> hugeSize = even; // rows far past the end of any file
    // The BMP width sits at bytes 18 to 21, low byte first, so 12 turns into 0x70000010, or
    // 1879048208; three times that no longer fits 32 bits.
    hugeSize[18] = 0x10, hugeSize[21] = 0x70;
    hugeSize[22] = 0x10, hugeSize[25] = 0x70;
    return writeSeedFile(folder, "bgr12x8", even) && writeSeedFile(folder, "bgr5x3", odd) &&
           writeSeedFile(folder, "16bit", sixteenBit) && writeSeedFile(folder, "short_pixels", shortPixels) &&
           writeSeedFile(folder, "short_header", shortHeader) && writeSeedFile(folder, "huge_size", hugeSize);
}

static FuzzCorpus bmpCorpus("bmp_reader", writeBmpSeeds);

// The loose-file fuzz inputs: a flags byte, the int32 length of the first
// image, the target's fixed fields, then the image and its companion.
static std::vector<uint8_t> pairInput(int flags, const std::vector<float>& fields, const std::vector<unsigned char>& image,
                                      const std::vector<unsigned char>& companion)
{
    // Only the first image has a stored length; the companion is whatever follows it, and an empty
    // one adds nothing. Six floats put the image at byte 1 + 4 + 24 = 29, no floats at byte 5, so
    // the field count must stay fixed for a target.
    ByteWriter out;
    out.u8((uint8_t)flags);
    out.u32((uint32_t)image.size());
    for (float f : fields)
        out.f32(f);
    out.data.insert(out.data.end(), image.begin(), image.end());
    out.data.insert(out.data.end(), companion.begin(), companion.end());
    return out.data;
}

static bool writeTextureFileSeeds(const std::string& folder)
{
    std::vector<unsigned char> image = makeSeedImage(64, 64);
    std::vector<unsigned char> bmp, ptx, mask;
    encodeBmp(image.data(), 64, 64, bmp);
    if (!encodePtxAt(image.data(), 64, 64, true, 80, ptx) || !encodePtxAt(image.data(), 64, 64, false, 80, mask))
        return false;
    const std::vector<float> paint = {120, 0.5f, -0.25f, 240, 1, 0};
    // All finite, but far outside the range of an int in places, and doubling 3e38 overflows a
    // float.
    const std::vector<float> wild = {1e30f, -1e30f, 3e38f, -720, 1e9f, -1e9f};
    // In these four seeds, flag 1 goes with a PTX main image and flag 16 with a companion being
    // present.
    return writeSeedFile(folder, "bmp_with_alpha", pairInput(16, paint, bmp, bmp)) &&
           writeSeedFile(folder, "raw_with_alpha", pairInput(17, paint, ptx, mask)) &&
           writeSeedFile(folder, "raw_wild_colours", pairInput(1, wild, ptx, {})) &&
           writeSeedFile(folder, "raw_rgb_main", pairInput(17, paint, mask, ptx));
}

static bool writeSceneImageSeeds(const std::string& folder)
{
    std::vector<unsigned char> image = makeSeedImage(16, 8), other = makeSeedImage(8, 8);
    std::vector<unsigned char> bmp, mask, otherMask;
    encodeBmp(image.data(), 16, 8, bmp);
    encodeBmp(image.data(), 16, 8, mask);
    encodeBmp(other.data(), 8, 8, otherMask);
    return writeSeedFile(folder, "with_mask", pairInput(0, {}, bmp, mask)) &&
           writeSeedFile(folder, "bottom_up_no_mask", pairInput(1, {}, bmp, {})) &&
           writeSeedFile(folder, "mask_of_other_size", pairInput(0, {}, bmp, otherMask));
}

static FuzzCorpus textureFileCorpus("texture_files", writeTextureFileSeeds);
static FuzzCorpus sceneImageCorpus("scene_images", writeSceneImageSeeds);
