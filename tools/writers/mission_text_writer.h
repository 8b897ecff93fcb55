#pragma once

#include <string>
#include <vector>

// Writer of a zone's mission text file, the counterpart of
// world/mission_text_file.h. The texts are bytes of the file's code page.

struct MissionSpeakerSource {
    int index;
    std::string name;
};

struct MissionTextSource {
    int index;
    std::vector<std::string> lines;
};

struct MissionTextsSource {
    std::vector<MissionSpeakerSource> speakers;
    std::vector<MissionTextSource> texts;
};

std::string encodeMissionTexts(const MissionTextsSource& source);
// The same texts in KS X 1001, from UTF-8; false when a character has no form.
bool convertMissionTextsToKsx1001(const MissionTextsSource& utf8, MissionTextsSource& out);
