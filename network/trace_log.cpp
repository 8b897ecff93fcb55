#include "network/trace_log.h"

#include "foundation/platform/data_path.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

// The ping workers write beside the main thread: one line at a time.
static std::mutex traceLock;

void traceLog(const char* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    std::lock_guard<std::mutex> held(traceLock);
    // Opened for each line, so that the file is whole whenever the program ends.
    FILE* file = openDataFile("Trace.txt", "a");
    if (!file)
        return;
    fprintf(file, "%s\n", line);
    fclose(file);
}
