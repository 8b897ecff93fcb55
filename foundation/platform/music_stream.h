#pragma once

// Background music by file name. This build has no MP3 stream: nothing opens
// the gate `musicAvailable`, so every request returns at once.

extern int musicAvailable; // gate of every music operation; never set
extern int musicPlaying; // a stream is playing

void resetMusic();
int playMusic(const char* path); // 1 when the stream plays, else 0
void eraseMusic();
void shutDownMusic();
