// What the weather costs a frame: one flight step without air, and the step
// with the air worked out and moved on, calm, windy, gusty and with
// thermals, side by side in one run.
#include <benchmark/benchmark.h>

#include "flight/aircraft.h"
#include "weather/weather.h"

// The same banked, turning state each time, as the flight bench flies it.
static Aircraft TurningStart()
{
    g_frameTime = 1.0f / 60;
    Aircraft start;
    start.aileronInput = 20;
    for (int frame = 0; frame < 20; ++frame)
        StepFlightModel(start, true, true);
    return start;
}

static void BM_StepWithoutAir(benchmark::State& state)
{
    Aircraft start = TurningStart();
    for (auto _ : state) {
        Aircraft aircraft = start;
        StepFlightModel(aircraft, true, true);
        benchmark::DoNotOptimize(aircraft.bodyPoints);
    }
    g_frameTime = 0;
}
BENCHMARK(BM_StepWithoutAir);

// 0 calm, 1 a 10 mph wind, 2 and gusts at 100, 3 and thermals.
static void BM_StepInWeather(benchmark::State& state)
{
    Weather weather = {};
    if (state.range(0) >= 1) {
        weather.windSpeed = 10;
        weather.windFrom = 270;
    }
    if (state.range(0) >= 2)
        weather.gusts = GUSTS_MAX;
    if (state.range(0) >= 3)
        weather.thermals = true;
    Aircraft start = TurningStart();
    AirState air = {};
    for (auto _ : state) {
        Aircraft aircraft = start;
        float height = aircraft.position.y - 2;
        StepFlightModel(aircraft, true, true, AirVelocity(weather, air, aircraft.position, height));
        AdvanceAir(weather, air, g_frameTime, aircraft.speed, height);
        benchmark::DoNotOptimize(aircraft.bodyPoints);
        benchmark::DoNotOptimize(air);
    }
    g_frameTime = 0;
}
BENCHMARK(BM_StepInWeather)->DenseRange(0, 3);

BENCHMARK_MAIN();
