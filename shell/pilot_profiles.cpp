/*
 * Keeps the pilot list and the profile files in step. scanProfiles rebuilds the list from the
 * files in the save folder, while readProfileIndex takes it from the stored index. Creating,
 * loading and saving work on the entry at selectedUser, and write the index before they touch a
 * profile; if that write fails the count drops to 0 and they stop. currentProfile holds the
 * profile in memory, and its design is copied to and from the design arrays by applyProfileDesign
 * and storeProfileDesign.
 */
#include "shell/pilot_profiles.h"

#include "foundation/platform/bounded_text.h"
#include "foundation/platform/data_path.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <string>
#include <vector>

int32_t userIndexCount;
int32_t userIndexSelected;
int32_t userIndexTop;
int32_t userIndexCursor;
UserIndexEntry userIndexEntries[USER_INDEX_CAPACITY];
UserProfile currentProfile;

const char* const profileHeader = "VEMO USER PROFILE DATA version 1.50";

// PROFILE_SCAN_SIZE covers the start of a profile up to its face: 128 header bytes, 128 name bytes
// and 4 for the face make 260.
enum { PROFILE_SCAN_SIZE = 260, FACE_COUNT = 9, LIST_ROWS = 13 };

static const char* const saveFolder = "save";
static const int32_t newProfileWeapons[DESIGN_WEAPON_COUNT] = {21, 13, 1, 2, 8, 11};
static const float newProfileColors[DESIGN_COLOR_VALUES] = {170.0f, 0.4f, 0.0f, 170.0f, 0.4f, 0.0f};

// The added characters are wildcards and others that Windows does not allow in file names.
bool isValidPilotName(const char* name)
{
    return isSafeNamePart(name) && strpbrk(name, "*?\"<>|") == nullptr;
}

// Faces run from 0 to 8; -1 or 9 becomes 0, so a damaged file still gives a usable face.
static int32_t checkedFace(int32_t face)
{
    return face >= 0 && face < FACE_COUNT ? face : 0;
}

static void indexPath(char* path, size_t size)
{
    snprintf(path, size, "%s\\vemouser.dat", dataFolder);
}

// "save\<name>.vsg"; false for a name that must not become a path.
static bool profilePath(const char* name, std::string& path)
{
    // The name is checked before it is joined to the folder, and path stays untouched on refusal.
    if (!isValidPilotName(name))
        return false;
    path = std::string(saveFolder) + "\\" + name + ".vsg";
    return true;
}

static bool headerMatches(const unsigned char* bytes, size_t size)
{
    // The terminator is compared too, 36 bytes in all, so a header that merely begins with this
    // text does not match. The size test comes first because the bytes may be fewer than that.
    size_t length = strlen(profileHeader) + 1;
    return size >= length && memcmp(bytes, profileHeader, length) == 0;
}

static bool hasProfileExtension(const std::string& name)
{
    // The name must be longer than the extension, so a bare ".vsg" is refused, while "A.VSG"
    // passes. "A.vsg.bad" fails, which keeps files moved aside out of later scans.
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".vsg") == 0;
}

void fillNewProfile(UserProfile& profile, const char* name, int32_t face)
{
    // Clearing first leaves zeros in the parts, the reserved blocks and the unused ends of the
    // text fields, which are written to disk in full. The face is stored as given, so check it
    // before the call.
    memset(&profile, 0, sizeof(profile));
    snprintf(profile.header, sizeof(profile.header), "%s", profileHeader);
    copyBoundedText(profile.name, sizeof(profile.name), name);
    profile.face = face;
    profile.progress = 0;
    snprintf(profile.partTag, sizeof(profile.partTag), "[KALB]");
    snprintf(profile.weaponTag, sizeof(profile.weaponTag), "[VESK]");
    snprintf(profile.colorTag, sizeof(profile.colorTag), "[MIRT]");
    memcpy(profile.weapons, newProfileWeapons, sizeof(profile.weapons));
    // The same six values go into each of the colour blocks.
    for (auto& block : profile.colors)
        memcpy(block, newProfileColors, sizeof(block));
}

