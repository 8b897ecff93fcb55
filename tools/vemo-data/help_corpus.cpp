#include "tools/vemo-data/registry.h"

#include "tools/writers/help_page.h"

#include <string>

static std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The sample page, lines that fill their slots exactly or run over, more
// lines than slots, bare carriage returns and no line end at all.
static bool writeHelpSeeds(const std::string& folder)
{
    std::string many;
    for (int i = 0; i < 40; i++)
        many += "line " + std::to_string(i) + "\n";
    return writeSeedFile(folder, "sample", bytesOf(sampleHelpText())) &&
           writeSeedFile(folder, "exact", bytesOf(std::string(62, 'E') + "\r\n" + std::string(124, 'F') + "\n")) &&
           writeSeedFile(folder, "long", bytesOf(std::string(500, 'L'))) &&
           writeSeedFile(folder, "many", bytesOf(many)) &&
           writeSeedFile(folder, "returns", bytesOf("a\rb\r\r\nc\n\r")) && writeSeedFile(folder, "empty", {});
}

static FuzzCorpus helpCorpus("help_text", writeHelpSeeds);
