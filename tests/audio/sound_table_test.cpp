/*
 * Tests the path from a sound id to the mixed output. A table file maps ids to wave paths,
 * initSoundTable loads each into a buffer with eight mixer voices, and the play calls take those
 * voices in turn through buffer->next. Volume comes from the master volume combined with a
 * percentage or a distance, pan from the source's direction. The tests read buffer->next before a
 * play to know which voice it will use, then inspect that voice or mix a few frames. Later tests
 * cover damaged tables, refused paths and files played without an id.
 */
#include "tests/audio/audio_fixture.h"

#include "foundation/platform/file_utils.h"
#include "shell/settings.h"
#include "tools/writers/sound_table_writer.h"

class SoundTableTest : public AudioTest {
protected:
    // Writes a constant wave and a table with that one entry, then loads the table, which replaces
    // what was loaded before. The id indexes soundTable directly, so it must lie between 0 and
    // 399. The checks here do not stop the test, so callers test the result for null before using
    // it.
    SoundBuffer* loadLevel(int id, int16_t level = 20000, int frames = 64)
    {
        std::string path = "sound/level" + std::to_string(id) + ".wav";
        writeLevelWave(path, level, frames);
        std::vector<SoundTableEntry> entries = {{id, path}};
        EXPECT_TRUE(writeSoundTable("Data/Sound.dat", entries));
        EXPECT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
        return soundTable[id];
    }

    // The voice argument is the buffer's own number, 0 to 7; buffer->voices turns it into the
    // mixer's slot.
    static int voiceVolume(SoundBuffer* buffer, int voice) { return mixerVoices[buffer->voices[voice]].volume; }
};

TEST_F(SoundTableTest, MasterVolumeFromTheEffectVolume)
{
    for (int v = 0; v <= 100; v++) {
        setSoundVolumeBy(v);
        // Each step of the setting is 0.1 dB, so 60 gives -400, and the lowest setting is -10 dB
        // and not silence.
        EXPECT_EQ(masterVolume, v * 10 - 1000) << v;
    }
    struct Case {
        int setting, master;
    } clamps[] = {{-1, -1000}, {-500, -1000}, {101, 0}, {1000, 0}, {60, -400}};
    // Settings outside 0 to 100 count as the nearer end: -500 acts like 0 and 101 like 100.
    for (const Case& c : clamps) {
        setSoundVolumeBy(c.setting);
        EXPECT_EQ(masterVolume, c.master) << c.setting;
    }
}

TEST_F(SoundTableTest, PlayVolumeFollowsPercentAndMaster)
{
    // From 0 to 100 percent the volume is (master + 10000) * percent / 100 - 10000. Setting 60
    // gives master -400, so 50 percent is 9600 / 2 - 10000 = -5200. 101 percent acts like 100,
    // while -1 gives -1000 and not silence.
    struct Case {
        int master, percent, volume;
    } cases[] = {
        {60, 50, -5200}, {60, 100, -400}, {60, 0, -10000}, {60, -1, -1000},
        {60, 101, -400}, {100, 100, 0},   {100, 25, -7500}, {0, 100, -1000},
    };
    SoundBuffer* buffer = loadLevel(7);
    ASSERT_NE(buffer, nullptr);
    for (const Case& c : cases) {
        setSoundVolumeBy(c.master);
        // Read before the play, which moves next on to the following voice.
        int voice = buffer->next;
        playSoundBy(7, c.percent);
        EXPECT_EQ(voiceVolume(buffer, voice), c.volume) << c.master << " " << c.percent;
    }
    // The level that reaches the output is the attenuation of the last play.
    releaseSoundTable();
    buffer = loadLevel(7);
    setSoundVolumeBy(60);
    playSoundBy(7, 50);
    std::vector<int16_t> out = mix(1);
    // -5200 leaves 20000 * 0.00251, about 50.
    EXPECT_NEAR(out[0], 20000 * decibelsToGain(-5200), 0.51);
    EXPECT_EQ(out[0], out[1]);
}

