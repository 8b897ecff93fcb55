/*
 * Loads the character, map and skirmish tables from binary files into global arrays, and copies a
 * few labels out of the message table. A file is read whole and its header compared, then the
 * records are taken one after another through a ByteReader, so the order of the reads is the
 * file's layout. A file that cannot be used ends the program, while a single number out of range
 * is replaced by a usable one. The map and skirmish counts are set only after the whole table has
 * been read without error.
 */
#include "shell/data_tables.h"

#include "foundation/platform/bounded_text.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/message_box.h"
#include "shell/message_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

char mapNames[MAP_CAPACITY][MAP_NAME_SIZE];
char mapDescriptions[MAP_CAPACITY][MAP_DESCRIPTION_SIZE];
int32_t mapCount;
SkirmishInfo skirmishInfos[SKIRMISH_CAPACITY];
int32_t skirmishCount;
char playerColorNames[PLAYER_COLOR_COUNT][LABEL_SIZE];
char roomOptionNames[ROOM_OPTION_COUNT][LABEL_SIZE];
char playTypeNames[PLAY_TYPE_COUNT][LABEL_SIZE];

// The mark's offset lies inside the 128-byte header, so the size check in openTable also covers
// reading it.
enum { TABLE_HEADER_SIZE = 128, MAP_HEADER_MARK_OFFSET = 50, MAP_HEADER_MARK = 0x1A };

// These texts are compared byte for byte with the files, so their spelling is part of the format:
// changing a letter makes every existing file count as damaged.
static const char* const characterHeader = "VEMO CHARACTER PROFILE DATA FILE";
static const char* const mapHeader = "VEMO MAP INFOMATION DATA FILE";
static const char* const skirmishHeader = "VEMO SKIRMISH INFOMATION DATA FILE";

// Callers carry on as if the table were good once this has been passed, so it must not return.
[[noreturn]] static void failTable(const char* text)
{
    showMessageBox(text, "ERROR");
    terminateProgram(-1);
}

enum TableState { TABLE_MISSING, TABLE_DAMAGED, TABLE_READ };

// Reads the file and checks its 128-byte header as a terminated text; the
// reader then stands on the record count.
static TableState openTable(const char* fileName, const char* header, std::vector<unsigned char>& bytes)
{
    char path[512];
    snprintf(path, sizeof(path), "%s%s", dataFolder, fileName);
    // A failed read does not say why; asking whether the file exists separates a missing file from
    // an unreadable one.
    if (!readWholeFile(path, bytes))
        return dataFileExists(path) ? TABLE_DAMAGED : TABLE_MISSING;
    // The size test comes first so that the compare stays inside the data. The + 1 includes the
    // terminator, so a longer text that only begins with the header is refused: the 29 characters
    // of the map header compare as 30 bytes.
    if (bytes.size() < TABLE_HEADER_SIZE || memcmp(bytes.data(), header, strlen(header) + 1) != 0)
        return TABLE_DAMAGED;
    return TABLE_READ;
}

// A table's two failure texts: "... Data File Not Found" and, for a file
// that is there but cannot be used, "... Data File Damaged".
struct TableFailure {
    const char* missing;
    const char* damaged;
};

static const TableFailure characterFailure = {"Character Profile Data File Not Found",
                                              "Character Profile Data File Damaged"};
static const TableFailure mapFailure = {"Map Infomation Data File Not Found", "Map Infomation Data File Damaged"};
static const TableFailure skirmishFailure = {"Skirmish Data File Not Found", "Skirmish Data File Damaged"};

static void checkTable(TableState state, const TableFailure& failure)
{
    if (state == TABLE_MISSING)
        failTable(failure.missing);
    if (state == TABLE_DAMAGED)
        failTable(failure.damaged);
}

// The file's count, capped at the table's room; negative counts give none.
static int readCount(ByteReader& reader, int capacity)
{
    // With room for 100 maps, a count of 120 gives 100 and the last 20 records are left unread;
    // that is not treated as damage.
    int32_t count = reader.i32();
    if (count < 0)
        return 0;
    return count > capacity ? capacity : count;
}

static int32_t checkedFace(int32_t face)
{
    // A face is a row number in characterProfiles, so anything outside that table falls back to
    // row 0 instead of indexing past it.
    return face >= 0 && face < CHARACTER_PROFILE_COUNT ? face : 0;
}

static int32_t checkedRowCount(int32_t count)
{
    if (count < 0)
        return 0;
    // The count says how many of the eight stored faces are in use: 12 becomes 8 and -1 becomes 0.
    return count > SKIRMISH_ROW_SIZE ? SKIRMISH_ROW_SIZE : count;
}

// A table of fixed records after its header and count; returns the count kept.
template <typename Record>
static int loadRecords(const char* file, const char* header, const TableFailure& failure, Record* records,
                       int capacity, void (*readRecord)(ByteReader&, Record&))
{
    std::vector<unsigned char> bytes;
    checkTable(openTable(file, header, bytes), failure);
    ByteReader reader(bytes.data(), bytes.size());
    reader.skip(TABLE_HEADER_SIZE);
    int count = readCount(reader, capacity);
    for (int i = 0; i < count; i++)
        readRecord(reader, records[i]);
    // The reader is asked once, after the loop. A file that ends in the middle of a record has by
    // then partly filled the array, which does no harm because the program ends here.
    if (!reader.ok())
        failTable(failure.damaged);
    return count;
}

