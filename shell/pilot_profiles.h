#pragma once

#include "foundation/platform/byte_io.h"

#include <cstdint>

// The pilot list "vemouser.dat" in the data folder and one profile per pilot,
// "save\<name>.vsg". The profile's design is mirrored into designParts,
// designWeapons and designColors.

enum {
    USER_INDEX_CAPACITY = 128,
    USER_INDEX_ENTRY_SIZE = 72,
    USER_NAME_SIZE = 64,
    USER_PROFILE_SIZE = 940,
    PROFILE_HEADER_SIZE = 128,
    PROFILE_NAME_SIZE = 128,
    PROFILE_SCAN_CAPACITY = 127,
    DESIGN_PART_COUNT = 5,
    DESIGN_WEAPON_COUNT = 6,
    DESIGN_COLOR_BLOCKS = 6,
    DESIGN_COLOR_VALUES = 6
};

static const uint32_t userIndexMagic = 0xFEFEFEF3;

struct UserIndexEntry {
    int32_t ordinal; // its index
    char name[USER_NAME_SIZE];
    int32_t face; // 0..8
};

struct UserProfile {
    char header[PROFILE_HEADER_SIZE];
    char name[PROFILE_NAME_SIZE];
    int32_t face; // 0..8, a pilot character record
    int32_t progress; // highest stage reached
    uint8_t reserved[400];
    uint8_t reserved2[64];
    char partTag[8];
    int32_t parts[DESIGN_PART_COUNT]; // head, chest, arm, leg, booster
    char weaponTag[8];
    int32_t weapons[DESIGN_WEAPON_COUNT]; // -1 for none
    char colorTag[8];
    float colors[DESIGN_COLOR_BLOCKS][DESIGN_COLOR_VALUES];
};

extern int32_t userIndexCount;
extern int32_t userIndexSelected; // the selection stored in the file
extern int32_t userIndexTop; // first pilot shown by the pilot select list
extern int32_t userIndexCursor; // its cursor row
extern UserIndexEntry userIndexEntries[USER_INDEX_CAPACITY];
extern UserProfile currentProfile;

extern const char* const profileHeader;

// A pilot name becomes a file name: refused when typed, skipped when scanned.
bool isValidPilotName(const char* name);

void scanProfiles(); // start-up: the list rebuilt from the profiles found
void readProfileIndex();
bool writeProfileIndex(); // false: the list could not be written (count 0)
void resetProfileIndex(int count);
void createProfile();
void loadProfile();
void saveProfile();
void applyProfileDesign();
void storeProfileDesign();

void encodeProfileIndex(ByteWriter& writer, int32_t count, int32_t selected, int32_t top, int32_t cursor,
                        const UserIndexEntry* entries);
void fillNewProfile(UserProfile& profile, const char* name, int32_t face);
void encodeUserProfile(const UserProfile& profile, ByteWriter& writer);
// Decodes the 940-byte image; a face outside 0..8 becomes 0.
void decodeUserProfile(ByteReader& reader, UserProfile& profile);
