/*
 * Runs the vemo-data program, which picks a subcommand by its first argument and hands it the
 * rest. Commands, build steps and seed writers enter three lists through the constructors of
 * static objects, so main finds them filled without naming them. The build command enters the
 * target folder and runs the steps by ascending order number, while fuzz-corpus gives each chosen
 * writer a folder of its own. Exit code 2 means wrong usage and 1 a failure.
 */
#include "tools/vemo-data/registry.h"

#include "foundation/platform/data_path.h"
#include "tools/writers/data_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The entries keep the text pointers without copying the text, so registered names must live as
// long as the program, as string literals do.
struct CommandEntry {
    const char* name;
    const char* usage;
    DataCommandFunction run;
};

// Lower orders run first. Steps with equal orders keep their registration order, which C++ leaves
// unspecified between source files, so steps that depend on each other need different numbers.
struct StepEntry {
    int order;
    const char* name;
    BuildStepFunction run;
};

struct CorpusEntry {
    const char* target;
    CorpusFunction run;
};

// Function-local statics: registration runs during static initialisation.
static std::vector<CommandEntry>& commands()
{
    static std::vector<CommandEntry> list;
    return list;
}

static std::vector<StepEntry>& steps()
{
    static std::vector<StepEntry> list;
    return list;
}

static std::vector<CorpusEntry>& corpora()
{
    static std::vector<CorpusEntry> list;
    return list;
}

DataCommand::DataCommand(const char* name, const char* usage, DataCommandFunction run)
{
    commands().push_back({name, usage, run});
}

BuildStep::BuildStep(int order, const char* name, BuildStepFunction run)
{
    steps().push_back({order, name, run});
}

FuzzCorpus::FuzzCorpus(const char* target, CorpusFunction run)
{
    corpora().push_back({target, run});
}

// Makes each parent in turn: "a/b" makes "a", then "a/b". The mkdir results are ignored because a
// folder may already exist; the final stat decides. An empty path yields false.
static bool makeFolders(const std::string& path)
{
    std::string partial;
    for (size_t i = 0; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            // A leading slash arrives with nothing collected yet, so the root is skipped.
            if (!partial.empty())
                mkdir(partial.c_str(), 0755);
        }
        if (i < path.size())
            partial += path[i];
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder layout the program expects, before any step fills it.
static bool buildLayout(const std::string&)
{
    const char* folders[] = {"initdata", "stage", "Data", "save", "iftex", "sound", "music", "AutoPlay", "Interface"};
    for (const char* folder : folders)
        if (!makeDataFolder(folder))
            return false;
    return true;
}

static BuildStep layoutStep(0, "folders", buildLayout);

static int runBuild(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: vemo-data build DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!makeFolders(dir)) {
        fprintf(stderr, "vemo-data: cannot make %s\n", dir.c_str());
        return 1;
    }
    char previous[4096];
    // The starting folder is saved before entering DIR so that it can be restored; getcwd fails if
    // its path does not fit the buffer.
    if (!getcwd(previous, sizeof(previous)) || chdir(dir.c_str()) != 0) {
        fprintf(stderr, "vemo-data: cannot enter %s\n", dir.c_str());
        return 1;
    }
    keepPlayerFiles(true);
    std::vector<StepEntry> ordered = steps();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const StepEntry& a, const StepEntry& b) { return a.order < b.order; });
    int result = 0;
    // Steps run inside DIR, so their relative paths land there. The first failure ends the loop
    // with break, not return, so the starting folder is still restored.
    for (const StepEntry& step : ordered) {
        if (!step.run(".")) {
            fprintf(stderr, "vemo-data: build step %s failed\n", step.name);
            result = 1;
            break;
        }
    }
    if (chdir(previous) != 0)
        result = 1;
    return result;
}

static DataCommand buildCommand("build", "build DIR            make the sample data directory", runBuild);

bool writeSeedFile(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    return writeDataFile(folder + "/" + name, bytes.data(), bytes.size());
}

static int runCorpus(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: vemo-data fuzz-corpus DIR [TARGET]\n");
        return 2;
    }
    for (const CorpusEntry& entry : corpora()) {
        if (argc > 2 && strcmp(argv[2], entry.target))
            continue;
        std::string folder = std::string(argv[1]) + "/" + entry.target;
        if (!makeFolders(folder) || !entry.run(folder)) {
            fprintf(stderr, "vemo-data: corpus %s failed\n", entry.target);
            return 1;
        }
    }
    return 0;
}

static DataCommand corpusCommand("fuzz-corpus", "fuzz-corpus DIR [TARGET]  write the fuzz seed corpora", runCorpus);

static void usage(FILE* out)
{
    fprintf(out, "usage: vemo-data COMMAND ...\n");
    for (const CommandEntry& entry : commands())
        fprintf(out, "  vemo-data %s\n", entry.usage);
}

// A listing cut short by a full disk is a failure, not a success.
static int finishOutput(int result)
{
    // The flush brings out errors in text still buffered, and ferror remembers earlier ones.
    // Either one replaces the command's own result with 1.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "vemo-data: cannot write the output\n");
        return 1;
    }
    return result;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    if (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h") || !strcmp(argv[1], "help")) {
        usage(stdout);
        return 0;
    }
    // The command sees its own name as argv[0]: for "vemo-data build out" it gets argc 2 and "out"
    // in argv[1].
    for (const CommandEntry& entry : commands())
        if (!strcmp(entry.name, argv[1]))
            return finishOutput(entry.run(argc - 1, argv + 1));
    usage(stderr);
    return 2;
}
