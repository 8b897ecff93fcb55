/*
 * Builds the sample tables under initdata (messages, characters, maps, skirmish stages and an
 * empty pilot list) and writes fuzz seeds for the table, user profile and pilot list formats.
 * Message text is read, parsed, converted to KS X 1001 for Korean, measured and then encoded; the
 * other tables come from constants in this source. The seed writers run the same encoders and then
 * damage chosen bytes, so a seed differs from good data in a known place. Static BuildStep and
 * FuzzCorpus objects hand these functions over by pointer. Each writer gives up at its first
 * failure, leaving the files already written in place.
 */
#include "tools/vemo-data/registry.h"

#include "foundation/platform/data_path.h"
#include "shell/message_table.h"
#include "shell/pilot_profiles.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/shell_tables_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The message sources live beside this file in the repository.
static std::string textSourcePath(const char* name)
{
    // __FILE__ is the path as the compiler was given it, so a relative one is resolved against the
    // current directory at run time. From "tools/vemo-data/tables.cpp" the last slash is at 15 and
    // the first 16 characters are kept, giving "tools/vemo-data/text/" plus the name. With no
    // slash, npos + 1 wraps to 0 and the path is just "text/" plus the name.
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "text/" + name;
}

static bool readSource(const char* name, std::string& text)
{
    std::string path = textSourcePath(name);
    // Binary mode keeps the line endings as they are in the source, so the parser sees the same
    // bytes on any platform.
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        fprintf(stderr, "vemo-data: cannot read %s\n", path.c_str());
        return false;
    }
    char chunk[4096];
    size_t got;
    // Cleared after the open has succeeded, so a file that cannot be opened leaves the caller's
    // string as it was.
    text.clear();
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return true;
}

// Every line must fit a table line once it is in the table's code page.
static bool linesFit(const std::vector<std::string>& lines, const char* source)
{
    for (size_t i = 0; i < lines.size(); i++) {
        // The limit counts bytes, not characters, and a line of exactly MESSAGE_LINE_SIZE - 2
        // bytes still passes. The number printed is the zero-based index in the parsed list.
        if (lines[i].size() > MESSAGE_LINE_SIZE - 2) {
            fprintf(stderr, "vemo-data: %s line %zu is too long\n", source, i);
            return false;
        }
    }
    return true;
}

// Nothing is written until all lines have been converted and measured, so a bad source leaves an
// existing target untouched.
static bool writeMessageTable(const char* source, const char* target, bool korean)
{
    std::string text, error;
    std::vector<std::string> lines;
    if (!readSource(source, text))
        return false;
    if (!parseMessageSource(text, lines, &error)) {
        fprintf(stderr, "vemo-data: %s: %s\n", source, error.c_str());
        return false;
    }
    for (std::string& line : lines) {
        std::string converted;
        // The test of korean comes first, so English lines skip the conversion and keep their
        // parsed bytes. The result goes to a separate string because the error message still needs
        // the UTF-8 line.
        if (korean && !convertUtf8ToKsx1001(line, converted)) {
            fprintf(stderr, "vemo-data: %s: no KS X 1001 form for \"%s\"\n", source, line.c_str());
            return false;
        }
        if (korean)
            line = converted;
    }
    // Measured after conversion because the sizes differ: a Hangul syllable takes three bytes in
    // UTF-8 but two in KS X 1001, so an earlier check would refuse Korean lines that do fit.
    if (!linesFit(lines, source))
        return false;
    std::string file = encodeMessageText(lines);
    return writeDataFile(target, file.data(), file.size());
}

// One character's strings as pointers to literals. The Korean ones are UTF-8 here and are
// converted when the record is filled; text holds the callsign.
struct CharacterText {
    const char* name;
    const char* text;
};

// Faces 0..8: English and Korean name and callsign, kind (caption), age and
// the nine percent modifiers.
static const CharacterText englishCharacters[CHARACTER_PROFILE_COUNT] = {
    {"Ryan Hale", "Falcon"},  {"Mina Seo", "Swift"},     {"Victor Krell", "Anvil"},
    {"Hana Yoon", "Comet"},   {"Drake Morrow", "Viper"}, {"Elena Voss", "Frost"},
    {"Jin Park", "Tiger"},    {"Omar Sadik", "Dune"},    {"Unit Zero", "Ghost"}};
