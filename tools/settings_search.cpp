// Searches the airframe values the settings files are delivered with, by
// flying the program's own start-up, key handling and frame steps (all of a
// frame but its drawing: search_flight.cpp), on the generated terrain, as a
// keyboard pilot would fly it.
//
// Reproduce the table (about 15 minutes on 6 processes):
//   cmake --build build -j6 --target zephyr_settings_search zephyr_data
//   build/tools/zephyr_settings_search build/data/Terrain.raw 6
// Further arguments name candidates to measure instead of the grid, each
// "balance/weight/thrust/trim/aileron/elevator". The grid's circuits are
// flown only by the best from the launch; the delivered values came from a
// second run round what the grid found best (about 2 minutes):
//   c="5.3/16/10.56/4.1/100/60 5.375/15/10.5/13.5/50/50"
//   for b in 5.3 5.325 5.35 5.375 5.4; do for t in 9 10 11; do
//   for trim in 13 13.5 14 14.5 15; do for a in 50 100; do c="$c $b/15/$t/$trim/$a/50"
//   done; done; done; done
//   build/tools/zephyr_settings_search build/data/Terrain.raw 6 $c
//
// Each candidate is flown at 60 frames a second:
//   a) hands off from the launch point at full throttle for 20 s;
//   b) the landing from the launch: key 1 right after L, then Down held from
//      an altitude (or a moment) that is swept; the widest window that lands;
//   c) 1 s of Right from hands-off flight at 5 s, then released for 10 s;
//   d) nine right-hand circuits of different sizes flown with the arrow and
//      throttle keys, each ending in a straight final: key 1 over the near
//      end of the runway, Down held from a swept altitude; the window that
//      lands after every circuit;
//   e) the straight approach the delivered-settings test flies, with the
//      same sweep of the Down altitude.
// The grid: balance 5.1 to 5.5 by 0.05 in, weight 15 to 20 by 1 oz, thrust 9
// to 15 by 1 oz and trim -3 to 15 by 0.5 are flown hands off; those that fly
// 20 s more than 10 ft clear of the ground are tried with elevator rates 50
// to 100 by 10 percent for the landing from the launch; the three best for
// each thrust fly the circuits with aileron rates 50, 75 and 100 percent.
// The five best and the reference values are flown again at 30 and 144
// frames a second and from the race launch state; the best twenty are
// listed. Processes share nothing: the program's state is global, so each
// worker is a forked copy with its own.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "tools/search_flight.h"

static const char* const NICE_LANDING = "Nice landing!";

// By the text: the verdict is a constant of another file.
static bool Landed(const char* verdict)
{
    return verdict && std::strcmp(verdict, NICE_LANDING) == 0;
}

static float Clearance(const Aircraft& aircraft)
{
    return aircraft.position.y - (float)TerrainHeightAt(g_heightMap, (int)aircraft.position.x, (int)aircraft.position.z);
}

static float BankDegrees()
{
    return g_aircraft.bankAngle * DEGREES_PER_RADIAN;
}

// Direction of travel over the ground, degrees from +x towards +z.
static float TrackDegrees()
{
    return std::atan2(g_aircraft.velocity.z, g_aircraft.velocity.x) * DEGREES_PER_RADIAN;
}

struct Touchdown {
    const char* verdict = nullptr; // nullptr: no contact within the time
    float seconds = 0;
    float x = 0, speed = 0, climb = 0, pitch = 0;
};

// Flies from the start-up state with the launch key, then the pilot's keys
// until a verdict or the time limit. The pilot sees the aircraft after each frame.
template <typename Pilot>
static Touchdown Fly(float seconds, Pilot pilot)
{
    StartProgram();
    Keys launch;
    launch.Hold('L');
    StepFrame(launch);
    int frames = (int)std::lround(seconds / g_frameSeconds);
    for (int frame = 1; frame <= frames; frame++) {
        float time = frame * g_frameSeconds;
        Keys keys;
        pilot(time, keys);
        const Aircraft before = g_aircraft;
        const char* verdict = StepFrame(keys);
        if (verdict) {
            Touchdown touchdown;
            touchdown.verdict = verdict;
            touchdown.seconds = time;
            touchdown.x = before.position.x;
            touchdown.speed = before.speed;
            touchdown.climb = before.velocity.y;
            touchdown.pitch = before.pitchAngle * DEGREES_PER_RADIAN;
            return touchdown;
        }
    }
    return Touchdown();
}

