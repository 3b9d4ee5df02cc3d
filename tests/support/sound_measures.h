// Measures of a stretch of mono samples, for the tests that listen to the
// synthesiser and to the sound the program wrote.
#pragma once

float RootMeanSquare(const float* samples, int count);
float LargestMagnitude(const float* samples, int count);
// The frequency between `low` and `high` Hz, in 1 Hz steps, of the strongest
// spectral line of the samples under a Hann window.
float DominantFrequency(const float* samples, int count, int sampleRate, float low, float high);
// The amplitude of the sine at `frequency` Hz in the samples, under a Hann
// window: 1 for a full-scale sine there, near 0 where there is none.
float ToneLevel(const float* samples, int count, int sampleRate, float frequency);
// The share of the samples' power between `low` and `high` Hz, from 0 to 1.
float BandShare(const float* samples, int count, int sampleRate, float low, float high);
