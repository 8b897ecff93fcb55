// Fuzz seeds of the player's own files: "vemo.cfg", the registry store
// "character.reg" and "MATHFUNC.TBL".

#include "tools/vemo-data/registry.h"

#include "foundation/math/math_table.h"
#include "foundation/platform/byte_io.h"
#include "shell/config_file.h"
#include "shell/settings.h"

#include <cstring>
#include <string>

// Takes the characters without a closing zero, so the seed is exactly as long as the text.
static std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The file as the program writes it, from the start-up defaults.
static std::string defaultConfig()
{
    // The section writers take only the text and get their values from these globals. They are
    // therefore cleared and filled before the first section is written, and whatever they held
    // before is lost.
    memset(&playerSettings, 0, sizeof(playerSettings));
    memset(&serverSetting, 0, sizeof(serverSetting));
    snprintf(playerSettings.name, sizeof(playerSettings.name), "PLAYER");
    snprintf(serverSetting.name, sizeof(serverSetting.name), "VEMO ARENA");
    serverSetting.numOfPlayer = 8;
    soundSettings = {100, 60, 1, 0};
    graphicSettings = {0, 0, 1, 1, 1, 0, 0};
    setDefaultKeys();
    // The header line comes first, and the header_only seed below repeats it, so the two have to
    // change together.
    std::string text = "VEMO CONFIGURATION FILE 2000.1020.000\n";
    writePlayerSection(text);
    writeServerSection(text);
    writeSoundSection(text);
    writeGraphicSection(text);
    writeKeySection(text);
    return text;
}

static bool writeConfigSeeds(const std::string& folder)
{
    std::string whole = defaultConfig();
    std::string extreme = whole;
    // Matches the first sound setting of 100 as the writer prints it. If the default or the format
    // changes, the step fails here instead of saving a seed without the extreme value.
    size_t volume = extreme.find("effectvolume 100");
    if (volume == std::string::npos)
        return false;
    // 16 is the length of "effectvolume 100". The new number is the largest a signed 32-bit
    // integer can hold.
    extreme.replace(volume, 16, "effectvolume 2147483647");
    std::string longLines = whole;
    // The key is 15 characters long, so the 200 letters go in one character behind it, ahead of
    // the rest of the line.
    longLines.insert(longLines.find("set_player name") + 16, std::string(200, 'N'));
    return writeSeedFile(folder, "defaults", bytesOf(whole)) && writeSeedFile(folder, "extreme", bytesOf(extreme)) &&
           writeSeedFile(folder, "long_lines", bytesOf(longLines)) &&
           writeSeedFile(folder, "header_only", bytesOf("VEMO CONFIGURATION FILE 2000.1020.000\n"));
}

static bool writeRegistrySeeds(const std::string& folder)
{
    // Good and bad values stand side by side: a hex list, an empty one, a dword of 300, a dword
    // that is no number, and a quoted string. The last, fffffffe, is -2 when read as signed, and
    // its line alone ends in a carriage return and line feed.
    const std::string key = "[HKEY_USERS\\.DEFAULT\\SOFTWARE\\VemoArena\\Character]\n"
                            "\"Name\"=hex:56,65,6d,6f,50,6c,61,79,65,72,00\n"
                            "\"GameName\"=hex:\n"
                            "\"Map\"=dword:0000012c\n"
                            "\"PlayerNum\"=dword:banana\n"
                            "\"Note\"=\"kept as it is\"\n"
                            "\"TimeLimit\"=dword:fffffffe\r\n";
    return writeSeedFile(folder, "key", bytesOf(key)) && writeSeedFile(folder, "header_only", bytesOf(key.substr(0, 52)));
}

static bool writeMathTableSeeds(const std::string& folder)
{
    ByteWriter whole;
    // Each seventh value, starting with the first, is hugely negative, and the rest are 0.5.
    for (int i = 0; i < MATH_TABLE_ANGLES * 3; i++)
        whole.f32(i % 7 ? 0.5f : -1e30f);
    // The remainder keeps the values from 0 to 32767. They climb by 37 and wrap at i = 886, where
    // 32782 becomes 14.
    for (int i = 0; i < RANDOM_TABLE_SIZE; i++)
        whole.i32(i * 37 % 32768);
    // 43208 bytes are 10802 whole four-byte values, so the cut falls between two values. The full
    // table must be at least that long.
    std::vector<uint8_t> cut(whole.data.begin(), whole.data.begin() + 43208);
    return writeSeedFile(folder, "whole", whole.data) && writeSeedFile(folder, "cut", cut) &&
           writeSeedFile(folder, "empty", {});
}

static FuzzCorpus configCorpus("config_file", writeConfigSeeds);
static FuzzCorpus registryCorpus("registry_setting", writeRegistrySeeds);
static FuzzCorpus mathTableCorpus("math_table", writeMathTableSeeds);
