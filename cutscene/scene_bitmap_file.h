#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The cut-scene player's own BMP reader: the whole file in one block, the
// pixel bits right after the 40-byte info header and the palette.
class SceneBitmapFile {
public:
    explicit SceneBitmapFile(const char* fileName);

    int32_t width;
    int32_t height;
    uint16_t bitCount;
    const uint8_t* bits; // null unless the file was read
    size_t bitsSize; // bytes from `bits` to the end of the file
    const char* status; // "" on success

    // Bytes of one stored row: rows are padded to 4 bytes.
    size_t rowBytes() const { return ((size_t)width * bitCount + 31) / 32 * 4; }
    // A 24-bit image whose rows are all there.
    bool holdsRgbRows() const;

private:
    std::vector<uint8_t> block;
};