// ---- The measures.

struct HandsOff {
    float contactSeconds;  // 99 when none within 20 s
    const char* verdict;
    float lowestClearance; // ft above the ground after the first second
    float speed, climb, pitch; // mean over the last 5 s
};

static const float HANDS_OFF_SECONDS = 20;

static HandsOff MeasureHandsOff()
{
    HandsOff result = {99, "none", 1e9f, 0, 0, 0};
    int samples = 0;
    Touchdown touchdown = Fly(HANDS_OFF_SECONDS, [&](float time, Keys&) {
        if (time > 1)
            result.lowestClearance = std::min(result.lowestClearance, Clearance(g_aircraft));
        if (time > HANDS_OFF_SECONDS - 5) {
            result.speed += g_aircraft.speed;
            result.climb += g_aircraft.velocity.y;
            result.pitch += g_aircraft.pitchAngle * DEGREES_PER_RADIAN;
            samples++;
        }
    });
    if (touchdown.verdict) {
        result.contactSeconds = touchdown.seconds;
        result.verdict = touchdown.verdict;
    }
    if (samples > 0) {
        result.speed /= samples;
        result.climb /= samples;
        result.pitch /= samples;
    }
    return result;
}

// The widest run of neighbouring grid values that land, and how many a pilot
// off by up to `error` either way from its middle would still land.
struct Window {
    float low = 0, high = -1; // empty when high < low
    float width() const { return high >= low ? high - low : 0; }
};

static Window WidestRun(const std::vector<float>& values, const std::vector<bool>& lands)
{
    Window best, run;
    bool inRun = false;
    for (size_t i = 0; i < values.size(); i++) {
        if (lands[i]) {
            if (!inRun)
                run.low = values[i];
            run.high = values[i];
            inRun = true;
            if (run.width() > best.width() || best.high < best.low)
                best = run;
        } else {
            inRun = false;
        }
    }
    return best;
}

static std::vector<float> Steps(float from, float to, float step)
{
    std::vector<float> values;
    for (int i = 0; from + i * step <= to + 1e-4f; i++)
        values.push_back(from + i * step);
    return values;
}

// Key 1 in the first frame after the launch, then Down held once the
// altitude readout is at or below `downAltitude` (or from `downSeconds`).
static Touchdown LandFromLaunch(float downAltitude, float downSeconds)
{
    bool holding = false;
    return Fly(30, [&](float time, Keys& keys) {
        if (time <= g_frameSeconds * 1.5f)
            keys.Hold('1');
        if (g_aircraft.position.y <= downAltitude || time >= downSeconds)
            holding = true;
        if (holding)
            keys.Hold(VKEY_DOWN);
    });
}

struct LaunchLanding {
    Window byAltitude;  // ft
    Window bySeconds;   // s after the launch
    Touchdown middle;   // the landing from the middle of the altitude window
};

static LaunchLanding MeasureLaunchLanding()
{
    LaunchLanding result;
    std::vector<float> altitudes = Steps(4, 36, 0.25f);
    std::vector<bool> lands;
    for (float altitude : altitudes)
        lands.push_back(Landed(LandFromLaunch(altitude, 1e9f).verdict));
    result.byAltitude = WidestRun(altitudes, lands);
    std::vector<float> moments = Steps(0, 6, 0.05f);
    lands.clear();
    for (float moment : moments)
        lands.push_back(Landed(LandFromLaunch(-1e9f, moment).verdict));
    result.bySeconds = WidestRun(moments, lands);
    if (result.byAltitude.high >= result.byAltitude.low)
        result.middle = LandFromLaunch((result.byAltitude.low + result.byAltitude.high) / 2, 1e9f);
    return result;
}

struct Roll {
    float bankAtRelease;  // degrees, positive right wing high
    float largestBank;    // degrees either way in the 10 s after release
    float bankAfter;      // degrees, 10 s after release
    float heightChange;   // ft over those 10 s
    float secondsTo60;    // from the release until the bank passes 60 degrees; 99 never
    const char* verdict;  // a contact in that time, or "none"
};

