/*
 * Computes a sound sample by sample from a recipe: the shape gives a raw value, the envelope and
 * amplitude scale it, and the result is clamped to 16 bits. Phase, filter and noise state carry
 * over from one sample to the next, so samples must be made in order. All of that state is local
 * to one call.
 */
#include "tools/writers/sound_synth.h"

#include <cmath>

static float envelope(const SynthRecipe& recipe, float t)
{
    // The decay also counts from time zero, so it already lowers the level while the attack raises
    // it.
    float level = recipe.attack > 0 && t < recipe.attack ? t / recipe.attack : 1.0f;
    if (recipe.decay > 0)
        level *= expf(-t / recipe.decay);
    // A short fade at the end, so no sound stops with a click.
    float tail = recipe.seconds - t;
    if (tail < 0.005f)
        level *= tail > 0 ? tail / 0.005f : 0.0f;
    return level;
}

static float noiseValue(uint32_t& state)
{
    // The unsigned product wraps at 32 bits. The upper 24 bits divided by 2^23 give 0 to just
    // under 2, so the result lies from -1 to just under 1.
    state = state * 1664525u + 1013904223u;
    return (float)(state >> 8) / 8388608.0f - 1.0f;
}

static float squareOf(float phase)
{
    return sinf(phase) >= 0 ? 1.0f : -1.0f;
}

std::vector<int16_t> synthesizeSound(const SynthRecipe& recipe, int sampleRate)
{
    int count = (int)(recipe.seconds * sampleRate);
    std::vector<int16_t> samples(count > 0 ? count : 0);
    const float twoPi = 6.2831853f;
    uint32_t noise = recipe.seed * 2654435761u + 1;
    float phase = 0, filtered = 0;
    for (int i = 0; i < count; i++) {
        float t = (float)i / sampleRate;
        float along = recipe.seconds > 0 ? t / recipe.seconds : 0;
        float hz = recipe.startHz + (recipe.endHz - recipe.startHz) * along;
        // The phase is summed step by step because the pitch changes; sin(twoPi * hz * t) would
        // glide twice as far as the recipe asks.
        phase += twoPi * hz / sampleRate;
        float value = 0;
        switch (recipe.shape) {
        case SYNTH_TONE:
            value = sinf(twoPi * recipe.startHz * t);
            break;
        case SYNTH_SWEEP:
            value = sinf(phase);
            break;
        case SYNTH_SQUARE:
            value = 0.6f * squareOf(phase);
            break;
        case SYNTH_NOISE: {
            // One-pole low pass whose cut-off follows the glide.
            float cut = 1.0f - expf(-twoPi * hz / sampleRate);
            filtered += (noiseValue(noise) - filtered) * cut;
            value = filtered * 1.5f;
            break;
        }
        case SYNTH_HUM: {
            float wobble = 1.0f + 0.15f * sinf(twoPi * 6.0f * t);
            // The weights add up to 1.6, so the division keeps the sum within 1 before the wobble
            // adds up to 15 percent.
            value = (sinf(phase) + 0.4f * sinf(3 * phase) + 0.2f * sinf(5 * phase)) * wobble / 1.6f;
            break;
        }
        }
        float scaled = value * envelope(recipe, t) * recipe.amplitude * 32767.0f;
        // Clamped before the cast, since converting an out-of-range float to int16_t is undefined.
        samples[i] = (int16_t)(scaled > 32767 ? 32767 : scaled < -32768 ? -32768 : scaled);
    }
    return samples;
}
