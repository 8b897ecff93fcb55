/*
 * Checks how the pilot list in initdata and the pilot files in the save folder are kept in step. A
 * scan rebuilds the list from the files it finds, and reading the list fills userIndexEntries.
 * Loading, saving and creating work on the entry that selectedUser points at and move values
 * between its file, currentProfile and the design arrays. The tests set those globals or write
 * files, call one of these steps, and often reread the list or file to see what reached the disk.
 */
#include "foundation/platform/data_path.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/pilot_profiles.h"
#include "tests/shelldata/shell_fixture.h"
#include "tools/writers/shell_tables_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

class PilotProfilesTest : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        dir.write("initdata/.keep", "");
        userIndexCount = 0;
        selectedUser = 0;
        memset(userIndexEntries, 0, sizeof(userIndexEntries));
        memset(&currentProfile, 0, sizeof(currentProfile));
    }

    static std::vector<unsigned char> profileBytes(const char* name, int32_t face, int32_t progress = 0)
    {
        UserProfile profile;
        // Starts from a new pilot's values and changes a few, such as weapon 0 from 21 to 7, so a
        // test can tell what was read from the file from what was filled in.
        fillNewProfile(profile, name, face);
        profile.progress = progress;
        profile.parts[3] = 4;
        profile.weapons[0] = 7;
        profile.colors[5][2] = 0.25f;
        ByteWriter writer;
        encodeUserProfile(profile, writer);
        return writer.data;
    }

    void writeProfile(const std::string& fileName, const std::vector<unsigned char>& bytes)
    {
        dir.write("save/" + fileName, bytes);
    }

    void writeList(const std::vector<UserIndexEntry>& entries, int32_t count, int32_t selected = 0)
    {
        // The count is passed apart from the entries, and the encoder gets just a pointer, so
        // count must not be larger than entries.size().
        ByteWriter writer;
        encodeProfileIndex(writer, count, selected, 0, 0, entries.data());
        dir.write("initdata/vemouser.dat", writer.data);
    }

    static UserIndexEntry entry(int32_t ordinal, const char* name, int32_t face)
    {
        UserIndexEntry e;
        memset(&e, 0, sizeof(e));
        e.ordinal = ordinal;
        snprintf(e.name, sizeof(e.name), "%s", name);
        e.face = face;
        return e;
    }

    // The list file as the program reads it back.
    void rereadList()
    {
        // A count of -1 makes sure that the value seen afterwards was set by the read and is not
        // left over from the scan.
        userIndexCount = -1;
        readProfileIndex();
    }
};

TEST_F(PilotProfilesTest, ScanListsGoodProfilesAndDeletesOnesWithAWrongHeader)
{
    writeProfile("Alpha.vsg", profileBytes("Alpha", 2));
    writeProfile("Bravo.VSG", profileBytes("Bravo", 5));
    std::vector<unsigned char> bad = profileBytes("Broken", 1);
    // One wrong byte in the header text is enough for the scan to delete the file. notes.txt has
    // good contents but another extension, so it is neither listed nor deleted, while .VSG in
    // capitals is accepted.
    bad[20] = '9';
    writeProfile("Broken.vsg", bad);
    writeProfile("notes.txt", profileBytes("Notes", 1));
    userIndexTop = 4;
    userIndexCursor = 3;
    selectedUser = 2;

    scanProfiles();
    EXPECT_FALSE(dir.exists("save/Broken.vsg"));
    EXPECT_TRUE(dir.exists("save/notes.txt"));
    rereadList();
    ASSERT_EQ(userIndexCount, 2);
    EXPECT_EQ(userIndexEntries[0].ordinal, 0);
    EXPECT_STREQ(userIndexEntries[0].name, "Alpha");
    EXPECT_EQ(userIndexEntries[0].face, 2);
    EXPECT_EQ(userIndexEntries[1].ordinal, 1);
    EXPECT_STREQ(userIndexEntries[1].name, "Bravo");
    EXPECT_EQ(userIndexEntries[1].face, 5);
    EXPECT_EQ(userIndexSelected, 0);
    EXPECT_EQ(userIndexTop, 0);
    EXPECT_EQ(userIndexCursor, 0);
}

