/*
 * Checks that the game's settings text and its global setting structs agree in both directions,
 * and what a load does with text it does not expect. Each test starts from zeroed globals and a
 * scratch data folder, puts a file or struct values in place, calls loadConfigFile or
 * writeConfigFile, and then looks at the structs, the file or both. The default text is the
 * expected output in some tests and, with lines swapped by number, the input in others.
 */
#include "foundation/platform/key_codes.h"
#include "shell/config_file.h"
#include "tests/shelldata/shell_fixture.h"

#include <gtest/gtest.h>

// The tests address these lines by number: 2 is the player name, 10 the server type, 19 the video
// mode and 27 the first key line. Inserting a line means renumbering the cases below. An unbound
// second key has a blank for its name, so its line ends in two blanks.
static const char* const defaultConfig =
    "VEMO CONFIGURATION FILE 2000.1020.000\n"
    "set_player name PLAYER\n"
    "set_player color RED\n"
    "set_player customize OFF\n"
    "\n"
    "set_server name VEMO ARENA\n"
    "set_server map 0\n"
    "set_server numofplayer 8\n"
    "set_server customize OFF\n"
    "set_server type DEATH MATCH\n"
    "set_server gameflag 0\n"
    "set_server timeflag 0\n"
    "\n"
    "set_sound effectvolume 100\n"
    "set_sound musicvolume 60\n"
    "set_sound 3dsound ON\n"
    "set_sound stereoreverse OFF\n"
    "\n"
    "set_graphic videomode 640x480\n"
    "set_graphic colordepth 16\n"
    "set_graphic polygondetail HIGH\n"
    "set_graphic linearfiltering ON\n"
    "set_graphic mipmapping ON\n"
    "set_graphic viewfps OFF\n"
    "set_graphic hardwareT&L OFF\n"
    "\n"
    "set_key forward1 W\nset_key forward2  \n"
    "set_key backward1 S\nset_key backward2  \n"
    "set_key left-step1 A\nset_key left-step2  \n"
    "set_key right-step1 D\nset_key right-step2  \n"
    "set_key left-turn1 LEFT\nset_key left-turn2  \n"
    "set_key right-turn1 RIGHT\nset_key right-turn2  \n"
    "set_key fixed-altitude1 RIGHT-BUTTON\nset_key fixed-altitude2  \n"
    "set_key booster1 SPACEBAR\nset_key booster2  \n"
    "set_key moveup1 R\nset_key moveup2  \n"
    "set_key movedown1 F\nset_key movedown2  \n"
    "set_key fire1 LEFT-BUTTON\nset_key fire2  \n"
    "set_key pre-weapon1 Q\nset_key pre-weapon2  \n"
    "set_key next-weapon1 E\nset_key next-weapon2  \n"
    "set_key 1st-hand-weapon1 1\nset_key 1st-hand-weapon2  \n"
    "set_key 2nd-hand-weapon1 2\nset_key 2nd-hand-weapon2  \n"
    "set_key 3rd-hand-weapon1 3\nset_key 3rd-hand-weapon2  \n"
    "set_key 4th-hand-weapon1 4\nset_key 4th-hand-weapon2  \n"
    "set_key right-shoulder-weapon1 5\nset_key right-shoulder-weapon2  \n"
    "set_key left-shoulder-weapon1 6\nset_key left-shoulder-weapon2  \n"
    "set_key zoom1 LEFT-SHIFT\nset_key zoom2  \n"
    "set_key alt-shoot1 RIGHT-CONTROL\nset_key alt-shoot2  \n"
    "set_key talk1 ENTER\nset_key talk2  \n"
    "set_key team-talk1 C\nset_key team-talk2  \n"
    "set_key use-item1 X\nset_key use-item2  \n"
    "set_key feedback1 B\nset_key feedback2  \n"
    "set_key call-menu1 ESCAPE\nset_key call-menu2  \n"
    "set_key quick-save1 F4\nset_key quick-save2  \n"
    "set_key quick-load1 F5\nset_key quick-load2  \n"
    "set_key score1 TAB\nset_key score2  \n"
    "set_key mission-objective1 F10\nset_key mission-objective2  \n"
    "set_key change-viewmode1 V\nset_key change-viewmode2  \n"
    "set_key help1 F1\nset_key help2  \n"
    "set_mouse convertmouse OFF\n"
    "set_mouse smoothmouse OFF\n"
    "set_mouse sensitivity 50\n"
    "set_mouse crosshairs 0\n";

