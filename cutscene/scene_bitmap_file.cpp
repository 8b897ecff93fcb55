/*
 * Reads a whole BMP file in the constructor, takes size and bit depth from its info header and
 * finds where the pixels start. The pixel pointer leads into the block held here, so it is valid
 * only as long as the object. Whether the rows are complete is a separate question, answered by
 * holdsRgbRows.
 */
#include "cutscene/scene_bitmap_file.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"

enum { BMP_FILE_HEADER = 14, BMP_INFO_HEADER = 40 };

SceneBitmapFile::SceneBitmapFile(const char* fileName)
    : width(0), height(0), bitCount(0), bits(nullptr), bitsSize(0), status("")
{
    std::vector<uint8_t> file;
    if (!readWholeFile(fileName, file)) {
        status = "bmp file can not open";
        return;
    }
    ByteReader header(file.data(), file.size());
    uint8_t type[2] = {0, 0};
    header.bytes(type, 2);
    if (type[0] != 'B' || type[1] != 'M' || file.size() < BMP_FILE_HEADER + BMP_INFO_HEADER) {
        status = "file is not bitmap";
        return;
    }
    // The header's file size is not trusted: the block is what is really there.
    block.assign(file.begin() + BMP_FILE_HEADER, file.end());
    ByteReader info(block.data(), block.size());
    info.skip(4);
    width = info.i32();
    height = info.i32();
    info.skip(2);
    bitCount = info.u16();
    // Palette entries take 4 bytes, so 8-bit pixels start at 40 + 256 * 4 = 1064 in the block.
    size_t palette = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    size_t offset = BMP_INFO_HEADER + palette * 4;
    if (offset <= block.size()) {
        bits = block.data() + offset;
        bitsSize = block.size() - offset;
    }
}

bool SceneBitmapFile::holdsRgbRows() const
{
    if (!bits || bitCount != 24 || width <= 0 || height <= 0)
        return false;
    // The last row may lack its padding.
    size_t lastRow = (size_t)width * 3;
    if (lastRow > bitsSize)
        return false;
    // Dividing avoids an overflow in row size times height, and height 1 would divide by zero.
    // Width 5 has rows of 16 bytes, so height 3 needs 2 * 16 + 15 = 47 bytes.
    return height == 1 || rowBytes() <= (bitsSize - lastRow) / (size_t)(height - 1);
}
