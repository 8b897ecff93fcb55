// Fuzz seeds of the mission text reader: the sample texts in both
// languages, and a file cut inside a line.

#include "tools/vemo-data/registry.h"

#include "tools/writers/sample_zones.h"

static std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

static bool writeMissionTextSeeds(const std::string& folder)
{
    MissionTextsSource korean;
    if (!convertMissionTextsToKsx1001(sampleMissionTexts(1), korean))
        return false;
    std::string english = encodeMissionTexts(sampleMissionTexts(2));
    return writeSeedFile(folder, "english", bytesOf(english)) &&
           writeSeedFile(folder, "korean", bytesOf(encodeMissionTexts(korean))) &&
           writeSeedFile(folder, "cut", bytesOf(english.substr(0, english.size() / 2)));
}

static FuzzCorpus missionTextCorpus("mission_texts", writeMissionTextSeeds);
