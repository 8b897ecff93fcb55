/*
 * Checks the loaders that fill the game's message, character, map and skirmish tables from files
 * under initdata. The tests build file images, for the binary tables with the encoders from the
 * writers tool, change bytes or lengths where needed, run a loader and read the global tables.
 * Values out of range inside a record are corrected, while a missing or damaged file ends the
 * program with an error report. For that case the fixture captures the report and the exit reaches
 * the test as an exception.
 */
#include "foundation/platform/message_box.h"
#include "shell/data_tables.h"
#include "shell/message_table.h"
#include "tests/shelldata/shell_fixture.h"
#include "tools/writers/shell_tables_writer.h"

#include <gtest/gtest.h>

class DataTablesTest : public ::testing::Test {
protected:
    ShellDataDir dir;
    CapturedReports reports;
    TerminationTrap trap;

    void SetUp() override
    {
        language = LANGUAGE_ENGLISH;
        // Fills the table with non-zero bytes, so a line that the loader fails to clear does not
        // pass for an empty one.
        memset(messageTable, 0x7F, sizeof(messageTable));
        memset(characterProfiles, 0, sizeof(characterProfiles));
        memset(mapNames, 0, sizeof(mapNames));
        mapCount = 0;
        skirmishCount = 0;
    }

    // The language is a global and would otherwise stay Korean for tests outside this fixture.
    void TearDown() override { language = LANGUAGE_ENGLISH; }

    static CharacterProfile character(const char* name, int32_t kind)
    {
        CharacterProfile profile;
        memset(&profile, 0, sizeof(profile));
        snprintf(profile.name, sizeof(profile.name), "%s", name);
        snprintf(profile.text, sizeof(profile.text), "text");
        profile.kind = kind;
        profile.value = 30;
        // Gives -4 for stat 0 up to 4 for stat 8, so a stat read as unsigned or from the wrong
        // position is noticed.
        for (int i = 0; i < CHARACTER_STAT_COUNT; i++)
            profile.stats[i] = i - 4;
        return profile;
    }

    // Runs a loader that must end the program; returns the exit code.
    template <typename Loader> int terminationOf(Loader load)
    {
        // A loader that returns normally gives 0, which cannot be mistaken for the -1 that the
        // tests expect.
        try {
            load();
        } catch (const ProgramTerminated& ended) {
            return ended.code;
        }
        return 0;
    }
};

TEST_F(DataTablesTest, MessageLinesSkipCommentsAndEmptyLinesAndLoseTheirBreak)
{
    // The comment, the empty line, the bare // and the line with just a CR take no number, so "x"
    // from the fifth line of the file is message 1 and "/ single slash" is message 2.
    dir.write("initdata/msgeng.dat", "// comment\n"
                                     "first\n"
                                     "\n"
                                     "//\n"
                                     "x\n"
                                     "/ single slash\r\n"
                                     "\r\n"
                                     "last without break");
    loadMessageTable();
    EXPECT_STREQ(messageLine(0), "first");
    EXPECT_STREQ(messageLine(1), "x");
    EXPECT_STREQ(messageLine(2), "/ single slash") << "a CR before the break goes too";
    EXPECT_STREQ(messageLine(3), "last without brea") << "the last character read is always dropped";
    EXPECT_STREQ(messageLine(4), "") << "lines the file does not fill are empty";
    EXPECT_STREQ(messageLine(-1), "");
    EXPECT_STREQ(messageLine(MESSAGE_LINE_COUNT), "");
}

TEST_F(DataTablesTest, MessageTableHoldsAtMostItsLinesAndLongLinesAreCut)
{
    std::string text;
    for (int i = 0; i < MESSAGE_LINE_COUNT + 5; i++)
        text += "line " + std::to_string(i) + "\n";
    text.replace(0, 7, std::string(200, 'a') + "\n");
    text.replace(text.find("line 2\n"), 7, std::string(127, 'b') + "\n");
    dir.write("initdata/msgeng.dat", text);
    loadMessageTable();
    EXPECT_EQ(std::string(messageLine(0)), std::string(126, 'a'));
    EXPECT_STREQ(messageLine(1), "line 1") << "the rest of a long line takes no number of its own";
    EXPECT_EQ(std::string(messageLine(2)), std::string(126, 'b'));
    EXPECT_STREQ(messageLine(3), "line 3");
    EXPECT_STREQ(messageLine(MESSAGE_LINE_COUNT - 1), "line 999");
}

