// Landings with and without the aids, flown by a scripted keyboard pilot
// through the real frame (keys, trainer, flight model, judgement, drawing)
// on the scripted backend, on the delivered free-flight settings and the
// generated terrain.
//
// The pilot has human timing: every key action starts 150 to 350 ms after
// the pilot sees what calls for it, each hold lasts within 20 % of what the
// pilot meant, and one hand works the arrows, one the elevator, one the
// throttle, each doing one thing at a time. It reads the model's state as
// the screen shows it (position, bank, track, the altitude readout and the
// flare cue); it cannot gain from what only the eye gains (zoom, close-up,
// shadow), so those count for nothing here.
//
//   cmake --build build -j6 --target zephyr_aid_pilot zephyr_data
//   build/bench/zephyr_aid_pilot circuit 30    # the README's circuit, 30 tries each way, 60 fps
//   build/bench/zephyr_aid_pilot approach 60   # straight approaches: the cue against fixed altitudes
//   build/bench/zephyr_aid_pilot approach 144
//   build/bench/zephyr_aid_pilot tune-cue 60   # the cue's rule with other numbers
//
// circuit: after L, 3 (60 percent); a right-hand circuit inside the hedge
// steered with taps; over the near end of the runway 1, then Down held from
// the altitude readout's 23 ft (the README's words), or with the trainer on
// from the moment "FLARE: hold Down" shows.
// approach: straight finals along the runway from a grid of heights and
// speeds at the engine cut; Down held from each fixed altitude of a sweep, or
// from the cue; the number of the grid's approaches each rule lands, at 60
// and 144 frames a second.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"

static const char* const NICE_LANDING = "Nice landing!";
static const float RUNWAY_Z = 241;           // ft, the runway's centre line
static const float RUNWAY_NEAR_END_X = 250;  // ft, where the final crosses onto the runway
static const float README_DOWN_ALTITUDE = 23; // ft on the readout

static Aircraft s_configured;
static float s_fullThrust;
static int s_fps = 60;
static uint32_t s_clock;

static void LoadDelivered()
{
    if (chdir(ZEPHYR_DATA_DIR) != 0) {
        perror(ZEPHYR_DATA_DIR);
        exit(1);
    }
    LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
    ReadSettingsFile();
    s_configured = g_aircraft;
    s_fullThrust = g_fullThrust;
}

static void StartProgram(bool trainer)
{
    g_aircraft = s_configured;
    g_fullThrust = s_fullThrust;
    PlaceAtStartPoint(g_aircraft);
    g_flying = g_launched = g_flightOver = g_hudVisible = g_joystickEnabled = g_raceClockRunning = false;
    g_viewMode = 1;
    ResetAids();
    g_aids.trainer = trainer;
    g_frameTime = 1.0f / s_fps;
    s_clock = 10000;
}

// One pass of the main loop with these keys down; the verdict when the flight ended.
static const char* StepFrame(const std::vector<int>& keys)
{
    ReleaseAllKeys();
    for (int key : keys)
        HoldKey(key, true);
    s_clock += (uint32_t)std::lround(1000.0 / s_fps);
    SetClockMilliseconds(s_clock);
    return g_flightOver ? VerdictText(RunFrame({nullptr, true, true}).shown) : (RunFrame({nullptr, true, true}), nullptr);
}

static float Bank() { return std::atan2(g_aircraft.wingAxis.y, g_aircraft.upAxis.y) * DEGREES_PER_RADIAN; }
// Direction of travel over the ground, degrees from +x towards +z.
static float Track() { return std::atan2(g_aircraft.velocity.z, g_aircraft.velocity.x) * DEGREES_PER_RADIAN; }

// ---- Human hands: what the pilot means, done late and inexactly.

enum Hand { ARROWS, ELEVATOR, THROTTLE, HAND_COUNT };

struct Hands {
    std::mt19937 random;
    struct Action {
        int key = 0;
        double down = 0, up = 0; // s; up is 1e9 while held until told
    };
    Action actions[HAND_COUNT];

    explicit Hands(unsigned seed) : random(seed) {}
    double Reaction() { return std::uniform_real_distribution<double>(0.15, 0.35)(random); }
    double Inexact(double seconds) { return seconds * std::uniform_real_distribution<double>(0.8, 1.2)(random); }
    bool Free(Hand hand, double now) const { return actions[hand].key == 0 || now >= actions[hand].up; }
    void Tap(Hand hand, int key, double now, double seconds)
    {
        double down = now + Reaction();
        actions[hand] = {key, down, down + Inexact(seconds)};
    }
    void Hold(Hand hand, int key, double now) { actions[hand] = {key, now + Reaction(), 1e9}; }
    void Release(Hand hand, double now)
    {
        if (actions[hand].up > 1e8)
            actions[hand].up = std::max(now + Reaction(), actions[hand].down + 0.05);
    }
    bool Holding(Hand hand, int key) const { return actions[hand].key == key && actions[hand].up > 1e8; }
    std::vector<int> Down(double now) const
    {
        std::vector<int> keys;
        for (const Action& a : actions)
            if (a.key && now >= a.down && now < a.up)
                keys.push_back(a.key);
        return keys;
    }
};

