/*
 * Uses a file's existence as a flag between processes: mark creates it, marked looks for it, both
 * in the folder set beforehand.
 */
#include "tests/support/program_marks.h"

#include <cstdio>
#include <sys/stat.h>

static std::string markFolder;

void useMarkFolder(const std::string& folder)
{
    markFolder = folder;
}

bool marked(const std::string& name)
{
    struct stat info;
    return stat((markFolder + "/" + name).c_str(), &info) == 0;
}

void mark(const std::string& name)
{
    FILE* file = fopen((markFolder + "/" + name).c_str(), "w");
    if (file)
        fclose(file);
}
