/*
 * Parses a mission text file already in memory into the speaker and text tables, in a single pass.
 * The main loop cuts out a line, tells its kind from its opening characters and hands it to one of
 * three parsers. A text header selects the current text and zeroes its line count, and the '>'
 * lines after it fill that text, so one before any header is an error. Reading stops at the first
 * bad line, and entries stored before it stay.
 */
#include "world/mission_text_file.h"

#include <cstring>

// One line of the file, without its end.
struct TextLine {
    // Points into the caller's bytes and has no ending null, so each read must be bounded by
    // length.
    const char* text;
    size_t length;
};

static bool startsWith(const TextLine& line, const char* word)
{
    size_t n = strlen(word);
    return line.length >= n && memcmp(line.text, word, n) == 0;
}

// A decimal index in 0..count-1 at the start of `rest`; `after` is what
// follows it.
static bool readIndex(const char* rest, size_t length, int count, int* index, size_t* after)
{
    size_t i = 0;
    int value = 0;
    // Stopping once value reaches count keeps long digit runs from overflowing: with count 100,
    // "1234" stops at 123 and is refused below.
    while (i < length && rest[i] >= '0' && rest[i] <= '9' && value < count)
        value = value * 10 + (rest[i++] - '0');
    if (i == 0 || value >= count || (i < length && rest[i] >= '0' && rest[i] <= '9'))
        return false;
    *index = value;
    *after = i;
    return true;
}

static bool readSpeaker(const TextLine& line, SpeakerEntry* speakers)
{
    // The caller has matched "speaker ", 8 bytes, so the subtraction below cannot wrap.
    const char* rest = line.text + 8;
    size_t length = line.length - 8;
    int index;
    size_t after;
    if (!readIndex(rest, length, SPEAKER_ENTRY_COUNT, &index, &after))
        return false;
    if (after < length && rest[after] != ' ')
        return false;
    // An index at the end of the line gives an empty name.
    size_t start = after < length ? after + 1 : after;
    size_t nameLength = length - start;
    if (nameLength > SPEAKER_NAME_LENGTH)
        return false;
    SpeakerEntry& speaker = speakers[index];
    speaker.defined = 1;
    // Clearing first ends the name with a null and wipes a longer name from a repeated index.
    memset(speaker.data, 0, sizeof(speaker.data));
    memcpy(speaker.data, rest + start, nameLength);
    return true;
}

static bool readTextHeader(const TextLine& line, MissionText* texts, MissionText** current, int* lineCount)
{
    int index;
    size_t after;
    if (!readIndex(line.text + 5, line.length - 5, MISSION_TEXT_COUNT, &index, &after) ||
        after != line.length - 5)
        return false;
    MissionText& text = texts[index];
    // A repeated index starts again empty.
    text = MissionText{};
    text.defined = 1;
    *current = &text;
    *lineCount = 0;
    return true;
}

static bool readTextLine(const TextLine& line, MissionText* current, int* lineCount)
{
    // Drops one space after the mark: "> Hi" stores "Hi".
    size_t start = line.length > 1 && line.text[1] == ' ' ? 2 : 1;
    size_t length = line.length - start;
    if (!current || *lineCount >= MISSION_TEXT_LINES || length > MISSION_TEXT_LINE_LENGTH)
        return false;
    memcpy(current->lines[*lineCount], line.text + start, length);
    current->lines[*lineCount][length] = 0;
    ++*lineCount;
    return true;
}

int readMissionTextsFrom(const uint8_t* bytes, size_t size, SpeakerEntry* speakers, MissionText* texts,
                         int* badLine)
{
    const char* data = (const char*)bytes;
    MissionText* current = nullptr;
    int lineCount = 0;
    int number = 0;
    for (size_t at = 0; at < size;) {
        const char* end = (const char*)memchr(data + at, '\n', size - at);
        // A last line without LF runs to the end of the data.
        size_t next = end ? (size_t)(end - data) + 1 : size;
        TextLine line = {data + at, (end ? (size_t)(end - data) : size) - at};
        if (line.length > 0 && line.text[line.length - 1] == '\r')
            line.length--;
        at = next;
        // Skipped lines count too, so the number matches the file.
        number++;
        bool good = true;
        if (line.length == 0 || line.text[0] == '#')
            continue;
        if (line.text[0] == '>')
            good = readTextLine(line, current, &lineCount);
        else if (startsWith(line, "speaker "))
            good = readSpeaker(line, speakers);
        else if (startsWith(line, "text "))
            good = readTextHeader(line, texts, &current, &lineCount);
        else
            good = false;
        if (!good) {
            *badLine = number;
            return 0;
        }
    }
    return 1;
}
