/*
 * Checks that music requests never start playback, that CD calls leave the state, track and line
 * volume as they were, and that the CD line level follows from a volume.
 */
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/music_stream.h"

#include <gtest/gtest.h>

TEST(MusicStream, NoRequestEverPlays)
{
    const char* paths[] = {"music/if_main.mp3", "music/if_multi.mp3", "Music\\zone.mp3", "", "missing"};
    resetMusic();
    for (const char* path : paths) {
        EXPECT_EQ(playMusic(path), 0) << path;
        EXPECT_EQ(musicPlaying, 0);
        EXPECT_EQ(musicAvailable, 0);
    }
    eraseMusic();
    shutDownMusic();
    EXPECT_EQ(musicPlaying, 0);
}

TEST(CDAudio, TheDeviceNeverOpensAndEveryCallKeepsItsState)
{
    initCDAudio();
    EXPECT_EQ(cdAudioEnabled, 0);
    EXPECT_EQ(getCDAudioState(), 0);
    // Neither the track 3 nor the volume 20 asked for here is kept: cdTrack stays 0 and
    // cdLineVolume 100.
    playCDTrackBy(3);
    setCDVolumeBy(20);
    EXPECT_EQ(getCDAudioState(), 0);
    replayCDTrack();
    stopCDAudio();
    EXPECT_EQ(getCDAudioState(), 0);
    EXPECT_EQ(cdTrack, 0);
    EXPECT_EQ(cdLineVolume, 100);
    closeCDAudio();
}

TEST(CDAudio, MusicVolumeSetsTheLineLevel)
{
    struct Case {
        int volume, level;
    } cases[] = {{0, 35}, {1, 635}, {60, 36035}, {100, 60035}};
    // The levels are volume * 600 + 35, so 60 gives 36035 and 0 still gives 35.
    for (const Case& c : cases) {
        EXPECT_EQ(setCDLineVolumeBy(c.volume), 0);
        EXPECT_EQ(cdLineLevel, c.level) << c.volume;
    }
}