static Roll MeasureRoll()
{
    const float pressAt = 5, releaseAt = 6, watchUntil = 16;
    Roll result = {0, 0, 0, 0, 99, "none"};
    float heightAtRelease = 0;
    Touchdown touchdown = Fly(watchUntil, [&](float time, Keys& keys) {
        if (time >= pressAt && time < releaseAt)
            keys.Hold(VKEY_RIGHT);
        if (std::fabs(time - releaseAt) < g_frameSeconds / 2) {
            result.bankAtRelease = BankDegrees();
            heightAtRelease = g_aircraft.position.y;
        }
        if (time >= releaseAt) {
            result.largestBank = std::max(result.largestBank, std::fabs(BankDegrees()));
            if (result.largestBank > 60 && result.secondsTo60 == 99)
                result.secondsTo60 = time - releaseAt;
            result.bankAfter = BankDegrees();
            result.heightChange = g_aircraft.position.y - heightAtRelease;
        }
    });
    if (touchdown.verdict)
        result.verdict = touchdown.verdict;
    return result;
}

// A keyboard pilot flying a right-hand circuit: taps the arrow keys to hold a
// bank that turns the track towards the leg's heading, holds height with the
// throttle keys, and on the final leg along the runway line closes the
// throttle at `cutX` and holds Down from `downAltitude`.
struct CircuitPilot {
    float cutX, downAltitude;
    float downwindZ = 400;  // ft; inside the mown field, a turn at the bank limit is about 130 ft across
    float turnInX = 330;    // ft, downwind ends and the turn to final starts
    int leg = 0; // 0 climb-out, 1 turn to downwind, 2 downwind, 3 turn to final, 4 final
    bool cut = false, holding = false, throttleSet = false;

    static constexpr float CIRCUIT_LOW = 30, CIRCUIT_HIGH = 60;  // ft
    static constexpr float RUNWAY_Z = 241;
    static constexpr float TURN_OUT_X = 520;     // climb-out ends, first turn starts
    static constexpr float BANK_LIMIT = 25;      // degrees
    static constexpr float BANK_DEADBAND = 3;

    void HoldBank(float wanted, Keys& keys)
    {
        // Positive bank is the right wing high, so a right turn wants it negative.
        float bank = BankDegrees();
        if (bank > wanted + BANK_DEADBAND)
            keys.Hold(VKEY_RIGHT);
        else if (bank < wanted - BANK_DEADBAND)
            keys.Hold(VKEY_LEFT);
    }
    // Follows the line z = lineZ, flown along +x (heading 0) or -x (180).
    // Track angles grow in a right turn whichever way the line runs.
    void FollowLine(float lineZ, float heading, Keys& keys)
    {
        float rightOfLine = (g_aircraft.position.z - lineZ) * std::cos(heading / DEGREES_PER_RADIAN);
        float wantedTrack = std::max(-30.0f, std::min(30.0f, -rightOfLine * 0.6f));
        float track = std::remainder(TrackDegrees() - heading, 360.0f);
        float bank = std::max(-BANK_LIMIT, std::min(BANK_LIMIT, -(wantedTrack - track) * 0.8f));
        HoldBank(bank, keys);
    }
    void HoldHeight(Keys& keys)
    {
        // Set once and left, as a pilot would; changed only when the height
        // runs out of its band, since every throttle step starts a long
        // pitch oscillation.
        float y = g_aircraft.position.y;
        if (!throttleSet)
            keys.Hold('3');
        else if (y < CIRCUIT_LOW)
            keys.Hold('4');
        else if (y > CIRCUIT_HIGH)
            keys.Hold('2');
        throttleSet = true;
    }
    void operator()(float, Keys& keys)
    {
        const Vector3& p = g_aircraft.position;
        float track = TrackDegrees();
        switch (leg) {
        case 0:
            FollowLine(RUNWAY_Z, 0, keys);
            HoldHeight(keys);
            if (p.x > TURN_OUT_X)
                leg = 1;
            break;
        case 1:
            HoldBank(-BANK_LIMIT, keys);
            HoldHeight(keys);
            if (std::fabs(track) > 150 && p.z > downwindZ - 60)
                leg = 2;
            break;
        case 2:
            FollowLine(downwindZ, 180, keys);
            HoldHeight(keys);
            if (p.x < turnInX)
                leg = 3;
            break;
        case 3:
            HoldBank(-BANK_LIMIT, keys);
            HoldHeight(keys);
            if (std::fabs(track) < 30 && p.z < RUNWAY_Z + 60)
                leg = 4;
            break;
        default:
            FollowLine(RUNWAY_Z, 0, keys);
            if (p.x >= cutX)
                cut = true;
            if (!cut)
                HoldHeight(keys);
            else
                keys.Hold('1');
            if (cut && p.y <= downAltitude)
                holding = true;
            if (holding)
                keys.Hold(VKEY_DOWN);
        }
    }
};

