/*
 * Reads rectangles straight from an open BMP file, holding only the headers and one row in memory.
 * A successful open must come first, since it leaves the file, the data offset and the image size
 * that the copy relies on. The copy clips the rectangle to image and buffer, seeks to its lowest
 * row and then moves up the image row by row, turning BGR into RGB.
 */
#include "foundation/image/bmp_rgb_file.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"

static ErrorReporter errorReporter("class BMPRGBFile");

BMPRGBFile::BMPRGBFile() : file(nullptr), fileHeader(), infoHeader(), imageWidth(0), imageHeight(0) {}

BMPRGBFile::~BMPRGBFile()
{
    close();
}

void BMPRGBFile::close()
{
    if (file)
        fclose(file);
    file = nullptr;
}

FILE* BMPRGBFile::initBy(const char* path)
{
    // Lets one object be used for several files in turn without leaking a handle.
    close();
    file = openDataFile(path, "rb");
    if (!file)
        return nullptr;
    if (fread(fileHeader, 1, BMP_FILE_HEADER_SIZE, file) != BMP_FILE_HEADER_SIZE)
        errorReporter.reportTerminationBy("can't read header-initBy()");
    if (fread(infoHeader, 1, BMP_INFO_HEADER_SIZE, file) != BMP_INFO_HEADER_SIZE)
        errorReporter.reportTerminationBy("can't read info-initBy()");
    ByteReader info(infoHeader, sizeof(infoHeader));
    // Width and height follow the header's 4-byte size field; the 2 bytes skipped after them are
    // the plane count.
    info.seek(4);
    int32_t width = info.i32();
    int32_t height = info.i32();
    info.skip(2);
    uint16_t bitCount = info.u16();
    uint32_t compression = info.u32();
    if (bitCount != 24 || compression != 0)
        errorReporter.reportTerminationBy("non-RGB format BMP file-initBy()");
    // Set only after the format check. A failed open returns earlier and keeps the sizes of the
    // previous image.
    imageWidth = width;
    imageHeight = height;
    return file;
}

// Rows of the format are padded to 4 bytes.
static long long getRowStride(int imageWidth)
{
    // A width of 5 needs 15 bytes: 15 + 3 = 18, rounded down to 16.
    return ((long long)imageWidth * 3 + 3) & ~3LL;
}

static void writeRow(unsigned char* row, const unsigned char* bgr, int pixels, int depth)
{
    for (int i = 0; i < pixels; i++, bgr += 3) {
        row[0] = bgr[2];
        row[1] = bgr[1];
        row[2] = bgr[0];
        if (depth == 4)
            row[3] = 255;
        row += depth;
    }
}

void BMPRGBFile::copyTo(unsigned char* buffer, int bufferWidth, int bufferHeight, int bufferDepth, int sourceX,
                        int sourceY, int destinationX, int destinationY, int width, int height, bool bottomUp)
{
    // Cutting the source also moves the destination, so the remaining pixels keep their place:
    // source -5, destination 10, width 20 become 0, 15 and 15.
    if (sourceX < 0) {
        destinationX -= sourceX;
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        destinationY -= sourceY;
        height += sourceY;
        sourceY = 0;
    }
    if (sourceX >= imageWidth || sourceY >= imageHeight)
        return;
    if (sourceX + width > imageWidth)
        width = imageWidth - sourceX;
    if (sourceY + height > imageHeight)
        height = imageHeight - sourceY;
    if (destinationX < 0) {
        sourceX -= destinationX;
        width += destinationX;
        destinationX = 0;
    }
    if (destinationY < 0) {
        sourceY -= destinationY;
        height += destinationY;
        destinationY = 0;
    }
    if (destinationX >= bufferWidth || destinationY >= bufferHeight)
        return;
    if (destinationX + width > bufferWidth)
        width = bufferWidth - destinationX;
    if (destinationY + height > bufferHeight)
        height = bufferHeight - destinationY;
    // The clipping above can leave a zero or negative size, and this one test catches every such
    // case.
    if (width <= 0 || height <= 0 || !file)
        return;
    // Keeps the row read below within the fixed stack buffer.
    if (width > _SIZE_OF_ROW_BUFFER)
        errorReporter.reportTerminationBy("temporary imageWidthA exceeds _SIZE_OF_ROW_BUFFER-copyTo()");

    ByteReader header(fileHeader, sizeof(fileHeader));
    // Byte 10 of the file header holds the offset of the pixel data.
    header.seek(10);
    // The format stores the bottom row first, so the rows under the rectangle are skipped: image
    // height 100, source row 10 and height 20 skip 70.
    long long stride = getRowStride(imageWidth);
    long long rowsBelow;
    // Sizes from a damaged header can put the rows past any file: nothing to read.
    if (__builtin_mul_overflow((long long)(imageHeight - sourceY - height), stride, &rowsBelow))
        return;
    long long start = header.u32() + 3LL * sourceX + rowsBelow;
    fseek(file, (long)start, SEEK_SET);

    long long bufferStride = (long long)bufferWidth * bufferDepth;
    unsigned char rowBuffer[_SIZE_OF_ROW_BUFFER * 3];
    for (int i = 0; i < height; i++) {
        size_t got = fread(rowBuffer, 1, (size_t)width * 3, file);
        if (bufferDepth != 3 && bufferDepth != 4)
            errorReporter.reportTerminationBy("invalid bufferDepthA-copyTo()");
        // The first row read is the lowest one. With destination row 0 and height 20 it goes to
        // row 19, or to row 0 when bottomUp is set.
        int row = bottomUp ? destinationY + i : destinationY + height - 1 - i;
        // A short file leaves the rest of the buffer as it was.
        writeRow(buffer + row * bufferStride + (long long)destinationX * bufferDepth, rowBuffer, (int)(got / 3),
                 bufferDepth);
        // Passes the padding and the pixels outside the rectangle, to reach the same column one
        // row up.
        fseek(file, (long)(stride - 3LL * width), SEEK_CUR);
    }
}
