/*
 * Scans the source folders and reports each quoted include that reaches into a layer its folder
 * may not use. A table gives the allowed path prefixes per folder; the test walks the folders and
 * hands each .cpp and .h file to includesRunningUp, which returns the offending lines. Folders
 * absent from the table are not checked.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The link holds the layers for calls; this holds them for the headers too
// (types and inline code that no link would see).

namespace {

struct Layer {
    const char* folder;
    std::vector<std::string> allowed; // include prefixes the folder may use
};

// A folder must list itself, or its own headers would be reported. The order is one-way: world may
// include cutscene, but cutscene may not include world.
const std::vector<Layer> layers = {
    {"foundation/platform", {"foundation/platform/"}},
    {"foundation/math", {"foundation/platform/", "foundation/math/"}},
    {"foundation/audio", {"foundation/platform/", "foundation/math/", "foundation/audio/"}},
    {"foundation/image", {"foundation/platform/", "foundation/math/", "foundation/image/"}},
    {"foundation/model", {"foundation/platform/", "foundation/math/", "foundation/image/", "foundation/model/"}},
    {"foundation/render",
     {"foundation/platform/", "foundation/math/", "foundation/image/", "foundation/model/", "foundation/render/"}},
    {"foundation/text2d", {"foundation/platform/", "foundation/math/", "foundation/image/", "foundation/text2d/"}},
    {"cutscene", {"foundation/", "cutscene/"}},
    {"world", {"foundation/", "cutscene/", "world/"}},
    {"network", {"foundation/", "network/"}},
};

// The quoted includes of a file that no allowed prefix covers.
std::vector<std::string> includesRunningUp(const std::filesystem::path& file, const Layer& layer)
{
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    const std::string directive = "#include \"";
    while (std::getline(in, line)) {
        size_t start = line.find(directive);
        if (start == std::string::npos)
            continue;
        start += directive.size();
        // Takes the text between the quotes. A name that starts with no allowed prefix is an
        // offence, so for network "foundation/math/x.h" passes while "world/x.h" and a bare "x.h"
        // do not.
        std::string name = line.substr(start, line.find('"', start) - start);
        bool allowed = false;
        for (const std::string& prefix : layer.allowed)
            allowed = allowed || name.compare(0, prefix.size(), prefix) == 0;
        if (!allowed)
            found.push_back(file.string() + ": " + name);
    }
    return found;
}

TEST(Layers, NoIncludeRunsUp)
{
    namespace fs = std::filesystem;
    int scanned = 0;
    for (const Layer& layer : layers) {
        fs::path folder = fs::path(VEMO_SOURCE_DIR) / layer.folder;
        if (!fs::exists(folder))
            continue; // a subsystem not built yet
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            scanned++;
            for (const std::string& offence : includesRunningUp(entry.path(), layer))
                ADD_FAILURE() << offence;
        }
    }
    // Missing folders are skipped above, so a wrong source path would otherwise pass with nothing
    // scanned.
    EXPECT_GT(scanned, 100) << "the source tree was not found";
}

} // namespace
