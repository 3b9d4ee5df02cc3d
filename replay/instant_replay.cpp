// Replays: the last flight again once it is over (W), or a saved one
// (--replay FILE), through the same frame code as the flight, with the input
// tape answering every key poll and clock reading from the recording. The
// pilot only watches: the view and readout keys are his, P pauses, Up and
// Down change the speed, W starts again, and R or L end the replay and then
// do what they always do.
#include <GL/gl.h>
#include <cstdio>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/tape/tape.h"
#include "render/scene.h"
#include "replay/replay.h"

static const float SPEEDS[] = {0.25f, 0.5f, 1, 2};
static const char* const SPEED_NAMES[] = {"quarter speed", "half speed", "normal speed", "double speed"};
static const int SPEED_COUNT = 4;
static const int NORMAL_SPEED = 2;
// The replay's own keys, in the order of ControlKey: W again, P pause, the
// Up and Down arrows faster and slower, R and L end it.
static const KeyAction CONTROL_KEYS[] = {KEY_WATCH_AGAIN, KEY_PAUSE, KEY_NOSE_DOWN, KEY_NOSE_UP, KEY_RELAUNCH, KEY_LAUNCH};
enum ControlKey { REPLAY_AGAIN, REPLAY_PAUSE, REPLAY_FASTER, REPLAY_SLOWER, REPLAY_RELAUNCH, REPLAY_LAUNCH,
                  CONTROL_KEY_COUNT };
static const int BANNER_X = 20;
static const int BANNER_Y = 10;

struct Replay {
    FlightRecording flight;
    std::vector<uint32_t> times;       // ms of each frame's first clock reading
    std::vector<uint32_t> leftBehind;  // the flight state the replay came from
    int leftRaceMode;
    float leftFullThrust;
    std::vector<uint32_t> beforeShown; // the flight state before the frame on screen
    size_t shown;                      // frames flown; the one on screen is the last of them
    double playedMs;                   // recorded time played since the first frame
    uint32_t lastLiveMs;
    int speed;                         // index into SPEEDS
    bool paused;
    bool held[CONTROL_KEY_COUNT];      // live control keys down at the last look
};
static Replay s_replay;
static bool s_showing;
static bool s_replayKeyHeld; // W down at the last live frame

static void SetKey(FrameInput& input, int virtualKey, bool down)
{
    uint64_t bit = 1ull << (virtualKey % 64);
    input.keysDown[virtualKey / 64] = down ? input.keysDown[virtualKey / 64] | bit : input.keysDown[virtualKey / 64] & ~bit;
}

// Keys that change only what is seen are the watcher's, not the recording's.
// A frame that ends a paused stretch starts from the timer its left-out
// frames would have left.
FrameFindings PlayRecordedFrame(const RecordedFrame& frame, bool draw)
{
    if (frame.stretch.framesLeftOut > 0) {
        FrameTimerState timer = ReadFrameTimer();
        timer.framesThisSecond = frame.stretch.framesThisSecond;
        timer.lastSecondMark = frame.stretch.lastSecondMark;
        SetFrameTimer(timer);
        g_frameTime = frame.stretch.frameTime;
    }
    FrameInput input = frame.input;
    for (const KeyBinding& key : KEY_TABLE)
        if (key.use == KEY_WATCHES)
            SetKey(input, key.code, IsKeyDown(key.code));
    return RunFrame({&input, draw, false});
}

// Each frame is due at its own clock reading; one with none keeps the time before it.
static std::vector<uint32_t> FrameTimes(const FlightRecording& flight)
{
    std::vector<uint32_t> times;
    uint32_t last = 0;
    for (const RecordedFrame& frame : flight.frames) {
        if (frame.input.clockCount > 0)
            last = frame.input.clock[0];
        times.push_back(last);
    }
    return times;
}

static void LookAtControlKeys(bool pressed[CONTROL_KEY_COUNT])
{
    for (int key = 0; key < CONTROL_KEY_COUNT; ++key)
        pressed[key] = PressedNow(KeyHeld(CONTROL_KEYS[key]), &s_replay.held[key]);
}

// The start state goes in just before the first frame, so that nothing
// handed over between frames (a joystick position) reaches it first.
static void FromTheLaunch()
{
    s_replay.shown = 0;
    s_replay.playedMs = 0;
    s_replay.lastLiveMs = ReadMilliseconds();
}

static void PutTheStartStateBack()
{
    g_raceMode = s_replay.flight.raceMode;
    g_fullThrust = s_replay.flight.fullThrust;
    RestoreFlightState(s_replay.flight.startState);
}

bool StartReplay(const FlightRecording& flight, std::string* problem)
{
    if (flight.startState.size() != FlightStateWords()) {
        *problem = "its start state has " + std::to_string(flight.startState.size()) + " words, this Zephyr's " +
                   std::to_string(FlightStateWords()) + ": it was recorded by another version";
        return false;
    }
    if (flight.frames.empty()) {
        *problem = "it holds no frames";
        return false;
    }
    s_replay.flight = flight;
    s_replay.times = FrameTimes(flight);
    SaveFlightState(&s_replay.leftBehind);
    s_replay.leftRaceMode = g_raceMode;
    s_replay.leftFullThrust = g_fullThrust;
    s_replay.speed = NORMAL_SPEED;
    s_replay.paused = false;
    bool pressed[CONTROL_KEY_COUNT];
    LookAtControlKeys(pressed); // the key that started it is not pressed again
    FromTheLaunch();
    s_showing = true;
    return true;
}

