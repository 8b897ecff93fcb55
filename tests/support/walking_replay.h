#pragma once

#include "tools/writers/replay_writer.h"

// A recording of three seconds: two machines walk side by side.
ReplayWriter walkingReplay();
