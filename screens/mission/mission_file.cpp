/*
 * Turns the bytes of a mission file into a table of entries and locates their bodies. Parsing
 * checks the count and the sizes against the file's length, and missionBodyOffset relies on those
 * checked values.
 */
#include "screens/mission/mission_file.h"

#include "foundation/platform/byte_io.h"

#include <cstring>

// Works in 64 bits so that a huge count cannot wrap before it is compared with the file size. Two
// entries give 16 + 248 * 2 + 10 = 522.
static uint64_t bodiesStart(uint64_t fileCount)
{
    return MISSION_HEADER_BYTES + (MISSION_ENTRY_BYTES + 4) * fileCount + MISSION_GAP_BYTES;
}

// Fields and skipped bytes together must make up MISSION_ENTRY_BYTES, 244, or the next entry would
// be read out of step.
static void readEntry(ByteReader& in, MissionEntry& e)
{
    in.skip(4);
    in.text(e.title, sizeof(e.title), MISSION_TITLE_SIZE);
    in.text(e.tag, sizeof(e.tag), MISSION_TAG_SIZE);
    in.text(e.description, sizeof(e.description), MISSION_DESCRIPTION_SIZE);
    e.value = in.i32();
    in.skip(4);
    e.labelIndex = in.i32();
    in.skip(4);
}

// A file with more entries than the table keeps the first ones; their
// bodies still lie where the file's own count puts them.
bool parseMissionIndex(const uint8_t* data, size_t size, MissionIndex& out)
{
    ByteReader in(data, size);
    int32_t fileCount = in.i32();
    if (!in.ok() || fileCount < 0 || bodiesStart((uint64_t)fileCount) > size)
        return false;
    MissionIndex index;
    memset(&index, 0, sizeof(index));
    index.fileCount = fileCount;
    index.count = fileCount < MISSION_CAPACITY ? fileCount : MISSION_CAPACITY;
    in.seek(MISSION_HEADER_BYTES);
    for (int k = 0; k < index.count; k++)
        readEntry(in, index.entries[k]);
    // Jumps over entries beyond the table's capacity too, because the size list follows the last
    // entry in the file.
    in.seek(MISSION_HEADER_BYTES + (size_t)MISSION_ENTRY_BYTES * fileCount);
    uint64_t end = bodiesStart((uint64_t)fileCount);
    for (int k = 0; k < index.count; k++) {
        int32_t bodySize = in.i32();
        end += (uint64_t)bodySize;
        if (bodySize < 0 || end > size)
            return false;
        index.entries[k].bodySize = bodySize;
    }
    if (!in.ok())
        return false;
    out = index;
    return true;
}

// Sums the sizes before k: with sizes 100 and 50, body 2 starts 150 bytes after the first body.
size_t missionBodyOffset(const MissionIndex& index, int k)
{
    uint64_t offset = bodiesStart((uint64_t)index.fileCount);
    for (int i = 0; i < k && i < index.count; i++)
        offset += (uint64_t)index.entries[i].bodySize;
    return (size_t)offset;
}
