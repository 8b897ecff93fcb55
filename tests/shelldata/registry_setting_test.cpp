/*
 * Runs the load and the write of the character key against a real text store in a temporary
 * directory. Most tests place a store file, load it, then check the two globals that receive the
 * values, registryName and registryGameSetting, and the text left in the file. Loading a readable
 * store also completes it: a missing or unreadable value gets its default both in the globals and
 * in the file. The write works on an existing key only, so a test that wants its result loads
 * first.
 */
#include "foundation/platform/data_path.h"
#include "shell/registry_setting.h"
#include "tests/shelldata/shell_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// The exact text of a fresh store, compared byte for byte. Names are hex bytes padded with zeros
// and numbers are eight hex digits, so 00000014 is 20. Other tests edit a copy, finding each value
// by its literal text.
static const char* const defaultKey =
    "[HKEY_USERS\\.DEFAULT\\SOFTWARE\\VemoArena\\Character]\n"
    "\"Name\"=hex:56,65,6d,6f,50,6c,61,79,65,72,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\n"
    "\"GameName\"=hex:56,65,6d,6f,20,4c,61,64,64,65,72,20,47,61,6d,65,00,00,00,00,00,00,00,00,00,00,00,00,00,00,"
    "00,00\n"
    "\"Map\"=dword:00000000\n"
    "\"PlayerNum\"=dword:00000008\n"
    "\"GameType\"=dword:00000000\n"
    "\"FlagLimit\"=dword:00000014\n"
    "\"TimeLimit\"=dword:00000014\n"
    "\"Customize\"=dword:00000000\n";

class RegistrySettingTest : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        // Neither fill matches a default, and the name has no terminator, so a check passes only
        // if the load really wrote the field.
        memset(registryName, 'x', sizeof(registryName));
        memset(&registryGameSetting, 0x55, sizeof(registryGameSetting));
    }
};

TEST_F(RegistrySettingTest, FirstStartCreatesTheWholeKeyWithTheDefaults)
{
    loadCharacterRegistry();
    EXPECT_STREQ(registryName, "VemoPlayer");
    EXPECT_STREQ(registryGameSetting.name, "Vemo Ladder Game");
    const int8_t expected[6] = {0, 8, 0, 0, 20, 20}; // map, players, customize, type, frags, minutes
    // Compares six one-byte members in a row starting at map, so the expected list depends on
    // their order in the struct.
    EXPECT_EQ(memcmp(&registryGameSetting.map, expected, 6), 0);
    EXPECT_EQ(dir.read(registryFileName), defaultKey);
}

TEST_F(RegistrySettingTest, AMissingValueIsAddedAndTheOthersAreKept)
{
    // TimeLimit is left out. Both names are shorter than their fields, and GameName has a stray ff
    // after its zero, which must not show in the loaded text.
    dir.write(registryFileName, "[HKEY_USERS\\.DEFAULT\\SOFTWARE\\VemoArena\\Character]\n"
                                "\"Name\"=hex:4b,69,6d\n"
                                "\"GameName\"=hex:4e,69,67,68,74,00,ff\n"
                                "\"Map\"=dword:00000002\n"
                                "\"PlayerNum\"=dword:00000004\n"
                                "\"GameType\"=dword:00000003\n"
                                "\"FlagLimit\"=dword:0000000a\n"
                                "\"Customize\"=dword:00000001\n");
    loadCharacterRegistry();
    EXPECT_STREQ(registryName, "Kim");
    EXPECT_STREQ(registryGameSetting.name, "Night");
    // The first five come from the file (0000000a is 10); the last 20 is the default for the
    // absent TimeLimit.
    const int8_t expected[6] = {2, 4, 1, 3, 10, 20};
    EXPECT_EQ(memcmp(&registryGameSetting.map, expected, 6), 0);
    std::string text = dir.read(registryFileName);
    // The short name keeps its three bytes: adding one value must not pad or rewrite the others.
    EXPECT_NE(text.find("\"Name\"=hex:4b,69,6d\n"), std::string::npos);
    EXPECT_NE(text.find("\"TimeLimit\"=dword:00000014\n"), std::string::npos);

    // The added value is stored: the next start reads the same.
    loadCharacterRegistry();
    EXPECT_EQ(memcmp(&registryGameSetting.map, expected, 6), 0);
    EXPECT_EQ(dir.read(registryFileName), text);
}

