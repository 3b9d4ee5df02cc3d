// The README's recipes flown the way a person flies them, so that the rates
// the README gives can be measured again after any change.
//
// The pilot reacts 150 to 350 ms after whatever it waits for (the window, the
// end of its last key, a readout), holds each key within 20 % of the time it
// means to, and reads the readouts and verdicts as the frame draws them. The
// program is the real one: its start-up in the data folder, then the main
// loop's frame (the key poll, the frame timer, DrawFrame) through the scripted
// platform, whose clock the pilot sets to the wall time of each frame, at 60
// frames a second or uncapped (105 to 380 a second, see NextFrameMs). Nothing between two frames of the real
// binary bears on the flight but the key states seen by the next poll, and
// those are set here from the pilot's times, so this flies as the binary under
// Xvfb does, many times faster than the wall clock: 50 tries of a recipe take
// seconds to minutes instead of an hour.
//
//   cmake --build build -j6 --target zephyr_readme_pilot zephyr_data
//   build/bench/zephyr_readme_pilot build/data              # every recipe
//   build/bench/zephyr_readme_pilot build/data first-landing 50
//   build/bench/zephyr_readme_pilot build/data circuit 20 cue=23 low=25
// NAME=VALUE arguments change the circuit's plan (see PlanFromArguments), and
// require=N makes the exit status 1 unless N tries or more land at each rate;
// rate=0 flies only at 60 frames a second, rate=1 only uncapped.
//
// Each try is a forked copy of this process, so each starts as a fresh
// program; six run at once. The rates are printed per frame rate.
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "gl_capture.h"
#include "platform/scripted/scripted.h"
#include "replay/replay.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "text_capture.h"

static const int WORKERS = 6;
static const size_t FEEDBACK_FLOATS = 1 << 20; // the whole terrain and sky box, with room to spare
static const int DEFAULT_TRIES = 50;
static const int LONG_FLIGHT_TRIES = 3; // flights of several minutes, little changed by the timing

// ---- The program, frame by frame, at the pilot's wall time.

enum FrameRate { SIXTY, UNCAPPED };

struct HeldKey {
    int key;
    double from, to; // ms of wall time: held in the frames polled in [from, to)
};

static FrameRate s_rate;
static std::mt19937 s_random;
static double s_wallMs;
static double s_secondStartMs = -1e9;
static double s_baseFrameMs, s_frameMs;
static std::vector<HeldKey> s_keys;
static std::vector<DrawnText> s_texts;
static std::vector<CapturedPrimitive> s_pylonTops;
static long s_frames;
// The pilot sees the frames a 60 Hz display shows: the first frame drawn after
// each refresh. Looking is a feedback capture, and Mesa keeps about 160 kB of
// every frame drawn in feedback mode until the context goes, so the long
// recipes look less often once the timing no longer matters.
static const double DISPLAY_REFRESH_MS = 1000.0 / 60;
static double s_lookEveryMs = DISPLAY_REFRESH_MS;
static double s_lastLookMs = -1e9;
static bool s_trace; // ZEPHYR_PILOT_TRACE set: what the pilot sees, twice a second
// ZEPHYR_PILOT_FLIGHTS=FOLDER: every try's flights recorded as the main loop
// records them, the folder standing for the state folder (its flights/ and bests/).
static bool s_recorded;

static double Uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(s_random);
}

// Uncapped, each try runs at its own rate of 105 to 380 frames a second, as
// different computers do; it drifts by up to 10 % from one second to the
// next, and each frame takes within 20 % of its second's mean.
static double NextFrameMs()
{
    if (s_rate == SIXTY)
        return 1000.0 / 60;
    if (s_baseFrameMs == 0)
        s_baseFrameMs = 1000.0 / Uniform(105, 380);
    if (s_wallMs - s_secondStartMs >= 1000) {
        s_secondStartMs = s_wallMs;
        s_frameMs = s_baseFrameMs * Uniform(0.9, 1.1);
    }
    return s_frameMs * Uniform(0.8, 1.2);
}

// The colours of a pylon's top: dark red, yellow while armed, green while rounded.
static bool IsPylonTop(const CapturedVertex& vertex)
{
    const float* c = vertex.colour;
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    return near(c[2], 0) && ((near(c[0], 0.7f) && near(c[1], 0)) || (near(c[0], 0.8f) && near(c[1], 0.8f)) ||
                             (near(c[0], 0) && near(c[1], 0.8f)));
}

static double BankDegrees();
static double TrackDegrees();
static std::string Verdict();

