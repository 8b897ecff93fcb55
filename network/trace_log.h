#pragma once

// The append-only trace "Trace.txt" in the current directory.
void traceLog(const char* format, ...) __attribute__((format(printf, 1, 2))); // one line in "Trace.txt", under a lock