TEST_F(RegistrySettingTest, ADwordGivesItsLowByte)
{
    std::string key = defaultKey;
    // 300 is 0x12c, whose low byte 0x2c is 44. For GameType the low byte ff is read as a signed
    // byte, giving -1.
    key.replace(key.find("\"Map\"=dword:00000000"), 20, "\"Map\"=dword:0000012c"); // 300
    key.replace(key.find("\"GameType\"=dword:00000000"), 25, "\"GameType\"=dword:000000ff");
    dir.write(registryFileName, key);
    loadCharacterRegistry();
    EXPECT_EQ(registryGameSetting.map, 44);
    EXPECT_EQ(registryGameSetting.type, -1);
}

TEST_F(RegistrySettingTest, UnreadableValuesCountAsMissing)
{
    std::string key = defaultKey;
    // A name longer than its field, and a DWORD that is no number.
    key.replace(key.find("\"Name\"=hex:"), 11, "\"Name\"=hex:41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,"
                                                "41,41,41,41,41,41,41,41,41,41,41,");
    key.replace(key.find("\"PlayerNum\"=dword:00000008"), 26, "\"PlayerNum\"=dword:banana");
    dir.write(registryFileName, key);
    loadCharacterRegistry();
    EXPECT_STREQ(registryName, "VemoPlayer");
    EXPECT_EQ(registryGameSetting.numOfPlayer, 8);
    // Both bad values are replaced by their defaults in place, so the order of the lines is the
    // default one again.
    EXPECT_EQ(dir.read(registryFileName), defaultKey);
}

TEST_F(RegistrySettingTest, ValuesOfNoKnownFormKeepTheirText)
{
    std::string key = defaultKey;
    // Puts an empty GameName and two foreign lines before the original one, whose bytes now belong
    // to the second GameName.
    key.replace(key.find("\"GameName\"=hex:"), 15, "\"GameName\"=hex:\n\"Note\"=\"night games\"\n\"Old\"=hex(7):41,00\n\"GameName\"=hex:");
    // An empty binary value is a cleared field; the first of two names wins.
    key.replace(key.find("\"GameName\"=hex:"), 15, "\"GameName\"=hex:");
    dir.write(registryFileName, key);
    loadCharacterRegistry();
    EXPECT_STREQ(registryGameSetting.name, "");
    // The foreign lines have to survive a write as well as a load, so the text is checked only
    // after this.
    writeCharacterRegistry();
    std::string text = dir.read(registryFileName);
    EXPECT_NE(text.find("\n\"Note\"=\"night games\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\"Old\"=hex(7):41,00\n"), std::string::npos) << text;
}

TEST_F(RegistrySettingTest, AStoreThatCannotBeReadIsLeftAlone)
{
    // A link to a folder: there, but no file to read (a rewrite would
    // replace the link).
    ASSERT_TRUE(makeDataFolder("elsewhere"));
    ASSERT_EQ(symlink("elsewhere", registryFileName), 0);
    loadCharacterRegistry();
    EXPECT_STREQ(registryName, "VemoPlayer");
    writeCharacterRegistry();
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the folder.
    ASSERT_EQ(lstat(registryFileName, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(RegistrySettingTest, ANameFillingItsWholeFieldStaysTerminated)
{
    std::string key = defaultKey;
    std::string full = "\"Name\"=hex:";
    for (int i = 0; i < REGISTRY_NAME_SIZE; i++)
        full += i ? ",42" : "42";
    // The replaced span runs up to the line's newline, so none of the original bytes remain after
    // the new ones.
    key.replace(key.find("\"Name\"=hex:"), key.find('\n', key.find("\"Name\"")) - key.find("\"Name\""), full);
    dir.write(registryFileName, key);
    loadCharacterRegistry();
    // The value has no zero byte and fits the field exactly, so its last byte gives way to the
    // terminator.
    EXPECT_EQ(strlen(registryName), (size_t)REGISTRY_NAME_SIZE - 1);
}

TEST_F(RegistrySettingTest, TheLobbyWriteStoresAllValuesSignExtended)
{
    writeCharacterRegistry();
    EXPECT_FALSE(dir.exists(registryFileName)) << "the write opens the key, it does not create it";

    loadCharacterRegistry();
    snprintf(registryName, sizeof(registryName), "Ace");
    // A negative byte is widened with its sign: -2 is stored as fffffffe, and the low byte fe
    // reads back as -2.
    registryGameSetting.timeFlag = -2;
    registryGameSetting.map = 1;
    writeCharacterRegistry();
    std::string text = dir.read(registryFileName);
    EXPECT_NE(text.find("\"TimeLimit\"=dword:fffffffe\n"), std::string::npos);
    EXPECT_NE(text.find("\"Map\"=dword:00000001\n"), std::string::npos);
    loadCharacterRegistry();
    EXPECT_STREQ(registryName, "Ace");
    EXPECT_EQ(registryGameSetting.timeFlag, -2);
}