// Reads what the frame drew: the texts (through TextsOf, from the recording
// font's marks) and the pylons' tops. The buffer is parsed here rather than by
// CaptureFeedback, which keeps every triangle of the terrain, since a flight
// is tens of thousands of frames.
static void ReadFeedback(const std::vector<GLfloat>& buffer, GLint count)
{
    const int VERTEX_FLOATS = 11; // GL_3D_COLOR_TEXTURE
    FeedbackCapture marks;
    s_pylonTops.clear();
    float section = NO_SECTION;
    for (GLint i = 0; i < count;) {
        GLuint token = (GLuint)buffer[i++];
        int vertices = 0;
        if (token == GL_PASS_THROUGH_TOKEN) {
            section = buffer[i++];
            continue;
        }
        if (token == GL_POLYGON_TOKEN)
            vertices = (int)buffer[i++];
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            vertices = 2;
        else
            vertices = 1;
        const GLfloat* first = &buffer[i];
        i += vertices * VERTEX_FLOATS;
        CapturedVertex vertex;
        std::memcpy(&vertex, first, sizeof vertex);
        bool pylonTop = token == GL_POLYGON_TOKEN && IsPylonTop(vertex);
        if (token != GL_BITMAP_TOKEN && !pylonTop)
            continue;
        CapturedPrimitive primitive{token, section, {}};
        for (int v = 0; v < vertices; v++) {
            std::memcpy(&vertex, first + v * VERTEX_FLOATS, sizeof vertex);
            primitive.vertices.push_back(vertex);
        }
        (pylonTop ? s_pylonTops : marks.primitives).push_back(primitive);
    }
    s_texts = TextsOf(marks);
}

// The frame as the main loop runs it, the window's title included.
static void RunWindowFrame()
{
    if (s_recorded)
        StartRecordingFrame();
    FrameFindings findings = RunFrame({nullptr, true, false});
    if (s_recorded)
        FinishRecordingFrame(findings);
    if (findings.title)
        SetWindowTitle(g_window, findings.title);
}

// One pass of the main loop's frame, with the keys held at this wall time.
static void FlyFrame()
{
    static std::vector<GLfloat> buffer(FEEDBACK_FLOATS);
    s_wallMs += NextFrameMs();
    SetClockMilliseconds((uint32_t)s_wallMs);
    ReleaseAllKeys();
    for (const HeldKey& held : s_keys)
        if (s_wallMs >= held.from && s_wallMs < held.to)
            HoldKey(held.key, true);
    bool look = s_wallMs - s_lastLookMs >= s_lookEveryMs - 0.5;
    if (!look) {
        // A frame nobody looks at: drawn into one pixel, since the software
        // rasteriser's time for a whole window would dwarf the flight's.
        glViewport(0, 0, 1, 1);
        RunWindowFrame();
        glViewport(0, 0, g_clientRect.right, g_clientRect.bottom);
        s_frames++;
        return;
    }
    s_lastLookMs = s_wallMs;
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    RunWindowFrame();
    GLint count = glRenderMode(GL_RENDER);
    if (count < 0) {
        std::fprintf(stderr, "the feedback buffer overflowed\n");
        std::exit(2);
    }
    ReadFeedback(buffer, count);
    s_frames++;
    static double lastTraceMs;
    if (s_trace && s_wallMs - lastTraceMs >= 500) {
        lastTraceMs = s_wallMs;
        const Vector3& p = g_aircraft.position;
        std::fprintf(stderr, "%7.2f s  x %6.1f z %6.1f  altitude %6.1f  bank %6.1f  track %6.1f  %s\n",
                     s_wallMs / 1000, p.x, p.z, p.y, BankDegrees(), TrackDegrees(), Verdict().c_str());
    }
}

// Starts the program in `folder` as a pilot answering No to full screen would.
static void StartProgram(const char* folder, FrameRate rate, unsigned seed)
{
    if (chdir(folder) != 0) {
        std::perror(folder);
        std::exit(2);
    }
    s_rate = rate;
    s_random.seed(seed);
    ScriptMessageBoxAnswers({ANSWER_NO});
    if (ShowMessageBox(nullptr, "Click Yes to go to full screen (Recommended)", "Options",
                       BOX_YES_NO_QUESTION) == ANSWER_NO)
        g_fullScreen = false;
    WindowHandle window = OpenMainWindow("Zephyr - RC Simulator", 800, 600, g_fullScreen, nullptr);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        std::exit(2);
    }
    StartUp(window);
    if (ShownMessageBoxes().size() > 1) {
        std::fprintf(stderr, "%s: \"%s\"\n", folder, ShownMessageBoxes()[1].text.c_str());
        std::exit(2);
    }
    InstallRecordingFont();
}

// ---- What the pilot sees.

