/*
 * Builds the sound table in memory and passes it to the data file writer only when every path
 * fits.
 */
#include "tools/writers/sound_table_writer.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/file_utils.h"
#include "tools/writers/data_writer.h"

enum { PATH_FIELD = 256 };

bool encodeSoundTable(const std::vector<SoundTableEntry>& entries, std::vector<uint8_t>& out)
{
    ByteWriter writer;
    for (const SoundTableEntry& entry : entries) {
        // A path of 255 characters leaves one byte for its zero; at 256 the function returns
        // before out is changed.
        if (entry.path.size() >= PATH_FIELD)
            return false;
        writer.i32(entry.id);
        writer.text(entry.path.c_str(), PATH_FIELD);
    }
    writer.i32(-1);
    // Rotated last, over the finished image, so ids, padding and the end mark are covered too.
    for (uint8_t& b : writer.data)
        b = rotateByteRight(b);
    out = writer.data;
    return true;
}

bool writeSoundTable(const std::string& name, const std::vector<SoundTableEntry>& entries)
{
    std::vector<uint8_t> image;
    return encodeSoundTable(entries, image) && writeDataFile(name, image.data(), image.size());
}
