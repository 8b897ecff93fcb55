#pragma once

// One program per data directory: an advisory lock on a file there, held for
// the life of the process. True when another running program holds it.
bool isAnotherInstanceRunning();
