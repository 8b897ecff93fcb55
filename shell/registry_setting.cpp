/*
 * Keeps the player name and game settings in a text file laid out like a registry export. Eight
 * known values are handled by index, and that index links valueNames, dwordField, valueFromMemory
 * and takeValue. Loading sets defaults, lets readable stored values replace them, and writes the
 * file again if a value was missing or refused. Writing reads the file first and changes the known
 * values in that list, so values under other names are carried over.
 */
#include "shell/registry_setting.h"

#include "foundation/platform/data_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

char registryName[REGISTRY_NAME_SIZE];
GameSetting registryGameSetting;

const char* const registryFileName = "character.reg";

// Written as the first line of the file. Reading does not look for it: it does not start with a
// quote, so parseValueLine passes over it.
static const char* const registryKeyLine = "[HKEY_USERS\\.DEFAULT\\SOFTWARE\\VemoArena\\Character]";

enum RegistryType { REG_BINARY_VALUE, REG_DWORD_VALUE };

// A stored value: binary values keep their bytes, DWORDs their number. A
// value whose data cannot be read keeps its place, reads as missing and is
// written back as it was read.
struct RegistryValue {
    std::string name;
    RegistryType type = REG_BINARY_VALUE;
    std::vector<unsigned char> bytes;
    uint32_t number = 0;
    bool readable = false;
    // The data exactly as it stood after the equals sign, which writeRegistryKey puts back when
    // readable is false.
    std::string text;
};

static const int VALUE_COUNT = 8;
// Bounds the copies to and from registryGameSetting.name, so it must not exceed that field's size.
static const size_t GAME_NAME_SIZE = 32;

// The position in this list is the index used throughout: 0 and 1 are text, 2 to 7 are one-byte
// numbers. A new value needs its place in dwordField as well.
static const char* const valueNames[VALUE_COUNT] = {"Name",      "GameName",  "Map",      "PlayerNum",
                                                    "GameType",  "FlagLimit", "TimeLimit", "Customize"};

// Meant for indices 2 to 7. The default case answers for 7, and would also catch 0 and 1, so the
// text values must be sorted out before the call.
static int8_t* dwordField(int index)
{
    switch (index) {
    case 2: return &registryGameSetting.map;
    case 3: return &registryGameSetting.numOfPlayer;
    case 4: return &registryGameSetting.type;
    case 5: return &registryGameSetting.gameFlag;
    case 6: return &registryGameSetting.timeFlag;
    default: return &registryGameSetting.customize;
    }
}

static void setRegistryDefaults()
{
    memset(registryName, 0, sizeof(registryName));
    snprintf(registryName, sizeof(registryName), "VemoPlayer");
    memset(&registryGameSetting, 0, sizeof(registryGameSetting));
    snprintf(registryGameSetting.name, sizeof(registryGameSetting.name), "Vemo Ladder Game");
    registryGameSetting.map = 0;
    registryGameSetting.numOfPlayer = 8;
    registryGameSetting.customize = 0;
    registryGameSetting.type = 0;
    registryGameSetting.gameFlag = 20;
    registryGameSetting.timeFlag = 20;
}

// The value of index `index` made from memory; bytes are sign-extended.
static RegistryValue valueFromMemory(int index)
{
    // The initialisers follow the order of the struct's members, so reordering those would change
    // what is set here.
    RegistryValue value{valueNames[index], REG_DWORD_VALUE, {}, 0, true};
    if (index == 0 || index == 1) {
        const char* field = index == 0 ? registryName : registryGameSetting.name;
        size_t size = index == 0 ? (size_t)REGISTRY_NAME_SIZE : GAME_NAME_SIZE;
        value.type = REG_BINARY_VALUE;
        // The whole field is stored, including the zeros after the text.
        value.bytes.assign(field, field + size);
    } else {
        // A byte of -1 is stored as ffffffff, and takeValue gets -1 back from its low byte.
        value.number = (uint32_t)(int32_t)*dwordField(index);
    }
    return value;
}

// Text and binary fields are cleared and take the stored text up to its
// terminator, bounded so the field stays terminated; a DWORD gives its low byte.
static bool takeValue(int index, const RegistryValue& value)
{
    if (!value.readable)
        return false;
    if (index == 0 || index == 1) {
        char* field = index == 0 ? registryName : registryGameSetting.name;
        size_t size = index == 0 ? (size_t)REGISTRY_NAME_SIZE : GAME_NAME_SIZE;
        // Refused before the field is cleared, so the default set earlier stays and can be written
        // in its place.
        if (value.type != REG_BINARY_VALUE || value.bytes.size() > size)
            return false;
        memset(field, 0, size);
        if (value.bytes.empty())
            return true;
        size_t length = strnlen((const char*)value.bytes.data(), value.bytes.size());
        // Text that fills the field without a terminator loses its last byte: 32 characters of
        // game name are kept as 31, and the cleared last byte ends them.
        memcpy(field, value.bytes.data(), length < size ? length : size - 1);
        return true;
    }
    if (value.type != REG_DWORD_VALUE)
        return false;
    *dwordField(index) = (int8_t)(value.number & 0xFF);
    return true;
}

