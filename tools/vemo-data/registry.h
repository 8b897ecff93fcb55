#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Self-registration of the builder's pieces, so each format's file adds its
// own command, build step and fuzz seeds.

typedef int (*DataCommandFunction)(int argc, char** argv); // argv[0] is the command name
typedef bool (*BuildStepFunction)(const std::string& dataDir);
typedef bool (*CorpusFunction)(const std::string& corpusDir); // writes seed files into the folder

struct DataCommand {
    DataCommand(const char* name, const char* usage, DataCommandFunction run);
};

// Steps of `build DIR` run by rising order, each in the data directory as the
// current directory.
struct BuildStep {
    BuildStep(int order, const char* name, BuildStepFunction run);
};

// `fuzz-corpus DIR` gives each target the folder DIR/<target>.
struct FuzzCorpus {
    FuzzCorpus(const char* target, CorpusFunction run);
};

// One seed file of a corpus folder.
bool writeSeedFile(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes);