// ---- The circuit.

struct CircuitPilot {
    Hands hands;
    bool trainer;
    float downwindZ, baseX;
    // 0 climb-out, 1 turn, 2 crosswind, 3 turn, 4 downwind, 5 turn, 6 base, 7 turn, 8 final
    int leg = 0;
    float lineX = 0, lineZ = RUNWAY_Z; // a point of the leg's line
    bool throttleSet = false, cut = false, flaring = false;

    static constexpr float TURN_OUT_X = 520;  // ft, the climb-out ends
    static constexpr float CIRCUIT_LOW = 30, CIRCUIT_MIDDLE = 40, CIRCUIT_HIGH = 55; // ft, the throttle's band
    static constexpr float TAP_BANK = 25;     // degrees, the bank a turn is flown at without the trainer

    CircuitPilot(unsigned seed, bool withTrainer, float z, float x)
        : hands(seed), trainer(withTrainer), downwindZ(z), baseX(x) {}

    // Ft, about how far a quarter turn carries the model sideways.
    float TurnRadius() const { return trainer ? 40 : 75; }

    // Without the trainer: taps towards the wanted bank, each as long as the
    // error calls for; the roll goes on a little after the release.
    void TapTowardsBank(float wanted, double now)
    {
        float error = Bank() - wanted; // positive: roll right
        if (std::fabs(error) < 5 || !hands.Free(ARROWS, now))
            return;
        hands.Tap(ARROWS, error > 0 ? VKEY_RIGHT : VKEY_LEFT, now, Clamp(std::fabs(error) / 90, 0.05f, 0.3f));
    }
    // Along the leg's line, on `heading` (degrees from +x towards +z).
    void FollowLine(float heading, double now)
    {
        float h = heading / DEGREES_PER_RADIAN;
        float rightOfLine = (g_aircraft.position.x - lineX) * -std::sin(h) + (g_aircraft.position.z - lineZ) * std::cos(h);
        float wantedTrack = Clamp(-rightOfLine * 0.6f, -30, 30);
        float trackError = std::remainder(Track() - heading, 360.0f) - wantedTrack; // positive: too far right
        if (!trainer) {
            TapTowardsBank(Clamp(trackError * 0.8f, -TAP_BANK, TAP_BANK), now);
            return;
        }
        // With the trainer a tap banks and the wings come back by themselves.
        if (std::fabs(trackError) > 4 && hands.Free(ARROWS, now) && std::fabs(Bank()) < 10)
            hands.Tap(ARROWS, trackError > 0 ? VKEY_LEFT : VKEY_RIGHT, now, Clamp(std::fabs(trackError) / 60, 0.1f, 0.5f));
    }
    // A right turn onto `heading`; true once within 10 degrees of it.
    bool TurnRightOnto(float heading, double now)
    {
        float toGo = std::remainder(heading - Track(), 360.0f); // positive: still to turn right
        if (!trainer) {
            TapTowardsBank(toGo > 15 ? -TAP_BANK : 0, now);
            return toGo < 10;
        }
        // Held through the turn, let go with the roll-out's worth to go.
        if (toGo > 25 && !hands.Holding(ARROWS, VKEY_RIGHT) && hands.Free(ARROWS, now))
            hands.Hold(ARROWS, VKEY_RIGHT, now);
        if (toGo <= 25)
            hands.Release(ARROWS, now);
        return toGo < 10;
    }
    void HoldHeight(double now)
    {
        float y = g_aircraft.position.y;
        if (!hands.Free(THROTTLE, now))
            return;
        float power = g_aircraft.thrust / g_fullThrust;
        if (!throttleSet)
            hands.Tap(THROTTLE, '3', now, 0.15);
        else if (y < CIRCUIT_LOW && power < 0.75f)
            hands.Tap(THROTTLE, power < 0.5f ? '3' : '4', now, 0.15);
        else if (y > CIRCUIT_MIDDLE && power > 0.7f)
            hands.Tap(THROTTLE, '3', now, 0.15);
        else if (y > CIRCUIT_HIGH && power > 0.45f)
            hands.Tap(THROTTLE, '2', now, 0.15);
        throttleSet = true;
    }
    void NextLeg()
    {
        leg++;
        lineX = g_aircraft.position.x;
        lineZ = leg == 8 ? RUNWAY_Z : leg == 4 ? downwindZ : g_aircraft.position.z;
    }
    void See(double now)
    {
        static const float HEADINGS[] = {0, 90, 90, 180, 180, 270, 270, 360, 0};
        const Vector3& p = g_aircraft.position;
        if (leg < 8)
            HoldHeight(now);
        switch (leg) {
        case 0:
            FollowLine(0, now);
            if (p.x > TURN_OUT_X)
                NextLeg();
            break;
        case 2:
            FollowLine(90, now);
            if (p.z > downwindZ - TurnRadius())
                NextLeg();
            break;
        case 4:
            FollowLine(180, now);
            if (p.x < baseX)
                NextLeg();
            break;
        case 6:
            FollowLine(270, now);
            if (p.z < RUNWAY_Z + TurnRadius())
                NextLeg();
            break;
        case 8:
            FollowLine(0, now);
            if (!cut && p.x >= RUNWAY_NEAR_END_X && std::fabs(Bank()) < 10 && hands.Free(THROTTLE, now)) {
                hands.Tap(THROTTLE, '1', now, 0.2);
                cut = true;
            }
            if (!flaring && g_aircraft.thrust == 0 &&
                (trainer ? FlareCueShowing(g_aircraft, g_flying) : p.y <= README_DOWN_ALTITUDE)) {
                hands.Hold(ELEVATOR, VKEY_DOWN, now);
                flaring = true;
            }
            break;
        default:
            if (TurnRightOnto(HEADINGS[leg], now))
                NextLeg();
        }
    }
};

