/*
 * Serialises a list of missions into one byte image and supplies a sample list for it. The image
 * holds a header with the count, one record per mission, the body lengths, a gap of zeros and then
 * the bodies. These sections all follow the order of the input list, so a record, its length and
 * its body are matched by position alone.
 */
#include "tools/writers/mission_writer.h"

#include "screens/mission/mission_file.h"
#include "tools/writers/shell_tables_writer.h"

// No body offset is stored: a body's place is the sum of the lengths before it, so after bodies of
// 40 and 25 bytes the third begins 65 bytes into the body section.
ByteWriter encodeMissionFile(const std::vector<MissionSource>& missions)
{
    ByteWriter writer;
    writer.i32((int32_t)missions.size());
    writer.zeros(MISSION_HEADER_BYTES - 4);
    for (const MissionSource& m : missions) {
        writer.i32(0);
        writer.text(m.title.c_str(), MISSION_TITLE_SIZE);
        writer.text(m.tag.c_str(), MISSION_TAG_SIZE);
        writer.text(m.description.c_str(), MISSION_DESCRIPTION_SIZE);
        writer.i32(m.value);
        writer.i32(0);
        writer.i32(m.labelIndex);
        writer.i32(0);
    }
    for (const MissionSource& m : missions)
        writer.i32((int32_t)m.body.size());
    writer.zeros(MISSION_GAP_BYTES);
    for (const MissionSource& m : missions)
        writer.bytes(m.body.data(), m.body.size());
    return writer;
}

// The break goes in front of a line, except the first, so the result has no trailing CR LF and an
// empty list gives an empty string.
static std::string lines(const std::vector<std::string>& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++)
        out += (i ? "\r\n" : "") + text[i];
    return out;
}

static std::string longBriefing()
{
    std::vector<std::string> text = {"Operation Long Night.", ""};
    for (int i = 1; i <= 12; i++)
        text.push_back("Phase " + std::to_string(i) + ": hold the ridge until the convoy passes checkpoint " +
                       std::to_string(i) + ", then fall back to the next line.");
    text.push_back("Report to the commander when the last convoy is through.");
    return lines(text);
}

static bool korean(const char* utf8, std::string& out)
{
    return convertUtf8ToKsx1001(utf8, out);
}

// The three English missions are in the list before any Korean text is converted, and a false
// return leaves them there.
bool sampleMissions(std::vector<MissionSource>& missions)
{
    missions = {
        {"First Contact", "Patrol", "Sweep the arena and meet the enemy scout.", 100, 0,
         lines({"Pilot, welcome to the front.", "Find the scout in the arena and drive it off.", "Good luck."})},
        {"Canyon Run", "Escort", "Bring the supply walker through the canyon.", 250, 1,
         lines({"The supply walker moves at dawn.", "Keep it alive through the narrow passes."})},
        {"Long Night", "Defence", "Hold the ridge through twelve phases of the night.", 500, 2, longBriefing()},
    };
    MissionSource harbor;
    // MissionSource gives its integers no initial value, so both have to be set here.
    harbor.value = 300;
    harbor.labelIndex = 0;
    if (!korean("항구 습격", harbor.title) || !korean("기습", harbor.tag) ||
        !korean("항구의 적 기지를 기습하라.", harbor.description) ||
        !korean("조종사, 항구의 적 기지를 기습하라.\r\n크레인 사이에 숨은 적을 조심하라.", harbor.body))
        return false;
    missions.push_back(harbor);
    return true;
}
