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

enum { TABLE_HEADER_SIZE = 128, MAP_HEADER_MARK_OFFSET = 50, MAP_HEADER_MARK = 0x1A };

static const char* const characterHeader = "VEMO CHARACTER PROFILE DATA FILE";
static const char* const mapHeader = "VEMO MAP INFOMATION DATA FILE";
static const char* const skirmishHeader = "VEMO SKIRMISH INFOMATION DATA FILE";

[[noreturn]] static void failTable(const char* text)
{
    showMessageBox(text, "ERROR");
    terminateProgram(-1);
}

// Reads the file and checks its 128-byte header as a terminated text; the
// reader then stands on the record count.
static bool openTable(const char* fileName, const char* header, std::vector<unsigned char>& bytes)
{
    char path[512];
    snprintf(path, sizeof(path), "%s%s", dataFolder, fileName);
    if (!readWholeFile(path, bytes) || bytes.size() < TABLE_HEADER_SIZE)
        return false;
    return memcmp(bytes.data(), header, strlen(header) + 1) == 0;
}

// The file's count, capped at the table's room; negative counts give none.
static int readCount(ByteReader& reader, int capacity)
{
    int32_t count = reader.i32();
    if (count < 0)
        return 0;
    return count > capacity ? capacity : count;
}

static int32_t checkedFace(int32_t face)
{
    return face >= 0 && face < CHARACTER_PROFILE_COUNT ? face : 0;
}

static int32_t checkedRowCount(int32_t count)
{
    if (count < 0)
        return 0;
    return count > SKIRMISH_ROW_SIZE ? SKIRMISH_ROW_SIZE : count;
}

// A table of fixed records after its header and count; returns the count kept.
template <typename Record>
static int loadRecords(const char* file, const char* header, const char* failure, Record* records, int capacity,
                       void (*readRecord)(ByteReader&, Record&))
{
    std::vector<unsigned char> bytes;
    if (!openTable(file, header, bytes))
        failTable(failure);
    ByteReader reader(bytes.data(), bytes.size());
    reader.skip(TABLE_HEADER_SIZE);
    int count = readCount(reader, capacity);
    for (int i = 0; i < count; i++)
        readRecord(reader, records[i]);
    if (!reader.ok())
        failTable(failure);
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
    const char* file = language == LANGUAGE_KOREAN ? "profkor.dat" : "profeng.dat";
    loadRecords(file, characterHeader, "Character Profile Data File Not Found", characterProfiles,
                CHARACTER_PROFILE_COUNT, readCharacterProfile);
}

void complementString(char* text, int size)
{
    if (size <= 0)
        return;
    for (int i = 0; i < size && text[i]; i++)
        text[i] = (char)~text[i];
    text[size - 1] = 0;
}

static void trimTrailingBlanks(char* text)
{
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = 0;
}

void loadMapInfo()
{
    const char* failure = "Map Infomation Data File Not Found";
    std::vector<unsigned char> bytes;
    if (!openTable("mapinfo.dat", mapHeader, bytes) || bytes[MAP_HEADER_MARK_OFFSET] != MAP_HEADER_MARK)
        failTable(failure);
    ByteReader reader(bytes.data(), bytes.size());
    reader.skip(TABLE_HEADER_SIZE);
    int count = readCount(reader, MAP_CAPACITY);
    for (int i = 0; i < count; i++) {
        reader.bytes(mapNames[i], MAP_NAME_SIZE);
        complementString(mapNames[i], MAP_NAME_SIZE);
        reader.bytes(mapDescriptions[i], MAP_DESCRIPTION_SIZE);
        complementString(mapDescriptions[i], MAP_DESCRIPTION_SIZE);
    }
    if (!reader.ok())
        failTable(failure);
    mapCount = count;
    for (int i = 0; i < mapCount; i++)
        trimTrailingBlanks(mapNames[i]);
}

static void readSkirmishInfo(ByteReader& reader, SkirmishInfo& info)
{
    info.reserved0 = reader.i32();
    info.secondRowCount = checkedRowCount(reader.i32());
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
    skirmishCount = loadRecords("skirmish.dat", skirmishHeader, "Skirmish Data File Not Found", skirmishInfos,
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
