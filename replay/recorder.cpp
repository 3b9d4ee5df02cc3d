// The recorder: every flight, from the frame its L or R was polled in to its
// verdict, or to the next R or the program's end, kept in memory as it flies
// and written to the flights folder once it is over.
#include <ctime>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "replay/replay.h"

static const size_t FRAMES_RESERVED = 1 << 14; // about four minutes at 60 frames a second

static FlightRecording s_flight;            // the flight being recorded
static bool s_recording;
static bool s_onlyRelaunchHeld;             // every frame of it so far had R held
static bool s_launchedBefore;               // g_launched before the frame in progress
static std::vector<uint32_t> s_beforeFrame; // the flight state before the frame in progress
static FlightRecording s_lastFlight;        // the last flight that ended, for W
static bool s_haveLastFlight;

static const char* const PYLON_HIT = "CRASH! -- Hit a pylon";

static bool Held(const FrameInput& input, int virtualKey)
{
    return (input.keysDown[virtualKey / 64] >> (virtualKey % 64)) & 1;
}

static void BeginFlight()
{
    s_flight.programVersion = ZEPHYR_VERSION;
    s_flight.raceMode = g_raceMode;
    s_flight.fullThrust = g_fullThrust;
    s_flight.startState = s_beforeFrame;
    s_flight.frames.clear();
    s_flight.frames.reserve(FRAMES_RESERVED);
    s_recording = true;
    s_onlyRelaunchHeld = true;
}

static void EndFlight(const char* verdict)
{
    s_recording = false;
    s_flight.verdict = verdict;
    s_flight.terrainCheck = Fnv1a(g_heightMap, HEIGHT_MAP_BYTES);
    s_flight.finalPosition[0] = g_aircraft.position.x;
    s_flight.finalPosition[1] = g_aircraft.position.y;
    s_flight.finalPosition[2] = g_aircraft.position.z;
    std::string path;
    SaveFlightRecording(s_flight, time(nullptr), &path);
    s_lastFlight.frames.clear();
    std::swap(s_lastFlight, s_flight);
    s_haveLastFlight = true;
}

// A flight that is over lies still, so the verdict its last frame judged is
// the ground's as the aircraft lies now, or else the pylon it hit.
const char* FlightVerdict()
{
    const char* verdict = GroundContactVerdict(g_aircraft);
    return verdict ? verdict : g_flightOver ? PYLON_HIT : "no verdict";
}

void StartRecordingFrame()
{
    SaveFlightState(&s_beforeFrame);
    s_launchedBefore = g_launched;
    StartFrameInput(nullptr);
}

void FinishRecordingFrame()
{
    const FrameInput& input = EndFrameInput();
    bool relaunched = Held(input, 'R');
    if (relaunched || (Held(input, 'L') && !s_launchedBefore)) {
        // Each frame R is held in re-launches: the flight starts with the last of them.
        if (s_recording && !s_onlyRelaunchHeld)
            EndFlight(FLIGHT_RELAUNCHED);
        BeginFlight();
    }
    if (!s_recording)
        return;
    s_flight.frames.push_back({input, AircraftCheck()});
    s_onlyRelaunchHeld = s_onlyRelaunchHeld && relaunched;
    if (g_flightOver)
        EndFlight(FlightVerdict());
}

void FinishRecording()
{
    if (s_recording && !s_onlyRelaunchHeld)
        EndFlight(FLIGHT_QUIT);
    s_recording = false;
}

const FlightRecording* LastFlight() { return s_haveLastFlight ? &s_lastFlight : nullptr; }

void ForgetFlights()
{
    s_flight = FlightRecording();
    s_recording = false;
    s_lastFlight = FlightRecording();
    s_haveLastFlight = false;
    ForgetReplays();
}
