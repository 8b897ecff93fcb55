// The mission messages: the speaker and text tables a zone brings in the
// player's language, and the ring of messages the HUD shows.
#include "world/stage.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "world/mission_text_file.h"

#include <vector>

void Stage::clearMessages()
{
    messageWriteCount = messageReadCount = 0;
}

// Only a full ring moves the read counter on, dropping the oldest message.
void Stage::addMessageBy(int text, int color)
{
    messages[messageWriteCount % MISSION_MESSAGE_RING] = {text, color};
    messageWriteCount++;
    if (((messageWriteCount ^ messageReadCount) % MISSION_MESSAGE_RING) == 0)
        messageReadCount++;
}

// Without the zone's file in this language no speaker or text is defined.
void Stage::loadMissionTextsFrom(const char* name)
{
    for (SpeakerEntry& speaker : speakers)
        speaker = SpeakerEntry{};
    for (MissionText& text : missionTexts)
        text = MissionText{};
    char stem[STAGE_NAME_SIZE];
    snprintf(stem, sizeof(stem), "%s", name);
    removeFileExtension(stem, stem);
    char path[2 * STAGE_NAME_SIZE + 32];
    snprintf(path, sizeof(path), "%s/%s-messages-%s.txt", directories[MAP_DIRECTORY], stem,
             language == 1 ? "kor" : "eng");
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes))
        return;
    int badLine = 0;
    if (!readMissionTextsFrom(bytes.data(), bytes.size(), speakers, missionTexts, &badLine))
        stageErrorReporter.reportTerminationBy("damaged mission text file %s (line %d) - loadMissionTextsFrom()", path,
                                               badLine);
}
