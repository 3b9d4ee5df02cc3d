// The recorder: every flight, from the frame its L or R was polled in to its
// verdict, or to the next R or the program's end, kept in memory as it flies
// (as the file's own few bytes a frame) and written to the flights folder
// once it is over.
#include <cstdio>
#include <ctime>

#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/tape/tape.h"
#include "replay/replay.h"
#include "terrain/terrain.h"

static FlightRecording s_flight;            // the flight being recorded: its header
static EncodedFrames s_frames;              // and its frames so far
static bool s_recording;
static bool s_onlyRelaunchHeld;             // every frame of it so far had R held
static Vector3 s_lastPosition;              // ft, the aircraft after the flight's last frame
static std::vector<uint32_t> s_beforeFrame; // the flight state before the frame in progress
static float s_frameTimeBefore;             // s, and its physics step and frame timer
static FrameTimerState s_timerBefore;
static std::vector<uint32_t> s_afterFrame;  // the flight state the frame left
static bool s_pausing;                      // the last frame kept changed only the frame timer
static uint32_t s_pausedLeftOut;            // frames of the pause the last frame kept stands for
static std::vector<uint8_t> s_lastFile;     // the file of the last flight that ended, for W
static FlightRecording s_lastFlight;        // the same, read back when W asks for it
static bool s_lastFlightRead;
static std::string s_pilot;                 // the name each new recording carries
static int s_lapsCounted;                   // racing, the laps of the flight so far
static float s_splits[(int)RACE_LAPS];      // s on the race clock as each was counted

static void BeginFlight()
{
    s_flight.programVersion = ZEPHYR_VERSION;
    s_flight.raceMode = g_raceMode;
    s_flight.fullThrust = g_fullThrust;
    s_flight.site = WorkingSiteName();
    s_flight.pilot = s_pilot;
    s_flight.ghostShown = false;
    s_flight.startState = s_beforeFrame;
    s_frames = EncodedFrames();
    s_recording = true;
    s_pausing = false;
    s_onlyRelaunchHeld = true;
    s_lapsCounted = 0;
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
    s_lastFile = EncodeFlightRecording(s_flight, s_frames);
    time_t now = time(nullptr);
    SaveFlightFile(s_lastFile, s_flight.verdict, now, &path);
    // A lesson's attempt counts once it has its result; one left unjudged by R or the menu does not.
    bool judged = s_flight.raceMode == GAME_MODE_COURSE && g_lesson.outcome != LESSON_FLYING;
    if (s_flight.raceMode == 1 || judged) {
        FlightOffer offer = {s_lapsCounted, {}, &s_lastFile, now, s_flight.verdict};
        for (int lap = 0; lap < s_lapsCounted; ++lap)
            offer.splits[lap] = s_splits[lap];
        if (judged) {
            offer.lesson = g_lesson.lesson;
            offer.result = LessonAttemptResult((LessonOutcome)g_lesson.outcome, g_lesson.trainerUsed != 0);
        }
        // After R the window already shows the next race.
        OfferFlightToBests(offer, s_flight.verdict != FLIGHT_RELAUNCHED);
    }
    // The memory a long flight took goes back, rather than waiting for a longer one.
    EncodedFrames().bytes.swap(s_frames.bytes);
    s_frames = EncodedFrames();
    FlightRecording().frames.swap(s_lastFlight.frames);
    s_lastFlightRead = false;
}

void SetRecordedPilot(const std::string& name) { s_pilot = name; }
const std::string& RecordedPilot() { return s_pilot; }

std::string FlightVerdict(const FrameFindings& findings)
{
    std::string lesson = LessonVerdict();
    if (!lesson.empty())
        return lesson;
    return findings.shown ? VerdictText(findings.shown) : "no verdict";
}

void StartRecordingFrame()
{
    SaveFlightState(&s_beforeFrame);
    s_frameTimeBefore = g_frameTime;
    s_timerBefore = ReadFrameTimer();
}

// A frame with the keys of the one before, no joystick message, and nothing
// of the flight changed but the frame timer: a paused frame, which a replay
// can pass over when the frame after it starts from the timer it left.
static bool PausedFrame(const FrameInput& input)
{
    if (s_frames.count == 0 || input.joystickCount != 0 || input.keysDown[0] != s_frames.keys[0] ||
        input.keysDown[1] != s_frames.keys[1])
        return false;
    SaveFlightState(&s_afterFrame);
    return OnlyFrameTimerMoved(s_beforeFrame, s_afterFrame);
}

// A pause of any length is kept as its last frame, which stands for the
// ones before it: the recording, and the memory it takes, stay as they were.
static void KeepFrame(const FrameFindings& findings)
{
    RecordedFrame frame = {*findings.input, AircraftCheck()};
    bool paused = !findings.launched && !findings.relaunched && PausedFrame(frame.input);
    if (paused && s_pausing) {
        s_pausedLeftOut++;
        frame.stretch = {s_pausedLeftOut, s_frameTimeBefore, s_timerBefore.framesThisSecond,
                         s_timerBefore.lastSecondMark};
        ReplaceLastFrame(&s_frames, frame);
        return;
    }
    AppendFrame(&s_frames, frame);
    s_pausing = paused;
    s_pausedLeftOut = 0;
}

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
    KeepFrame(findings);
    s_lastPosition = g_aircraft.position;
    s_flight.ghostShown = s_flight.ghostShown || ShownGhost();
    // The lap times' own memory forgets a race at R, before the recorder hears of it.
    while (s_lapsCounted < (int)g_laps && s_lapsCounted < (int)RACE_LAPS)
        s_splits[s_lapsCounted++] = g_raceElapsed;
    s_onlyRelaunchHeld = s_onlyRelaunchHeld && findings.relaunched;
    if (g_flightOver)
        EndFlight(FlightVerdict(findings).c_str());
    else if (s_frames.bytes.size() >= LONGEST_RECORDING_BYTES) {
        fprintf(stderr, "zephyr: this flight is recorded up to here: a recording holds at most %zu MB\n",
                LONGEST_RECORDING_BYTES >> 20);
        EndFlight(FLIGHT_CUT);
    }
}

void FinishRecording()
{
    if (s_recording && !s_onlyRelaunchHeld)
        EndFlight(FLIGHT_QUIT);
    s_recording = false;
}

bool RecordingFlight() { return s_recording; }

void EndRecordedFlight()
{
    if (s_recording && !s_onlyRelaunchHeld)
        EndFlight(FLIGHT_RELAUNCHED);
    s_recording = false;
}

const FlightRecording* LastFlight()
{
    std::string problem;
    if (!s_lastFlightRead && !s_lastFile.empty())
        s_lastFlightRead = DecodeFlightRecording(s_lastFile.data(), s_lastFile.size(), &s_lastFlight, &problem);
    return s_lastFlightRead ? &s_lastFlight : nullptr;
}

void ForgetFlights()
{
    s_flight = FlightRecording();
    s_frames = EncodedFrames();
    s_recording = false;
    s_pilot.clear();
    s_lastFile.clear();
    s_lastFlight = FlightRecording();
    s_lastFlightRead = false;
    ForgetReplays();
}

uint32_t AircraftCheck() { return Fnv1a(&g_aircraft, sizeof g_aircraft); }
