#pragma once

#include <cstddef>
#include <cstdint>

// "vemo.mis" in the data folder: a header with the entry count, the entries,
// their body sizes, a gap, then the bodies back to back.

enum {
    MISSION_CAPACITY = 30,
    MISSION_TITLE_SIZE = 64,
    MISSION_TAG_SIZE = 32,
    MISSION_DESCRIPTION_SIZE = 128,
    MISSION_HEADER_BYTES = 16,
    MISSION_ENTRY_BYTES = 244,
    MISSION_GAP_BYTES = 10
};

struct MissionEntry {
    char title[MISSION_TITLE_SIZE];             // first column of the list
    char tag[MISSION_TAG_SIZE];                 // second column
    char description[MISSION_DESCRIPTION_SIZE]; // under the list for the selected entry
    int32_t value;                              // third column
    int32_t labelIndex;                         // fourth column: message line 511 + labelIndex
    int32_t bodySize;
};

struct MissionIndex {
    int32_t fileCount; // the file's own count, which places the bodies
    int count;         // entries kept, at most MISSION_CAPACITY
    MissionEntry entries[MISSION_CAPACITY];
};

// False for a file whose count or sizes do not fit its length; `out` is
// then left as it was.
bool parseMissionIndex(const uint8_t* data, size_t size, MissionIndex& out);
// Where body k of a parsed index starts in the file.
size_t missionBodyOffset(const MissionIndex& index, int k);
