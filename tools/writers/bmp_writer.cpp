/*
 * Turns RGBA pixels, top row first, into an uncompressed 24-bit BMP in memory, leaving out the
 * alpha: 54 header bytes, then the rows from the bottom up.
 */
#include "tools/writers/bmp_writer.h"

#include "foundation/platform/byte_io.h"

void encodeBmp(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& out)
{
    // Rows are padded to four bytes: width 5 gives 15 pixel bytes and a stride of 16.
    int stride = (width * 3 + 3) & ~3;
    uint32_t pixelBytes = (uint32_t)stride * height;
    ByteWriter w;
    w.bytes("BM", 2);
    w.u32(14 + 40 + pixelBytes);
    w.u32(0);
    w.u32(14 + 40); // bfOffBits
    w.u32(40);
    w.i32(width);
    w.i32(height);
    w.u16(1);  // planes
    w.u16(24); // bits per pixel
    w.u32(0);  // no compression
    w.u32(pixelBytes);
    w.i32(2835); // 72 dpi
    w.i32(2835);
    w.u32(0);
    w.u32(0);
    for (int y = height - 1; y >= 0; y--) {
        const unsigned char* row = rgba + (size_t)y * width * 4;
        for (int x = 0; x < width; x++) {
            // BMP stores blue first.
            w.u8(row[x * 4 + 2]);
            w.u8(row[x * 4 + 1]);
            w.u8(row[x * 4 + 0]);
        }
        w.zeros(stride - width * 3);
    }
    out = w.data;
}
