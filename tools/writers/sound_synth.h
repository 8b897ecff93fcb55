#pragma once

#include <cstdint>
#include <vector>

// Sounds of the sample data, synthesised: tones, sweeps, noise bursts and
// engine hums, each with a linear attack and an exponential decay. Mono,
// deterministic (the noise has its own generator, seeded per recipe).

enum SynthShape {
    SYNTH_TONE, // sine at startHz
    SYNTH_SWEEP, // sine gliding from startHz to endHz
    SYNTH_SQUARE, // square gliding from startHz to endHz (alarms, beeps)
    SYNTH_NOISE, // white noise, low-passed more as endHz falls
    SYNTH_HUM // engine: a fundamental with odd harmonics and a slow wobble
};

struct SynthRecipe {
    SynthShape shape;
    float startHz;
    float endHz;
    float seconds;
    float amplitude; // 0..1 of full scale
    float attack; // seconds
    float decay; // time constant in seconds; 0 keeps the level to the end
    uint32_t seed;
};

enum { SYNTH_RATE = 22050 };

std::vector<int16_t> synthesizeSound(const SynthRecipe& recipe, int sampleRate = SYNTH_RATE);
