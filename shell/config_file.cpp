/*
 * Loads and saves the player, server, sound, graphic and key settings as text with a fixed order
 * of lines. The readers never look at keywords: each takes the next line and keeps what follows
 * its first two tokens, so every read function must consume exactly the lines its write
 * counterpart produces, including the blank line between sections. loadConfigFile accepts the file
 * only if its first line equals the header; otherwise it sets the defaults and writes them out.
 * Saving builds the whole text in one string before writing it.
 */
#include "shell/config_file.h"

#include "foundation/platform/bounded_text.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/key_codes.h"
#include "shell/startup.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Compared in full on loading, so changing one character makes existing files be replaced by the
// defaults.
static const char* const configHeader = "VEMO CONFIGURATION FILE 2000.1020.000";

enum { CONFIG_LINE_SIZE = 80 };

// A word's index is the value kept in the settings, so the order must not change. Word 0 also
// stands in for unknown values, both when reading and when writing.
static const char* const colorWords[] = {"RED", "BLUE", "YELLOW"};
static const char* const playTypeWords[] = {"DEATH MATCH",  "TEAM DEATH MATCH", "GLADIATOR",
                                            "TEAM GLADIATOR", "SUDDEN DEATH",   "TEAM SUDDEN DEATH"};
static const char* const videoModeWords[] = {"640x480", "800x600", "1024x768", "1280x1024", "1600x1200", "512x384"};

