// libFuzzer target for the settings reader: any bytes as "Zephyr.ini". The
// reader must neither read nor write out of bounds, and whatever the file
// holds, every parameter it sets is a finite number inside its range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "flight/aircraft.h"
#include "platform/platform.h"

// The reader's only platform service; the fuzzer always has the file.
MessageBoxAnswer ShowMessageBox(WindowHandle, const char*, const char*, MessageBoxKind) { return ANSWER_OK; }

static bool Within(float value, float lower, float upper)
{
    return std::isfinite(value) && value >= lower && value <= upper;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/zephyr-settings-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = fopen("Zephyr.ini", "wb");
    if (!file)
        abort();
    fwrite(data, 1, size, file);
    fclose(file);

    g_aircraft = Aircraft();
    g_raceMode = 0;
    g_fullThrust = 0.66f;
    ReadSettingsFile();

    const Aircraft& a = g_aircraft;
    bool sound = (g_raceMode == 0 || g_raceMode == 1) && Within(g_fullThrust, 9 / 16.0f, 15 / 16.0f + 1e-6f) &&
                 Within(a.thrust, 0, 1) && Within(a.weightForce.y, 15 / 16.0f, 20 / 16.0f + 1e-6f) &&
                 Within(a.mass, 0.0292f, 0.0391f) && Within(a.weightArm, 0, 60) &&
                 Within(a.pitchInertia, 0.2f, 1) && Within(a.rollInertia, 0.24f, 1) &&
                 Within(a.elevatorTrim, -3, 15) && Within(a.aileronRate, 0.5f, 1) &&
                 Within(a.elevatorRate, 0.5f, 1);
    // The constructed aircraft (no value read) also passes these bounds.
    if (!sound)
        abort();
    return 0;
}
