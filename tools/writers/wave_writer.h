#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Canonical PCM WAV images: a 44-byte header ("RIFF", "fmt " of 16 bytes,
// "data") and the samples. Samples are given as 16-bit values, interleaved
// by channel; an 8-bit image stores them unsigned (value / 256 + 128).
std::vector<uint8_t> encodeWave(const std::vector<int16_t>& samples, int channels, int sampleRate,
                                int bitsPerSample);
bool writeWaveFile(const std::string& name, const std::vector<int16_t>& samples, int channels,
                   int sampleRate, int bitsPerSample);
