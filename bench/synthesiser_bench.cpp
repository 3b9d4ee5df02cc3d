// Cost of the synthesiser on the audio thread: one 20 ms buffer of 48 kHz
// sound with everything sounding at once (motor, air in a dive, a crash), so
// the figure is the worst a buffer costs. Its time over the buffer's 20 ms is
// the share of one core the sound takes; "times real time" is its inverse.
#include <benchmark/benchmark.h>

#include "sound/sound.h"

static const int RATE = 48000;
static const int BUFFER = 960;

static void BM_SynthesiseBuffer(benchmark::State& state)
{
    SoundParameters parameters = SoundParameters();
    parameters.on = true;
    parameters.flying = true;
    parameters.throttle = 1;
    parameters.airspeed = 90;
    parameters.distance = 60;
    parameters.view = 1;
    SynthesiserState synthesiser;
    float samples[BUFFER];
    for (auto _ : state) {
        parameters.crashes++; // a crash starting in every buffer: the dearest event
        Synthesise(synthesiser, parameters, samples, BUFFER, RATE);
        benchmark::DoNotOptimize(samples);
    }
    // Seconds of sound made per second of the benchmark's CPU: how many times
    // faster than it plays.
    state.counters["times real time"] =
        benchmark::Counter((double)state.iterations() * BUFFER / RATE, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseBuffer);

BENCHMARK_MAIN();
