#pragma once

// A fuzz target's own temporary data directory and report hooks: boxes are
// dropped and a termination throws `FuzzTerminated`, so bad input never ends
// the process.
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_box.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

struct FuzzTerminated {};

inline void fuzzNoBox(const char*, const char*) {}

inline void fuzzThrowOnTermination(int)
{
    throw FuzzTerminated();
}

inline char* fuzzWorkFolder()
{
    static char folder[] = "/tmp/vemo-fuzz-XXXXXX";
    return folder;
}

inline int fuzzRemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

inline void fuzzRemoveWorkFolder()
{
    if (chdir("/") == 0)
        nftw(fuzzWorkFolder(), fuzzRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

inline int fuzzRemoveInnerEntry(const char* path, const struct stat*, int, struct FTW* walk)
{
    return walk->level > 0 ? remove(path) : 0;
}

// Everything one input left behind, so the next one starts from nothing.
inline void clearFuzzWorkFolder()
{
    nftw(fuzzWorkFolder(), fuzzRemoveInnerEntry, 16, FTW_DEPTH | FTW_PHYS);
}

inline void enterFuzzWorkFolder()
{
    messageBoxFunction = fuzzNoBox;
    errorBoxFunction = fuzzNoBox;
    terminationFunction = fuzzThrowOnTermination;
    // The folder is thrown away: its saves need not wait for the disk.
    dataFileSync = false;
    static bool entered = false;
    if (entered)
        return;
    if (!mkdtemp(fuzzWorkFolder()) || chdir(fuzzWorkFolder()) != 0)
        abort();
    atexit(fuzzRemoveWorkFolder);
    entered = true;
}

// Runs a reader over the bytes as an open file; a fatal report ends only
// the reader.
template <typename Reader> void readFuzzBytes(const uint8_t* data, size_t size, Reader read)
{
    FILE* file = fmemopen((void*)data, size, "rb");
    if (!file)
        return;
    try {
        read(file);
    } catch (const FuzzTerminated&) {
    }
    fclose(file);
}

inline void writeFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    FILE* file = fopen(name, "wb");
    if (!file)
        abort();
    if (size)
        fwrite(data, 1, size, file);
    fclose(file);
}
