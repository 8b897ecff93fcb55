#include "foundation/platform/music_stream.h"

int musicAvailable;
int musicPlaying;

void resetMusic()
{
    musicAvailable = 0;
    musicPlaying = 0;
}

// No stream library stands behind the gate, so a request never plays.
int playMusic(const char* path)
{
    return 0;
}

void eraseMusic()
{
    if (musicAvailable && musicPlaying)
        musicPlaying = 0;
}

void shutDownMusic()
{
}
