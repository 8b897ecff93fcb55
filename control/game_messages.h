#pragma once

#include <cstdint>

class Console;

// Each game message that passed its checks, with its sender, just before it
// is applied; none in the game (tests watch what a replay applies).
extern void (*gameMessageObserver)(int sender, const uint8_t* message);

// While recording: the message as the next replay record, at the recording
// clock.
void appendReplayRecordBy(Console& console, int sender, const uint8_t* message);
