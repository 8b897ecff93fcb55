#pragma once

// CD-audio tracks and the compact-disc line volume. The CD device never
// opens, so every CD call returns at once; the line volume is kept here
// instead of in the system's mixer, which nothing in this build changes.

extern int cdAudioEnabled; // gate of every CD operation; the device never opens
extern int cdTrack;
extern int cdLineVolume; // start 100; used only while the gate is open
extern int cdLineLevel; // the CD line's volume control, range 0..65535

void initCDAudio();
void closeCDAudio();
void setCDVolumeBy(int volume);
void playCDTrackBy(int track);
void replayCDTrack();
void stopCDAudio();
int getCDAudioState(); // 1 playing, 2 stopped, 0 otherwise

// Music volume 0..100 onto the CD line; 0 (no error).
int setCDLineVolumeBy(int volume);
