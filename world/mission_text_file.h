#pragma once

#include "world/mission.h"

#include <cstddef>
#include <cstdint>

// A zone's mission texts, one file per language beside the zone file:
// "<stem>-messages-eng.txt" and "<stem>-messages-kor.txt" (KS X 1001).
// Lines end with LF (a CR before it is dropped); blank lines and lines
// beginning with '#' are ignored. Entries:
//   speaker <index> <name>     defines speaker 0..99
//   text <index>               defines text 0..999, empty until its lines
//   > <line>                   the next line of the latest text (at most 4,
//                              each of at most 64 bytes; ">" alone is empty)
// The reader fills the tables it is given (the caller clears them) and
// returns 0 with the number of the first bad line when the file is damaged.

enum { MISSION_TEXT_LINE_LENGTH = MISSION_TEXT_LINE_SIZE - 1, SPEAKER_NAME_LENGTH = SPEAKER_ENTRY_DATA - 1 };

int readMissionTextsFrom(const uint8_t* bytes, size_t size, SpeakerEntry* speakers, MissionText* texts,
                         int* badLine);