// Back where the replay was started, with the frame timer counting afresh:
// the replay's frames were not this display's.
static void EndReplay()
{
    RestoreFlightState(s_replay.leftBehind);
    g_raceMode = s_replay.leftRaceMode;
    g_fullThrust = s_replay.leftFullThrust;
    FrameTimerState timer = ReadFrameTimer();
    timer.framesThisSecond = 0;
    timer.lastSecondMark = (float)(ReadMilliseconds() * 0.001f);
    SetFrameTimer(timer);
    s_showing = false;
}

bool ReplayShowing() { return s_showing; }

void PollReplayKey()
{
    bool pressed = PressedNow(KeyHeld(KEY_WATCH_AGAIN), &s_replayKeyHeld);
    std::string problem;
    if (pressed && g_flightOver && LastFlight())
        StartReplay(*LastFlight(), &problem);
}

bool ShowReplayFrame(FrameFindings* shown)
{
    bool pressed[CONTROL_KEY_COUNT];
    LookAtControlKeys(pressed);
    if (s_replay.held[REPLAY_RELAUNCH] || s_replay.held[REPLAY_LAUNCH]) {
        EndReplay();
        return false;
    }
    if (pressed[REPLAY_AGAIN])
        FromTheLaunch();
    if (pressed[REPLAY_PAUSE])
        s_replay.paused = !s_replay.paused;
    if (pressed[REPLAY_FASTER] && s_replay.speed + 1 < SPEED_COUNT)
        ++s_replay.speed;
    if (pressed[REPLAY_SLOWER] && s_replay.speed > 0)
        --s_replay.speed;

    uint32_t now = ReadMilliseconds();
    if (!s_replay.paused)
        s_replay.playedMs += (double)(uint32_t)(now - s_replay.lastLiveMs) * SPEEDS[s_replay.speed];
    s_replay.lastLiveMs = now;
    size_t due = s_replay.shown;
    size_t count = s_replay.flight.frames.size();
    while (due < count && s_replay.times[due] - s_replay.times[0] <= s_replay.playedMs)
        ++due;

    const std::vector<RecordedFrame>& frames = s_replay.flight.frames;
    if (s_replay.shown == 0)
        PutTheStartStateBack();
    // Frames the display cannot keep up with are flown without being drawn;
    // a second one of them closed still gives the title its figure.
    const char* title = nullptr;
    while (s_replay.shown + 1 < due) {
        const char* closed = PlayRecordedFrame(frames[s_replay.shown++], false).title;
        title = closed ? closed : title;
    }
    if (s_replay.shown < due) {
        SaveFlightState(&s_replay.beforeShown);
        *shown = PlayRecordedFrame(frames[s_replay.shown++], true);
    } else {
        RestoreFlightState(s_replay.beforeShown);
        *shown = PlayRecordedFrame(frames[s_replay.shown - 1], true);
    }
    if (!shown->title)
        shown->title = title;
    return true;
}

void DrawReplayBanner()
{
    if (!s_showing)
        return;
    std::string banner = std::string("REPLAY - ") + SPEED_NAMES[s_replay.speed];
    if (s_replay.shown >= s_replay.flight.frames.size())
        banner = "REPLAY - the end: W to watch again, R to fly";
    else if (s_replay.paused)
        banner += " - paused";
    glDisable(GL_TEXTURE_2D);
    DrawScreenText(BANNER_X, BANNER_Y, "%s", banner.c_str());
    glEnable(GL_TEXTURE_2D);
}

static FlightRecording s_fileFlight;
static bool s_haveFileFlight;

bool LoadFlightToShow(const char* path)
{
    std::string problem;
    bool loaded = LoadFlightRecording(path, &s_fileFlight, &problem);
    if (loaded && s_fileFlight.startState.size() != FlightStateWords()) {
        loaded = false;
        problem = "recorded by another version, whose flight state this one cannot take";
    }
    if (!loaded) {
        fprintf(stderr, "zephyr: %s: %s\n", path, problem.c_str());
        return false;
    }
    // Without a height map start-up says so in its own box.
    uint32_t terrainCheck = 0;
    if (WorkingTerrainCheck(&terrainCheck) && RefuseOtherGround(path, s_fileFlight, terrainCheck))
        return false;
    if (s_fileFlight.programVersion != ZEPHYR_VERSION)
        fprintf(stderr, "zephyr: %s was recorded by Zephyr %s; this is Zephyr %s\n", path,
                s_fileFlight.programVersion.c_str(), ZEPHYR_VERSION);
    s_haveFileFlight = true;
    return true;
}

bool WatchFlightFile(const std::string& path, std::string* problem)
{
    FlightRecording flight;
    if (!LoadFlightRecording(path.c_str(), &flight, problem))
        return false;
    uint32_t terrainCheck = 0;
    if (WorkingTerrainCheck(&terrainCheck) && flight.terrainCheck != terrainCheck) {
        *problem = "flown at the " + flight.site + ", over other ground";
        return false;
    }
    return StartReplay(flight, problem);
}

const FlightRecording* FlightToShow() { return s_haveFileFlight ? &s_fileFlight : nullptr; }

void ShowFlightToShow()
{
    std::string problem;
    if (s_haveFileFlight && !StartReplay(s_fileFlight, &problem))
        fprintf(stderr, "zephyr: the recorded flight cannot be shown: %s\n", problem.c_str());
}

void ForgetReplays()
{
    s_replay = Replay();
    s_showing = false;
    s_replayKeyHeld = false;
    s_fileFlight = FlightRecording();
    s_haveFileFlight = false;
}