static const float RUNWAY_NEAR_END_X = 250;  // ft, where the final crosses onto the runway

// Circuits of different sizes, as different pilots fly them: downwind leg
// z and the x where the turn to final starts.
static const float CIRCUITS[][2] = {{380, 300}, {380, 330}, {380, 360}, {400, 300}, {400, 330},
                                    {400, 360}, {420, 300}, {420, 330}, {420, 360}};

struct CircuitLanding {
    bool flown;           // every circuit reached its final leg
    Window everyCircuit;  // ft, Down from there lands after every circuit (key 1 at the runway's near end)
    float meanWidth;      // ft, of each circuit's own widest window
    Touchdown middle;     // the landing from the middle of everyCircuit, after the middle circuit
};

static CircuitLanding MeasureCircuitLanding()
{
    CircuitLanding result = {true, Window(), 0, Touchdown()};
    std::vector<float> altitudes = Steps(4, 40, 0.5f);
    std::vector<bool> always(altitudes.size(), true);
    for (const auto& circuit : CIRCUITS) {
        // Whether the circuit reaches its final leg at all, throttle never cut.
        CircuitPilot probe{1e9f, -1e9f, circuit[0], circuit[1]};
        Fly(120, [&](float time, Keys& keys) {
            if (probe.leg < 4)
                probe(time, keys);
        });
        if (probe.leg != 4) {
            result.flown = false;
            return result;
        }
        std::vector<bool> lands;
        for (size_t i = 0; i < altitudes.size(); i++) {
            CircuitPilot pilot{RUNWAY_NEAR_END_X, altitudes[i], circuit[0], circuit[1]};
            lands.push_back(Landed(Fly(120, pilot).verdict));
            always[i] = always[i] && lands.back();
        }
        result.meanWidth += WidestRun(altitudes, lands).width() / (sizeof CIRCUITS / sizeof CIRCUITS[0]);
    }
    result.everyCircuit = WidestRun(altitudes, always);
    if (result.everyCircuit.high >= result.everyCircuit.low) {
        CircuitPilot pilot{RUNWAY_NEAR_END_X, (result.everyCircuit.low + result.everyCircuit.high) / 2};
        result.middle = Fly(120, pilot);
    }
    return result;
}

// A straight final without the circuit, as the delivered-settings test flies
// it: 12 s straight out from the launch at 60 percent power to settle, then
// set back to the west end of the field keeping height and motion; key 1
// over the runway's near end, Down from `downAltitude`.
static Touchdown LandFromStraightApproach(float downAltitude)
{
    const float settleSeconds = 12, setBackX = 200;
    bool setBack = false, cut = false, holding = false;
    return Fly(60, [&](float time, Keys& keys) {
        if (time <= g_frameSeconds * 1.5f)
            keys.Hold('3');
        if (!setBack && time >= settleSeconds) {
            g_aircraft.position.x = setBackX;
            setBack = true;
        }
        if (setBack && !cut && g_aircraft.position.x >= RUNWAY_NEAR_END_X) {
            keys.Hold('1');
            cut = true;
        }
        if (cut && g_aircraft.position.y <= downAltitude)
            holding = true;
        if (holding)
            keys.Hold(VKEY_DOWN);
    });
}

static Window MeasureStraightApproach()
{
    std::vector<float> altitudes = Steps(4, 40, 0.5f);
    std::vector<bool> lands;
    for (float altitude : altitudes)
        lands.push_back(Landed(LandFromStraightApproach(altitude).verdict));
    return WidestRun(altitudes, lands);
}

// ---- The search.

