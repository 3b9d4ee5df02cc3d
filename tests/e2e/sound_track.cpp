// Reads what SDL's disk audio driver wrote (48 kHz float mono) and prints, for
// each stretch of WINDOW seconds, its start in seconds, its RMS level, its
// largest sample, its strongest pitch between 40 and 800 Hz and the share of
// its power above 2 kHz: the track a test finds the flight's phases in.
// Usage: sound_track FILE WINDOW
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sound_measures.h"

static const int RATE = 48000;
static const float BRIGHT_FROM = 2000; // Hz

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: sound_track FILE WINDOW\n");
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    if (!file) {
        fprintf(stderr, "sound_track: cannot read %s\n", argv[1]);
        return 1;
    }
    int window = (int)(atof(argv[2]) * RATE);
    if (window < 64) {
        fprintf(stderr, "sound_track: window too short\n");
        return 2;
    }
    std::vector<float> samples(window);
    for (long start = 0;; start += window) {
        size_t got = fread(samples.data(), sizeof(float), window, file);
        if (got < (size_t)window)
            break;
        printf("%.3f %.6f %.6f %.0f %.4f\n", (double)start / RATE, RootMeanSquare(samples.data(), window),
               LargestMagnitude(samples.data(), window), DominantFrequency(samples.data(), window, RATE, 40, 800),
               BandShare(samples.data(), window, RATE, BRIGHT_FROM, RATE / 2));
    }
    fclose(file);
    return 0;
}