static const char* const configName = "initdata/vemo.cfg";

class ConfigFileTest : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        initKeyCodes();
        // These structs are globals that outlive a test; a value left by an earlier one could
        // otherwise pass for a loaded value.
        memset(&playerSettings, 0, sizeof(playerSettings));
        memset(&serverSetting, 0, sizeof(serverSetting));
        memset(&soundSettings, 0, sizeof(soundSettings));
        memset(&graphicSettings, 0, sizeof(graphicSettings));
        memset(&keyBindings, 0, sizeof(keyBindings));
        // The placeholder makes the initdata folder exist without a config file in it, which is
        // what the missing-file test needs.
        dir.write("initdata/.keep", "");
    }

    // `text` with its line `number` (1-based) replaced.
    static std::string replaceLine(const std::string& text, int number, const std::string& line)
    {
        size_t start = 0;
        for (int i = 1; i < number; i++)
            start = text.find('\n', start) + 1;
        size_t end = text.find('\n', start);
        return text.substr(0, start) + line + text.substr(end);
    }

    static std::string defaultWithLine(int number, const std::string& line)
    {
        return replaceLine(defaultConfig, number, line);
    }
};

TEST_F(ConfigFileTest, MissingFileGetsTheDefaultsWrittenByteForByte)
{
    loadConfigFile();
    EXPECT_EQ(dir.read(configName), defaultConfig);
    EXPECT_STREQ(playerSettings.name, "PLAYER");
    EXPECT_STREQ(serverSetting.name, "VEMO ARENA");
    EXPECT_EQ(serverSetting.numOfPlayer, 8);
    EXPECT_EQ(soundSettings.effectVolume, 100);
    EXPECT_EQ(soundSettings.musicVolume, 60);
    EXPECT_EQ(graphicSettings.polygonDetail, 1);
    // Each action has two slots in keys: 2 * action holds the key of the line ending in 1, and the
    // next index that of the line ending in 2.
    EXPECT_EQ(keyBindings.keys[2 * ACTION_FORWARD], findKeyCodeBy("W"));
    EXPECT_EQ(keyBindings.keys[2 * ACTION_FORWARD + 1], 0);
    EXPECT_EQ(keyBindings.keys[2 * ACTION_RIGHT_SHOULDER_WEAPON], findKeyCodeBy("5"));
    EXPECT_EQ(keyBindings.keys[2 * ACTION_HAND_WEAPON_1], findKeyCodeBy("1"));
    EXPECT_EQ(keyBindings.keys[2 * ACTION_FIRE], findKeyCodeBy("LEFT-BUTTON"));
    EXPECT_EQ(keyBindings.sensitivity, 50);
}

