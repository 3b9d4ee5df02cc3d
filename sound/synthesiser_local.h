// What the synthesiser's files share: the noise, the one-pole filters they
// are built from, and the voices each file plays into a buffer. Nothing
// outside sound/ includes this.
#pragma once

#include <cmath>
#include <cstdint>

#include "flight/vector_math.h"
#include "sound/sound.h"

const float TWO_PI = 6.2831853f;

// Non-numbers (a flight that has blown up) count as `fallback`.
inline float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// White noise in [-1, 1] (xorshift).
inline float Noise(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float)(int32_t)state * (1.0f / 2147483648.0f);
}

// One-pole low-pass: the coefficient for a cut-off frequency, and one step.
// Its output never jumps when the coefficient does, so a cut-off may change
// between any two samples without a click.
inline float LowPassCoefficient(float cutoff, int sampleRate)
{
    return 1 - std::exp(-TWO_PI * cutoff / (float)sampleRate);
}
inline float LowPass(float& memory, float coefficient, float input)
{
    memory += coefficient * (input - memory);
    return memory;
}

// The motor and its propeller, written over `samples`; `motorGain` and
// `airspeed` ramp across the buffer from the state's values to these.
struct MotorTargets {
    float spin;      // the spin the motor is heading for
    float gain;      // the listener's share, before the spin
    float airspeed;  // ft/s
    float doppler;   // heard over made frequency
};
void PlayMotor(SynthesiserState& state, const MotorTargets& targets, float* samples, int count, int sampleRate);

// Starts the sounds of the events counted since the last buffer (none while
// the sound is off), and adds every event sound under way to `samples`.
void StartNewEvents(SynthesiserState& state, const SoundParameters& parameters, int sampleRate);
void AddEventSounds(SynthesiserState& state, float* samples, int count, int sampleRate);
// Every event sound stops at once: for when the sound is already silent.
void SilenceEvents(SynthesiserState& state);