static const DrawnText* TextAt(int x, int y)
{
    for (const DrawnText& drawn : s_texts)
        if (drawn.x == x && drawn.y == y)
            return &drawn;
    return nullptr;
}

// A readout's value as drawn (the readouts' value positions), NAN when not shown.
static double Reading(int x, int y)
{
    const DrawnText* drawn = TextAt(x, y);
    return drawn ? std::atof(drawn->text.c_str()) : NAN;
}
static double AirspeedReading() { return Reading(160, 500); }
static double AltitudeReading() { return Reading(350, 500); }
static double ClimbReading() { return Reading(530, 500); }
static double RaceTimeReading() { return Reading(160, 480); }
static double LapsReading() { return Reading(350, 480); }

static std::string Verdict()
{
    for (const DrawnText& drawn : s_texts)
        if (drawn.text.rfind("CRASH!", 0) == 0 || drawn.text == "Nice landing!" || drawn.text == "RACE COMPLETE")
            return drawn.text;
    return "";
}

static bool PylonTopInView()
{
    for (const CapturedPrimitive& top : s_pylonTops)
        for (const CapturedVertex& vertex : top.vertices)
            if (vertex.x >= 0 && vertex.x <= 800 && vertex.y >= 0 && vertex.y <= 600)
                return true;
    return false;
}

// The model's bank as a pilot sees it: 0 wings level, positive right wing
// down, 180 upside down.
static double BankDegrees()
{
    return std::atan2(-g_aircraft.wingAxis.y, g_aircraft.upAxis.y) * (double)DEGREES_PER_RADIAN;
}

// Direction of travel over the ground, degrees from +x towards +z (to the right).
static double TrackDegrees()
{
    return std::atan2(g_aircraft.velocity.z, g_aircraft.velocity.x) * (double)DEGREES_PER_RADIAN;
}

// ---- The pilot's hands.

static double Reaction() { return Uniform(150, 350); }
static double Held(double meantMs) { return meantMs * Uniform(0.8, 1.2); }
static const double TAP_MS = 120;

static double Now() { return s_wallMs; }

static void RunUntil(double wallMs)
{
    while (s_wallMs < wallMs)
        FlyFrame();
}

// Runs frames until `seen` holds for a drawn frame or `seconds` pass; the wall
// time of that frame, or -1.
static double WaitFor(const std::function<bool()>& seen, double seconds)
{
    double until = s_wallMs + seconds * 1000;
    while (s_wallMs < until) {
        FlyFrame();
        if (seen())
            return s_wallMs;
    }
    return -1;
}

// A key pressed at `at` and held for about `meantMs`; returns when it is let go.
static double Tap(int key, double at, double meantMs = TAP_MS)
{
    double to = at + Held(meantMs);
    s_keys.push_back({key, at, to});
    return to;
}
static void Press(int key, double at) { s_keys.push_back({key, at, 1e18}); }
static void Release(int key, double at)
{
    for (HeldKey& held : s_keys)
        if (held.key == key && held.to > at)
            held.to = at;
}

// The window is up and the first frame-rate title has come: a person looks
// at it for a moment before the first key.
static double Settle()
{
    while (RecordedTitles().empty() || RecordedTitles().back().rfind("Current Frames Per Second", 0) != 0)
        FlyFrame();
    return Now() + Uniform(1000, 2000);
}

// ---- One try: what it measured.