TEST_F(ConfigFileTest, NonDefaultValuesSurviveAWriteAndARead)
{
    loadConfigFile();
    snprintf(playerSettings.name, sizeof(playerSettings.name), "Big Blue");
    playerSettings.color = 2;
    playerSettings.customize = 1;
    snprintf(serverSetting.name, sizeof(serverSetting.name), "Night Arena");
    serverSetting.map = 3;
    serverSetting.numOfPlayer = 16;
    serverSetting.customize = 1;
    serverSetting.type = 5;
    serverSetting.gameFlag = 30;
    serverSetting.timeFlag = -5;
    soundSettings = SoundSettings{7, 93, 0, 1};
    graphicSettings = GraphicSettings{5, 1, 0, 0, 0, 1, 1};
    // Before the modulo the first three codes are 1, 38 and 75. The modulo keeps each code below
    // KEY_CODE_COUNT, which the lookup in keyNameTable further down relies on.
    for (int i = 0; i < KEY_BINDING_COUNT; i++)
        keyBindings.keys[i] = (i * 37 + 1) % KEY_CODE_COUNT;
    keyBindings.keys[2 * ACTION_HAND_WEAPON_3 + 1] = findKeyCodeBy("NUM-7");
    keyBindings.keys[2 * ACTION_LEFT_SHOULDER_WEAPON] = findKeyCodeBy("WHEEL-UP");
    keyBindings.convertMouse = 1;
    keyBindings.smoothMouse = 1;
    keyBindings.sensitivity = 77;
    keyBindings.crosshairs = 6;
    // Codes without a name are written as " " and so come back unbound.
    KeyBindings expectedKeys = keyBindings;
    for (int32_t& key : expectedKeys.keys)
        if (!strcmp(keyNameTable[key], " "))
            key = 0;
    PlayerSettings player = playerSettings;
    GameSetting server = serverSetting;
    SoundSettings sound = soundSettings;
    GraphicSettings graphic = graphicSettings;
    writeConfigFile();

    // The reset matters most for the keys: a line with a blank key name leaves its slot as it was,
    // so a code without a name would still be there after the load and differ from the expected 0.
    memset(&playerSettings, 0, sizeof(playerSettings));
    memset(&serverSetting, 0, sizeof(serverSetting));
    memset(&soundSettings, 0, sizeof(soundSettings));
    memset(&graphicSettings, 0, sizeof(graphicSettings));
    memset(&keyBindings, 0, sizeof(keyBindings));
    loadConfigFile();
    // memcmp also covers the bytes behind the name's terminator. "Big Blue" is longer than the
    // "PLAYER" it overwrote, so no rest of the old name is left there to differ.
    EXPECT_EQ(memcmp(&playerSettings, &player, sizeof(player)), 0);
    EXPECT_STREQ(serverSetting.name, server.name);
    // Compares the six bytes that start at map; anything GameSetting holds beyond them is outside
    // this check.
    EXPECT_EQ(memcmp(&serverSetting.map, &server.map, 6), 0);
    EXPECT_EQ(memcmp(&soundSettings, &sound, sizeof(sound)), 0);
    EXPECT_EQ(memcmp(&graphicSettings, &graphic, sizeof(graphic)), 0);
    EXPECT_EQ(memcmp(&keyBindings, &expectedKeys, sizeof(expectedKeys)), 0);
}

TEST_F(ConfigFileTest, CrLfLinesReadLikeTheFileAsWritten)
{
    std::string text = defaultWithLine(2, "set_player name Red Baron");
    std::string crlf;
    // Puts a CR before each LF. If the CR stayed in the value, "ON\r" would be an unknown choice
    // and give 0, and "F1\r" would find no key, so the checks below would fail.
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    dir.write(configName, crlf);
    loadConfigFile();
    EXPECT_STREQ(playerSettings.name, "Red Baron");
    EXPECT_EQ(soundSettings.sound3D, 1);
    EXPECT_EQ(graphicSettings.linearFiltering, 1);
    EXPECT_EQ(keyBindings.keys[2 * ACTION_HELP], findKeyCodeBy("F1"));
    EXPECT_EQ(keyBindings.crosshairs, 0);
    EXPECT_EQ(dir.read(configName), crlf) << "a good file is not rewritten";
}

TEST_F(ConfigFileTest, HeaderWithoutLineBreakIsReplacedByTheDefaults)
{
    dir.write(configName, "VEMO CONFIGURATION FILE 2000.1020.000");
    loadConfigFile();
    EXPECT_EQ(dir.read(configName), defaultConfig);
}

TEST_F(ConfigFileTest, OtherHeaderIsReplacedByTheDefaults)
{
    // The header line is 37 characters and a break, so + 38 lands on the first set_player line and
    // the file differs from a good one in its header alone.
    dir.write(configName, std::string("VEMO CONFIGURATION FILE 1999.0101.000\n") + (defaultConfig + 38));
    loadConfigFile();
    EXPECT_EQ(dir.read(configName), defaultConfig);
}