TEST_F(PilotProfilesTest, ScanMovesProfilesTooShortForTheirHeaderAside)
{
    std::vector<unsigned char> whole = profileBytes("Cut", 1);
    writeProfile("Alpha.vsg", profileBytes("Alpha", 2));
    // 127 bytes are one too few for the header. Unlike a wrong header, this does not delete the
    // file: it is renamed with .bad added and keeps its bytes.
    writeProfile("Cut.vsg", std::vector<unsigned char>(whole.begin(), whole.begin() + 127));
    writeProfile("Empty.vsg", {});
    scanProfiles();
    rereadList();
    ASSERT_EQ(userIndexCount, 1);
    EXPECT_STREQ(userIndexEntries[0].name, "Alpha");
    EXPECT_FALSE(dir.exists("save/Cut.vsg"));
    EXPECT_EQ(dir.read("save/Cut.vsg.bad").size(), 127u);
    EXPECT_TRUE(dir.exists("save/Empty.vsg.bad"));
}

TEST_F(PilotProfilesTest, ScanWithoutASaveFolderDeletesThePilotList)
{
    writeList({entry(0, "Ghost", 1)}, 1);
    scanProfiles();
    EXPECT_FALSE(dir.exists("initdata/vemouser.dat"));
    EXPECT_EQ(userIndexCount, 0);
}

TEST_F(PilotProfilesTest, ScanOfAnEmptySaveFolderWritesAnEmptyList)
{
    makeDataFolder("save");
    writeList({entry(0, "Ghost", 1)}, 1);
    scanProfiles();
    rereadList();
    EXPECT_EQ(userIndexCount, 0);
    EXPECT_EQ(dir.read("initdata/vemouser.dat").size(), 20u);
}

TEST_F(PilotProfilesTest, ScanSkipsNamesThatCannotBeFileNames)
{
    // The listed name comes from inside the profile and not from the file name, so good.vsg
    // appears as "Good". The entries come out in name order: Face is first although its file was
    // written last.
    writeProfile("good.vsg", profileBytes("Good", 0));
    writeProfile("evil.vsg", profileBytes("../evil", 0));
    writeProfile("star.vsg", profileBytes("st*r", 0));
    writeProfile("face.vsg", profileBytes("Face", 42));
    scanProfiles();
    rereadList();
    ASSERT_EQ(userIndexCount, 2);
    EXPECT_STREQ(userIndexEntries[0].name, "Face");
    EXPECT_EQ(userIndexEntries[0].face, 0) << "a face outside 0..8 becomes 0";
    EXPECT_STREQ(userIndexEntries[1].name, "Good");
    EXPECT_TRUE(dir.exists("save/evil.vsg")) << "only a wrong header deletes a file";
}

TEST_F(PilotProfilesTest, ScanTakesAtMost127Profiles)
{
    // Writes three files more than the scan takes; i % 9 keeps each face within 0 to 8.
    for (int i = 0; i < 130; i++) {
        std::string name = std::string("P").append(std::to_string(1000 + i));
        writeProfile(name + ".vsg", profileBytes(name.c_str(), i % 9));
    }
    scanProfiles();
    rereadList();
    EXPECT_EQ(userIndexCount, PROFILE_SCAN_CAPACITY);
}

TEST(PilotNames, FileNameCharactersAndDotsAreRefused)
{
    // The bytes B1 E8 both have the high bit set, as in KS X 1001 text, and must be accepted for
    // Korean names to work.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"Ace", true},   {"Big Blue", true}, {"\xB1\xE8", true}, {"", false},       {".", false},
                 {"..", false},   {"a/b", false},     {"a\\b", false},    {"c:", false},     {"a*", false},
                 {"what?", false}, {"\"q\"", false},  {"<x", false},      {"x>", false},     {"p|q", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isValidPilotName(c.name), c.valid) << c.name;
}

TEST_F(PilotProfilesTest, ListEntriesAreCappedAndTheirValuesChecked)
{
    std::vector<UserIndexEntry> entries;
    // Entry 3 gets face 12, outside 0 to 8, which is read as 0. The selection 150 lies behind the
    // entries that are kept and moves to the last of them.
    for (int i = 0; i < 200; i++)
        entries.push_back(entry(i, std::string("N").append(std::to_string(i)).c_str(), i == 3 ? 12 : 1));
    writeList(entries, 200, 150);
    rereadList();
    EXPECT_EQ(userIndexCount, USER_INDEX_CAPACITY);
    EXPECT_EQ(userIndexSelected, USER_INDEX_CAPACITY - 1);
    EXPECT_EQ(userIndexEntries[3].face, 0);
    EXPECT_STREQ(userIndexEntries[127].name, "N127");
    struct stat st;
    EXPECT_EQ(stat("save", &st), 0) << "reading a good list makes the save folder";
}

