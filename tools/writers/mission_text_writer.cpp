/*
 * Writes mission texts as a line-based file, speakers before texts, and converts their strings
 * between encodings. Encoding copies the bytes as they are, so any conversion has to happen first.
 */
#include "tools/writers/mission_text_writer.h"

#include "tools/writers/shell_tables_writer.h"

std::string encodeMissionTexts(const MissionTextsSource& source)
{
    std::string out = "# mission texts\n";
    for (const MissionSpeakerSource& speaker : source.speakers)
        out += "speaker " + std::to_string(speaker.index) + " " + speaker.name + "\n";
    for (const MissionTextSource& text : source.texts) {
        out += "text " + std::to_string(text.index) + "\n";
        // A blank line still gets its marker, so it is not lost from the text.
        for (const std::string& line : text.lines)
            out += line.empty() ? ">\n" : "> " + line + "\n";
    }
    return out;
}

bool convertMissionTextsToKsx1001(const MissionTextsSource& utf8, MissionTextsSource& out)
{
    // Copying first carries over the indices and gives both sides equal sizes for the loops. On
    // failure, out is left partly converted.
    out = utf8;
    for (size_t i = 0; i < out.speakers.size(); i++)
        if (!convertUtf8ToKsx1001(utf8.speakers[i].name, out.speakers[i].name))
            return false;
    for (size_t i = 0; i < out.texts.size(); i++)
        for (size_t line = 0; line < out.texts[i].lines.size(); line++)
            if (!convertUtf8ToKsx1001(utf8.texts[i].lines[line], out.texts[i].lines[line]))
                return false;
    return true;
}