static const CharacterText koreanCharacters[CHARACTER_PROFILE_COUNT] = {
    {"라이언 헤일", "매"},     {"서미나", "제비"},       {"빅터 크렐", "모루"},
    {"윤하나", "혜성"},        {"드레이크 모로", "독사"}, {"엘레나 보스", "서리"},
    {"박진", "호랑이"},        {"오마르 사딕", "모래"},   {"제로", "유령"}};
// These arrays run parallel to the two name lists and are joined by index, so a new or moved
// character must change in all of them. Face 4, for example, is "Viper", kind 2, age 31, with the
// modifiers that begin 15, 0, 0, 5.
static const int32_t characterKinds[CHARACTER_PROFILE_COUNT] = {0, 0, 1, 1, 2, 2, 3, 4, 3};
static const int32_t characterAges[CHARACTER_PROFILE_COUNT] = {24, 21, 38, 26, 31, 29, 34, 42, 19};
static const int32_t characterStats[CHARACTER_PROFILE_COUNT][CHARACTER_STAT_COUNT] = {
    {5, 0, 0, 0, 5, 0, 5, 0, 0},       {0, 5, 0, 0, 10, 5, 0, 0, -5},   {10, 0, 5, 0, -5, 0, 10, 0, 10},
    {0, 10, 5, 0, 5, 5, -5, 5, 0},     {15, 0, 0, 5, 0, 0, 0, 5, -5},   {0, 0, 15, 5, 0, 5, 0, 10, 0},
    {10, 5, 5, 5, 5, 5, 5, 5, 5},      {5, 5, 10, 10, -5, 0, 10, 0, 15}, {15, 15, 15, 15, 15, 15, 15, 15, 15}};

// Fills all records before writing, so a name that cannot be converted or does not fit returns
// false with no file written. No message is printed here.
static bool writeCharacterTable(const char* target, const CharacterText* texts, bool korean)
{
    std::vector<CharacterProfile> records(CHARACTER_PROFILE_COUNT);
    for (int i = 0; i < CHARACTER_PROFILE_COUNT; i++) {
        CharacterProfile& record = records[i];
        // Zeroing first supplies the terminator and the padding after the shorter strings copied
        // below, and keeps the output the same from build to build.
        memset(&record, 0, sizeof(record));
        std::string name = texts[i].name, text = texts[i].text;
        if (korean && (!convertUtf8ToKsx1001(texts[i].name, name) || !convertUtf8ToKsx1001(texts[i].text, text)))
            return false;
        // The >= leaves room for at least one zero byte: a field of 16 bytes would take a string
        // of 15 at most. Sizes are those after conversion.
        if (name.size() >= sizeof(record.name) || text.size() >= sizeof(record.text))
            return false;
        memcpy(record.name, name.data(), name.size());
        memcpy(record.text, text.data(), text.size());
        record.kind = characterKinds[i];
        record.value = characterAges[i];
        // The size comes from the record, so a row of characterStats must have the same element
        // type and count as the record's stats.
        memcpy(record.stats, characterStats[i], sizeof(record.stats));
    }
    return writeDataFile(target, encodeCharacterTable(records));
}

// The zones of the sample data: a name is the folder "stage\<name>" and the
// music "music\<name>.mp3".
static const std::vector<MapInfoEntry> sampleMaps = {
    {"Arena", "Arena - an open ring for close fights"},
    {"Canyon", "Canyon - narrow passes between cliffs"},
    {"Harbor", "Harbor - cranes and containers by the sea"},
    {"Fortress", "Fortress - walls and towers on a hill"}};

// Allies go to the second row and enemies to the first, the reverse of the parameter order. Each
// list has to fit the face array it is copied into; unused places stay zero from the memset.
static SkirmishInfo stage(const std::vector<int32_t>& allies, const std::vector<int32_t>& enemies, int32_t type,
                          int32_t minutes, int32_t frags)
{
    SkirmishInfo info;
    memset(&info, 0, sizeof(info));
    info.secondRowCount = (int32_t)allies.size();
    memcpy(info.secondRowFaces, allies.data(), allies.size() * sizeof(int32_t));
    info.firstRowCount = (int32_t)enemies.size();
    memcpy(info.firstRowFaces, enemies.data(), enemies.size() * sizeof(int32_t));
    info.playType = type;
    info.timeLimit = minutes;
    info.fragLimit = frags;
    return info;
}

