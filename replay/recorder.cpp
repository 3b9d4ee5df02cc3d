// The recorder: every flight, from the frame its L or R was polled in to its
// verdict, or to the next R or the program's end, kept in memory as it flies
// and written to the flights folder once it is over.
#include <ctime>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/tape/tape.h"
#include "replay/replay.h"
#include "terrain/terrain.h"

static const size_t FRAMES_RESERVED = 1 << 14; // about four minutes at 60 frames a second

static FlightRecording s_flight;            // the flight being recorded
static bool s_recording;
static bool s_onlyRelaunchHeld;             // every frame of it so far had R held
static Vector3 s_lastPosition;              // ft, the aircraft after the flight's last frame
static std::vector<uint32_t> s_beforeFrame; // the flight state before the frame in progress
static FlightRecording s_lastFlight;        // the last flight that ended, for W
static bool s_haveLastFlight;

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
    s_flight.finalPosition[0] = s_lastPosition.x;
    s_flight.finalPosition[1] = s_lastPosition.y;
    s_flight.finalPosition[2] = s_lastPosition.z;
    std::string path;
    SaveFlightRecording(s_flight, time(nullptr), &path);
    s_lastFlight.frames.clear();
    std::swap(s_lastFlight, s_flight);
    s_haveLastFlight = true;
}

const char* FlightVerdict(const FrameFindings& findings)
{
    return findings.shown ? VerdictText(findings.shown) : "no verdict";
}

void StartRecordingFrame() { SaveFlightState(&s_beforeFrame); }

// A flight that ends with R ends where its last frame left it, not at the
// launch point the R frame put the model back to.
void FinishRecordingFrame(const FrameFindings& findings)
{
    if (findings.relaunched || findings.launched) {
        // Each frame R is held in re-launches: the flight starts with the last of them.
        if (s_recording && !s_onlyRelaunchHeld)
            EndFlight(FLIGHT_RELAUNCHED);
        BeginFlight();
    }
    if (!s_recording)
        return;
    s_flight.frames.push_back({*findings.input, AircraftCheck()});
    s_lastPosition = g_aircraft.position;
    s_onlyRelaunchHeld = s_onlyRelaunchHeld && findings.relaunched;
    if (g_flightOver)
        EndFlight(FlightVerdict(findings));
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

uint32_t AircraftCheck() { return Fnv1a(&g_aircraft, sizeof g_aircraft); }
