#pragma once

// The append-only trace log "Trace.txt" of the network: send and receive
// failures of the session and the ping results.
void traceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
