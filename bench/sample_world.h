#pragma once

#include "tools/writers/world_harness.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

// The sample data set, built once into a temporary folder by the builder's
// own writers, and the world set up in it.
struct SampleWorld {
    char folder[32] = "/tmp/vemo-bench-XXXXXX";
    std::unique_ptr<WorldHarness> world;

    SampleWorld()
    {
        if (!mkdtemp(folder))
            abort();
        std::string command = std::string(VEMO_DATA_TOOL) + " build " + folder + " > /dev/null";
        if (system(command.c_str()) != 0 || chdir(folder) != 0)
            abort();
        world.reset(new WorldHarness);
        if (!world->ready())
            abort();
    }
};

inline SampleWorld& sampleWorld()
{
    static SampleWorld instance;
    return instance;
}
