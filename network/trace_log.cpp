#include "network/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

static std::mutex traceLock;

void traceLog(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::lock_guard<std::mutex> hold(traceLock);
    FILE* file = fopen("Trace.txt", "a");
    if (!file)
        return;
    fprintf(file, "%s\n", line);
    fclose(file);
}