// Stage n plays on map n of the map list.
static std::vector<SkirmishInfo> sampleStages()
{
    return {stage({0}, {3}, 0, 5, 5), stage({0, 1}, {4, 5}, 1, 10, 10), stage({0}, {2, 6, 7}, 4, 0, 0),
            stage({0, 1, 2}, {4, 5, 6, 8}, 5, 15, 0)};
}

// The string argument is ignored, since the targets are fixed names. The chain of && stops at the
// first table that fails, and the later ones are then not written.
static bool buildTables(const std::string&)
{
    ByteWriter emptyList;
    // A count of 0 means there are no entries to pass, hence the null pointer.
    encodeProfileIndex(emptyList, 0, 0, 0, 0, nullptr);
    return writeMessageTable("messages_en.txt", "initdata\\msgeng.dat", false) &&
           writeMessageTable("messages_ko.txt", "initdata\\msgkor.dat", true) &&
           writeCharacterTable("initdata\\profeng.dat", englishCharacters, false) &&
           writeCharacterTable("initdata\\profkor.dat", koreanCharacters, true) &&
           writeDataFile("initdata\\mapinfo.dat", encodeMapInfo(sampleMaps)) &&
           writeDataFile("initdata\\skirmish.dat", encodeSkirmishTable(sampleStages())) &&
           writeDataFile("initdata\\vemouser.dat", emptyList);
}

static BuildStep tablesStep(10, "tables", buildTables);

// Puts a selector byte before the data so that one corpus can carry four formats: 0 characters, 1
// maps, 2 skirmish, 3 messages. Table 3 with the bytes 41 42 becomes 03 41 42.
static std::vector<uint8_t> tableSeed(uint8_t table, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> seed(bytes.size() + 1);
    seed[0] = table;
    std::copy(bytes.begin(), bytes.end(), seed.begin() + 1);
    return seed;
}

// Overwrites four bytes in place, lowest byte first, whatever the byte order of the host. 5000 is
// 0x1388 and is stored as 88 13 00 00. The vector must already reach offset + 3, as it is not
// grown.
static void setCount(std::vector<uint8_t>& bytes, size_t offset, uint32_t count)
{
    for (int i = 0; i < 4; i++)
        bytes[offset + i] = (uint8_t)(count >> (8 * i));
}

static bool writeTableSeeds(const std::string& folder)
{
    std::vector<CharacterProfile> characters(3);
    memset(characters.data(), 0, characters.size() * sizeof(CharacterProfile));
    std::vector<uint8_t> characterTable = encodeCharacterTable(characters).data;
    std::vector<uint8_t> manyCharacters = characterTable;
    // The records behind it stay as they were, so the table now claims the largest positive 32-bit
    // count while holding data for three characters.
    setCount(manyCharacters, 128, 0x7FFFFFFF);
    std::vector<uint8_t> maps = encodeMapInfo(sampleMaps).data;
    std::vector<uint8_t> manyMaps = maps;
    setCount(manyMaps, 128, 5000);
    std::vector<uint8_t> unmarkedMaps = maps;
    // A single byte ahead of the count is cleared; the count and the entries stay valid, so a
    // reader's answer depends on that byte alone.
    unmarkedMaps[50] = 0;
    std::vector<SkirmishInfo> stages = sampleStages();
    // sampleStages returns a fresh list, so these changes do not reach the real table. The values
    // are set before encoding: a count of 99 where one ally was given, and a negative face.
    stages[0].secondRowCount = 99;
    stages[1].firstRowFaces[0] = -7;
    std::vector<uint8_t> skirmish = encodeSkirmishTable(stages).data;
    // Dropping the last 50 bytes ends the table early while the bytes before the cut stay
    // unchanged.
    std::vector<uint8_t> cutSkirmish(skirmish.begin(), skirmish.end() - 50);
    // Encoded directly, without linesFit, so the 300-character line is kept. The raw tail adds a
    // CR LF, a bare "//" line ended by LF alone, and a last line with no line ending.
    std::string messages = encodeMessageText({"first", "x", "/ not a comment", std::string(300, 'm')}) + "\r\n//\nend";
    return writeSeedFile(folder, "characters", tableSeed(0, characterTable)) &&
           writeSeedFile(folder, "characters_count", tableSeed(0, manyCharacters)) &&
           writeSeedFile(folder, "maps", tableSeed(1, maps)) && writeSeedFile(folder, "maps_count", tableSeed(1, manyMaps)) &&
           writeSeedFile(folder, "maps_unmarked", tableSeed(1, unmarkedMaps)) &&
           writeSeedFile(folder, "skirmish", tableSeed(2, skirmish)) &&
           writeSeedFile(folder, "skirmish_cut", tableSeed(2, cutSkirmish)) &&
           writeSeedFile(folder, "messages", tableSeed(3, std::vector<uint8_t>(messages.begin(), messages.end())));
}

