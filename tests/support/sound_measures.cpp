/*
 * Computes level, peak and pitch of a sample buffer. The pitch search windows the samples once,
 * then scans the candidate frequencies, correlating the whole buffer with each, so its cost grows
 * with sample count times frequency range.
 */
#include "sound_measures.h"

#include <cmath>
#include <vector>

float RootMeanSquare(const float* samples, int count)
{
    double sum = 0;
    for (int i = 0; i < count; i++)
        sum += (double)samples[i] * samples[i];
    return count > 0 ? (float)std::sqrt(sum / count) : 0;
}

float LargestMagnitude(const float* samples, int count)
{
    float largest = 0;
    for (int i = 0; i < count; i++)
        largest = std::fmax(largest, std::fabs(samples[i]));
    return largest;
}

// The power at one frequency by a turning phasor, which needs no sine per sample.
static double PowerAt(const std::vector<double>& windowed, double frequency, int sampleRate)
{
    // Phase step per sample in radians: 1000 Hz at 12000 samples per second turns by π/6, a full
    // circle every 12 samples.
    double turn = 2 * M_PI * frequency / sampleRate;
    double stepRe = std::cos(turn), stepIm = -std::sin(turn);
    double re = 1, im = 0, sumRe = 0, sumIm = 0;
    for (double sample : windowed) {
        sumRe += sample * re;
        sumIm += sample * im;
        // Held in a temporary because the next line still needs the old re.
        double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
    }
    return sumRe * sumRe + sumIm * sumIm;
}

float DominantFrequency(const float* samples, int count, int sampleRate, float low, float high)
{
    std::vector<double> windowed(count);
    for (int i = 0; i < count; i++)
        windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / (count - 1)));
    // Below any possible power, so even silence selects a candidate: low, since ties keep the
    // earlier frequency.
    double best = -1;
    float bestFrequency = low;
    for (float frequency = low; frequency <= high; frequency += 1) {
        double power = PowerAt(windowed, frequency, sampleRate);
        if (power > best) {
            best = power;
            bestFrequency = frequency;
        }
    }
    return bestFrequency;
}
