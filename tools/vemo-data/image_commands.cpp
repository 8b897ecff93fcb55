/*
 * Turns PTX and BMP images into PPM, PGM or PNG files and back, as the image command of the tool.
 * runImage picks the direction by its first word, and each direction loads its input into a
 * Picture and writes from that, so the readers and writers share one pixel form. Engine images are
 * told apart by their first bytes, the other formats and the outputs by file suffix. Wrong
 * arguments return 2, a file that can't be read, encoded or written 1, success 0.
 */
#include "tools/vemo-data/registry.h"

#include "foundation/image/bmp_rgb_file.h"
#include "foundation/image/ptx_decoder.h"
#include "foundation/platform/data_path.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/png_image.h"
#include "tools/writers/ptx_encoder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

// Converts the engine's images to and from PPM/PGM and PNG for inspection.
// Pictures are held as RGBA rows top-down.

struct Picture {
    int width = 0, height = 0;
    // Tells the PTX encoder whether to keep alpha; the pixels have four bytes either way.
    bool hasAlpha = false;
    std::vector<unsigned char> rgba;
};

// Ignores case, so OUT.PNG counts as .png. The length is tested first, since a text shorter than
// the suffix would put the pointer before its start.
static bool endsWith(const std::string& text, const char* suffix)
{
    size_t n = strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// A whitespace-separated header number of a netpbm file; '#' starts a comment.
static bool readHeaderNumber(const std::vector<unsigned char>& bytes, size_t& at, int& value)
{
    // A comment runs to the end of its line; the newline itself is left to the next turn, which
    // skips it as white space.
    while (at < bytes.size() && (isspace(bytes[at]) || bytes[at] == '#')) {
        if (bytes[at] == '#')
            while (at < bytes.size() && bytes[at] != '\n')
                at++;
        else
            at++;
    }
    if (at >= bytes.size() || !isdigit(bytes[at]))
        return false;
    long v = 0;
    // Stops at seven digits: the last v to be multiplied is at most 999,999, giving 9,999,999 at
    // most, which fits an int.
    while (at < bytes.size() && isdigit(bytes[at]) && v < 1000000)
        v = v * 10 + (bytes[at++] - '0');
    value = (int)v;
    return true;
}

// Binary PPM (P6) or PGM (P5) of 8-bit samples.
static bool readNetpbm(const std::string& path, char kind, int* width, int* height, std::vector<unsigned char>& samples)
{
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path.c_str(), bytes) || bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != kind)
        return false;
    size_t at = 2;
    int maxValue;
    if (!readHeaderNumber(bytes, at, *width) || !readHeaderNumber(bytes, at, *height) ||
        !readHeaderNumber(bytes, at, maxValue) || maxValue != 255 || *width <= 0 || *height <= 0)
        return false;
    // A single byte separates the header from the samples. Skipping further white space would
    // swallow samples, as 10 and 32 are valid values.
    at++;
    size_t size = (size_t)*width * *height * (kind == '6' ? 3 : 1);
    // The position is tested first because the difference is unsigned and would wrap to a huge
    // number when the file ends with its header.
    if (at > bytes.size() || bytes.size() - at < size)
        return false;
    samples.assign(bytes.begin() + at, bytes.begin() + at + size);
    return true;
}

// Kind 6 takes the three colour bytes of a pixel, any other kind its alpha alone, so picture and
// mask come from the same RGBA rows.
static bool writeNetpbm(const std::string& path, char kind, int width, int height, const unsigned char* rgba)
{
    char header[64];
    int headerSize = snprintf(header, sizeof(header), "P%c\n%d %d\n255\n", kind, width, height);
    std::vector<unsigned char> bytes(header, header + headerSize);
    for (int i = 0; i < width * height; i++) {
        if (kind == '6')
            bytes.insert(bytes.end(), rgba + i * 4, rgba + i * 4 + 3);
        else
            bytes.push_back(rgba[i * 4 + 3]);
    }
    return writeDataFile(path, bytes.data(), bytes.size());
}