// The order and widths here are the file format and must match decodeUserProfile. They add up to
// 264 bytes up to progress, 464 reserved, 28 for the parts with their tag, 32 for the weapons and
// 152 for the colours: 940.
void encodeUserProfile(const UserProfile& profile, ByteWriter& writer)
{
    writer.bytes(profile.header, sizeof(profile.header));
    writer.bytes(profile.name, sizeof(profile.name));
    writer.i32(profile.face);
    writer.i32(profile.progress);
    writer.bytes(profile.reserved, sizeof(profile.reserved));
    writer.bytes(profile.reserved2, sizeof(profile.reserved2));
    writer.bytes(profile.partTag, sizeof(profile.partTag));
    for (int32_t part : profile.parts)
        writer.i32(part);
    writer.bytes(profile.weaponTag, sizeof(profile.weaponTag));
    for (int32_t weapon : profile.weapons)
        writer.i32(weapon);
    writer.bytes(profile.colorTag, sizeof(profile.colorTag));
    for (const auto& block : profile.colors)
        for (float value : block)
            writer.f32(value);
}

void decodeUserProfile(ByteReader& reader, UserProfile& profile)
{
    memset(&profile, 0, sizeof(profile));
    reader.text(profile.header, sizeof(profile.header), sizeof(profile.header));
    reader.text(profile.name, sizeof(profile.name), sizeof(profile.name));
    profile.face = checkedFace(reader.i32());
    profile.progress = reader.i32();
    reader.bytes(profile.reserved, sizeof(profile.reserved));
    reader.bytes(profile.reserved2, sizeof(profile.reserved2));
    reader.text(profile.partTag, sizeof(profile.partTag), sizeof(profile.partTag));
    for (int32_t& part : profile.parts)
        part = reader.i32();
    reader.text(profile.weaponTag, sizeof(profile.weaponTag), sizeof(profile.weaponTag));
    for (int32_t& weapon : profile.weapons)
        weapon = reader.i32();
    reader.text(profile.colorTag, sizeof(profile.colorTag), sizeof(profile.colorTag));
    for (auto& block : profile.colors)
        for (float& value : block)
            value = reader.f32();
}

// Twenty bytes of numbers come first, then 72 per entry (4 + 64 + 4), so two pilots take 164
// bytes. decodeProfileIndex relies on that entry size to tell how many entries a file really
// holds.
void encodeProfileIndex(ByteWriter& writer, int32_t count, int32_t selected, int32_t top, int32_t cursor,
                        const UserIndexEntry* entries)
{
    writer.u32(userIndexMagic);
    writer.i32(count);
    writer.i32(selected);
    writer.i32(top);
    writer.i32(cursor);
    for (int i = 0; i < count; i++) {
        writer.i32(entries[i].ordinal);
        writer.text(entries[i].name, USER_NAME_SIZE);
        writer.i32(entries[i].face);
    }
}

bool writeProfileIndex()
{
    ByteWriter writer;
    encodeProfileIndex(writer, userIndexCount, selectedUser, userIndexTop, userIndexCursor, userIndexEntries);
    char path[512];
    indexPath(path, sizeof(path));
    if (!writeWholeFile(path, writer.data.data(), writer.size())) {
        // An empty list makes selectionValid fail, so later steps cannot work on a pilot whose
        // index was not stored.
        userIndexCount = 0;
        return false;
    }
    return true;
}

// Changes the count and the positions but not the entries, so the first count entries must already
// be filled in.
void resetProfileIndex(int count)
{
    userIndexCount = count;
    selectedUser = 0;
    userIndexSelected = 0;
    userIndexTop = 0;
    userIndexCursor = 0;
    writeProfileIndex();
}