static const char* FlyCircuit(unsigned seed, bool trainer, float downwindZ, float turnInX)
{
    StartProgram(trainer);
    CircuitPilot pilot(seed, trainer, downwindZ, turnInX);
    StepFrame({'L'});
    for (int frame = 1; frame < 150 * s_fps; frame++) {
        double now = (double)frame / s_fps;
        int legBefore = pilot.leg; bool flareBefore = pilot.flaring, cutBefore = pilot.cut;
        pilot.See(now);
        if (getenv("TRACE") && (pilot.leg != legBefore || pilot.flaring != flareBefore || pilot.cut != cutBefore || frame % (s_fps*2) == 0))
            fprintf(stderr, "t %.2f leg %d cut %d flare %d x %.0f y %.1f z %.0f v %.1f vy %.1f bank %.0f track %.0f thrust %.2f\n", now, pilot.leg, pilot.cut, pilot.flaring, g_aircraft.position.x, g_aircraft.position.y, g_aircraft.position.z, g_aircraft.speed, g_aircraft.velocity.y, Bank(), Track(), g_aircraft.thrust);
        if (const char* verdict = StepFrame(pilot.hands.Down(now))) {
            if (getenv("TRACE")) fprintf(stderr, "END t %.2f x %.0f y %.1f v %.1f vy %.1f %s\n", now, g_aircraft.position.x, g_aircraft.position.y, g_aircraft.speed, g_aircraft.velocity.y, verdict);
            return verdict;
        }
    }
    return "no touchdown in 150 s";
}

static void MeasureCircuits(int tries)
{
    for (bool trainer : {false, true}) {
        int landed = 0;
        std::vector<std::string> others;
        for (int i = 0; i < tries; i++) {
            // Circuits of different sizes, as different pilots fly them.
            std::mt19937 shape(1000 + i);
            float z = std::uniform_real_distribution<float>(380, 440)(shape);
            float x = std::uniform_real_distribution<float>(230, 270)(shape);
            const char* verdict = FlyCircuit(7000 + i, trainer, z, x);
            if (strcmp(verdict, NICE_LANDING) == 0)
                landed++;
            else
                others.push_back(verdict);
        }
        printf("circuit at %d fps, %s: landed %d of %d\n", s_fps,
               trainer ? "trainer on (Down when the cue shows)" : "no aids (Down at 23 ft)", landed, tries);
        for (const std::string& other : others)
            printf("    %s\n", other.c_str());
    }
}

// ---- Straight approaches.

struct Approach {
    float altitude; // ft on the readout at the set-back point
    float speed;    // ft/s there
};

// The settled flight the approaches start from: 12 s out from the launch at
// 60 percent, taken once for each frame rate.
static Aircraft s_settled;

static void Settle()
{
    StartProgram(false);
    StepFrame({'L'});
    StepFrame({'3'});
    for (int frame = 2; frame < 12 * s_fps; frame++)
        StepFrame({});
    s_settled = g_aircraft;
}

