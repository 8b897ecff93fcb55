/*
 * Writes and reads PNG files through libpng, with plain RGBA bytes on the program's side. Both
 * entry points open the file, create libpng's two structures and set the jump target before any
 * call that can fail. An error inside libpng then comes back to that point, where the structures
 * and the file are released and false is returned.
 */
#include "tools/writers/png_image.h"

#include <png.h>
#include <csetjmp>
#include <cstdio>

// libpng reports errors by longjmp, so nothing with a destructor lives
// between setjmp and the calls that may fail.

bool writePngFile(const std::string& path, int width, int height, const unsigned char* rgba)
{
    if (width <= 0 || height <= 0)
        return false;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A non-null info implies a non-null png, so setjmp gets a valid structure. A later error
    // lands here a second time, and the file is left on disk as far as it was written.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, (png_const_bytep)(rgba + (size_t)y * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return fclose(file) == 0;
}

// Errors leave by longjmp, so a return means success. The size is stored last and stays unchanged
// on failure, though `rgba` may already be resized or partly filled.
static bool readPng(FILE* file, png_structp png, png_infop info, int* width, int* height,
                    std::vector<unsigned char>& rgba)
{
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // The transforms from here on turn each colour type into 8-bit RGBA, so that one row takes w ×
    // 4 bytes.
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Pictures without an alpha channel get 255 after the blue byte; where tRNS has already
    // supplied an alpha, no filler is added.
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // This must follow the transforms and precede the rows, as it makes libpng apply them to the
    // row layout.
    png_read_update_info(png, info);
    rgba.resize((size_t)w * h * 4);
    for (png_uint_32 y = 0; y < h; y++)
        png_read_row(png, rgba.data() + (size_t)y * w * 4, nullptr);
    png_read_end(png, nullptr);
    *width = (int)w;
    *height = (int)h;
    return true;
}

bool readPngFile(const std::string& path, int* width, int* height, std::vector<unsigned char>& rgba)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Assigned again only after readPng returns, so it still holds false when an error jumps back.
    bool ok = false;
    if (info && !setjmp(png_jmpbuf(png)))
        ok = readPng(file, png, info, width, height, rgba);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return ok;
}