struct Result {
    Settings settings;
    HandsOff handsOff;
    LaunchLanding launch;
    Roll roll;
    CircuitLanding circuit;
    Window straightApproach; // ft, Down from there lands
};

static bool Survives(const HandsOff& handsOff)
{
    return handsOff.contactSeconds >= HANDS_OFF_SECONDS && handsOff.lowestClearance > 10;
}

// Runs `work` on every item in `workers` forked processes; each result comes
// back through a pipe as raw bytes (the records hold only numbers and
// pointers to string constants, which the forked copies share).
template <typename Item, typename Out, typename Work>
static std::vector<Out> RunForked(const std::vector<Item>& items, int workers, Work work)
{
    std::vector<Out> results(items.size());
    std::vector<int> pipes, children;
    for (int w = 0; w < workers; w++) {
        int fds[2];
        if (pipe(fds) != 0)
            std::exit(1);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            // Each worker writes its settings file in a folder of its own.
            char folder[] = "zephyr_search_XXXXXX";
            if (!mkdtemp(folder) || chdir(folder) != 0)
                _exit(1);
            for (size_t i = w; i < items.size(); i += workers) {
                Out out = work(items[i]);
                if (write(fds[1], &out, sizeof out) != (ssize_t)sizeof out)
                    _exit(1);
            }
            _exit(0);
        }
        close(fds[1]);
        pipes.push_back(fds[0]);
        children.push_back(child);
    }
    for (int w = 0; w < workers; w++) {
        for (size_t i = w; i < items.size(); i += workers) {
            char* bytes = (char*)&results[i];
            size_t got = 0;
            while (got < sizeof(Out)) {
                ssize_t n = read(pipes[w], bytes + got, sizeof(Out) - got);
                if (n <= 0)
                    std::exit(1);
                got += n;
            }
        }
        close(pipes[w]);
        waitpid(children[w], nullptr, 0);
    }
    return results;
}

static std::string Name(const Settings& s)
{
    char text[96];
    std::snprintf(text, sizeof text, "%g/%g/%g/%g/%g/%g", s.balance, s.weight, s.thrust, s.trim, s.aileron, s.elevator);
    return text;
}

static std::string WindowText(const Window& window, const char* unit)
{
    if (window.high < window.low)
        return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%g-%g %s", window.low, window.high, unit);
    return text;
}

static Window ApproachWindow(const Result& r);

static void PrintResult(const Result& r)
{
    const HandsOff& h = r.handsOff;
    std::printf("%-28s ", Name(r.settings).c_str());
    if (h.contactSeconds < 99)
        std::printf("| contact %.2f s (%s) ", h.contactSeconds, h.verdict);
    else
        std::printf("| no contact, low %.1f ft, %.1f ft/s %+.1f ft/s pitch %.0f ", h.lowestClearance, h.speed, h.climb,
                    h.pitch);
    std::printf("| Down from %s (%.2f), from %s ", WindowText(r.launch.byAltitude, "ft").c_str(),
                r.launch.byAltitude.width(), WindowText(r.launch.bySeconds, "s").c_str());
    if (r.launch.middle.verdict)
        std::printf("[td %.1f ft/s %.1f ft/s x %.0f] ", r.launch.middle.speed, r.launch.middle.climb, r.launch.middle.x);
    std::printf("| roll %.0f -> max %.0f (60 after %.1f s) end %.0f dh %.0f %s ", r.roll.bankAtRelease,
                r.roll.largestBank, r.roll.secondsTo60, r.roll.bankAfter, r.roll.heightChange, r.roll.verdict);
    std::printf("| straight approach: Down from %s ", WindowText(r.straightApproach, "ft").c_str());
    if (!r.circuit.flown) {
        std::printf("| circuit not flown\n");
        return;
    }
    std::printf("| 9 circuits, 1 at runway: Down from %s lands after all, each %.1f ft wide",
                WindowText(r.circuit.everyCircuit, "ft").c_str(), r.circuit.meanWidth);
    if (r.circuit.middle.verdict)
        std::printf(" [td %.1f ft/s %.1f ft/s x %.0f]", r.circuit.middle.speed, r.circuit.middle.climb,
                    r.circuit.middle.x);
    std::printf(" | both approaches: Down from %s\n", WindowText(ApproachWindow(r), "ft").c_str());
}