TEST_F(ConfigFileTest, ValuesAreTakenByPositionAndJoinedAsTheLineKindSays)
{
    struct Case {
        int line;
        const char* text;
    };
    const Case cases[] = {
        {2, "whatever key  Big \t  Blue  "},   // name: one blank between the words
        {3, "x y BLUE"},                         // keywords are never checked
        {6, "set_server name \tLong   Night\tArena"},
        {10, "set_server type TEAM   SUDDEN\tDEATH"},
        {11, "set_server gameflag 1 5"},         // joined without a blank: 15
        {19, "set_graphic videomode 512x384"},
        {20, "set_graphic colordepth 32"},
        {28, "set_key forward2 NUM-ENTER"},
    };
    std::string text = defaultConfig;
    for (const Case& c : cases)
        text = replaceLine(text, c.line, c.text);
    dir.write(configName, text);
    loadConfigFile();
    EXPECT_STREQ(playerSettings.name, "Big Blue");
    EXPECT_EQ(playerSettings.color, 1);
    EXPECT_STREQ(serverSetting.name, "Long Night Arena");
    EXPECT_EQ(serverSetting.type, 5);
    EXPECT_EQ(serverSetting.gameFlag, 15);
    EXPECT_EQ(graphicSettings.videoMode, 5);
    EXPECT_EQ(graphicSettings.colorDepth, 1);
    EXPECT_EQ(keyBindings.keys[2 * ACTION_FORWARD + 1], findKeyCodeBy("NUM-ENTER"));
}

TEST_F(ConfigFileTest, UnrecognisedValuesTakeTheFirstChoice)
{
    struct Case {
        int line;
        const char* text;
    };
    const Case cases[] = {{3, "set_player color GREEN"},         {10, "set_server type DEATH MATCH"},
                          {19, "set_graphic videomode 2048x1536"}, {21, "set_graphic polygondetail MEDIUM"},
                          {22, "set_graphic linearfiltering on"},  {14, "set_sound effectvolume loud"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write(configName, defaultWithLine(c.line, c.text));
        loadConfigFile();
        EXPECT_EQ(playerSettings.color, 0);
        EXPECT_EQ(serverSetting.type, 0);
        EXPECT_EQ(graphicSettings.videoMode, 0);
        EXPECT_EQ(graphicSettings.polygonDetail, c.line == 21 ? 0 : 1);
        EXPECT_EQ(graphicSettings.linearFiltering, c.line == 22 ? 0 : 1);
        EXPECT_EQ(soundSettings.effectVolume, c.line == 14 ? 0 : 100);
    }
    dir.write(configName, defaultWithLine(10, "set_server type CAPTURE THE FLAG"));
    // Starting from 3 makes sure that the 0 comes from the load: an unknown choice overwrites the
    // old value, where an unknown key would leave it.
    serverSetting.type = 3;
    loadConfigFile();
    EXPECT_EQ(serverSetting.type, 0);
}

TEST_F(ConfigFileTest, UnboundOrUnknownKeyLeavesTheBindingUnchanged)
{
    dir.write(configName, defaultWithLine(27, "set_key forward1 NO-SUCH-KEY"));
    // Both slots are 0 beforehand, so 0 afterwards means that neither the unknown name nor the
    // blank one stored a code. The check of ACTION_BACKWARD shows that the load goes on to later
    // lines.
    keyBindings.keys[2 * ACTION_FORWARD] = 0;
    keyBindings.keys[2 * ACTION_FORWARD + 1] = 0;
    loadConfigFile();
    EXPECT_EQ(keyBindings.keys[2 * ACTION_FORWARD], 0);
    EXPECT_EQ(keyBindings.keys[2 * ACTION_FORWARD + 1], 0) << "\"set_key forward2  \" binds nothing";
    EXPECT_EQ(keyBindings.keys[2 * ACTION_BACKWARD], findKeyCodeBy("S"));
}

TEST_F(ConfigFileTest, OutOfRangeValuesAreWrittenAsTheFirstChoice)
{
    loadConfigFile();
    playerSettings.color = 7;
    serverSetting.type = 9;
    graphicSettings.videoMode = -1;
    soundSettings.sound3D = 2;
    keyBindings.keys[0] = 4000;
    writeConfigFile();
    std::string text = dir.read(configName);
    EXPECT_NE(text.find("set_player color RED\n"), std::string::npos);
    EXPECT_NE(text.find("set_server type DEATH MATCH\n"), std::string::npos);
    EXPECT_NE(text.find("set_graphic videomode 640x480\n"), std::string::npos);
    // The default of this line is ON, so OFF shows that a bad value is written as the first choice
    // and not as the default.
    EXPECT_NE(text.find("set_sound 3dsound OFF\n"), std::string::npos);
    // The first blank separates the word from its value; the second is the name written for a code
    // outside the table.
    EXPECT_NE(text.find("set_key forward1  \n"), std::string::npos);
}