// The file lists the four hand weapons before the two shoulder weapons.
const int keyFileOrder[KEY_ACTION_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 15, 16, 17,
                                                   18, 13, 14, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// Indexed by action slot, not by position in the file; defaultKeyNames uses the same order.
static const char* const actionWords[KEY_ACTION_COUNT] = {
    "forward",          "backward",          "left-step",        "right-step",      "left-turn",
    "right-turn",       "fixed-altitude",    "booster",          "moveup",          "movedown",
    "fire",             "pre-weapon",        "next-weapon",      "right-shoulder-weapon", "left-shoulder-weapon",
    "1st-hand-weapon",  "2nd-hand-weapon",   "3rd-hand-weapon",  "4th-hand-weapon", "zoom",
    "alt-shoot",        "talk",              "team-talk",        "use-item",        "feedback",
    "call-menu",        "quick-save",        "quick-load",       "score",           "mission-objective",
    "change-viewmode",  "help"};

static const char* const defaultKeyNames[KEY_ACTION_COUNT] = {
    "W", "S", "A", "D", "LEFT", "RIGHT", "RIGHT-BUTTON", "SPACEBAR", "R", "F", "LEFT-BUTTON",
    "Q", "E", "5", "6", "1", "2", "3", "4", "LEFT-SHIFT", "RIGHT-CONTROL", "ENTER",
    "C", "X", "B", "ESCAPE", "F4", "F5", "TAB", "F10", "V", "F1"};

static void configPath(char* path, size_t size)
{
    snprintf(path, size, "%s\\vemo.cfg", dataFolder);
}

// Stops at 80 characters, so text without a terminator is not read past that.
int textRecordLength(const char* text)
{
    return (int)strnlen(text, CONFIG_LINE_SIZE);
}

void cutLastChar(char* text)
{
    int length = textRecordLength(text);
    if (length > 0)
        text[length - 1] = 0;
}

// One line of at most 79 characters without its line break. A CR before the
// break goes as well, so files edited on other systems read the same.
static void readConfigLine(FILE* file, char* line)
{
    // Cleared first, so that a failed read or the end of the file gives an empty line.
    memset(line, 0, CONFIG_LINE_SIZE);
    if (!fgets(line, CONFIG_LINE_SIZE, file))
        return;
    int length = textRecordLength(line);
    bool lineBreak = length > 0 && line[length - 1] == '\n';
    cutLastChar(line);
    // The length is the one from before the cut, so length - 2 is now the last character: "ON\r\n"
    // has length 4, and index 2 holds the CR.
    if (lineBreak && length > 1 && line[length - 2] == '\r')
        cutLastChar(line);
}

// The line's value: the tokens after the keyword and the key, joined with one
// blank between them (`spaced`) or with none.
static void readValue(FILE* file, char* value, bool spaced)
{
    char line[CONFIG_LINE_SIZE];
    readConfigLine(file, line);
    value[0] = 0;
    int token = 0;
    char* save = nullptr;
    // For "set_server name VEMO ARENA" the result is "VEMO ARENA" when spaced and "VEMOARENA" when
    // not. Runs of blanks and tabs count as one separator. The value needs room for
    // CONFIG_LINE_SIZE characters; leaving out the first two tokens makes the joined text fit.
    for (char* word = strtok_r(line, " \t", &save); word; word = strtok_r(nullptr, " \t", &save), token++) {
        if (token < 2)
            continue;
        strcat(value, word);
        if (spaced)
            strcat(value, " ");
    }
    // Takes off the blank added after the last token; an empty value stays empty.
    if (spaced)
        cutLastChar(value);
}

static void skipLine(FILE* file)
{
    char line[CONFIG_LINE_SIZE];
    readConfigLine(file, line);
}

static int wordIndex(const char* value, const char* const* words, int count)
{
    // The search can start at 1 because word 0 and an unknown word both give 0.
    for (int i = 1; i < count; i++)
        if (!strcmp(value, words[i]))
            return i;
    return 0;
}

static int readSwitch(FILE* file)
{
    char value[CONFIG_LINE_SIZE];
    readValue(file, value, false);
    // Anything other than exactly "ON", including a missing line, counts as off.
    return !strcmp(value, "ON");
}

static int readNumber(FILE* file)
{
    char value[CONFIG_LINE_SIZE];
    readValue(file, value, false);
    // Text that does not start with a number, or an empty value, gives 0.
    return atoi(value);
}

static void readName(FILE* file, char* name, size_t size)
{
    char value[CONFIG_LINE_SIZE];
    readValue(file, value, true);
    copyBoundedText(name, size, value);
}

// The order of reads mirrors writePlayerSection. The last skipLine takes the blank line that
// closes the section; without it, every later section would be read one line off.
void readPlayerSection(FILE* file)
{
    char value[CONFIG_LINE_SIZE];
    readName(file, playerSettings.name, sizeof(playerSettings.name));
    readValue(file, value, false);
    playerSettings.color = wordIndex(value, colorWords, 3);
    playerSettings.customize = readSwitch(file);
    skipLine(file);
}

void parseServerSection(FILE* file)
{
    char value[CONFIG_LINE_SIZE];
    readName(file, serverSetting.name, sizeof(serverSetting.name));
    serverSetting.map = (int8_t)readNumber(file);
    serverSetting.numOfPlayer = (int8_t)readNumber(file);
    serverSetting.customize = (int8_t)readSwitch(file);
    // Read with blanks kept, because the play type words contain them, such as "TEAM DEATH MATCH".
    readValue(file, value, true);
    serverSetting.type = (int8_t)wordIndex(value, playTypeWords, 6);
    serverSetting.gameFlag = (int8_t)readNumber(file);
    serverSetting.timeFlag = (int8_t)readNumber(file);
    skipLine(file);
}

void readSoundSection(FILE* file)
{
    soundSettings.effectVolume = readNumber(file);
    soundSettings.musicVolume = readNumber(file);
    soundSettings.sound3D = readSwitch(file);
    soundSettings.stereoReverse = readSwitch(file);
    skipLine(file);
}

void readGraphicSection(FILE* file)
{
    char value[CONFIG_LINE_SIZE];
    readValue(file, value, false);
    graphicSettings.videoMode = wordIndex(value, videoModeWords, 6);
    readValue(file, value, false);
    // Stored as a flag, not as a number of bits: "32" gives 1 and anything else 0.
    graphicSettings.colorDepth = !strcmp(value, "32");
    readValue(file, value, false);
    graphicSettings.polygonDetail = !strcmp(value, "HIGH");
    graphicSettings.linearFiltering = readSwitch(file);
    graphicSettings.mipMapping = readSwitch(file);
    graphicSettings.viewFps = readSwitch(file);
    graphicSettings.hardwareTnL = readSwitch(file);
    skipLine(file);
}

void readKeySection(FILE* file)
{
    char value[CONFIG_LINE_SIZE];
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        for (int binding = 0; binding < 2; binding++) {
            readValue(file, value, false);
            // No name is empty, so an unbound key (written " ") matches none.
            int code = findKeyCodeBy(value);
            // File position 13 holds slot 15, so its second binding goes to keys[31]. A name
            // without a code leaves the slot's earlier value in place.
            if (code)
                keyBindings.keys[keyFileOrder[i] * 2 + binding] = code;
        }
    }
    keyBindings.convertMouse = readSwitch(file);
    keyBindings.smoothMouse = readSwitch(file);
    keyBindings.sensitivity = readNumber(file);
    keyBindings.crosshairs = readNumber(file);
    // writeKeySection ends without a blank line, so this usually meets the end of the file, which
    // reads as an empty line.
    skipLine(file);
}