// From the settled flight set back to the west end of the field at the
// approach's height and speed, heading and attitude kept; 1 over the near end
// of the runway; Down from the rule's moment on.
template <typename Rule>
static bool LandsFrom(const Approach& approach, bool trainer, Rule downDue)
{
    StartProgram(trainer);
    g_aircraft = s_settled;
    g_flying = g_launched = true;
    Vector3 along = Normalize(g_aircraft.velocity);
    g_aircraft.position = Vector3(200, approach.altitude, RUNWAY_Z);
    g_aircraft.velocity = along * approach.speed;
    bool cut = false, holding = false;
    for (int frame = 0; frame < 30 * s_fps; frame++) {
        std::vector<int> keys;
        if (!cut && g_aircraft.position.x >= RUNWAY_NEAR_END_X)
            cut = true;
        if (cut)
            keys.push_back('1');
        if (cut && g_aircraft.thrust == 0 && downDue())
            holding = true;
        if (holding)
            keys.push_back(VKEY_DOWN);
        if (const char* verdict = StepFrame(keys))
            return strcmp(verdict, NICE_LANDING) == 0;
    }
    return false;
}

static std::vector<Approach> ApproachGrid()
{
    std::vector<Approach> grid;
    for (float altitude = 20; altitude <= 44; altitude += 6)
        for (float speed = 26; speed <= 40; speed += 3.5f)
            grid.push_back({altitude, speed});
    return grid;
}

static std::string GridText() { return "altitude 20 to 44 ft by 6, speed 26 to 40 ft/s by 3.5"; }

// The cue's rule with other numbers, for choosing them.
static bool CueLike(float height, float lead)
{
    const Vector3& p = g_aircraft.position;
    float above = p.y - DrawnGroundHeight(g_heightMap, p.x, p.z);
    float sink = -g_aircraft.velocity.y;
    return sink > 0 && above <= height + sink * lead;
}

static void TuneCue()
{
    std::vector<Approach> grid = ApproachGrid();
    Settle();
    for (float height : {0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f}) {
        printf("height %4.1f:", height);
        for (float lead : {0.0f, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f}) {
            int count = 0;
            for (const Approach& a : grid)
                count += LandsFrom(a, true, [&] { return CueLike(height, lead); });
            printf("  lead %.1f: %2d", lead, count);
        }
        printf("\n");
        fflush(stdout);
    }
}

static void MeasureApproaches()
{
    std::vector<Approach> grid = ApproachGrid();
    Settle();
    float bestAltitude = 0;
    int bestCount = -1;
    for (float down = 14; down <= 30; down += 1) {
        int count = 0;
        for (const Approach& a : grid)
            count += LandsFrom(a, false, [&] { return g_aircraft.position.y <= down; });
        if (count > bestCount) {
            bestCount = count;
            bestAltitude = down;
        }
    }
    int readme = 0, cue = 0, readmeTrainer = 0;
    for (const Approach& a : grid) {
        readme += LandsFrom(a, false, [] { return g_aircraft.position.y <= README_DOWN_ALTITUDE; });
        readmeTrainer += LandsFrom(a, true, [] { return g_aircraft.position.y <= README_DOWN_ALTITUDE; });
        cue += LandsFrom(a, true, [] { return FlareCueShowing(g_aircraft, g_flying); });
    }
    printf("approach at %d fps, %zu approaches (%s):\n", s_fps, grid.size(), GridText().c_str());
    printf("  Down at the README's 23 ft: %d landed (%d with the trainer on)\n", readme, readmeTrainer);
    printf("  Down at the best fixed altitude, %.0f ft: %d landed\n", bestAltitude, bestCount);
    printf("  Down when the cue shows (trainer on): %d landed\n", cue);
}

int main(int argc, char** argv)
{
    char config[] = "/tmp/zephyr-aid-pilot.XXXXXX";
    if (!mkdtemp(config))
        return 1;
    setenv("XDG_CONFIG_HOME", config, 1); // the pilot's own preferences stay out of it
    if (!OpenHeadlessGl(80, 60))
        return 1;
    ResizeViewport(80, 60);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    LoadDelivered();
    std::string mode = argc > 1 ? argv[1] : "circuit";
    if (mode == "circuit") {
        int tries = argc > 2 ? atoi(argv[2]) : 30;
        s_fps = argc > 3 ? atoi(argv[3]) : 60;
        MeasureCircuits(tries);
    } else if (mode == "approach" || mode == "tune-cue") {
        s_fps = argc > 2 ? atoi(argv[2]) : 60;
        if (mode == "approach")
            MeasureApproaches();
        else
            TuneCue();
    } else {
        fprintf(stderr, "usage: zephyr_aid_pilot circuit [tries [fps]] | approach [fps] | tune-cue [fps]\n");
        return 2;
    }
    return 0;
}
