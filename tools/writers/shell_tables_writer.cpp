/*
 * Encodes the shell's data tables and message texts, and reads the numbered source the messages
 * come from. The binary tables share one form: a 128-byte title, a record count, then the records
 * field by field in file order. The text functions work on strings: one parses numbered lines into
 * a table, one joins a table into text, and one converts UTF-8 to the Korean code page.
 */
#include "tools/writers/shell_tables_writer.h"

#include "shell/message_table.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>

static void tableHeader(ByteWriter& writer, const char* text)
{
    writer.text(text, 128);
}

ByteWriter encodeCharacterTable(const std::vector<CharacterProfile>& records)
{
    ByteWriter writer;
    tableHeader(writer, "VEMO CHARACTER PROFILE DATA FILE");
    writer.i32((int32_t)records.size());
    for (const CharacterProfile& record : records) {
        writer.text(record.name, sizeof(record.name));
        writer.text(record.text, sizeof(record.text));
        writer.i32(record.kind);
        writer.i32(record.value);
        for (int32_t stat : record.stats)
            writer.i32(stat);
    }
    return writer;
}

// Stores each text byte inverted but the padding as plain zeros: "AB" in a field of 8 gives BE BD
// and six zeros. Text is cut at size - 1 bytes, so at least one zero always ends it.
static void complementedField(ByteWriter& writer, const std::string& text, size_t size)
{
    size_t length = text.size() < size - 1 ? text.size() : size - 1;
    for (size_t i = 0; i < length; i++)
        writer.u8((uint8_t)~(uint8_t)text[i]);
    writer.zeros(size - length);
}

ByteWriter encodeMapInfo(const std::vector<MapInfoEntry>& maps)
{
    ByteWriter writer;
    tableHeader(writer, "VEMO MAP INFOMATION DATA FILE");
    // Overwrites one byte behind the 29-character title, so the header must already be written and
    // keeps its length.
    writer.data[50] = 0x1A;
    writer.i32((int32_t)maps.size());
    for (const MapInfoEntry& map : maps) {
        complementedField(writer, map.name, MAP_NAME_SIZE);
        complementedField(writer, map.description, MAP_DESCRIPTION_SIZE);
    }
    return writer;
}

ByteWriter encodeSkirmishTable(const std::vector<SkirmishInfo>& stages)
{
    ByteWriter writer;
    tableHeader(writer, "VEMO SKIRMISH INFOMATION DATA FILE");
    writer.i32((int32_t)stages.size());
    for (const SkirmishInfo& stage : stages) {
        writer.i32(stage.reserved0);
        writer.i32(stage.secondRowCount);
        // The second row comes before the first in the file. All its faces are written, whatever
        // the count says.
        for (int32_t face : stage.secondRowFaces)
            writer.i32(face);
        writer.i32(stage.firstRowCount);
        for (int32_t face : stage.firstRowFaces)
            writer.i32(face);
        writer.i32(stage.playType);
        writer.i32(stage.timeLimit);
        writer.i32(stage.fragLimit);
        writer.i32(stage.reserved1);
    }
    return writer;
}

std::string encodeMessageText(const std::vector<std::string>& lines)
{
    std::string text = "// interface texts, one line per table line\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool convertUtf8ToKsx1001(const std::string& utf8, std::string& out)
{
    // Cleared first, so `out` is empty after any failure.
    out.clear();
    iconv_t converter = iconv_open("CP949", "UTF-8");
    if (converter == (iconv_t)-1)
        return false;
    std::string input = utf8;
    char* in = input.data();
    size_t inLeft = input.size();
    // Large enough for any input: a character takes at least one byte in UTF-8 and at most two in
    // CP949.
    std::string buffer(input.size() * 2 + 16, '\0');
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    bool ok = iconv(converter, &in, &inLeft, &outPtr, &outLeft) != (size_t)-1;
    iconv_close(converter);
    // iconv lowers outLeft as it writes, so the difference is the length of the result.
    if (ok)
        out.assign(buffer.data(), buffer.size() - outLeft);
    return ok;
}

// Line numbers may skip but not repeat or fall: "0 Start" and "3 Quit" give Start, -, -, Quit, and
// the next number must be at least 4. On failure `lines` keeps what was read before the bad line.
bool parseMessageSource(const std::string& source, std::vector<std::string>& lines, std::string* error)
{
    lines.clear();
    size_t start = 0;
    int lineNumber = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        lineNumber++;
        if (line.empty() || line.compare(0, 2, "//") == 0)
            continue;
        char* rest = nullptr;
        long index = strtol(line.c_str(), &rest, 10);
        // strtol leaves `rest` at the start when it finds no number; "5x" fails too, as only a
        // space or the end may follow.
        bool numbered = rest != line.c_str() && (*rest == ' ' || *rest == 0);
        if (!numbered || index < 0 || index >= MESSAGE_LINE_COUNT || index < (long)lines.size()) {
            if (error)
                *error = "bad message source line " + std::to_string(lineNumber) + ": " + line;
            return false;
        }
        std::string text = *rest ? std::string(rest + 1) : std::string();
        if (text.empty()) {
            if (error)
                *error = "message line " + std::to_string(index) + " is empty";
            return false;
        }
        lines.resize(index, "-");
        lines.push_back(text);
    }
    return true;
}