void fillDefaultKeys(KeyBindings& record)
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        record.keys[i * 2] = findKeyCodeBy(defaultKeyNames[i]);
        // Code 0 means no key, so the defaults bind only the first of the two keys of each action.
        record.keys[i * 2 + 1] = 0;
    }
    record.convertMouse = 0;
    record.smoothMouse = 0;
    record.sensitivity = 50;
    record.crosshairs = 0;
}

void setDefaultKeys()
{
    fillDefaultKeys(keyBindings);
}

static void setDefaultSettings()
{
    snprintf(playerSettings.name, sizeof(playerSettings.name), "PLAYER");
    playerSettings.color = 0;
    playerSettings.customize = 0;
    snprintf(serverSetting.name, sizeof(serverSetting.name), "VEMO ARENA");
    serverSetting.map = 0;
    serverSetting.numOfPlayer = 8;
    serverSetting.customize = 0;
    serverSetting.type = 0;
    serverSetting.gameFlag = 0;
    serverSetting.timeFlag = 0;
    // These values are matched to the fields by position, so reordering the fields of either
    // struct changes the defaults.
    soundSettings = SoundSettings{100, 60, 1, 0};
    graphicSettings = GraphicSettings{0, 0, 1, 1, 1, 0, 0};
    setDefaultKeys();
}

void loadConfigFile()
{
    playerSettings.name[0] = 0;
    serverSetting.name[0] = 0;
    char path[512];
    configPath(path, sizeof(path));
    FILE* file = openDataFile(path, "r");
    if (file) {
        char line[CONFIG_LINE_SIZE];
        readConfigLine(file, line);
        // The sections are read only after the header matches, since nothing further down could
        // reveal a different order of lines.
        if (!strcmp(line, configHeader)) {
            readPlayerSection(file);
            parseServerSection(file);
            readSoundSection(file);
            readGraphicSection(file);
            readKeySection(file);
            fclose(file);
            return;
        }
        // Closed before falling through to the defaults, so the file is no longer open here when
        // writeConfigFile replaces it.
        fclose(file);
    }
    setDefaultSettings();
    writeConfigFile();
}

static void appendLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

static void appendLine(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    // Text beyond 255 characters is cut, and the line break is added afterwards, so one call
    // always ends its line.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
    out += '\n';
}

static const char* switchWord(int value)
{
    // Only 1 counts as on; any other nonzero value is written as "OFF".
    return value == 1 ? "ON" : "OFF";
}

static const char* wordOf(int value, const char* const* words, int count)
{
    return value >= 0 && value < count ? words[value] : words[0];
}