struct Try {
    char verdict[48] = "";
    double value[8] = {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

static void SetVerdict(Try& result, const std::string& verdict)
{
    std::snprintf(result.verdict, sizeof result.verdict, "%s", verdict.empty() ? "no verdict" : verdict.c_str());
}

// Holds Down from `at` until the verdict shows, then lets go; the readouts of
// the frame that judged the touchdown go into values 0 to 2 (mph, ft/min, ft
// from the launch point along the runway).
static void HoldDownToTheGround(Try& result, double at, double seconds = 40)
{
    Press(VKEY_DOWN, at);
    double seen = WaitFor([] { return !Verdict().empty(); }, seconds);
    SetVerdict(result, Verdict());
    if (seen < 0)
        return;
    Release(VKEY_DOWN, seen + Reaction());
    result.value[0] = AirspeedReading();
    result.value[1] = ClimbReading();
    result.value[2] = g_aircraft.position.x - (300 + g_siteLayout.freeFlightX);
}

// ---- The recipes.

// "Press 1 (engine off) while the model waits, then L, then hold Down."
static Try FirstLanding()
{
    Try result;
    double t = Tap('H', Settle());
    t = Tap('1', t + Reaction());
    t = Tap('L', t + Reaction());
    HoldDownToTheGround(result, t + Reaction());
    return result;
}

// The wording it replaced: "press L, then at once 1 and hold Down".
static Try LaunchThenEngineOff()
{
    Try result;
    double t = Tap('H', Settle());
    t = Tap('L', t + Reaction());
    t = Tap('1', t + Reaction());
    HoldDownToTheGround(result, t + Reaction());
    return result;
}

// L, then 1, then Down once the altitude readout shows `cue` or less.
static Try LaunchThenDownFromCue(double cue)
{
    Try result;
    double t = Tap('H', Settle());
    t = Tap('L', t + Reaction());
    Tap('1', t + Reaction());
    double seen = WaitFor([cue] { return AltitudeReading() <= cue; }, 30);
    HoldDownToTheGround(result, seen + Reaction());
    return result;
}

// After a first landing, "hold 1, tap R, then hold Down"; or, with
// `holdOne` false, R, then 1, then Down, as one would after an L.
static Try Relaunch(bool holdOne)
{
    Try first = FirstLanding();
    (void)first;
    double t = Now() + Reaction() + Uniform(500, 1500); // reads the verdict first
    Try result;
    if (holdOne) {
        Press('1', t);
        t = Tap('R', t + Reaction());
        t += Reaction();
        Release('1', t);
    } else {
        t = Tap('R', t);
        t = Tap('1', t + Reaction());
        t += Reaction();
    }
    RunUntil(t);
    if (!Verdict().empty()) {
        SetVerdict(result, "R did not start a flight");
        return result;
    }
    HoldDownToTheGround(result, t);
    return result;
}

// The readout at the launch point against the ground under it: values 0 and 1.
static Try AltitudeAtLaunch()
{
    Try result;
    RunUntil(Tap('H', Settle()) + 100);
    result.value[0] = AltitudeReading();
    result.value[1] = TerrainHeightAt(g_heightMap, (int)g_aircraft.position.x, (int)g_aircraft.position.z);
    SetVerdict(result, "read");
    return result;
}

// The delivered field's runway and mown field, where the site's layout has
// moved its free-flight places; at another site only a rough measure.
static bool OverRunway(const Vector3& p)
{
    Vector3 at = p - FreeFlightOffset();
    return at.x >= 250 && at.x <= 450 && at.z >= 225 && at.z <= 257;
}
static bool OverField(const Vector3& p)
{
    Vector3 at = p - FreeFlightOffset();
    return at.x >= 170 && at.x <= 730 && at.z >= 165 && at.z <= 485;
}
static bool OverLandscape(const Vector3& p) { return p.x >= 0 && p.x <= 1024 && p.z >= 0 && p.z <= 1024; }

// L alone, hands off, for up to seven minutes. Values: s after L when it
// left the runway, the field and the drawn landscape; the highest altitude
// readout; s when it first banked 30 degrees; s to the verdict; the airspeed
// and climb readouts 3 s after L.
static Try HandsOff()
{
    Try result;
    double t = Tap('H', Settle());
    double launch = t + Reaction();
    Tap('L', launch);
    RunUntil(launch);
    double highest = 0;
    auto since = [launch] { return (Now() - launch) / 1000; };
    s_lookEveryMs = 1000; // nothing to react to: the readouts are read once a second
    while (Verdict().empty() && since() < 420) {
        FlyFrame();
        const Vector3& p = g_aircraft.position;
        if (std::isnan(result.value[0]) && !OverRunway(p))
            result.value[0] = since();
        if (std::isnan(result.value[1]) && !OverField(p))
            result.value[1] = since();
        if (std::isnan(result.value[2]) && !OverLandscape(p))
            result.value[2] = since();
        highest = std::max(highest, (double)g_aircraft.position.y); // what the altitude readout shows
        if (std::isnan(result.value[4]) && std::fabs(BankDegrees()) > 30)
            result.value[4] = since() * (BankDegrees() < 0 ? -1 : 1);
        if (std::isnan(result.value[6]) && since() >= 3 && s_lastLookMs == Now()) {
            result.value[6] = AirspeedReading();
            result.value[7] = ClimbReading();
        }
    }
    result.value[3] = highest;
    result.value[5] = since();
    SetVerdict(result, Verdict());
    return result;
}

// Hands off for 5 s after L, then an arrow held for a second: the bank at
// the release and half a second later (values 0 and 1).
static Try HeldArrow()
{
    Try result;
    double t = Tap('H', Settle());
    double launch = t + Reaction();
    Tap('L', launch);
    double release = Tap(VKEY_RIGHT, launch + 5000, 1000);
    RunUntil(release);
    result.value[0] = BankDegrees();
    RunUntil(release + 500);
    result.value[1] = BankDegrees();
    result.value[2] = (release - launch - 5000) / 1000;
    SetVerdict(result, "rolled");
    return result;
}

// A circuit as a person flies it with the keyboard: one hand taps the arrow
// keys, each tap chosen from what it sees (the bank, the way the model goes,
// where it is over the field) and pressed a reaction later; no new tap until
// the last one is over and the roll it started has settled. The other hand
// keeps the altitude readout between `low` and `high` with the throttle keys.
// Right-hand, inside the hedge: out along the runway, a turn to the right,
// back along the far side, a turn to the right onto the runway line, then key
// 1 at `cutX` (or, when it is negative, as soon as the wings are level on that
// line) and Down held once the altitude readout shows `cue` or less; the
// defaults are the README's recipe. Values: the altitude,
// airspeed and climb readouts when Down was pressed; the lowest and highest
// altitude readouts from 10 s after L until the cut; the readout at the cut.
struct CircuitPlan {
    int throttleKey;
    double cutX, cue;
    double downwindZ = 400;  // ft: the far leg, 160 ft from the runway line
    double turnOutX = 560;   // ft: the first turn starts
    double turnInX = 330;    // ft: the turn onto the runway line starts
    double turnBank = 30;    // degrees
    double low = 30, high = 40; // ft on the altitude readout: the band KeepHeight keeps to; none when low is 0
};

static const double RUNWAY_LINE_Z = 241;
static const double BANK_DEADBAND = 7;        // degrees a pilot lets be
static const double SETTLED_ROLL_RATE = 15;   // degrees/s: slower than this the roll looks over
static const double TAP_MS_PER_DEGREE = 5;
static const double SHORTEST_TAP_MS = 60, LONGEST_TAP_MS = 300;

// The bank that turns the track towards the line z = lineZ flown along
// `heading` (0 along +x, 180 along -x).
static double BankToFollow(double lineZ, double heading)
{
    double rightOfLine = (g_aircraft.position.z - lineZ) * std::cos(heading / (double)DEGREES_PER_RADIAN);
    double wantedTrack = std::clamp(-rightOfLine * 0.4, -25.0, 25.0);
    double track = std::remainder(TrackDegrees() - heading, 360.0);
    return std::clamp((wantedTrack - track) * 0.8, -25.0, 25.0);
}

// The two hands: the arrow keys' and the throttle's, each free for its next
// key only when the last is over.
struct Hands {
    double arrowsFreeAt = 0, throttleFreeAt = 0;
    int throttle = 0; // the throttle key last pressed
};

// A tap towards the bank wanted, unless the bank is near enough or the model
// is still rolling that way.
static void SteerForBank(Hands& hands, double wanted)
{
    double error = wanted - BankDegrees();
    bool settling = std::fabs(g_aircraft.rollRate) > SETTLED_ROLL_RATE && g_aircraft.rollRate * error > 0;
    if (Now() < hands.arrowsFreeAt || std::fabs(error) <= BANK_DEADBAND || settling)
        return;
    double length = std::clamp(std::fabs(error) * TAP_MS_PER_DEGREE, SHORTEST_TAP_MS, LONGEST_TAP_MS);
    hands.arrowsFreeAt = Tap(error > 0 ? VKEY_RIGHT : VKEY_LEFT, Now() + Reaction(), length);
}

// One key more than the cruising throttle when the altitude readout shows
// less than `low`, one less when it shows more than `high`, and the cruising
// key again once the readout is back in the middle of the band.
static void KeepHeight(Hands& hands, double low, double high, int cruiseKey)
{
    double seen = AltitudeReading();
    double margin = (high - low) / 4;
    int key = seen < low ? cruiseKey + 1 : seen > high ? cruiseKey - 1 : 0;
    if (!key && seen > low + margin && seen < high - margin)
        key = cruiseKey;
    if (Now() < hands.throttleFreeAt || !key || key == hands.throttle)
        return;
    hands.throttleFreeAt = Tap(key, Now() + Reaction()) + Reaction();
    hands.throttle = key;
}

// L, then the cruising throttle key a reaction later; returns the time of L.
static double LaunchAtThrottle(Hands& hands, int throttleKey)
{
    double launch = Tap('H', Settle()) + Reaction();
    double t = Tap('L', launch);
    hands.throttleFreeAt = Tap(throttleKey, t + Reaction()) + Reaction();
    hands.throttle = throttleKey;
    RunUntil(launch);
    return launch;
}

static Try Circuit(const CircuitPlan& plan)
{
    Try result;
    Hands hands;
    double launch = LaunchAtThrottle(hands, plan.throttleKey);
    int leg = 0; // 0 out, 1 first turn, 2 far leg, 3 last turn, 4 the runway line
    bool cut = false, down = false;
    double lowest = 1e9, highest = -1e9;
    const double alongZ = g_siteLayout.freeFlightZ; // the site's move of the lines flown
    while (Verdict().empty() && Now() - launch < 240000) {
        FlyFrame();
        const Vector3 p = g_aircraft.position - FreeFlightOffset(); // where the delivered field has it
        double track = TrackDegrees();
        double wanted = 0;
        switch (leg) {
        case 0:
            wanted = BankToFollow(RUNWAY_LINE_Z + alongZ, 0);
            if (p.x > plan.turnOutX)
                leg = 1;
            break;
        case 1:
            wanted = plan.turnBank;
            if (std::fabs(track) > 150)
                leg = 2;
            break;
        case 2:
            wanted = BankToFollow(plan.downwindZ + alongZ, 180);
            if (p.x < plan.turnInX)
                leg = 3;
            break;
        case 3:
            wanted = plan.turnBank;
            if (std::fabs(track) < 40)
                leg = 4;
            break;
        default:
            wanted = BankToFollow(RUNWAY_LINE_Z + alongZ, 0);
        }
        SteerForBank(hands, wanted);
        double seenAltitude = AltitudeReading();
        if (!cut) {
            if (Now() - launch > 10000) {
                lowest = std::min(lowest, seenAltitude);
                highest = std::max(highest, seenAltitude);
            }
            if (plan.low > 0 && Now() - launch > 3000)
                KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
        }
        bool onFinal = leg == 4 && (plan.cutX < 0 ? std::fabs(BankDegrees()) < BANK_DEADBAND : p.x >= plan.cutX);
        if (onFinal && !cut) {
            Tap('1', std::max(Now() + Reaction(), hands.throttleFreeAt));
            cut = true;
            result.value[5] = seenAltitude;
        }
        if (cut && !down && seenAltitude <= plan.cue) {
            Press(VKEY_DOWN, Now() + Reaction());
            down = true;
            result.value[0] = seenAltitude;
            result.value[1] = AirspeedReading();
            result.value[2] = ClimbReading();
        }
    }
    result.value[3] = lowest;
    result.value[4] = highest;
    SetVerdict(result, Verdict());
    return result;
}

// The race as the README tells it: on from the start line to the left of
// the first pylon, round it to the left, back along the far side, round the
// second pylon to the left and through the start line again, ten times, the
// height kept as in the circuit. Values: s from L until a pylon's top is
// first drawn inside the window; s to the first pylon's rounding; the laps
// readout at the end; the race time readout at the end.
static const double RACE_NEAR_Z = 290, RACE_FAR_Z = 410; // ft, the two sides of the course
static const double RACE_FIRST_TURN_X = 240, RACE_SECOND_TURN_X = 630;
// Once the first pylon is in view, the pilot glances at the readouts four
// times a second: the height band is wide and the laps take minutes.
static const double RACE_CLOSE_LOOK_SECONDS = 5, RACE_GLANCE_MS = 250;

static Try Race(int throttleKey, double low, double high)
{
    Try result;
    Hands hands;
    double launch = LaunchAtThrottle(hands, throttleKey);
    auto since = [launch] { return (Now() - launch) / 1000; };
    int leg = 0; // 0 near side towards -x, 1 round the first pylon, 2 far side, 3 round the second
    const double alongZ = g_siteLayout.raceZ; // the site's move of the lines flown
    while (Verdict().empty() && since() < 900) {
        FlyFrame();
        const Vector3 p = g_aircraft.position - RaceOffset(); // where the delivered field has it
        double track = TrackDegrees();
        double wanted = 0;
        switch (leg) {
        case 0:
            wanted = BankToFollow(RACE_NEAR_Z + alongZ, 180);
            if (p.x < RACE_FIRST_TURN_X)
                leg = 1;
            break;
        case 1:
            wanted = -30;
            if (std::fabs(track) < 40)
                leg = 2;
            break;
        case 2:
            wanted = BankToFollow(RACE_FAR_Z + alongZ, 0);
            if (p.x > RACE_SECOND_TURN_X)
                leg = 3;
            break;
        default:
            wanted = -30;
            if (std::fabs(track) > 140)
                leg = 0;
        }
        SteerForBank(hands, wanted);
        if (since() > RACE_CLOSE_LOOK_SECONDS)
            s_lookEveryMs = RACE_GLANCE_MS;
        if (since() > 3)
            KeepHeight(hands, low, high, throttleKey);
        if (std::isnan(result.value[0]) && PylonTopInView())
            result.value[0] = since();
        if (std::isnan(result.value[1]) && g_pylons[0].rounded)
            result.value[1] = since();
    }
    result.value[2] = LapsReading();
    result.value[3] = RaceTimeReading();
    SetVerdict(result, Verdict());
    return result;
}

// ---- The table of recipes, the workers and the summary.

static const char* const TOUCHDOWN[] = {"touchdown mph", "touchdown ft/min", "ft from the launch point"};

// The circuit's plan, each field open to a NAME=VALUE argument after the tries.
static std::vector<std::pair<std::string, double>> s_arguments;
static double Argument(const char* name, double fallback)
{
    for (const auto& argument : s_arguments)
        if (argument.first == name)
            return argument.second;
    return fallback;
}
static CircuitPlan PlanFromArguments()
{
    CircuitPlan plan = {'3', -1, 25};
    plan.throttleKey = '0' + (int)Argument("throttle", plan.throttleKey - '0');
    plan.cutX = Argument("cut", plan.cutX);
    plan.cue = Argument("cue", plan.cue);
    plan.downwindZ = Argument("downwind", plan.downwindZ);
    plan.turnOutX = Argument("turnout", plan.turnOutX);
    plan.turnInX = Argument("turnin", plan.turnInX);
    plan.turnBank = Argument("bank", plan.turnBank);
    plan.low = Argument("low", plan.low);
    plan.high = Argument("high", plan.high);
    return plan;
}

static const char* const CIRCUIT[] = {"altitude at Down", "mph at Down", "ft/min at Down", "lowest altitude",
                                     "highest altitude", "altitude at the cut"};

struct Recipe {
    const char* name;
    const char* folder; // inside the data folder
    int tries;          // unless the command line says otherwise
    std::function<Try()> fly;
    std::vector<const char*> values; // names of the values it measures
};

static const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {"first-landing", ".", DEFAULT_TRIES, FirstLanding, {TOUCHDOWN, TOUCHDOWN + 3}},
        {"launch-then-engine-off", ".", DEFAULT_TRIES, LaunchThenEngineOff, {TOUCHDOWN, TOUCHDOWN + 3}},
        {"launch-then-down-at-24", ".", DEFAULT_TRIES, [] { return LaunchThenDownFromCue(24); }, {TOUCHDOWN, TOUCHDOWN + 3}},
        {"relaunch-holding-1", ".", DEFAULT_TRIES, [] { return Relaunch(true); }, {TOUCHDOWN, TOUCHDOWN + 3}},
        {"relaunch-then-engine-off", ".", DEFAULT_TRIES, [] { return Relaunch(false); }, {TOUCHDOWN, TOUCHDOWN + 3}},
        {"altitude-at-launch", ".", 2, AltitudeAtLaunch, {"altitude readout", "ground ft"}},
        {"hands-off", ".", LONG_FLIGHT_TRIES, HandsOff,
         {"s off the runway", "s off the field", "s off the landscape", "highest readout ft",
          "s to a 30 degree bank (- left)", "s to the end", "mph at 3 s", "ft/min at 3 s"}},
        {"held-arrow", ".", DEFAULT_TRIES, HeldArrow, {"bank at the release", "bank 0.5 s later", "s held"}},
        {"circuit", ".", DEFAULT_TRIES, [] { return Circuit(PlanFromArguments()); }, {CIRCUIT, CIRCUIT + 6}},
        {"race", "race", LONG_FLIGHT_TRIES, [] { return Race('0' + (int)Argument("throttle", 3), Argument("low", 30), Argument("high", 40)); },
         {"s until a pylon is in view", "s to the first pylon", "laps", "race time"}},
    };
    return recipes;
}

