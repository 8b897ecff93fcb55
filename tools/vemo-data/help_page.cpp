// The help page of the game.
#include "tools/vemo-data/registry.h"

#include "tools/writers/data_writer.h"
#include "tools/writers/help_page.h"

static bool buildHelpPage(const std::string&)
{
    // The text goes out byte for byte at its own size, so no terminating zero reaches Help.txt.
    std::string help = sampleHelpText();
    return writeDataFile("Help.txt", help.data(), help.size());
}

static BuildStep helpPageStep(300, "help page", buildHelpPage);
