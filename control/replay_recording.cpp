// Replay recording and playback. Until they are built no recording starts
// and a replay ends at once.
#include "control/console.h"

void Console::startRecording() {}

void Console::stopRecording()
{
    recording = 0;
}

void Console::loadReplayStepBy(int) {}

int Console::processAutoPlayMode()
{
    return CONSOLE_LEAVE;
}
