/*
 * Builds the sample data in a temporary directory for each test and reads it back through the
 * program's loaders. The loaders put their results in globals, which the tests then inspect. The
 * language global selects the message table, so it is set before each load and put back to English
 * afterwards.
 */
#include "foundation/platform/sound_buffer.h"
#include "shell/data_tables.h"
#include "shell/interface_sounds.h"
#include "shell/message_table.h"
#include "shell/pilot_profiles.h"
#include "tests/shelldata/shell_fixture.h"

#include <gtest/gtest.h>

// The builder's tables, read by the program's own loaders.
class SampleTablesTest : public ::testing::Test {
protected:
    ShellDataDir dir;
    CapturedReports reports;
    TerminationTrap trap;

    void SetUp() override { ASSERT_TRUE(buildSampleData(dir.path())); }
    void TearDown() override { language = LANGUAGE_ENGLISH; }

    // Marks which message lines hold real text; an empty line and a lone "-" both count as
    // unfilled.
    static std::vector<bool> filledLines()
    {
        std::vector<bool> filled(MESSAGE_LINE_COUNT);
        for (int i = 0; i < MESSAGE_LINE_COUNT; i++)
            filled[i] = messageLine(i)[0] && strcmp(messageLine(i), "-") != 0;
        return filled;
    }
};

TEST_F(SampleTablesTest, BothLanguagesLoadWithTheSameLinesFilled)
{
    std::vector<bool> filled[2];
    const int languages[2] = {LANGUAGE_ENGLISH, LANGUAGE_KOREAN};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k);
        language = languages[k];
        loadMessageTable();
        loadCharacterProfiles();
        loadMapInfo();
        loadSkirmishInfo();
        copyInterfaceTexts();
        // Taken inside the loop because the next pass loads the other language over these lines.
        filled[k] = filledLines();
        for (int line : {0, 1, 100, 112, 115, 116, 120, 441, 461, 466, 545, 761})
            EXPECT_TRUE(filled[k][line]) << line;
        for (int i = 0; i < PLAY_TYPE_COUNT; i++)
            EXPECT_EQ(strcmp(playTypeNames[i], messageLine(461 + i)), 0) << "fits its 19 characters";
        for (const CharacterProfile& profile : characterProfiles)
            EXPECT_GT(strlen(profile.name), 0u);
        EXPECT_GE(mapCount, 1);
        EXPECT_GE(skirmishCount, 1);
        EXPECT_LE(skirmishCount, mapCount) << "stage n plays on map n";
    }
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(filled[0], filled[1]);

    language = LANGUAGE_KOREAN;
    loadMessageTable();
    // The cast matters where char is signed: a byte of 0xB0 would otherwise compare as -80.
    EXPECT_GE((unsigned char)messageLine(120)[0], 0xB0) << "Korean text in KS X 1001";
}

TEST_F(SampleTablesTest, ThePilotListStartsEmpty)
{
    // A nonzero start shows that the 0 below comes from reading the index.
    userIndexCount = 5;
    readProfileIndex();
    EXPECT_EQ(userIndexCount, 0);
    EXPECT_EQ(dir.read("initdata/vemouser.dat").size(), 20u);
}

TEST_F(SampleTablesTest, TheTenInterfaceSoundsLoadAndAMissingOneStaysNull)
{
    ASSERT_EQ(initDirectSoundBy(), 1);
    // This file belongs to index 7, the one entry expected to be null while the other nine still
    // load.
    ASSERT_EQ(remove("sound/if_negative.wav"), 0);
    loadInterfaceSounds();
    for (int i = 0; i < INTERFACE_SOUND_COUNT; i++)
        EXPECT_EQ(interfaceSounds[i] != nullptr, i != 7) << interfaceSoundFiles[i];
    freeInterfaceSounds();
    for (SoundBuffer* sound : interfaceSounds)
        EXPECT_EQ(sound, nullptr);
    releaseDirectSound();
}
