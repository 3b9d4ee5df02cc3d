// Cost of one flight-model step and of reading the settings file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "flight/aircraft.h"
#include "platform/scripted/scripted.h"

// One frame from the same banked, turning state each time (the copy is
// included), so that the figures do not drift with a chaotic flight.
static void BM_FlightChainFrame(benchmark::State& state)
{
    g_frameTime = 1.0f / 60;
    Aircraft start;
    start.aileronInput = 20;
    // Twenty steps at 1/60 s make a third of a second of flight under the aileron input before
    // timing begins.
    for (int frame = 0; frame < 20; ++frame) {
        StepFlightModel(start, true, true);
    }
    for (auto _ : state) {
        Aircraft aircraft = start;
        StepFlightModel(aircraft, true, true);
        // Nothing else reads the stepped copy, so without this the compiler could drop work being
        // timed.
        benchmark::DoNotOptimize(aircraft.bodyPoints);
    }
    g_frameTime = 0;
}
BENCHMARK(BM_FlightChainFrame);

static const char* const GOOD_SETTINGS =
    "Zephyr settings\n1\n\nBalance point (5.1 to 5.5):\n5.3\n\nWeight in ounces (15 to 20):\n16\n\n"
    "Thrust in ounces (9 to 15):\n10.56\n\nElevator trim (-3 to 15):\n4.1\n\n"
    "Aileron rate in percent (50 to 100):\n100\n\nElevator rate in percent (50 to 100):\n60\n";

static void BM_ReadSettingsFile(benchmark::State& state)
{
    // A writable array, because mkdtemp puts the real name over the X's; chdir and rmdir then use
    // it.
    char folder[] = "/tmp/zephyr-bench-XXXXXX";
    char previous[4096];
    if (!mkdtemp(folder) || !getcwd(previous, sizeof previous) || chdir(folder) != 0) {
        state.SkipWithError("no temporary working folder");
        return;
    }
    FILE* file = std::fopen("Zephyr.ini", "wb");
    std::fputs(GOOD_SETTINGS, file);
    std::fclose(file);
    ResetScriptedPlatform();
    for (auto _ : state) {
        // Each pass starts from the same values, whatever the last read left; these resets count
        // in the measured time.
        g_fullThrust = 0.66f;
        g_aircraft = Aircraft();
        ReadSettingsFile();
        benchmark::DoNotOptimize(g_aircraft.pitchInertia);
    }
    // Looked at once, after the loop, so the check itself is not timed.
    if (!ShownMessageBoxes().empty()) {
        state.SkipWithError("the settings file was not found");
    }
    // Removed while the relative name still points into the temporary folder, and before rmdir,
    // which takes only an empty one.
    std::remove("Zephyr.ini");
    if (chdir(previous) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
    rmdir(folder);
    g_fullThrust = 0.66f;
    g_raceMode = 0;
    g_aircraft = Aircraft();
}
BENCHMARK(BM_ReadSettingsFile);

BENCHMARK_MAIN();