// Each try in a forked copy: a fresh program, and its own OpenGL context.
struct Child {
    pid_t pid;
    int pipeEnd; // the result comes back through it
};

static Child FlyInChild(const std::string& dataFolder, const Recipe& recipe, FrameRate rate, unsigned seed)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::exit(2);
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        StartProgram((dataFolder + "/" + recipe.folder).c_str(), rate, seed);
        Try result = recipe.fly();
        if (s_recorded)
            FinishRecording();
        ssize_t written = write(ends[1], &result, sizeof result);
        _exit(written == (ssize_t)sizeof result ? 0 : 2);
    }
    close(ends[1]);
    return {pid, ends[0]};
}

// The try's result, or why there is none.
static Try CollectChild(const Child& child)
{
    Try result;
    ssize_t got = read(child.pipeEnd, &result, sizeof result);
    close(child.pipeEnd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (got == (ssize_t)sizeof result)
        return result;
    Try failed;
    char why[48];
    if (WIFSIGNALED(status))
        std::snprintf(why, sizeof why, "the try ended by signal %d", WTERMSIG(status));
    else
        std::snprintf(why, sizeof why, "the try failed, exit status %d", WEXITSTATUS(status));
    SetVerdict(failed, why);
    return failed;
}

static std::vector<Try> FlyTries(const std::string& dataFolder, const Recipe& recipe, FrameRate rate, int tries)
{
    std::vector<Try> results(tries);
    std::vector<Child> children(tries);
    int started = 0, finished = 0;
    while (finished < tries) {
        while (started < tries && started - finished < WORKERS) {
            children[started] = FlyInChild(dataFolder, recipe, rate, 1000u * rate + started);
            started++;
        }
        results[finished] = CollectChild(children[finished]);
        finished++;
    }
    return results;
}

static void PrintSummary(const Recipe& recipe, FrameRate rate, const std::vector<Try>& results)
{
    std::printf("%s, %s:", recipe.name, rate == SIXTY ? "60 frames a second" : "uncapped");
    std::vector<std::string> verdicts;
    for (const Try& result : results)
        if (std::find(verdicts.begin(), verdicts.end(), result.verdict) == verdicts.end())
            verdicts.push_back(result.verdict);
    for (size_t i = 0; i < verdicts.size(); i++) {
        long count = std::count_if(results.begin(), results.end(),
                                   [&](const Try& result) { return verdicts[i] == result.verdict; });
        std::printf("%s %ld of %zu \"%s\"", i ? "," : "", count, results.size(), verdicts[i].c_str());
    }
    std::printf("\n");
    for (size_t v = 0; v < recipe.values.size(); v++) {
        std::vector<double> seen;
        for (const Try& result : results)
            if (!std::isnan(result.value[v]))
                seen.push_back(result.value[v]);
        if (seen.empty())
            continue;
        std::sort(seen.begin(), seen.end());
        std::printf("    %s: %.1f to %.1f, median %.1f (%zu tries)\n", recipe.values[v], seen.front(), seen.back(),
                    seen[seen.size() / 2], seen.size());
    }
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER [RECIPE [TRIES]]\nrecipes:", argv[0]);
        for (const Recipe& recipe : Recipes())
            std::fprintf(stderr, " %s", recipe.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::string dataFolder = argv[1];
    if (dataFolder[0] != '/')
        dataFolder = std::string(getcwd(nullptr, 0)) + "/" + dataFolder;
    const char* only = argc > 2 ? argv[2] : nullptr;
    int tries = argc > 3 ? std::atoi(argv[3]) : 0;
    for (int i = 4; i < argc; i++) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals) {
            std::fprintf(stderr, "not NAME=VALUE: %s\n", argv[i]);
            return 2;
        }
        s_arguments.push_back({std::string(argv[i], (size_t)(equals - argv[i])), std::atof(equals + 1)});
    }
    if (only && std::none_of(Recipes().begin(), Recipes().end(),
                             [only](const Recipe& recipe) { return std::strcmp(only, recipe.name) == 0; })) {
        std::fprintf(stderr, "no recipe \"%s\"\n", only);
        return 2;
    }
    // require=N: exit status 1 unless N tries or more land at each frame rate.
    int required = (int)Argument("require", 0);
    s_trace = std::getenv("ZEPHYR_PILOT_TRACE") != nullptr;
    if (const char* flights = std::getenv("ZEPHYR_PILOT_FLIGHTS")) {
        s_recorded = true;
        setenv("XDG_STATE_HOME", flights, 1);
    }
    // A newcomer's program: no preferences of this computer's user, every aid off.
    char config[] = "/tmp/zephyr-pilot.XXXXXX";
    if (!mkdtemp(config)) {
        std::perror("mkdtemp");
        return 2;
    }
    setenv("XDG_CONFIG_HOME", config, 1);
    bool failed = false;
    for (const Recipe& recipe : Recipes()) {
        if (only && std::strcmp(only, recipe.name) != 0)
            continue;
        for (FrameRate rate : {SIXTY, UNCAPPED}) {
            if (Argument("rate", rate) != rate)
                continue;
            std::vector<Try> results = FlyTries(dataFolder, recipe, rate, tries > 0 ? tries : recipe.tries);
            PrintSummary(recipe, rate, results);
            long landed = std::count_if(results.begin(), results.end(), [](const Try& result) {
                return std::strcmp(result.verdict, "Nice landing!") == 0;
            });
            if (landed < required) {
                std::printf("FAIL: %ld landed, fewer than the %d required\n", landed, required);
                failed = true;
            }
        }
    }
    rmdir(config);
    return failed ? 1 : 0;
}