static void readCharacterProfile(ByteReader& reader, CharacterProfile& profile)
{
    reader.text(profile.name, sizeof(profile.name), sizeof(profile.name));
    reader.text(profile.text, sizeof(profile.text), sizeof(profile.text));
    profile.kind = reader.i32();
    profile.value = reader.i32();
    for (int32_t& stat : profile.stats)
        stat = reader.i32();
}

void loadCharacterProfiles()
{
    // Every language other than Korean gets the English profiles.
    const char* file = language == LANGUAGE_KOREAN ? "profkor.dat" : "profeng.dat";
    // The returned count is dropped, so a file with fewer records leaves the remaining rows as
    // they were.
    loadRecords(file, characterHeader, characterFailure, characterProfiles,
                CHARACTER_PROFILE_COUNT, readCharacterProfile);
}

void complementString(char* text, int size)
{
    if (size <= 0)
        return;
    // The stored byte is tested before it is flipped, so the terminator stays zero and ends the
    // loop. A stored 0xBE, for example, becomes 0x41, the letter A.
    for (int i = 0; i < size && text[i]; i++)
        text[i] = (char)~text[i];
    // A field filled to its last byte has no terminator of its own; this one costs it the last
    // character.
    text[size - 1] = 0;
}

static void trimTrailingBlanks(char* text)
{
    size_t length = strlen(text);
    // The length test stops an all-blank name at the empty string instead of running in front of
    // the array.
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = 0;
}

// A map's name becomes a folder and a file name: one that could reach
// outside them is cleared, as an all-blank name is.
static void checkMapName(char* name)
{
    if (name[0] && !isSafeNamePart(name))
        name[0] = 0;
}

void loadMapInfo()
{
    std::vector<unsigned char> bytes;
    TableState state = openTable("mapinfo.dat", mapHeader, bytes);
    // The mark is looked at only after TABLE_READ, because any other state may leave fewer than 51
    // bytes to index.
    if (state == TABLE_READ && bytes[MAP_HEADER_MARK_OFFSET] != MAP_HEADER_MARK)
        state = TABLE_DAMAGED;
    checkTable(state, mapFailure);
    ByteReader reader(bytes.data(), bytes.size());
    reader.skip(TABLE_HEADER_SIZE);
    int count = readCount(reader, MAP_CAPACITY);
    for (int i = 0; i < count; i++) {
        // Both fields are taken as raw bytes of fixed width, since they become text only after
        // complementing.
        reader.bytes(mapNames[i], MAP_NAME_SIZE);
        complementString(mapNames[i], MAP_NAME_SIZE);
        reader.bytes(mapDescriptions[i], MAP_DESCRIPTION_SIZE);
        complementString(mapDescriptions[i], MAP_DESCRIPTION_SIZE);
    }
    if (!reader.ok())
        failTable(mapFailure.damaged);
    mapCount = count;
    for (int i = 0; i < mapCount; i++) {
        // Blanks go first, so the check sees the name in the form used for paths. A cleared name
        // keeps its row, so the numbers of the other maps do not shift.
        trimTrailingBlanks(mapNames[i]);
        checkMapName(mapNames[i]);
    }
}

static void readSkirmishInfo(ByteReader& reader, SkirmishInfo& info)
{
    info.reserved0 = reader.i32();
    info.secondRowCount = checkedRowCount(reader.i32());
    // All eight faces are read whatever the count says, because the record has a fixed size: 23
    // numbers, with the second row stored before the first.
    for (int32_t& face : info.secondRowFaces)
        face = checkedFace(reader.i32());
    info.firstRowCount = checkedRowCount(reader.i32());
    for (int32_t& face : info.firstRowFaces)
        face = checkedFace(reader.i32());
    info.playType = reader.i32();
    if (info.playType < 0 || info.playType >= PLAY_TYPE_COUNT)
        info.playType = 0;
    info.timeLimit = reader.i32();
    info.fragLimit = reader.i32();
    info.reserved1 = reader.i32();
}

void loadSkirmishInfo()
{
    skirmishCount = loadRecords("skirmish.dat", skirmishHeader, skirmishFailure, skirmishInfos,
                                SKIRMISH_CAPACITY, readSkirmishInfo);
}

static void copyLabel(char* label, int line)
{
    copyBoundedText(label, LABEL_SIZE, messageLine(line));
}

void copyInterfaceTexts()
{
    for (int i = 0; i < PLAYER_COLOR_COUNT; i++)
        copyLabel(playerColorNames[i], 441 + i);
    for (int i = 0; i < ROOM_OPTION_COUNT; i++)
        copyLabel(roomOptionNames[i], 444 + i);
    for (int i = 0; i < PLAY_TYPE_COUNT; i++)
        copyLabel(playTypeNames[i], 461 + i);
}
