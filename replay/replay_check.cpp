// zephyr --replay FILE --check: the recorded flight flown again without a
// window, as fast as it goes, and held to the recording frame by frame.
#include <cstdio>
#include <cstring>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "replay/replay.h"

// Checks that a recorded flight still flies the same. CheckFlightFile loads the recording,
// PrepareReFlight puts the ground and starting state into the game's globals, and ReFly then steps
// those globals through the recorded frames, comparing a state check after each. The order
// matters, since ReFly takes whatever state the globals hold. The outcome goes to stdout and the
// exit code, problems to stderr.
static const char* const TERRAIN_FILE = "Terrain.raw";

// Nine significant digits tell any two different floats apart, so a last-bit difference shows in
// print.
static void PrintPosition(const char* label, const float (&position)[3])
{
    printf("%s %.9g %.9g %.9g\n", label, position[0], position[1], position[2]);
}

bool PrepareReFlight(const char* path, const FlightRecording& flight, std::string* problem)
{
    FILE* terrain = OpenDataFile(TERRAIN_FILE, "rb");
    // Opened only to find out whether the file is there, so that its absence is reported through
    // `problem`.
    if (!terrain) {
        *problem = std::string("no ") + TERRAIN_FILE + " in the working folder to fly the recording over";
        return false;
    }
    fclose(terrain);
    LoadHeightMap(TERRAIN_FILE, HEIGHT_MAP_BYTES, g_heightMap);
    uint32_t terrainCheck = Fnv1a(g_heightMap, HEIGHT_MAP_BYTES);
    // Compared before the race mode, thrust and flight state are touched, though the height map
    // has been replaced by then.
    if (terrainCheck != flight.terrainCheck) {
        *problem = OtherGroundProblem(path, flight);
        return false;
    }
    g_raceMode = flight.raceMode;
    g_fullThrust = flight.fullThrust;
    if (!RestoreFlightState(flight.startState)) {
        *problem = std::string(path) + ": its start state has " + std::to_string(flight.startState.size()) +
                   " words, this Zephyr's " + std::to_string(FlightStateWords()) +
                   ": it was recorded by another version";
        return false;
    }
    return true;
}

ReFlight ReFly(const FlightRecording& flight)
{
    ReFlight flown = {};
    FrameFindings last = {};
    for (size_t i = 0; i < flight.frames.size(); ++i) {
        last = PlayRecordedFrame(flight.frames[i], false);
        // Keeps the first differing frame, counted from 1 so that 0 can mean none: a mismatch at
        // index 0 stores 1.
        if (!flown.departure && AircraftCheck() != flight.frames[i].stateCheck)
            flown.departure = i + 1;
        // R starts the race clock afresh from its own frame; L and a resumed
        // flight count on from the frame before, as the clock does.
        if (last.relaunched)
            flown.countedTime = 0;
        else if (g_raceClockRunning && g_flying)
            flown.countedTime += g_frameTime / ReadFrameTimer().appliedClockRate;
        // Must run before flown.laps catches up: going from 1 lap to 2 fills splits[1]. The
        // RACE_LAPS bound limits the index.
        for (int lap = (int)flown.laps; lap < (int)g_laps && lap < (int)RACE_LAPS; ++lap) {
            flown.splits[lap] = g_raceElapsed;
            flown.countedSplits[lap] = flown.countedTime;
        }
        flown.laps = g_laps;
        flown.trainerFlew = flown.trainerFlew || g_aids.trainer;
    }
    flown.verdict = g_flightOver ? FlightVerdict(last) : flight.verdict;
    // A flight that isn't over borrows the recorded verdict, which stands only if it is one of
    // these three.
    if (!g_flightOver && flight.verdict != FLIGHT_RELAUNCHED && flight.verdict != FLIGHT_QUIT &&
        flight.verdict != FLIGHT_CUT)
        flown.verdict = "no verdict";
    flown.position[0] = g_aircraft.position.x;
    flown.position[1] = g_aircraft.position.y;
    flown.position[2] = g_aircraft.position.z;
    // Bitwise also means that 0 and -0 differ.
    bool samePosition = memcmp(flown.position, flight.finalPosition, sizeof flown.position) == 0; // bits: NaN too
    flown.matches = flown.verdict == flight.verdict && samePosition && !flown.departure;
    flown.raceTime = g_raceElapsed;
    flown.laps = g_laps;
    return flown;
}

// Returns 0 for a match, 1 for a difference and 2 when the flight could not be flown.
int CheckFlightFile(const char* path)
{
    FlightRecording flight;
    std::string problem;
    if (!LoadFlightRecording(path, &flight, &problem)) {
        fprintf(stderr, "zephyr: %s: %s\n", path, problem.c_str());
        return 2;
    }
    // Another version is only a warning; the flight is still tried.
    if (flight.programVersion != ZEPHYR_VERSION)
        fprintf(stderr, "zephyr: %s was recorded by Zephyr %s; this is Zephyr %s\n", path,
                flight.programVersion.c_str(), ZEPHYR_VERSION);
    if (!PrepareReFlight(path, flight, &problem)) {
        fprintf(stderr, "zephyr: %s\n", problem.c_str());
        return 2;
    }
    ReFlight flown = ReFly(flight);
    printf("verdict  %s\n", flown.verdict.c_str());
    PrintPosition("position", flown.position);
    if (flown.matches) {
        printf("matches the recording (%zu frames)\n", flight.frames.size());
        return 0;
    }
    printf("recorded %s\n", flight.verdict.c_str());
    PrintPosition("recorded", flight.finalPosition);
    // With no departure, the verdict or the final position differs.
    if (flown.departure)
        printf("differs from the recording from frame %zu of %zu on\n", flown.departure, flight.frames.size());
    else
        printf("differs from the recording\n");
    return 1;
}
