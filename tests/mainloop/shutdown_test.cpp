#include "control/console.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/sound_buffer.h"
#include "foundation/audio/sound_table.h"
#include "shell/interface_sounds.h"
#include "shell/startup.h"
#include "tests/support/test_support.h"
#include "tools/writers/world_harness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Shutdown frees every sound before the table and the table before the
// device, with sounds still playing: a wrong order reads freed buffers (the
// address checker stops the test) or leaves some behind.
TEST(Shutdown, ReleasesTheGameThenInputThenSoundsThenTheDevice)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(initDirectSoundBy(), 1);
    loadInterfaceSounds();
    ASSERT_NE(interfaceSounds[0], nullptr);
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    int tableSounds = 0;
    for (SoundBuffer* sound : soundTable)
        tableSounds += sound != nullptr;
    ASSERT_GT(tableSounds, 0);
    playSoundBuffer(interfaceSounds[0]);
    playSoundBuffer(interfaceSounds[3]);
    for (int id = 0; id < SOUND_TABLE_SIZE; id++)
        if (soundTable[id])
            playSoundBy(id, 100);
    // The game object takes its textures from the harness's pools.
    WorldHarness harness;
    ASSERT_TRUE(harness.ready());
    consolePtr = new Console;

    releaseResources();
    EXPECT_EQ(consolePtr, nullptr);
    EXPECT_EQ(keyboardReady, 0);
    EXPECT_EQ(mouseReady, 0);
    for (SoundBuffer* sound : interfaceSounds)
        EXPECT_EQ(sound, nullptr);
    for (SoundBuffer* sound : soundTable)
        EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(soundAvailable, 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