static Settings ParseSettings(const char* text)
{
    Settings s;
    if (std::sscanf(text, "%f/%f/%f/%f/%f/%f", &s.balance, &s.weight, &s.thrust, &s.trim, &s.aileron, &s.elevator) != 6) {
        std::fprintf(stderr, "not a candidate: %s\n", text);
        std::exit(2);
    }
    return s;
}

static Result MeasureAll(const Settings& settings, bool withCircuit)
{
    Configure(settings, 0);
    Result result{};
    result.settings = settings;
    result.handsOff = MeasureHandsOff();
    result.launch = MeasureLaunchLanding();
    result.roll = MeasureRoll();
    if (withCircuit) {
        result.circuit = MeasureCircuitLanding();
        result.straightApproach = MeasureStraightApproach();
    }
    return result;
}

// The same checks at another frame rate, and the race launch.
static void PrintOtherRates(const Settings& settings)
{
    for (int rate : {30, 144}) {
        g_frameSeconds = 1.0f / rate;
        Configure(settings, 0);
        HandsOff h = MeasureHandsOff();
        LaunchLanding l = MeasureLaunchLanding();
        CircuitLanding c = MeasureCircuitLanding();
        Window straight = MeasureStraightApproach();
        std::printf("  at %3d fps: hands off %s, low %.1f ft; from the launch Down from %s, %s; after every "
                    "circuit Down from %s; straight approach Down from %s\n",
                    rate, h.contactSeconds < 99 ? h.verdict : "no contact", h.lowestClearance,
                    WindowText(l.byAltitude, "ft").c_str(), WindowText(l.bySeconds, "s").c_str(),
                    c.flown ? WindowText(c.everyCircuit, "ft").c_str() : "not flown",
                    WindowText(straight, "ft").c_str());
    }
    g_frameSeconds = 1.0f / 60;
    Configure(settings, 1);
    HandsOff race = MeasureHandsOff();
    std::printf("  race launch: hands off %s, lowest %.1f ft above the ground, %.1f ft/s %+.1f ft/s\n",
                race.contactSeconds < 99 ? race.verdict : "no contact for 20 s", race.lowestClearance, race.speed,
                race.climb);
}

// The altitudes from which Down lands both after every circuit and from the
// straight approach: the one height the README can give for both.
static Window ApproachWindow(const Result& r)
{
    Window both;
    both.low = std::max(r.circuit.everyCircuit.low, r.straightApproach.low);
    both.high = std::min(r.circuit.everyCircuit.high, r.straightApproach.high);
    if (r.circuit.everyCircuit.high < r.circuit.everyCircuit.low || r.straightApproach.high < r.straightApproach.low)
        both = Window();
    return both;
}

// Down held from the very first frame after the launch lands: the simplest
// rule there is, "1 and Down at once".
static bool LandsWithDownAtOnce(const Result& r)
{
    return r.launch.bySeconds.high >= r.launch.bySeconds.low && r.launch.bySeconds.low == 0;
}

// Order: survives hands off; lands with Down at once from the launch; has a
// Down altitude that lands after every circuit and from the straight
// approach; then the widest window after every circuit, the widest mean
// window of each circuit, the widest launch window, the slowest spiral.
static bool Better(const Result& a, const Result& b)
{
    bool aSurvives = Survives(a.handsOff), bSurvives = Survives(b.handsOff);
    if (aSurvives != bSurvives)
        return aSurvives;
    if (LandsWithDownAtOnce(a) != LandsWithDownAtOnce(b))
        return LandsWithDownAtOnce(a);
    bool aApproach = ApproachWindow(a).high >= ApproachWindow(a).low;
    bool bApproach = ApproachWindow(b).high >= ApproachWindow(b).low;
    if (aApproach != bApproach)
        return aApproach;
    if (a.circuit.everyCircuit.width() != b.circuit.everyCircuit.width())
        return a.circuit.everyCircuit.width() > b.circuit.everyCircuit.width();
    if (a.circuit.meanWidth != b.circuit.meanWidth)
        return a.circuit.meanWidth > b.circuit.meanWidth;
    if (a.launch.byAltitude.width() != b.launch.byAltitude.width())
        return a.launch.byAltitude.width() > b.launch.byAltitude.width();
    return a.roll.secondsTo60 > b.roll.secondsTo60;
}

