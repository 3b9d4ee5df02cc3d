// zephyr --replay FILE --check: the recorded flight flown again without a
// window, as fast as it goes, and held to the recording frame by frame.
#include <cstdio>
#include <cstring>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "replay/replay.h"

static const char* const TERRAIN_FILE = "Terrain.raw";

static void PrintPosition(const char* label, const float (&position)[3])
{
    printf("%s %.9g %.9g %.9g\n", label, position[0], position[1], position[2]);
}

int CheckFlightFile(const char* path)
{
    FlightRecording flight;
    std::string problem;
    if (!LoadFlightRecording(path, &flight, &problem)) {
        fprintf(stderr, "zephyr: %s: %s\n", path, problem.c_str());
        return 2;
    }
    if (flight.programVersion != ZEPHYR_VERSION)
        fprintf(stderr, "zephyr: %s was recorded by Zephyr %s; this is Zephyr %s\n", path,
                flight.programVersion.c_str(), ZEPHYR_VERSION);
    FILE* terrain = OpenDataFile(TERRAIN_FILE, "rb");
    if (!terrain) {
        fprintf(stderr, "zephyr: no %s in the working folder to fly the recording over\n", TERRAIN_FILE);
        return 2;
    }
    fclose(terrain);
    LoadHeightMap(TERRAIN_FILE, HEIGHT_MAP_BYTES, g_heightMap);
    if (RefuseOtherGround(path, flight, Fnv1a(g_heightMap, HEIGHT_MAP_BYTES)))
        return 2;

    g_raceMode = flight.raceMode;
    g_fullThrust = flight.fullThrust;
    if (!RestoreFlightState(flight.startState)) {
        fprintf(stderr, "zephyr: %s: its start state has %zu words, this Zephyr's %zu: it was recorded by another version\n",
                path, flight.startState.size(), FlightStateWords());
        return 2;
    }
    size_t departure = 0; // the first frame whose aircraft differs, counted from 1
    FrameFindings last = {};
    for (size_t i = 0; i < flight.frames.size(); ++i) {
        last = PlayRecordedFrame(flight.frames[i], false);
        if (!departure && AircraftCheck() != flight.frames[i].stateCheck)
            departure = i + 1;
    }

    std::string verdict = g_flightOver ? FlightVerdict(last) : flight.verdict;
    if (!g_flightOver && flight.verdict != FLIGHT_RELAUNCHED && flight.verdict != FLIGHT_QUIT &&
        flight.verdict != FLIGHT_CUT)
        verdict = "no verdict";
    const float position[3] = {g_aircraft.position.x, g_aircraft.position.y, g_aircraft.position.z};
    printf("verdict  %s\n", verdict.c_str());
    PrintPosition("position", position);
    bool samePosition = memcmp(position, flight.finalPosition, sizeof position) == 0; // bits: NaN too
    if (verdict == flight.verdict && samePosition && !departure) {
        printf("matches the recording (%zu frames)\n", flight.frames.size());
        return 0;
    }
    printf("recorded %s\n", flight.verdict.c_str());
    PrintPosition("recorded", flight.finalPosition);
    if (departure)
        printf("differs from the recording from frame %zu of %zu on\n", departure, flight.frames.size());
    else
        printf("differs from the recording\n");
    return 1;
}