TEST_F(PilotProfilesTest, ACutListKeepsTheWholeEntriesItHolds)
{
    writeList({entry(0, "One", 1), entry(1, "Two", 2), entry(2, "Three", 3)}, 3);
    std::string text = dir.read("initdata/vemouser.dat");
    // Cuts into the third entry while the stored count still says 3, so the read has to go by the
    // entries that are really there.
    dir.write("initdata/vemouser.dat", text.substr(0, text.size() - 10));
    rereadList();
    ASSERT_EQ(userIndexCount, 2);
    EXPECT_STREQ(userIndexEntries[1].name, "Two");
}

TEST_F(PilotProfilesTest, AMissingListRemovesAnEmptySaveFolderOnly)
{
    makeDataFolder("save");
    rereadList();
    EXPECT_EQ(userIndexCount, 0);
    EXPECT_FALSE(dataFileExists("save"));

    writeProfile("Keep.vsg", profileBytes("Keep", 0));
    // Twenty zero bytes read as a list without entries. This time the save folder holds a pilot,
    // so it has to stay.
    dir.write("initdata/vemouser.dat", std::string(20, '\0'));
    rereadList();
    EXPECT_EQ(userIndexCount, 0);
    EXPECT_TRUE(dir.exists("save/Keep.vsg"));
}

TEST_F(PilotProfilesTest, LoadingAPilotWithoutAFileWritesANewProfile)
{
    userIndexEntries[0] = entry(0, "Rookie", 2);
    userIndexCount = 1;
    selectedUser = 0;
    loadProfile();
    const int32_t weapons[6] = {21, 13, 1, 2, 8, 11};
    EXPECT_EQ(memcmp(designWeapons, weapons, sizeof(weapons)), 0);
    EXPECT_EQ(designParts[0], 0);
    EXPECT_EQ(designColors[5][0], 170.0f);
    EXPECT_EQ(designColors[5][1], 0.4f);
    std::string file = dir.read("save/Rookie.vsg");
    ASSERT_EQ(file.size(), (size_t)USER_PROFILE_SIZE);
    // The explicit lengths keep the \0 in the strings, so the terminators are compared too. The
    // six weapons of four bytes each start at 764, 8 bytes after [VESK], and end at 788, where
    // [MIRT] begins.
    EXPECT_EQ(file.compare(0, 36, std::string("VEMO USER PROFILE DATA version 1.50\0", 36)), 0);
    EXPECT_EQ(file.compare(728, 7, std::string("[KALB]\0", 7)), 0);
    EXPECT_EQ(file.compare(756, 7, std::string("[VESK]\0", 7)), 0);
    EXPECT_EQ(file.compare(788, 7, std::string("[MIRT]\0", 7)), 0);
    EXPECT_EQ((unsigned char)file[256], 2);
    EXPECT_EQ((unsigned char)file[764], 21);
}

TEST_F(PilotProfilesTest, LoadingReadsTheProfileAndSavingWritesTheDesignAndTheEntryFace)
{
    writeProfile("Ace.vsg", profileBytes("Ace", 4, 3));
    userIndexEntries[0] = entry(0, "Ace", 4);
    userIndexCount = 1;
    selectedUser = 0;
    loadProfile();
    EXPECT_EQ(currentProfile.progress, 3);
    EXPECT_EQ(designParts[3], 4);
    EXPECT_EQ(designWeapons[0], 7);
    EXPECT_EQ(designColors[5][2], 0.25f);

    // Saving takes the weapons from the design array and the face from the list entry, so the
    // changes are made there and not in currentProfile.
    designWeapons[5] = -1;
    userIndexEntries[0].face = 6;
    saveProfile();
    // Clearing the profile and setting the weapon to 99 means that the values checked below can
    // come from the file alone.
    memset(&currentProfile, 0, sizeof(currentProfile));
    designWeapons[5] = 99;
    loadProfile();
    EXPECT_EQ(currentProfile.face, 6);
    EXPECT_EQ(currentProfile.weapons[5], -1);
    EXPECT_EQ(designWeapons[5], -1);
    EXPECT_EQ(currentProfile.progress, 3);
}