TEST_F(DataTablesTest, KoreanMessageFileIsReadInKsX1001)
{
    std::string korean;
    ASSERT_TRUE(convertUtf8ToKsx1001("파일럿 선택", korean));
    // Five Hangul syllables of two bytes each and one blank make 11. The English file is written
    // as well, so a load that ignored the language would show.
    ASSERT_EQ(korean.size(), 11u);
    dir.write("initdata/msgkor.dat", encodeMessageText({korean, "OK"}));
    dir.write("initdata/msgeng.dat", "English\n");
    language = LANGUAGE_KOREAN;
    loadMessageTable();
    EXPECT_EQ(std::string(messageLine(0)), korean);
    EXPECT_STREQ(messageLine(1), "OK");
}

TEST_F(DataTablesTest, EachMissingOrDamagedTableEndsTheProgramWithItsText)
{
    std::vector<unsigned char> characters = encodeCharacterTable({character("A", 0)}).data;
    std::vector<unsigned char> maps = encodeMapInfo({{"Arena", "open"}}).data;
    std::vector<unsigned char> stages = encodeSkirmishTable({}).data;
    std::vector<unsigned char> badCharacters = characters, badMarkMaps = maps, badMaps = maps, badStages = stages;
    badCharacters[5] = 'X';
    badMarkMaps[50] = 0;
    badMaps[0] = 'v';
    badStages[34] = 'X'; // the header text runs on past its terminator's place
    // Records start at byte 132 in the character file. Taking 4 bytes off its end leaves the last
    // record incomplete, as does 1 byte for the maps, while the 100-byte copy stops before the
    // first record.
    std::vector<unsigned char> shortCharacters(characters.begin(), characters.end() - 4);
    std::vector<unsigned char> headerOnly(characters.begin(), characters.begin() + 100);
    std::vector<unsigned char> shortMaps(maps.begin(), maps.end() - 1);

    struct Case {
        const char* label;
        const char* file; // written when set
        std::vector<unsigned char> bytes;
        void (*load)();
        const char* text;
    };
    const Case cases[] = {
        {"no message file", nullptr, {}, loadMessageTable, "Text Message Data File Not Found"},
        {"no character file", nullptr, {}, loadCharacterProfiles, "Character Profile Data File Not Found"},
        {"character header", "initdata/profeng.dat", badCharacters, loadCharacterProfiles,
         "Character Profile Data File Damaged"},
        {"character records cut short", "initdata/profeng.dat", shortCharacters, loadCharacterProfiles,
         "Character Profile Data File Damaged"},
        {"character file cut in its header", "initdata/profeng.dat", headerOnly, loadCharacterProfiles,
         "Character Profile Data File Damaged"},
        {"no map file", nullptr, {}, loadMapInfo, "Map Infomation Data File Not Found"},
        {"map byte 50", "initdata/mapinfo.dat", badMarkMaps, loadMapInfo, "Map Infomation Data File Damaged"},
        {"map header", "initdata/mapinfo.dat", badMaps, loadMapInfo, "Map Infomation Data File Damaged"},
        {"map records cut short", "initdata/mapinfo.dat", shortMaps, loadMapInfo, "Map Infomation Data File Damaged"},
        {"no skirmish file", nullptr, {}, loadSkirmishInfo, "Skirmish Data File Not Found"},
        {"skirmish header", "initdata/skirmish.dat", badStages, loadSkirmishInfo, "Skirmish Data File Damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own folder, so a file written by one case cannot be found by a later
        // case that needs it missing.
        ShellDataDir scratch;
        if (c.file)
            scratch.write(c.file, c.bytes);
        // The captured reports add up over the cases; without the clear, the check for exactly one
        // report would fail from the second case on.
        reports.reports.clear();
        EXPECT_EQ(terminationOf(c.load), -1);
        ASSERT_EQ(reports.reports.size(), 1u);
        EXPECT_EQ(reports.reports[0].caption, "ERROR");
        EXPECT_EQ(reports.reports[0].text, c.text);
    }
}

TEST(DataTablesDeathTest, AMissingTableExitsWithMinusOne)
{
    // The statement runs in a child process, so the cleared messageBoxFunction does not affect
    // other tests. This is a plain TEST without the fixture's TerminationTrap, so the process
    // really exits, and its status of -1 is seen as the low eight bits, 255.
    EXPECT_EXIT(
        {
            ShellDataDir dir;
            messageBoxFunction = nullptr;
            loadMapInfo();
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(DataTablesTest, CharacterRecordsAreReadForTheLanguageAndCappedAtNineFaces)
{
    std::vector<CharacterProfile> english, korean;
    // Twelve records meet a limit of nine, so index 8 is the last one read; its kind is 8 % 5 = 3.
    for (int i = 0; i < 12; i++)
        english.push_back(character(("Pilot" + std::to_string(i)).c_str(), i % 5));
    korean.push_back(character("K", 3));
    dir.write("initdata/profeng.dat", encodeCharacterTable(english).data);
    dir.write("initdata/profkor.dat", encodeCharacterTable(korean).data);
    loadCharacterProfiles();
    EXPECT_STREQ(characterProfiles[8].name, "Pilot8");
    EXPECT_EQ(characterProfiles[8].kind, 3);
    EXPECT_EQ(characterProfiles[8].value, 30);
    EXPECT_EQ(characterProfiles[8].stats[0], -4);
    EXPECT_EQ(characterProfiles[8].stats[8], 4);

    language = LANGUAGE_KOREAN;
    loadCharacterProfiles();
    EXPECT_STREQ(characterProfiles[0].name, "K");
    EXPECT_STREQ(characterProfiles[1].name, "Pilot1") << "records the file lacks keep their values";
}

TEST_F(DataTablesTest, CharacterTextsFillingTheirFieldsStayTerminated)
{
    std::vector<unsigned char> bytes = encodeCharacterTable({character("A", 0)}).data;
    // The 32 bytes cover two neighbouring fields of 16. A length of 15 afterwards means that the
    // last byte of each was given up for a terminator.
    memset(&bytes[132], 'N', 32); // name and text without a terminator
    dir.write("initdata/profeng.dat", bytes);
    loadCharacterProfiles();
    EXPECT_EQ(strlen(characterProfiles[0].name), 15u);
    EXPECT_EQ(strlen(characterProfiles[0].text), 15u);
}

TEST_F(DataTablesTest, MapNamesAreComplementedAndLoseTrailingBlanks)
{
    // The file holds the texts with their bits inverted; the encoder does this and the loader
    // undoes it. A name made of blanks becomes empty, but its map still counts.
    dir.write("initdata/mapinfo.dat",
              encodeMapInfo({{"Canyon  ", "Canyon - narrow passes"}, {"    ", "all blank"}, {"Harbor", ""}}).data);
    loadMapInfo();
    EXPECT_EQ(mapCount, 3);
    EXPECT_STREQ(mapNames[0], "Canyon");
    EXPECT_STREQ(mapDescriptions[0], "Canyon - narrow passes");
    EXPECT_STREQ(mapNames[1], "");
    EXPECT_STREQ(mapNames[2], "Harbor");
    EXPECT_STREQ(mapDescriptions[2], "");
}

TEST_F(DataTablesTest, MapNamesThatWouldLeaveTheirFolderAreCleared)
{
    const char* names[] = {"..", ".", "a/b", "a\\b", "c:x", "Night Arena"};
    std::vector<MapInfoEntry> maps;
    for (const char* name : names)
        maps.push_back({name, "some map"});
    dir.write("initdata/mapinfo.dat", encodeMapInfo(maps).data);
    loadMapInfo();
    // A cleared name keeps its entry, so the count stays 6 and the other names and descriptions
    // keep their index.
    ASSERT_EQ(mapCount, 6);
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(mapNames[i], "") << names[i];
    EXPECT_STREQ(mapNames[5], "Night Arena");
    EXPECT_STREQ(mapDescriptions[0], "some map");
}

TEST_F(DataTablesTest, MapTextsFillingTheirFieldsStayTerminated)
{
    std::vector<unsigned char> bytes = encodeMapInfo({{"A", "B"}}).data;
    // The bytes go straight into the file image, so they are inverted here by hand. One memset
    // spans both fields and leaves neither a terminator; each loses its last N to one.
    memset(&bytes[132], (unsigned char)~'N', MAP_NAME_SIZE + MAP_DESCRIPTION_SIZE);
    dir.write("initdata/mapinfo.dat", bytes);
    loadMapInfo();
    EXPECT_EQ(std::string(mapNames[0]), std::string(MAP_NAME_SIZE - 1, 'N'));
    EXPECT_EQ(std::string(mapDescriptions[0]), std::string(MAP_DESCRIPTION_SIZE - 1, 'N'));
}

TEST_F(DataTablesTest, MapCountIsCappedAtTheTable)
{
    std::vector<MapInfoEntry> maps(MAP_CAPACITY + 20, MapInfoEntry{"Zone", "zone"});
    dir.write("initdata/mapinfo.dat", encodeMapInfo(maps).data);
    loadMapInfo();
    EXPECT_EQ(mapCount, MAP_CAPACITY);

    std::vector<unsigned char> negative = encodeMapInfo({}).data;
    // Four bytes of FF make the count -1 as a signed 32-bit number, which has to end as no maps.
    negative[128] = negative[129] = negative[130] = negative[131] = 0xFF;
    dir.write("initdata/mapinfo.dat", negative);
    loadMapInfo();
    EXPECT_EQ(mapCount, 0);
}

TEST_F(DataTablesTest, ComplementStringStopsAtTheFirstZeroAndAtTheFieldEnd)
{
    char text[8] = {(char)~'a', (char)~'b', 0, (char)~'c', 'x', 'x', 'x', 'x'};
    complementString(text, sizeof(text));
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(text[3], (char)~'c');

    // With no zero in the field, the last character is given up for the terminator: "z" is lost
    // and "wxy" remains.
    char full[4] = {(char)~'w', (char)~'x', (char)~'y', (char)~'z'};
    complementString(full, sizeof(full));
    EXPECT_STREQ(full, "wxy");
}

TEST_F(DataTablesTest, SkirmishRecordsAreReadAndTheirIndexesChecked)
{
    SkirmishInfo good;
    memset(&good, 0, sizeof(good));
    good.secondRowCount = 2;
    good.secondRowFaces[0] = 0;
    good.secondRowFaces[1] = 8;
    good.firstRowCount = 3;
    good.firstRowFaces[2] = 5;
    good.playType = 4;
    good.timeLimit = 12;
    good.fragLimit = 7;
    // Starts as a copy, so just the fields changed below are wrong. Counts are clamped, 40 to
    // SKIRMISH_ROW_SIZE and -3 to 0, while the faces 9 and -1 and the play type 6 turn into 0.
    SkirmishInfo bad = good;
    bad.secondRowCount = 40;
    bad.firstRowCount = -3;
    bad.firstRowFaces[0] = 9;
    bad.secondRowFaces[1] = -1;
    bad.playType = 6;
    std::vector<SkirmishInfo> stages(SKIRMISH_CAPACITY + 3, good);
    stages[1] = bad;
    dir.write("initdata/skirmish.dat", encodeSkirmishTable(stages).data);
    loadSkirmishInfo();
    EXPECT_EQ(skirmishCount, SKIRMISH_CAPACITY);
    EXPECT_EQ(skirmishInfos[0].secondRowCount, 2);
    EXPECT_EQ(skirmishInfos[0].secondRowFaces[1], 8);
    EXPECT_EQ(skirmishInfos[0].firstRowFaces[2], 5);
    EXPECT_EQ(skirmishInfos[0].playType, 4);
    EXPECT_EQ(skirmishInfos[0].timeLimit, 12);
    EXPECT_EQ(skirmishInfos[0].fragLimit, 7);
    EXPECT_EQ(skirmishInfos[1].secondRowCount, SKIRMISH_ROW_SIZE);
    EXPECT_EQ(skirmishInfos[1].firstRowCount, 0);
    EXPECT_EQ(skirmishInfos[1].firstRowFaces[0], 0);
    EXPECT_EQ(skirmishInfos[1].secondRowFaces[1], 0);
    EXPECT_EQ(skirmishInfos[1].playType, 0);
}

TEST_F(DataTablesTest, LabelCopiesTakeTheirLinesCutToNineteenCharacters)
{
    std::vector<std::string> lines(470, "-");
    lines[441] = "Red";
    lines[443] = "A yellow that is far too long";
    lines[445] = "On";
    lines[461] = "Death Match";
    lines[466] = "Team Sudden Death";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    dir.write("initdata/msgeng.dat", text);
    loadMessageTable();
    copyInterfaceTexts();
    EXPECT_STREQ(playerColorNames[0], "Red");
    EXPECT_STREQ(playerColorNames[2], "A yellow that is fa");
    EXPECT_STREQ(roomOptionNames[1], "On");
    EXPECT_STREQ(playTypeNames[0], "Death Match");
    EXPECT_STREQ(playTypeNames[5], "Team Sudden Death");
}