TEST_F(SoundTableTest, EightVoicesInTurnAndTheNinthPlayRestartsTheFirst)
{
    // 100 frames outlast the 80 mixed in the loop, so no voice ends before the ninth play.
    SoundBuffer* buffer = loadLevel(3, 1000, 100);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < SOUND_VOICE_COUNT; i++) {
        EXPECT_EQ(buffer->next, i);
        playSoundBy(3, 100);
        mix(10); // each voice is 10 frames further than the one after it
    }
    EXPECT_EQ(buffer->next, 0);
    // Voice 0 has run through all eight mixes of 10 frames, voice 7 through just the last.
    EXPECT_EQ(mixerVoices[buffer->voices[0]].position, 80);
    EXPECT_EQ(mixerVoices[buffer->voices[7]].position, 10);
    // Eight overlapping copies add up.
    EXPECT_EQ(mix(1)[0], 8000);
    // All eight voices are still playing, so this play takes over voice 0 and rewinds it, while
    // the others go on.
    playSoundBy(3, 100);
    EXPECT_EQ(buffer->next, 1);
    EXPECT_EQ(mixerVoices[buffer->voices[0]].position, 0);
    EXPECT_TRUE(mixerVoices[buffer->voices[0]].playing);
}

TEST_F(SoundTableTest, IdsWithoutASoundAndCallsWithoutADevicePlayNothing)
{
    loadLevel(5);
    // Only id 5 is loaded. 4 and 399 are empty places inside the table; -1, 400 and 100000 lie
    // outside it.
    int ids[] = {-1, 4, 399, 400, 100000};
    for (int id : ids) {
        playSoundBy(id, 100);
        playSoundAtBy(id, {0, 0, 0}, {0, 0, 0}, {0, 0, -1}, 1000);
    }
    EXPECT_EQ(mix(1)[0], 0);

    // Sound 5 stays loaded, so the silence below comes from the flag and not from an empty table.
    soundAvailable = 0;
    playSoundBy(5, 100);
    playSoundAtBy(5, {0, 0, 0}, {0, 0, 0}, {0, 0, -1}, 1000);
    playSoundFileBy("sound/level5.wav", 100);
    EXPECT_EQ(loadSoundBufferBy("sound/level5.wav"), nullptr);
    EXPECT_EQ(initSoundTable("Data/Sound.dat", 100), 0);
    EXPECT_EQ(mix(1)[0], 0);
    soundAvailable = 1;
}

TEST_F(SoundTableTest, DistanceAttenuatesToSilenceAtTheLimit)
{
    SoundBuffer* buffer = loadLevel(8);
    ASSERT_NE(buffer, nullptr);
    setSoundVolumeBy(60);
    // A listener away from the origin shows that distance and direction are taken relative to it.
    Vec3 listener = {100, 50, -20};
    Vec3 ahead = {0, 0, -1};
    // The volume falls in a straight line: (1 - distance / maxDistance) * (master + 10000) -
    // 10000. With master -400, 250 of 1000 gives 7200 - 10000 = -2800, and 999 gives 9 - 10000 =
    // -9991 once the fraction is dropped. At the limit itself nothing plays, nor does it with a
    // limit of zero or less, even at distance 0.
    struct Case {
        float distance, maxDistance;
        bool plays;
        int volume;
    } cases[] = {
        {0, 1000, true, -400},
        {250, 1000, true, (int)(0.75f * 9600) - 10000},
        {999, 1000, true, (int)((1 - 999.0f / 1000) * 9600) - 10000},
        {1000, 1000, false, 0},
        {2000, 1000, false, 0},
        {0, 0, false, 0},
        {0, -5, false, 0},
    };
    for (const Case& c : cases) {
        int voice = buffer->next;
        Vec3 source = listener + Vec3{0, 0, -c.distance};
        playSoundAtBy(8, source, listener, ahead, c.maxDistance);
        // A play moves next on, so an unchanged next means that no voice was started.
        EXPECT_EQ(buffer->next != voice, c.plays) << c.distance << " of " << c.maxDistance;
        if (c.plays) {
            EXPECT_EQ(voiceVolume(buffer, voice), c.volume) << c.distance;
            EXPECT_EQ(buffer->panKind[voice], 1) << "straight ahead";
            EXPECT_EQ(buffer->pan[voice], 0);
        }
    }
}