static bool parseValueData(const std::string& data, RegistryValue& value)
{
    value.bytes.clear();
    value.number = 0;
    if (data.compare(0, 6, "dword:") == 0) {
        std::string digits = data.substr(6);
        // The digits are checked first because strtoul would also take a sign, leading spaces or a
        // short number. Exactly eight are wanted, as in 00000014 for 20.
        if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        value.type = REG_DWORD_VALUE;
        value.number = (uint32_t)strtoul(digits.c_str(), nullptr, 16);
        return true;
    }
    if (data.compare(0, 4, "hex:") != 0)
        return false;
    value.type = REG_BINARY_VALUE;
    const char* p = data.c_str() + 4;
    while (*p) {
        char* end = nullptr;
        unsigned long byte = strtoul(p, &end, 16);
        // Refuses a piece with no number, one above FF, one followed by anything but a comma, and
        // more than 256 bytes. Bytes already taken stay in the value, but the false result marks
        // it unreadable.
        if (end == p || byte > 0xFF || (*end && *end != ',') || value.bytes.size() >= 256)
            return false;
        value.bytes.push_back((unsigned char)byte);
        p = *end ? end + 1 : end;
    }
    return true;
}

// "Name"=hex:56,65 and "Map"=dword:00000000, as registry exports write them.
static bool parseValueLine(const std::string& line, RegistryValue& value)
{
    if (line.size() < 4 || line[0] != '"')
        return false;
    size_t close = line.find("\"=", 1);
    // In "Map"=dword:00000000 the closing quote is at 4, so the name is characters 1 to 3 and the
    // data starts at 6.
    if (close == std::string::npos)
        return false;
    value.name = line.substr(1, close - 1);
    value.text = line.substr(close + 2);
    value.readable = parseValueData(value.text, value);
    // True means the line has the form of a value, even if its data could not be read, so that it
    // keeps its place in the list.
    return true;
}

static bool readRegistryKey(std::vector<RegistryValue>& values)
{
    std::vector<unsigned char> bytes;
    if (!readWholeFile(registryFileName, bytes))
        return false;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts. A CR before the break is dropped, or it
        // would end up in the data and make it unreadable.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        RegistryValue value;
        if (parseValueLine(line, value))
            values.push_back(value);
        start = end + 1;
    }
    return true;
}

static void writeRegistryKey(const std::vector<RegistryValue>& values)
{
    std::string text = registryKeyLine;
    text += '\n';
    char number[16];
    for (const RegistryValue& value : values) {
        text += "\"" + value.name + "\"=";
        // Raw text goes back unchanged, so a value of a kind not understood here survives a
        // rewrite.
        if (!value.readable) {
            text += value.text;
        } else if (value.type == REG_DWORD_VALUE) {
            snprintf(number, sizeof(number), "dword:%08x", value.number);
            text += number;
        } else {
            text += "hex:";
            for (size_t i = 0; i < value.bytes.size(); i++) {
                snprintf(number, sizeof(number), i ? ",%02x" : "%02x", value.bytes[i]);
                text += number;
            }
        }
        text += '\n';
    }
    writeWholeFile(registryFileName, text.data(), text.size());
}

// Gives the first match when a name occurs twice. The pointer leads into the vector and does not
// outlive a push_back, so use it before adding values.
static RegistryValue* findValue(std::vector<RegistryValue>& values, const char* name)
{
    for (RegistryValue& value : values)
        if (value.name == name)
            return &value;
    return nullptr;
}

void loadCharacterRegistry()
{
    // Defaults come first because takeValue leaves a field alone when it refuses a value;
    // valueFromMemory then writes that default.
    setRegistryDefaults();
    std::vector<RegistryValue> values;
    if (!readRegistryKey(values)) {
        // A store that is there but cannot be read is not ours to replace.
        if (dataFileExists(registryFileName))
            return;
        for (int i = 0; i < VALUE_COUNT; i++)
            values.push_back(valueFromMemory(i));
        writeRegistryKey(values);
        return;
    }
    bool added = false;
    for (int i = 0; i < VALUE_COUNT; i++) {
        RegistryValue* stored = findValue(values, valueNames[i]);
        if (stored && takeValue(i, *stored))
            continue;
        // A value that cannot be read counts as missing and gets its default.
        if (stored)
            *stored = valueFromMemory(i);
        else
            values.push_back(valueFromMemory(i));
        added = true;
    }
    // A file that held the eight values in readable form is not written again.
    if (added)
        writeRegistryKey(values);
}

void writeCharacterRegistry()
{
    std::vector<RegistryValue> values;
    // Without a file that can be read nothing is written, so this depends on loadCharacterRegistry
    // having created one.
    if (!readRegistryKey(values))
        return;
    for (int i = 0; i < VALUE_COUNT; i++) {
        RegistryValue* stored = findValue(values, valueNames[i]);
        if (stored)
            *stored = valueFromMemory(i);
        else
            values.push_back(valueFromMemory(i));
    }
    writeRegistryKey(values);
}