static FuzzCorpus tablesCorpus("data_tables", writeTableSeeds);

// Gives the encoded bytes of a newly filled profile; the name and face are passed on unchecked,
// which lets the caller ask for odd ones.
static std::vector<uint8_t> profileSeed(const char* name, int32_t face)
{
    UserProfile profile;
    fillNewProfile(profile, name, face);
    ByteWriter writer;
    encodeUserProfile(profile, writer);
    return writer.data;
}

static bool writeProfileSeeds(const std::string& folder)
{
    std::vector<uint8_t> good = profileSeed("Fuzz", 2);
    // The good profile has to be at least 300 bytes long for this range to be valid. The next seed
    // stops at byte 128, just where the name test below begins to overwrite.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 300);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 128);
    std::vector<uint8_t> badHeader = good;
    badHeader[3] = 'X';
    std::vector<uint8_t> unterminated = good;
    // Fills bytes 128 to 255 with 'A', so a search for a terminating zero finds none in that
    // range.
    memset(unterminated.data() + 128, 'A', 128);
    return writeSeedFile(folder, "good", good) && writeSeedFile(folder, "cut", cut) &&
           writeSeedFile(folder, "header_only", headerOnly) && writeSeedFile(folder, "bad_header", badHeader) &&
           writeSeedFile(folder, "face", profileSeed("Fuzz", 1000)) && writeSeedFile(folder, "path_name", profileSeed("../x", 0)) &&
           writeSeedFile(folder, "unterminated_name", unterminated);
}

static FuzzCorpus profileCorpus("pilot_profile", writeProfileSeeds);

// The three entries mix plain names with one holding a parent folder step, and the faces come out
// as 0, 7 and 14, the last beyond the sample faces 0..8.
static bool writePilotListSeeds(const std::string& folder)
{
    UserIndexEntry entries[3];
    memset(entries, 0, sizeof(entries));
    const char* names[3] = {"Ace", "../up", "Rook"};
    for (int i = 0; i < 3; i++) {
        entries[i].ordinal = i;
        snprintf(entries[i].name, sizeof(entries[i].name), "%s", names[i]);
        entries[i].face = i * 7;
    }
    ByteWriter empty, three, overCount, badSelection;
    encodeProfileIndex(empty, 0, 0, 0, 0, nullptr);
    encodeProfileIndex(three, 3, 2, 0, 2, entries);
    encodeProfileIndex(overCount, 3, 0, 0, 0, entries);
    // The count is patched after encoding because the entries array holds just three; the encoder
    // cannot be handed 100000. The bytes that follow still describe three pilots.
    setCount(overCount.data, 4, 100000);
    encodeProfileIndex(badSelection, 3, -5, 900, 77, entries);
    std::vector<uint8_t> cut(three.data.begin(), three.data.end() - 30);
    std::vector<uint8_t> badMagic = three.data;
    badMagic[0] = 0;
    return writeSeedFile(folder, "empty", empty.data) && writeSeedFile(folder, "three", three.data) &&
           writeSeedFile(folder, "over_count", overCount.data) && writeSeedFile(folder, "bad_selection", badSelection.data) &&
           writeSeedFile(folder, "cut", cut) && writeSeedFile(folder, "bad_magic", badMagic);
}

static FuzzCorpus pilotListCorpus("pilot_list", writePilotListSeeds);