TEST_F(PilotProfilesTest, AShortProfileTakesTheNewPilotValuesForItsTailAndIsNotRewritten)
{
    std::vector<unsigned char> bytes = profileBytes("Short", 7, 2);
    // Byte 300 lies behind the face at 256 but before the weapons at 764. The 7 stored by
    // profileBytes is cut off, so the new pilot's 21 takes its place and also replaces the stale
    // 55 in the design.
    bytes.resize(300);
    writeProfile("Short.vsg", bytes);
    userIndexEntries[0] = entry(0, "Short", 7);
    userIndexCount = 1;
    designWeapons[0] = 55;
    loadProfile();
    EXPECT_EQ(currentProfile.face, 7);
    EXPECT_EQ(currentProfile.progress, 2);
    EXPECT_EQ(currentProfile.weapons[0], 21);
    EXPECT_EQ(designWeapons[0], 21);
    EXPECT_STREQ(currentProfile.colorTag, "[MIRT]");
    EXPECT_EQ(dir.read("save/Short.vsg").size(), 300u);
}

TEST_F(PilotProfilesTest, AProfileWithAWrongHeaderIsReplacedAtLoad)
{
    std::vector<unsigned char> bytes = profileBytes("Worn", 3, 9);
    // A scan would delete this file, but a load writes a new profile over it. The progress of 9 is
    // lost, and the face is the one the list entry has.
    bytes[0] = 'X';
    writeProfile("Worn.vsg", bytes);
    userIndexEntries[0] = entry(0, "Worn", 3);
    userIndexCount = 1;
    loadProfile();
    EXPECT_EQ(currentProfile.progress, 0);
    EXPECT_EQ(currentProfile.face, 3);
    EXPECT_EQ(dir.read("save/Worn.vsg")[0], 'V');
}

TEST_F(PilotProfilesTest, AFaceOutsideTheTableBecomesZero)
{
    // The entry holds a valid face of 1, so the result 0 shows that the file's bad value is
    // corrected and not swapped for the entry's.
    writeProfile("Odd.vsg", profileBytes("Odd", -4));
    userIndexEntries[0] = entry(0, "Odd", 1);
    userIndexCount = 1;
    loadProfile();
    EXPECT_EQ(currentProfile.face, 0);
}

TEST_F(PilotProfilesTest, CreatingAPilotWritesTheListAndANewProfile)
{
    userIndexEntries[0] = entry(0, "First", 1);
    userIndexEntries[1] = entry(1, "Second", 2);
    userIndexCount = 2;
    selectedUser = 1;
    createProfile();
    EXPECT_TRUE(dir.exists("save/Second.vsg"));
    EXPECT_EQ(currentProfile.face, 2);
    rereadList();
    EXPECT_EQ(userIndexCount, 2);
    EXPECT_EQ(userIndexSelected, 1);
}

TEST_F(PilotProfilesTest, AKoreanNameWorksAsAFileName)
{
    std::string name;
    ASSERT_TRUE(convertUtf8ToKsx1001("김철수", name));
    // The KS X 1001 bytes serve as the file name themselves. They must pass through the scan, the
    // list, the load and the save unchanged, or the last read would not find the file.
    writeProfile(name + ".vsg", profileBytes(name.c_str(), 1, 4));
    scanProfiles();
    rereadList();
    ASSERT_EQ(userIndexCount, 1);
    EXPECT_EQ(std::string(userIndexEntries[0].name), name);
    selectedUser = 0;
    loadProfile();
    EXPECT_EQ(currentProfile.progress, 4);
    saveProfile();
    EXPECT_EQ(dir.read("save/" + name + ".vsg").size(), (size_t)USER_PROFILE_SIZE);
}

TEST_F(PilotProfilesTest, ARefusedNameNeverBecomesAPath)
{
    userIndexEntries[0] = entry(0, "../initdata/vemouser", 1);
    userIndexCount = 1;
    // Loading, saving and creating are each tried with the refused name, since all three would
    // otherwise use it for a file in the save folder.
    loadProfile();
    saveProfile();
    createProfile();
    EXPECT_FALSE(dir.exists("initdata/vemouser.vsg"));
    EXPECT_FALSE(dir.exists("save/../initdata/vemouser.vsg"));
    EXPECT_EQ(designWeapons[0], 21) << "the pilot still gets a design to fly";
}

TEST_F(PilotProfilesTest, AListThatCannotBeWrittenEmptiesItAndSkipsTheProfile)
{
    ShellDataDir bare; // no initdata folder: the list cannot be created
    userIndexEntries[0] = entry(0, "Lost", 1);
    userIndexCount = 1;
    // The profile depends on the list being written: when that fails, the count drops to 0 and no
    // pilot file is made that the list would not know.
    createProfile();
    EXPECT_EQ(userIndexCount, 0);
    EXPECT_FALSE(bare.exists("save/Lost.vsg"));
}
