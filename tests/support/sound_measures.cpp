/*
 * Measures the level and the frequency content of mono samples. The level measures walk the raw
 * samples; the frequency measures first taper them with a Hann window, so that a tone spills less
 * into distant frequencies. Single frequencies are then probed one at a time by a phasor, while
 * the share of a band comes from a full transform.
 */
#include "sound_measures.h"

#include <cmath>
#include <complex>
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
    double turn = 2 * M_PI * frequency / sampleRate;
    double stepRe = std::cos(turn), stepIm = -std::sin(turn);
    double re = 1, im = 0, sumRe = 0, sumIm = 0;
    for (double sample : windowed) {
        sumRe += sample * re;
        sumIm += sample * im;
        // Held back in a separate variable because the imaginary part below still needs the old
        // re.
        double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
    }
    return sumRe * sumRe + sumIm * sumIm;
}

// Weights rise from 0 at the first sample to 1 in the middle and fall to 0 at the last, hence the
// count - 1.
static std::vector<double> HannWindowed(const float* samples, int count)
{
    std::vector<double> windowed(count);
    for (int i = 0; i < count; i++)
        windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / (count - 1)));
    return windowed;
}

float DominantFrequency(const float* samples, int count, int sampleRate, float low, float high)
{
    std::vector<double> windowed = HannWindowed(samples, count);
    // Starts below any power, so silence settles on low; equal powers keep the lower frequency.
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

float ToneLevel(const float* samples, int count, int sampleRate, float frequency)
{
    // The window's mean is 1/2, so a sine of amplitude A sums to A * count / 4.
    return (float)(4 * std::sqrt(PowerAt(HannWindowed(samples, count), frequency, sampleRate)) / count);
}

// The power spectrum of the samples' first power-of-two stretch, bin by bin, by
// an iterative radix-2 transform.
static std::vector<double> PowerSpectrum(const float* samples, int count)
{
    // The largest power of two within count: 1000 samples use the first 512 and ignore the rest.
    int size = 1;
    while (size * 2 <= count)
        size *= 2;
    std::vector<double> windowed = HannWindowed(samples, size);
    std::vector<std::complex<double>> bins(size);
    // Stores the samples in bit-reversed order by carrying from the top bit of j downwards: for
    // size 8, j runs 0, 4, 2, 6, 1, 5, 3, 7.
    for (int i = 0, j = 0; i < size; i++) {
        bins[j] = windowed[i];
        int bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
    }
    // Each pass joins neighbouring transforms of half the length in place, which relies on the
    // reversed order.
    for (int length = 2; length <= size; length *= 2) {
        std::complex<double> turn = std::polar(1.0, -2 * M_PI / length);
        for (int start = 0; start < size; start += length) {
            std::complex<double> w = 1;
            for (int k = 0; k < length / 2; k++, w *= turn) {
                std::complex<double> a = bins[start + k], b = w * bins[start + k + length / 2];
                bins[start + k] = a + b;
                bins[start + k + length / 2] = a - b;
            }
        }
    }
    std::vector<double> power(size / 2 + 1);
    for (int k = 0; k <= size / 2; k++)
        power[k] = std::norm(bins[k]);
    return power;
}

float BandShare(const float* samples, int count, int sampleRate, float low, float high)
{
    std::vector<double> power = PowerSpectrum(samples, count);
    // One less than the number of powers is half the transform size: 513 powers mean 1024 samples,
    // or 7.8125 Hz a bin at 8000 Hz.
    double bin = (double)sampleRate / (2.0 * (double)(power.size() - 1));
    double inside = 0, total = 0;
    // Bin 0, the constant part, is left out of both sums.
    for (size_t k = 1; k < power.size(); k++) {
        total += power[k];
        double frequency = k * bin;
        if (frequency >= low && frequency < high)
            inside += power[k];
    }
    return total > 0 ? (float)(inside / total) : 0;
}