static bool loadPtx(const std::string& path, Picture& picture)
{
    // The size is known only after decoding, so the buffer is made for the largest picture.
    std::vector<unsigned char> pixels(PTX_MAX_PIXELS * 4);
    int kind;
    ptxInit();
    ptxLoadFrom(path.c_str(), pixels.data(), &kind, &picture.width, &picture.height);
    picture.hasAlpha = kind == PTX_KIND_RGBA;
    // The decoder packs its pixels: pixel 10 starts at byte 30 without alpha and at 40 with it.
    // Picture has four bytes for each, so they are spread out here.
    int depth = picture.hasAlpha ? 4 : 3;
    picture.rgba.resize((size_t)picture.width * picture.height * 4);
    for (int i = 0; i < picture.width * picture.height; i++) {
        memcpy(&picture.rgba[i * 4], &pixels[i * depth], 3);
        picture.rgba[i * 4 + 3] = picture.hasAlpha ? pixels[i * 4 + 3] : 255;
    }
    return true;
}

// The reader copies at most a row buffer's width at a time.
static bool loadBmp(const std::string& path, Picture& picture)
{
    BMPRGBFile bmp;
    // The product is taken in 64 bits so that large sides can't overflow; the limit of 67,108,864
    // pixels keeps the buffer to 256 MB.
    if (!bmp.initBy(path.c_str()) || bmp.imageWidth <= 0 || bmp.imageHeight <= 0 ||
        (long long)bmp.imageWidth * bmp.imageHeight > 64 * 1024 * 1024)
        return false;
    picture.width = bmp.imageWidth;
    picture.height = bmp.imageHeight;
    picture.rgba.assign((size_t)picture.width * picture.height * 4, 0);
    for (int x = 0; x < picture.width; x += _SIZE_OF_ROW_BUFFER)
        bmp.copyTo(picture.rgba.data(), picture.width, picture.height, 4, x, 0, x, 0, _SIZE_OF_ROW_BUFFER,
                   picture.height, false);
    return true;
}

static bool loadEngineImage(const std::string& path, Picture& picture)
{
    FILE* file = openDataFile(path.c_str(), "rb");
    if (!file)
        return false;
    char magic[4] = {};
    size_t got = fread(magic, 1, 4, file);
    fclose(file);
    // Four bytes are compared, so the zero after PTX counts too.
    if (got == 4 && !memcmp(magic, "PTX", 4))
        return loadPtx(path, picture);
    if (got >= 2 && magic[0] == 'B' && magic[1] == 'M')
        return loadBmp(path, picture);
    return false;
}

