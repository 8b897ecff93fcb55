#pragma once

// One channel that plays a WAV file asynchronously (the cut-scene cues): a new
// file replaces the one playing. Silent when no audio device is open.
bool playSoundFileAsync(const char* path);
void stopSoundFile();
