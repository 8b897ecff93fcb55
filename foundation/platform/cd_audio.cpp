#include "foundation/platform/cd_audio.h"

int cdAudioEnabled;
int cdTrack;
int cdLineVolume = 100;
int cdLineLevel = 60035;

enum { CD_LINE_MINIMUM = 0, CD_LINE_MAXIMUM = 65535 };

// There is no CD device to open.
void initCDAudio()
{
    cdAudioEnabled = 0;
}

void closeCDAudio()
{
}

void setCDVolumeBy(int volume)
{
    if (!cdAudioEnabled)
        return;
    cdLineVolume = volume;
}

void playCDTrackBy(int track)
{
    if (!cdAudioEnabled)
        return;
    cdTrack = track;
}

void replayCDTrack()
{
}

void stopCDAudio()
{
}

int getCDAudioState()
{
    return 0;
}

// The control runs the other way from the target, as the system's mixer
// line does: level = minimum + maximum - (65500 - 600 x volume).
int setCDLineVolumeBy(int volume)
{
    int target = 65500 - 600 * volume;
    cdLineLevel = CD_LINE_MINIMUM + CD_LINE_MAXIMUM - target;
    return 0;
}