static int32_t clampTo(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

static bool decodeProfileIndex(const std::vector<unsigned char>& bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    // The list in memory is not changed until the leading numbers have been read, so a false
    // result leaves it as it was.
    if (reader.u32() != userIndexMagic || !reader.ok())
        return false;
    int32_t count = clampTo(reader.i32(), 0, USER_INDEX_CAPACITY);
    int32_t selected = reader.i32();
    int32_t top = reader.i32();
    int32_t cursor = reader.i32();
    if (!reader.ok())
        return false;
    // Only whole entries count: a cut file keeps the pilots it still holds.
    int32_t present = (int32_t)(reader.remaining() / USER_INDEX_ENTRY_SIZE);
    // The smaller number wins: a stored count of 5 with 300 bytes left gives 4 entries, since 300
    // / 72 is 4.
    userIndexCount = count < present ? count : present;
    for (int i = 0; i < userIndexCount; i++) {
        UserIndexEntry& entry = userIndexEntries[i];
        entry.ordinal = reader.i32();
        reader.text(entry.name, sizeof(entry.name), USER_NAME_SIZE);
        entry.face = checkedFace(reader.i32());
    }
    // With no entries last is 0, which keeps the clamp range valid. The stored selection goes to
    // userIndexSelected; selectedUser is not set here.
    int32_t last = userIndexCount > 0 ? userIndexCount - 1 : 0;
    userIndexSelected = clampTo(selected, 0, last);
    userIndexTop = clampTo(top, 0, last);
    userIndexCursor = clampTo(cursor, 0, LIST_ROWS - 1);
    return true;
}

static void removeEmptySaveFolder()
{
    // rmdir refuses a folder that still holds anything, so profiles cannot be lost even if the
    // listing came back empty for another reason.
    if (listDataFolder(saveFolder).empty())
        rmdir(resolveDataPath(saveFolder).c_str());
}

void readProfileIndex()
{
    char path[512];
    indexPath(path, sizeof(path));
    std::vector<unsigned char> bytes;
    if (readWholeFile(path, bytes) && decodeProfileIndex(bytes)) {
        // scanProfiles deletes the index when the save folder is missing, so a list that was read
        // needs the folder to exist.
        makeDataFolder(saveFolder);
        return;
    }
    removeEmptySaveFolder();
    userIndexCount = 0;
}

// The header, name and face of a profile file; false when it cannot be read.
static bool readProfileHead(const std::string& path, std::vector<unsigned char>& head)
{
    FILE* file = openDataFile(path.c_str(), "rb");
    if (!file)
        return false;
    head.assign(PROFILE_SCAN_SIZE, 0);
    size_t got = fread(head.data(), 1, head.size(), file);
    // A file shorter than the scan size is no error: head shrinks to the bytes read and the caller
    // judges the length. The error flag has to be taken before fclose.
    bool ok = !ferror(file);
    fclose(file);
    head.resize(got);
    return ok;
}

// The pilot's name comes from inside the file, not from its file name. A name that is not valid,
// or a full list, adds nothing; a head that ends before the face still adds the pilot, with face
// 0.
static void appendScannedProfile(const std::vector<unsigned char>& head)
{
    UserProfile profile;
    fillNewProfile(profile, "", 0);
    ByteReader reader(head.data(), head.size());
    reader.skip(PROFILE_HEADER_SIZE);
    reader.text(profile.name, sizeof(profile.name), PROFILE_NAME_SIZE);
    int32_t face = reader.i32();
    if (!isValidPilotName(profile.name) || userIndexCount >= USER_INDEX_CAPACITY)
        return;
    UserIndexEntry& entry = userIndexEntries[userIndexCount];
    entry.ordinal = userIndexCount;
    copyBoundedText(entry.name, sizeof(entry.name), profile.name);
    entry.face = reader.ok() ? checkedFace(face) : 0;
    userIndexCount++;
}

// "save\<name>.vsg" becomes "save\<name>.vsg.bad", out of the list but kept.
static void moveAside(const std::string& file)
{
    // rename is a system call, so it gets the resolved path rather than the data folder's
    // backslash form.
    std::string from = resolveDataPath(file.c_str());
    rename(from.c_str(), (from + ".bad").c_str());
}

void scanProfiles()
{
    char path[512];
    // Without a save folder no listed pilot can have a profile, so the index goes too.
    if (!dataFileExists(saveFolder)) {
        indexPath(path, sizeof(path));
        removeDataFile(path);
        return;
    }
    // The names are gathered before the loop below starts to move and remove files in the same
    // folder.
    std::vector<std::string> names;
    for (const std::string& name : listDataFolder(saveFolder))
        if (hasProfileExtension(name) && names.size() < PROFILE_SCAN_CAPACITY)
            names.push_back(name);
    // appendScannedProfile adds at this count, so it has to start from 0.
    userIndexCount = 0;
    for (const std::string& name : names) {
        std::string file = std::string(saveFolder) + "\\" + name;
        std::vector<unsigned char> head;
        // A file that cannot be read stays; one too short for its header
        // (a save cut off, an empty file) is moved aside; only a wrong
        // header removes it.
        if (!readProfileHead(file, head))
            continue;
        if (head.size() < PROFILE_HEADER_SIZE) {
            moveAside(file);
            continue;
        }
        if (!headerMatches(head.data(), head.size())) {
            removeDataFile(file.c_str());
            continue;
        }
        appendScannedProfile(head);
    }
    // Keeps the count just built, puts the selection and list positions back to 0 and writes the
    // new index.
    resetProfileIndex(userIndexCount);
}

// The file is named after profile.name, so a name that fails the check writes nothing. The save
// folder is made first if needed.
static bool writeProfileFile(const UserProfile& profile)
{
    std::string path;
    if (!profilePath(profile.name, path) || !makeDataFolder(saveFolder))
        return false;
    ByteWriter writer;
    encodeUserProfile(profile, writer);
    return writeWholeFile(path.c_str(), writer.data.data(), writer.size());
}

static bool selectionValid()
{
    // Fails for any value when the list is empty, including the 0 that a reset leaves.
    return selectedUser >= 0 && selectedUser < userIndexCount;
}

void applyProfileDesign()
{
    // The copies are sized by the design arrays, which must therefore match the profile's fields
    // in size and type.
    memcpy(designParts, currentProfile.parts, sizeof(designParts));
    memcpy(designWeapons, currentProfile.weapons, sizeof(designWeapons));
    memcpy(designColors, currentProfile.colors, sizeof(designColors));
}

void storeProfileDesign()
{
    memcpy(currentProfile.parts, designParts, sizeof(designParts));
    memcpy(currentProfile.weapons, designWeapons, sizeof(designWeapons));
    memcpy(currentProfile.colors, designColors, sizeof(designColors));
}

void createProfile()
{
    if (!writeProfileIndex())
        return;
    storeProfileDesign();
    if (!selectionValid())
        return;
    const UserIndexEntry& entry = userIndexEntries[selectedUser];
    fillNewProfile(currentProfile, entry.name, checkedFace(entry.face));
    writeProfileFile(currentProfile);
}

// A file with the right header gives its bytes; a short one takes the new
// pilot's values for its missing tail and is left as it is on disk.
static bool readProfileFile(const std::string& path, const UserIndexEntry& entry, bool& readFailed)
{
    std::vector<unsigned char> bytes;
    readFailed = false;
    if (!readWholeFile(path.c_str(), bytes)) {
        // Tells a file that exists but cannot be read from a missing one. loadProfile writes a
        // fresh profile for a missing file or a wrong header, but leaves an unreadable file alone.
        readFailed = dataFileExists(path.c_str());
        return false;
    }
    if (!headerMatches(bytes.data(), bytes.size()))
        return false;
    UserProfile fallback;
    fillNewProfile(fallback, entry.name, checkedFace(entry.face));
    ByteWriter image;
    encodeUserProfile(fallback, image);
    // The file's bytes are laid over a complete new pilot's image. A 500-byte file keeps its own
    // name, face and progress, ends inside the reserved bytes, and takes parts, weapons and
    // colours from the new pilot. Bytes past 940 are dropped.
    memcpy(image.data.data(), bytes.data(), bytes.size() < image.size() ? bytes.size() : image.size());
    ByteReader reader(image.data.data(), image.size());
    decodeUserProfile(reader, currentProfile);
    return true;
}

void loadProfile()
{
    if (!writeProfileIndex() || !selectionValid())
        return;
    const UserIndexEntry& entry = userIndexEntries[selectedUser];
    std::string path;
    bool readFailed = false;
    // Either failure leaves currentProfile as it was, so it is filled anew before the design is
    // copied out of it.
    if (!profilePath(entry.name, path) || !readProfileFile(path, entry, readFailed)) {
        fillNewProfile(currentProfile, entry.name, checkedFace(entry.face));
        // An unreadable file is kept; it may be readable again next time.
        if (!readFailed)
            writeProfileFile(currentProfile);
    }
    applyProfileDesign();
}

void saveProfile()
{
    if (!writeProfileIndex())
        return;
    // The design reaches currentProfile even when no pilot is selected; just the file is skipped
    // then.
    storeProfileDesign();
    if (!selectionValid())
        return;
    // The list entry decides the face, so a face changed there is what gets saved.
    currentProfile.face = checkedFace(userIndexEntries[selectedUser].face);
    writeProfileFile(currentProfile);
}
