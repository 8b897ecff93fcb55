// Runs a fuzz target over every file of a corpus folder (or the files given),
// so the seeds are replayed under the sanitizers by the test suite.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// Defined by the one fuzz target this main is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool runFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    // Each chunk is appended at the length actually read, so a short last chunk adds no stale
    // bytes. An empty file reaches the target with size 0, where the data pointer may be null.
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

int main(int argc, char** argv)
{
    int files = 0;
    for (int i = 1; i < argc; i++) {
        struct stat st;
        if (stat(argv[i], &st) != 0) {
            fprintf(stderr, "missing %s\n", argv[i]);
            return 1;
        }
        if (!S_ISDIR(st.st_mode)) {
            // The bool adds 1 for a file that ran and 0 for one that could not be opened.
            files += runFile(argv[i]);
            continue;
        }
        DIR* dir = opendir(argv[i]);
        while (struct dirent* entry = readdir(dir)) {
            // Skips "." and ".." along with hidden files.
            if (entry->d_name[0] == '.')
                continue;
            if (!runFile(std::string(argv[i]) + "/" + entry->d_name))
                return 1;
            files++;
        }
        closedir(dir);
    }
    printf("replayed %d inputs\n", files);
    // A run that replayed nothing fails, so an empty corpus folder cannot pass as a success.
    return files > 0 ? 0 : 1;
}
