#include "foundation/platform/data_path.h"
#include "screens/mission/mission_screen.h"
#include "shell/interface_mode.h"
#include "shell/startup.h"
#include "shell/status_message.h"

#include <cstdio>
#include <cstring>

std::vector<uint8_t> missionBody;
int missionPageStarts[MISSION_PAGE_CAPACITY];
int missionPageDepth;
int missionPageStart;
int missionVisibleLength;
int missionFinished;
int missionMoreText;
float missionTypeClock;
char missionVisibleText[MISSION_VISIBLE_SIZE];

static void missionPath(char* path, size_t size)
{
    snprintf(path, size, "%s\\vemo.mis", dataFolder);
}

static bool readMissionFile(std::vector<uint8_t>& bytes)
{
    char path[512];
    missionPath(path, sizeof(path));
    return readWholeFile(path, bytes);
}

// A damaged file is reported as a missing one: the list keeps what it had.
void readMissionIndex()
{
    std::vector<uint8_t> bytes;
    if (!readMissionFile(bytes) || !parseMissionIndex(bytes.data(), bytes.size(), missionIndex))
        showStatusMessage(11);
}

static void clearPage()
{
    memset(missionVisibleText, 0, sizeof(missionVisibleText));
    missionVisibleLength = 0;
}

void loadMissionText(int entry)
{
    std::vector<uint8_t> bytes;
    MissionIndex index;
    if (entry < 0 || entry >= missionIndex.count || !readMissionFile(bytes) ||
        !parseMissionIndex(bytes.data(), bytes.size(), index) || entry >= index.count) {
        showStatusMessage(11);
        return;
    }
    size_t offset = missionBodyOffset(index, entry);
    missionBody.assign(bytes.begin() + offset, bytes.begin() + offset + index.entries[entry].bodySize);
    memset(missionPageStarts, 0, sizeof(missionPageStarts));
    clearPage();
    missionPageStart = missionPageDepth = 0;
    missionFinished = missionMoreText = 0;
    missionSubPage = MISSION_TEXT;
}

static int bodyByte(int offset)
{
    int at = missionPageStart + offset;
    return at >= 0 && at < (int)missionBody.size() ? missionBody[at] : 0;
}

// Whether byte n of the page starts a character (a lead byte and the byte
// after it make one character).
static bool startsCharacter(int n)
{
    int i = 0;
    while (i < n)
        i += bodyByte(i) & 0x80 ? 2 : 1;
    return i == n;
}

// Grows the visible text by one step: a byte, a CR LF together, and a
// double-byte character whole.
static void typeStep()
{
    int n = missionVisibleLength + 1;
    if (bodyByte(n) == '\r' && bodyByte(n + 1) == '\n')
        n++;
    if ((bodyByte(n) & 0x80) && startsCharacter(n))
        n++;
    int remaining = (int)missionBody.size() - missionPageStart;
    int shown = n + 1 < remaining ? n + 1 : remaining;
    if (shown > MISSION_VISIBLE_SIZE - 1) {
        // The page holds no more: the rest waits for the next page.
        missionMoreText = 1;
        return;
    }
    missionVisibleLength = n;
    memcpy(missionVisibleText, missionBody.data() + missionPageStart, shown > 0 ? shown : 0);
    missionVisibleText[shown > 0 ? shown : 0] = 0;
    if (missionPageStart + n >= (int)missionBody.size())
        missionFinished = 1;
}

void typeMissionText()
{
    if (missionFinished || missionMoreText)
        return;
    missionTypeClock += frameFactor;
    if (missionTypeClock <= 1.4f)
        return;
    missionTypeClock = 0;
    typeStep();
}

void nextMissionPage()
{
    if (!missionMoreText || missionPageDepth >= MISSION_PAGE_CAPACITY - 1)
        return;
    missionPageDepth++;
    // The last byte shown may not have been drawn: the next page repeats it.
    missionPageStart += missionVisibleLength > 1 ? missionVisibleLength - 1 : 0;
    missionPageStarts[missionPageDepth] = missionPageStart;
    clearPage();
    missionMoreText = 0;
}

void prevMissionPage()
{
    if (missionPageDepth <= 0)
        return;
    missionPageDepth--;
    missionPageStart = missionPageStarts[missionPageDepth];
    clearPage();
    missionMoreText = missionFinished = 0;
}