static const char* keyName(int code)
{
    // A code outside the table is written with the name of entry 0, the unbound key, so it cannot
    // index past the table.
    return code >= 0 && code < KEY_CODE_COUNT ? keyNameTable[code] : keyNameTable[0];
}

void writePlayerSection(std::string& out)
{
    appendLine(out, "set_player name %s", playerSettings.name);
    appendLine(out, "set_player color %s", wordOf(playerSettings.color, colorWords, 3));
    appendLine(out, "set_player customize %s", switchWord(playerSettings.customize));
    // The empty line that readPlayerSection skips at its end.
    appendLine(out, "%s", "");
}

void writeServerSection(std::string& out)
{
    appendLine(out, "set_server name %s", serverSetting.name);
    appendLine(out, "set_server map %d", serverSetting.map);
    appendLine(out, "set_server numofplayer %d", serverSetting.numOfPlayer);
    appendLine(out, "set_server customize %s", switchWord(serverSetting.customize));
    appendLine(out, "set_server type %s", wordOf(serverSetting.type, playTypeWords, 6));
    appendLine(out, "set_server gameflag %d", serverSetting.gameFlag);
    appendLine(out, "set_server timeflag %d", serverSetting.timeFlag);
    appendLine(out, "%s", "");
}

void writeSoundSection(std::string& out)
{
    appendLine(out, "set_sound effectvolume %d", soundSettings.effectVolume);
    appendLine(out, "set_sound musicvolume %d", soundSettings.musicVolume);
    appendLine(out, "set_sound 3dsound %s", switchWord(soundSettings.sound3D));
    appendLine(out, "set_sound stereoreverse %s", switchWord(soundSettings.stereoReverse));
    appendLine(out, "%s", "");
}

void writeGraphicSection(std::string& out)
{
    // Each value is written in the form its reader compares with; a change to a word here needs
    // the same change in readGraphicSection.
    appendLine(out, "set_graphic videomode %s", wordOf(graphicSettings.videoMode, videoModeWords, 6));
    appendLine(out, "set_graphic colordepth %s", graphicSettings.colorDepth ? "32" : "16");
    appendLine(out, "set_graphic polygondetail %s", graphicSettings.polygonDetail ? "HIGH" : "LOW");
    appendLine(out, "set_graphic linearfiltering %s", switchWord(graphicSettings.linearFiltering));
    appendLine(out, "set_graphic mipmapping %s", switchWord(graphicSettings.mipMapping));
    appendLine(out, "set_graphic viewfps %s", switchWord(graphicSettings.viewFps));
    appendLine(out, "set_graphic hardwareT&L %s", switchWord(graphicSettings.hardwareTnL));
    appendLine(out, "%s", "");
}

void writeKeySection(std::string& out)
{
    for (int i = 0; i < KEY_ACTION_COUNT; i++) {
        int slot = keyFileOrder[i];
        for (int binding = 0; binding < 2; binding++)
            appendLine(out, "set_key %s%d %s", actionWords[slot], binding + 1,
                       keyName(keyBindings.keys[slot * 2 + binding]));
    }
    appendLine(out, "set_mouse convertmouse %s", switchWord(keyBindings.convertMouse));
    appendLine(out, "set_mouse smoothmouse %s", switchWord(keyBindings.smoothMouse));
    appendLine(out, "set_mouse sensitivity %d", keyBindings.sensitivity);
    appendLine(out, "set_mouse crosshairs %d", keyBindings.crosshairs);
}

// The sections must follow the order in which loadConfigFile reads them, because only their
// position identifies them.
void writeConfigFile()
{
    std::string out;
    appendLine(out, "%s", configHeader);
    writePlayerSection(out);
    writeServerSection(out);
    writeSoundSection(out);
    writeGraphicSection(out);
    writeKeySection(out);
    char path[512];
    configPath(path, sizeof(path));
    writeWholeFile(path, out.data(), out.size());
}