static int runToPpm(int argc, char** argv)
{
    // argv[0] is the word to-ppm here, as runImage passes its arguments one place on.
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: vemo-data image to-ppm IN OUT.ppm|OUT.png [OUT_ALPHA.pgm]\n");
        return 2;
    }
    Picture picture;
    if (!loadEngineImage(argv[1], picture)) {
        fprintf(stderr, "vemo-data: %s is not a PTX or 24-bit BMP image\n", argv[1]);
        return 1;
    }
    std::string out = argv[2];
    bool ok = endsWith(out, ".png") ? writePngFile(out, picture.width, picture.height, picture.rgba.data())
                                    : writeNetpbm(out, '6', picture.width, picture.height, picture.rgba.data());
    // The mask is written only after the main picture succeeded; a PTX without alpha gives 255
    // throughout.
    if (ok && argc == 4)
        ok = writeNetpbm(argv[3], '5', picture.width, picture.height, picture.rgba.data());
    if (!ok) {
        fprintf(stderr, "vemo-data: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

static bool loadPicture(const std::string& path, Picture& picture)
{
    if (endsWith(path, ".png")) {
        // A PNG counts as having alpha even when it is opaque, so a PTX made from it is encoded
        // with alpha, unlike one from a PPM alone.
        picture.hasAlpha = true;
        return readPngFile(path, &picture.width, &picture.height, picture.rgba);
    }
    std::vector<unsigned char> rgb;
    if (!readNetpbm(path, '6', &picture.width, &picture.height, rgb))
        return false;
    picture.rgba.resize((size_t)picture.width * picture.height * 4);
    for (int i = 0; i < picture.width * picture.height; i++) {
        memcpy(&picture.rgba[i * 4], &rgb[i * 3], 3);
        picture.rgba[i * 4 + 3] = 255;
    }
    return true;
}

static bool loadAlpha(const std::string& path, Picture& picture)
{
    int width, height;
    std::vector<unsigned char> alpha;
    // The mask must match the picture pixel for pixel, so the picture has to be loaded first.
    if (!readNetpbm(path, '5', &width, &height, alpha) || width != picture.width || height != picture.height)
        return false;
    for (int i = 0; i < width * height; i++)
        picture.rgba[i * 4 + 3] = alpha[i];
    picture.hasAlpha = true;
    return true;
}

static int runFromPpm(int argc, char** argv)
{
    const char* usage = "usage: vemo-data image from-ppm IN.ppm|IN.png OUT.ptx|OUT.bmp [--alpha IN.pgm] [--quality Q]\n";
    if (argc < 3) {
        fprintf(stderr, "%s", usage);
        return 2;
    }
    const char* alphaPath = nullptr;
    int quality = 400;
    for (int i = 3; i < argc; i++) {
        // An option at the very end has no value and falls through to the usage text.
        if (!strcmp(argv[i], "--alpha") && i + 1 < argc)
            alphaPath = argv[++i];
        else if (!strcmp(argv[i], "--quality") && i + 1 < argc)
            quality = atoi(argv[++i]);
        else {
            fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    Picture picture;
    if (!loadPicture(argv[1], picture)) {
        fprintf(stderr, "vemo-data: %s is not an 8-bit binary PPM or a PNG\n", argv[1]);
        return 1;
    }
    if (alphaPath && !loadAlpha(alphaPath, picture)) {
        fprintf(stderr, "vemo-data: %s is not an 8-bit binary PGM of the picture's size\n", alphaPath);
        return 1;
    }
    std::string out = argv[2];
    std::vector<unsigned char> bytes;
    // Quality is tested only for PTX output. Text that isn't a number reads as 0 through atoi and
    // is refused there; a BMP ignores it.
    if (endsWith(out, ".bmp")) {
        encodeBmp(picture.rgba.data(), picture.width, picture.height, bytes);
    } else if (quality < 1 || quality > PTX_ENCODER_MAX_QUALITY ||
               !encodePtx(picture.rgba.data(), picture.width, picture.height, picture.hasAlpha, quality, bytes)) {
        fprintf(stderr, "vemo-data: a PTX image is a multiple of 8 wide and high, at most 65536 pixels, "
                        "of quality 1 to %d\n", PTX_ENCODER_MAX_QUALITY);
        return 1;
    }
    if (!writeDataFile(out, bytes.data(), bytes.size())) {
        fprintf(stderr, "vemo-data: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

static int runImage(int argc, char** argv)
{
    if (argc >= 2 && !strcmp(argv[1], "to-ppm"))
        return runToPpm(argc - 1, argv + 1);
    if (argc >= 2 && !strcmp(argv[1], "from-ppm"))
        return runFromPpm(argc - 1, argv + 1);
    fprintf(stderr, "usage: vemo-data image to-ppm IN OUT.ppm|OUT.png [OUT_ALPHA.pgm]\n"
                    "       vemo-data image from-ppm IN.ppm|IN.png OUT.ptx|OUT.bmp [--alpha IN.pgm] [--quality Q]\n");
    return 2;
}

static DataCommand imageCommand("image", "image to-ppm|from-ppm ...  convert PTX and BMP images to and from PPM or PNG",
                                runImage);