// The launch-landing order, for choosing which candidates fly the circuit.
static bool LandsBetterFromLaunch(const Result& a, const Result& b)
{
    if (a.launch.byAltitude.width() != b.launch.byAltitude.width())
        return a.launch.byAltitude.width() > b.launch.byAltitude.width();
    return a.launch.bySeconds.width() > b.launch.bySeconds.width();
}

// The values delivered before this search, and the starting points of an
// earlier measurement, always shown beside the best.
static const char* const REFERENCES[] = {"5.3/16/10.56/4.1/100/60", "5.375/15/10/14/50/50", "5.375/15/10.5/13.5/50/50",
                                         "5.4/15/10/13.5/50/50"};

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TERRAIN_RAW PROCESSES [b/w/t/trim/aileron/elevator ...]\n", argv[0]);
        return 2;
    }
    LoadHeightMap(argv[1], HEIGHT_MAP_BYTES, g_heightMap);
    if (!ShownMessageBoxes().empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    int workers = std::max(1, std::min(6, std::atoi(argv[2])));
    char folder[] = "/tmp/zephyr_search_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        return 1;
    std::fprintf(stderr, "settings files in %s\n", folder);

    std::vector<Result> finalists;
    if (argc > 3) {
        std::vector<Settings> named;
        for (int i = 3; i < argc; i++)
            named.push_back(ParseSettings(argv[i]));
        finalists = RunForked<Settings, Result>(named, workers, [](const Settings& s) { return MeasureAll(s, true); });
    } else {
        // Hands off depends on the first four values only; the rates act only
        // through the keys.
        std::vector<Settings> airframes;
        for (float balance : Steps(5.1f, 5.5f, 0.05f))
            for (float weight : Steps(15, 20, 1))
                for (float thrust : Steps(9, 15, 1))
                    for (float trim : Steps(-3, 15, 0.5f))
                        airframes.push_back({balance, weight, thrust, trim, 100, 100});
        std::vector<HandsOff> handsOff = RunForked<Settings, HandsOff>(airframes, workers, [](const Settings& s) {
            Configure(s, 0);
            return MeasureHandsOff();
        });
        std::vector<Settings> survivors;
        for (size_t i = 0; i < airframes.size(); i++)
            if (Survives(handsOff[i]))
                for (float elevator : Steps(50, 100, 10)) {
                    Settings s = airframes[i];
                    s.elevator = elevator;
                    survivors.push_back(s);
                }
        std::fprintf(stderr, "%zu of %zu airframes fly hands off for 20 s; %zu with elevator rates\n",
                     survivors.size() / 6, airframes.size(), survivors.size());
        std::vector<Result> landed = RunForked<Settings, Result>(survivors, workers,
                                                                 [](const Settings& s) { return MeasureAll(s, false); });
        // The circuit is slow to measure: the three best airframes from the
        // launch for each thrust, each with three aileron rates.
        std::sort(landed.begin(), landed.end(), LandsBetterFromLaunch);
        std::vector<Settings> best;
        for (float thrust : Steps(9, 15, 1)) {
            int taken = 0;
            for (size_t i = 0; i < landed.size() && taken < 3; i++) {
                if (landed[i].settings.thrust != thrust)
                    continue;
                taken++;
                for (float aileron : Steps(50, 100, 25)) {
                    Settings s = landed[i].settings;
                    s.aileron = aileron;
                    best.push_back(s);
                }
            }
        }
        for (const char* reference : REFERENCES)
            best.push_back(ParseSettings(reference));
        finalists = RunForked<Settings, Result>(best, workers, [](const Settings& s) { return MeasureAll(s, true); });
    }
    std::stable_sort(finalists.begin(), finalists.end(), Better);
    for (size_t i = 0; i < finalists.size(); i++) {
        const Result& r = finalists[i];
        bool reference = false;
        for (const char* name : REFERENCES)
            reference = reference || Name(ParseSettings(name)) == Name(r.settings);
        if (i < 20 || reference) {
            std::printf("%2zu ", i + 1);
            PrintResult(r);
        }
        if (i < 5 || reference)
            PrintOtherRates(r.settings);
    }
    return 0;
}
