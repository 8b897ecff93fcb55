#pragma once

#include "foundation/platform/byte_io.h"
#include "shell/data_tables.h"

#include <string>
#include <vector>

// Encoders of the shell's start-up tables, for the builder and for tests.

struct MapInfoEntry {
    std::string name; // stage folder and music name
    std::string description;
};

ByteWriter encodeCharacterTable(const std::vector<CharacterProfile>& records);
ByteWriter encodeMapInfo(const std::vector<MapInfoEntry>& maps);
ByteWriter encodeSkirmishTable(const std::vector<SkirmishInfo>& stages);

// A message file: the lines as given, each with its line break, after a
// comment line. The texts are bytes of the table's code page.
std::string encodeMessageText(const std::vector<std::string>& lines);

// UTF-8 to KS X 1001 (CP949) through iconv; false when a character has no form.
bool convertUtf8ToKsx1001(const std::string& utf8, std::string& out);

// The lines of a UTF-8 message source: "//" comments and empty lines are
// dropped, "NNN text" lines put the text at line NNN; missing lines become
// "-" so every later line keeps its number. False on a malformed line.
bool parseMessageSource(const std::string& source, std::vector<std::string>& lines, std::string* error);
