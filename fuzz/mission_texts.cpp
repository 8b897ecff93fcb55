// A zone's mission text file from outside: lines of any bytes and length.
#include "world/mission_text_file.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::vector<SpeakerEntry> speakers(SPEAKER_ENTRY_COUNT);
    static std::vector<MissionText> texts(MISSION_TEXT_COUNT);
    int badLine = 0;
    readMissionTextsFrom(data, size, speakers.data(), texts.data(), &badLine);
    for (const MissionText& text : texts)
        for (const char* line : text.lines)
            if (strnlen(line, MISSION_TEXT_LINE_SIZE) == MISSION_TEXT_LINE_SIZE)
                __builtin_trap();
    return 0;
}