TEST_F(SoundTableTest, PanFromTheSideAndItsBalanceOnTheChannels)
{
    SoundBuffer* buffer = loadLevel(9);
    ASSERT_NE(buffer, nullptr);
    Vec3 listener = {0, 0, 0};
    Vec3 ahead = {0, 0, -1};
    // The source 10 units to one side gives 1500 in size; its sign depends on the side and flips
    // with stereoReverse. Kind 1 goes with pans of zero or less, kind 2 with positive ones.
    // Straight ahead stays 0 in both settings.
    struct Case {
        Vec3 source;
        int reverse;
        int pan, kind;
    } cases[] = {
        {{10, 0, 0}, 0, -1500, 1},
        {{-10, 0, 0}, 0, 1500, 2},
        {{10, 0, 0}, 1, 1500, 2},
        {{-10, 0, 0}, 1, -1500, 1},
        {{0, 0, -10}, 0, 0, 1},
        {{0, 0, 10}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        soundSettings.stereoReverse = c.reverse;
        int voice = buffer->next;
        playSoundAtBy(9, c.source, listener, ahead, 1000);
        EXPECT_EQ(buffer->pan[voice], c.pan) << c.source.x << " reverse " << c.reverse;
        EXPECT_EQ(buffer->panKind[voice], c.kind) << c.source.x << " reverse " << c.reverse;
        EXPECT_EQ(mixerVoices[buffer->voices[voice]].pan, c.pan);
    }
    // The setting is global and would otherwise swap the sides in later tests.
    soundSettings.stereoReverse = 0;

    // One voice on the listener's right side of the table above: the right
    // channel is 15 dB down.
    releaseSoundTable();
    loadLevel(9);
    // Against a limit of 1e9 the 10 units cost no volume, so the channels hold about 20000 and
    // 3557 and rounding hardly moves their ratio.
    playSoundAtBy(9, {10, 0, 0}, listener, ahead, 1e9f);
    std::vector<int16_t> out = mix(1);
    ASSERT_GT(out[1], 0);
    EXPECT_NEAR((double)out[0] / out[1], decibelsToGain(1500), 0.02);
}

TEST_F(SoundTableTest, PannedPlayOutOfRangeAndKindsThatKeepThePan)
{
    SoundBuffer* buffer = loadLevel(2);
    ASSERT_NE(buffer, nullptr);
    // A pan beyond 10000 either way returns 1 before a voice is used, so next stays at 0 and the
    // output is silent.
    EXPECT_EQ(playSoundBufferPannedBy(buffer, 1, 10001), 1);
    EXPECT_EQ(playSoundBufferPannedBy(buffer, 2, -10001), 1);
    EXPECT_EQ(buffer->next, 0);
    EXPECT_EQ(mix(1)[0], 0);

    EXPECT_EQ(playSoundBufferPannedBy(buffer, 2, 3000), 0);
    // Seven plain plays use up voices 1 to 7, so the next play comes back to voice 0 and its
    // stored pan of 3000.
    for (int i = 1; i < SOUND_VOICE_COUNT; i++)
        playSoundBuffer(buffer);
    // Kind 0 keeps the pan stored for the voice.
    EXPECT_EQ(playSoundBufferPannedBy(buffer, 0, -9000), 0);
    EXPECT_EQ(buffer->panKind[0], 0);
    EXPECT_EQ(buffer->pan[0], 3000);
    EXPECT_EQ(mixerVoices[buffer->voices[0]].pan, 3000);
    // A null buffer gives 0, the same result as a successful play.
    EXPECT_EQ(playSoundBufferPannedBy(nullptr, 1, 0), 0);
    EXPECT_EQ(playSoundBuffer(nullptr), 0);
    setSoundBufferVolumeBy(nullptr, -100);
}

TEST_F(SoundTableTest, RotatedTableFromTheBuilder)
{
    writeLevelWave("sound/a.wav", 1000, 8);
    writeLevelWave("sound/b.wav", 2000, 8);
    writeLevelWave("sound/c.wav", 3000, 8);
    // 0 and 399 are the lowest and highest ids that load. 400 is skipped and reading goes on,
    // while -7 stops it, so the entry for 12 is never reached. The first two paths also show that
    // backslashes and capitals find the files written above.
    std::vector<SoundTableEntry> entries = {
        {0, "sound\\a.wav"}, {399, "SOUND\\B.WAV"}, {400, "sound/c.wav"}, {-7, "sound/c.wav"}, {12, "sound/c.wav"},
    };
    std::vector<uint8_t> image;
    ASSERT_TRUE(encodeSoundTable(entries, image));
    // Every byte is stored rotated: the first id 0 stays 0, a path byte does not.
    EXPECT_EQ(image[4], rotateByteRight('s'));
    ASSERT_TRUE(writeSoundTable("Data/Sound.dat", entries));
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    ASSERT_NE(soundTable[0], nullptr);
    ASSERT_NE(soundTable[399], nullptr);
    EXPECT_EQ(soundTable[12], nullptr) << "a negative id ends the table";
    EXPECT_EQ(voicesInUse(), 2 * SOUND_VOICE_COUNT) << "id 400 is ignored";
    playSoundBy(399, 100);
    EXPECT_EQ(mix(1)[0], 2000);
}

TEST_F(SoundTableTest, RepeatedIdsReplaceAndLoadingAgainStartsOver)
{
    writeLevelWave("sound/a.wav", 1000, 8);
    writeLevelWave("sound/b.wav", 2000, 8);
    ASSERT_TRUE(writeSoundTable("Data/Sound.dat", {{5, "sound/a.wav"}, {5, "sound/b.wav"}, {6, "sound/a.wav"}}));
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    // Three entries name two ids. Had the first sound for id 5 been kept, 24 voices would be in
    // use and not 16.
    EXPECT_EQ(voicesInUse(), 2 * SOUND_VOICE_COUNT) << "the replaced sound was freed";
    playSoundBy(5, 100);
    EXPECT_EQ(mix(1)[0], 2000);
    // Loading again frees the old buffers, so the count stays at 16 and does not double.
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    EXPECT_EQ(voicesInUse(), 2 * SOUND_VOICE_COUNT);
}

TEST_F(SoundTableTest, DamagedTablesEndWithoutReadingPastTheirEnd)
{
    writeLevelWave("sound/a.wav", 1000, 8);
    std::string longName(300, 'x');
    std::vector<uint8_t> image;
    ASSERT_TRUE(encodeSoundTable({{1, "sound/a.wav"}, {2, std::string(255, 'a')}}, image));
    // The second path loses its terminator and the end record: the path is
    // cut at 255 characters and the file's end ends the table.
    image[4 + 256 + 4 + 255] = rotateByteRight('a');
    image.resize(image.size() - 4);
    dir.write("Data/Sound.dat", image);
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    EXPECT_NE(soundTable[1], nullptr);
    EXPECT_EQ(soundTable[2], nullptr);

    // A record cut inside its path loads nothing for it.
    image.resize(4 + 256 + 4 + 100);
    dir.write("Data/Sound.dat", image);
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    EXPECT_NE(soundTable[1], nullptr);
    EXPECT_EQ(soundTable[2], nullptr);
}

TEST_F(SoundTableTest, PathsOutsideTheDataDirectoryAreNotLoaded)
{
    writeLevelWave("sound/a.wav", 1000, 8);
    // With a.wav also at the top of the data directory, a loader that merely dropped the leading
    // "..", slash or drive letter would find it and fail the test.
    writeLevelWave("a.wav", 1000, 8);
    const char* refused[] = {"../a.wav", "sound/../../a.wav", "sound\\..\\..\\a.wav", "/tmp/a.wav", "\\a.wav", "c:a.wav", ""};
    for (const char* path : refused)
        EXPECT_EQ(loadSoundBufferBy(path), nullptr) << path;
    SoundBuffer* buffer = loadSoundBufferBy("sound/./a.wav");
    EXPECT_NE(buffer, nullptr);
    // No table owns this buffer, so the test has to free it for TearDown's voice count.
    freeSoundBuffer(buffer);
}

TEST_F(SoundTableTest, AMissingTableIsFatal)
{
    // The trap turns the end of the program into an exception, so the test can check the exit code
    // and then the recorded message.
    TerminationTrap trap;
    CapturedReports reports;
    try {
        initSoundTable("Data/Sound.dat", 100);
        FAIL() << "the program went on";
    } catch (const ProgramTerminated& end) {
        EXPECT_EQ(end.code, 1);
    }
    ASSERT_NE(reports.last(), nullptr);
    EXPECT_NE(reports.last()->text.find("can't open file Data/Sound.dat - initSoundTable()"), std::string::npos);
}

TEST_F(SoundTableTest, DamagedAndUnplayableWavesGiveNoBuffer)
{
    CapturedReports reports;
    EXPECT_EQ(loadSoundBufferBy("sound/missing.wav"), nullptr);
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    dir.write("sound/junk.wav", std::string("RIFF\x04\0\0\0WAVEjunk", 16));
    EXPECT_EQ(loadSoundBufferBy("sound/junk.wav"), nullptr);
    EXPECT_TRUE(reports.reports.empty()) << "a missing or damaged file is only refused";

    std::vector<uint8_t> image = encodeWave({1, 2, 3, 4}, 1, 44100, 16);
    // The file still parses, but 12-bit samples cannot be played. Unlike a missing or damaged
    // file, that is reported to the user as well as giving null.
    image[34] = 12; // bits per sample
    dir.write("sound/odd.wav", image);
    EXPECT_EQ(loadSoundBufferBy("sound/odd.wav"), nullptr);
    ASSERT_NE(reports.last(), nullptr);
    EXPECT_EQ(reports.last()->text, "SoundBuffer create error");
    EXPECT_EQ(reports.last()->caption, "Error");
}

TEST_F(SoundTableTest, AFilePlayedOnceRunsToItsEndAndIsThenLetGo)
{
    writeLevelWave("sound/once.wav", 3000, 2000);
    setSoundVolumeBy(60);
    playSoundFileBy("sound/once.wav", 100);
    EXPECT_EQ(voicesInUse(), SOUND_VOICE_COUNT);
    // Mixing exactly 2000 frames ends the sound, but its voices stay allocated until another file
    // is requested.
    std::vector<int16_t> out = mix(2000);
    EXPECT_NEAR(out[0], 3000 * decibelsToGain(-400), 0.51);
    EXPECT_EQ(out[2 * 1999], out[0]) << "the sound plays to its last frame";
    EXPECT_EQ(mix(1)[0], 0);
    // The finished sound goes at the next request.
    playSoundFileBy("sound/missing.wav", 100);
    EXPECT_EQ(voicesInUse(), 0);

    // A path is cut to its 255 characters.
    std::string bounded = "sound/" + std::string(SOUND_PATH_SIZE - 1 - 6, 'x');
    writeLevelWave(bounded, 3000, 10);
    playSoundFileBy((bounded + ".wav").c_str(), 100);
    EXPECT_EQ(voicesInUse(), SOUND_VOICE_COUNT);

    // With every place taken by a sound still playing, the oldest gives way.
    for (int i = 0; i < FILE_SOUND_COUNT + 1; i++)
        playSoundFileBy("sound/once.wav", 100);
    EXPECT_EQ(voicesInUse(), (int)FILE_SOUND_COUNT * SOUND_VOICE_COUNT);
}
