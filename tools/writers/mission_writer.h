#pragma once

#include "foundation/platform/byte_io.h"

#include <cstdint>
#include <string>
#include <vector>

// "vemo.mis": the mission list and the bodies the mission viewer reads.

struct MissionSource {
    std::string title, tag, description; // bytes of the Korean code page
    int32_t value;
    int32_t labelIndex;
    std::string body; // CR LF line breaks, no terminator
};

ByteWriter encodeMissionFile(const std::vector<MissionSource>& missions);

// The sample set: missions in English and in Korean, one body longer than
// a page. False when a Korean text has no KS X 1001 form.
bool sampleMissions(std::vector<MissionSource>& missions);
