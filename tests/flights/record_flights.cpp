// Records the regression flights of this folder: scripted pilots fly the
// program's own frames (the keys and the clock through the scripted
// platform, the frame without its drawing, which changes nothing) in a data
// folder, the recorder keeps each flight, and the ones that end as wanted
// are written here. Run from the build's data folder:
//   cd build/data && ../tests/record_flights ../../tests/flights [FILE...]
// With file names, only those are flown and written.
// A pilot that reacts to the model (Down from a height) is still a recording
// of keys: the replays need no pilot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "aids/aids.h"
#include "app/shell.h"
#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/posix/files.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "replay/flight_file.h"
#include "replay/replay.h"
#include "weather/weather.h"

namespace {

const uint32_t FRAME_MS = 16;
const int WARM_UP_FRAMES = 70;        // the frame timer's first second
const int LONGEST_FLIGHT = 60 * 150;  // frames

uint32_t s_clock;

// Keys for the frame about to run, and a joystick position to arrive before it (none: -1).
struct Controls {
    std::vector<int> keys;
    int64_t joystick = -1;
};
typedef std::function<Controls(int frame)> PilotScript;

void Frame(const Controls& controls)
{
    ReleaseAllKeys();
    for (int key : controls.keys)
        HoldKey(key, true);
    SetClockMilliseconds(s_clock += FRAME_MS);
    if (controls.joystick >= 0)
        InjectMessage({nullptr, MSG_JOY1MOVE, 0, (intptr_t)controls.joystick});
    WindowMessage message;
    while (TakeMessage(&message))
        MainWindowProc(message.window, message.id, message.wParam, message.lParam);
    StartRecordingFrame();
    FinishRecordingFrame(RunFrame({nullptr, false, false}));
}

// A fresh program in this data folder, in this weather (and in a lesson of
// the course when one is given), flown by the script until its verdict.
std::string Fly(const PilotScript& script, const Weather& weather, int lesson)
{
    ResetScriptedPlatform();
    ForgetFlights();
    g_aircraft = Aircraft();
    g_fullThrust = 0.66f;
    g_raceMode = 0;
    g_frameTime = 0;
    g_flying = g_launched = g_flightOver = g_hudVisible = g_joystickEnabled = g_raceClockRunning = false;
    g_viewMode = 1;
    g_laps = g_raceStartTime = g_raceElapsed = 0;
    BeginLessonAttempt(LESSON_NONE);
    for (Pylon& pylon : g_pylons)
        pylon = Pylon();
    SetFrameTimer({0, 0, 1});
    ResetAids();
    PrepareFlight();
    g_weather = weather;
    g_air = AirState();
    LaunchIntoTheWeather(g_aircraft);
    s_clock = 100000;
    SetClockMilliseconds(s_clock);
    if (lesson)
        StartLesson(lesson);
    for (int frame = 0; frame < LONGEST_FLIGHT && !LastFlight(); ++frame)
        Frame(script(frame));
    return LastFlight() ? LastFlight()->verdict : "no verdict";
}

float Height()
{
    return g_aircraft.position.y - TerrainHeightAt(g_heightMap, (int)g_aircraft.position.x, (int)g_aircraft.position.z);
}

// A keyboard pilot: the engine off (or not) and the trim wound (frames of A
// or Q) while the model waits, L, then Down from a height above the ground,
// and one key held for some frames from the moment the model is below a
// height (a tap of an arrow, Up, a throttle key, or Down let go).
struct Flying {
    bool engineOff = true;
    int trimKey = 0, trimFrames = 0;
    float downBelow = 1e9f;   // ft above the ground; from the launch when huge
    int tapKey = 0;           // 0: none; VKEY_DOWN: Down let go instead
    float tapBelow = 0;       // ft above the ground
    int tapFrames = 0;
    int tapAfter = 0;         // frames after the launch before the tap may start
};

PilotScript Pilot(const Flying& how)
{
    auto tapStarted = std::make_shared<int>(-1);
    return [how, tapStarted](int frame) {
        Controls controls;
        int flown = frame - WARM_UP_FRAMES;
        if (flown < 0) {
            if (how.engineOff)
                controls.keys.push_back('1');
            if (how.trimKey && flown >= -how.trimFrames - 1)
                controls.keys.push_back(how.trimKey);
            return controls;
        }
        if (flown < 3) {
            controls.keys = {'L'};
            return controls;
        }
        float height = Height();
        if (how.tapKey && *tapStarted < 0 && flown >= how.tapAfter && height < how.tapBelow)
            *tapStarted = flown;
        bool tapping = *tapStarted >= 0 && flown < *tapStarted + how.tapFrames;
        bool down = height < how.downBelow && !(tapping && how.tapKey == VKEY_DOWN);
        if (down)
            controls.keys.push_back(VKEY_DOWN);
        if (tapping && how.tapKey != VKEY_DOWN)
            controls.keys.push_back(how.tapKey);
        return controls;
    };
}

// Degrees to turn from the heading to the point (x, z), positive to the left.
float BearingTo(float x, float z)
{
    const Vector3& heading = g_aircraft.headingAxis;
    float want = std::atan2(z - g_aircraft.position.z, x - g_aircraft.position.x);
    float have = std::atan2(heading.z, heading.x);
    float turn = (have - want) * DEGREES_PER_RADIAN; // +z is to the right of +x
    while (turn > 180)
        turn -= 360;
    while (turn < -180)
        turn += 360;
    return turn;
}

// With the trainer on, an arrow held banks the model and letting go levels
// it: the pilot holds the arrow toward each point in turn until it is ahead,
// and takes the next point within `reach` ft.
struct Waypoints {
    std::vector<Vector3> points; // x and z; y unused
    float reach = 25;
    char throttle = '5';
    float holdAltitude = 0; // ft; above 0, Up above it and Down below it
};

PilotScript FlyRound(const Waypoints& route, std::function<bool()> done, std::vector<int> afterwards)
{
    auto next = std::make_shared<size_t>(0);
    return [route, next, done, afterwards](int frame) {
        Controls controls;
        int flown = frame - WARM_UP_FRAMES;
        if (flown < 0) {
            controls.keys = {route.throttle};
            if (flown == -10)
                controls.keys.push_back('T');
            return controls;
        }
        if (flown < 3) {
            controls.keys = {'L'};
            return controls;
        }
        if (done()) {
            controls.keys = afterwards;
            return controls;
        }
        const Vector3& point = route.points[*next % route.points.size()];
        float dx = point.x - g_aircraft.position.x, dz = point.z - g_aircraft.position.z;
        if (std::sqrt(dx * dx + dz * dz) < route.reach)
            ++*next;
        float turn = BearingTo(point.x, point.z);
        if (turn > 8)
            controls.keys.push_back(VKEY_LEFT);
        if (turn < -8)
            controls.keys.push_back(VKEY_RIGHT);
        if (route.holdAltitude > 0 && g_aircraft.position.y > route.holdAltitude + 2)
            controls.keys.push_back(VKEY_UP);
        if (route.holdAltitude > 0 && g_aircraft.position.y < route.holdAltitude - 2)
            controls.keys.push_back(VKEY_DOWN);
        return controls;
    };
}

// The stick steers: J while the model waits, the engine off, then the stick
// back by `back` steps of 31 from the launch on, with a slow roll to and fro.
PilotScript FlyByStick(int back)
{
    return [back](int frame) {
        Controls controls;
        int flown = frame - WARM_UP_FRAMES;
        if (flown < 0)
            controls.keys = {'J', '1'};
        else if (flown < 3)
            controls.keys = {'L'};
        int xStep = 63 + (int)(6 * std::sin(flown * 0.05));
        int yStep = 31 + (flown < 0 ? 0 : back);
        controls.joystick = (int64_t)((uint32_t)(yStep << 10) << 16 | (uint32_t)(xStep << 9));
        return controls;
    };
}

// Up above `altitude` and Down below it, by 2 ft.
void HoldAltitude(std::vector<int>* keys, float altitude)
{
    if (g_aircraft.position.y > altitude + 2)
        keys->push_back(VKEY_UP);
    if (g_aircraft.position.y < altitude - 2)
        keys->push_back(VKEY_DOWN);
}

// A lesson flown with the trainer on (T while the model waits): `keys` gives
// each frame's keys from the launch on.
PilotScript FlyLesson(std::function<std::vector<int>(int flown)> keys, bool trainer = true)
{
    return [keys, trainer](int frame) {
        Controls controls;
        int flown = frame - WARM_UP_FRAMES;
        if (flown < 0) {
            if (trainer && flown == -10)
                controls.keys = {'T'};
            return controls;
        }
        if (flown < 3) {
            controls.keys = {'L'};
            return controls;
        }
        controls.keys = keys(flown);
        return controls;
    };
}

// The turns: an arrow held for each, the trainer banking the model 45 deg.
PilotScript FlyTurns(float altitude)
{
    return FlyLesson([altitude](int) {
        std::vector<int> keys = {g_lesson.stage == 0 ? VKEY_LEFT : VKEY_RIGHT};
        HoldAltitude(&keys, altitude);
        return keys;
    });
}

// The figure of eight: to the gate, then a circle left and one right.
PilotScript FlyEight(float altitude, int firstWay)
{
    return FlyLesson([altitude, firstWay](int) {
        std::vector<int> keys;
        if (g_lesson.stage == 0) {
            float turn = BearingTo(EIGHT_GATE_X, EIGHT_GATE_Z);
            if (turn > 8)
                keys.push_back(VKEY_LEFT);
            if (turn < -8)
                keys.push_back(VKEY_RIGHT);
        } else {
            bool left = (g_lesson.stage == 1) == (firstWay > 0);
            keys.push_back(left ? VKEY_LEFT : VKEY_RIGHT);
        }
        HoldAltitude(&keys, altitude);
        return keys;
    });
}

// The motor at `power` (keys 1 to 5) until the model is below `below` ft
// above the ground, then off with Down held.
PilotScript FlyDown(float below, int power, bool trainer)
{
    return FlyLesson(
        [below, power](int) {
            return Height() < below ? std::vector<int>{'1', VKEY_DOWN} : std::vector<int>{power};
        },
        trainer);
}

struct Wanted {
    const char* file;
    const char* verdict; // "" for any
    bool race;           // flown with the race settings
    std::function<bool(int attempt, PilotScript* script)> attempt; // false: no more attempts
    Weather weather = {}; // calm unless given; a fixed seed, so the files are the same bytes on every run
    int lesson = 0;       // a lesson of the course, its result the verdict; 0 none
};

bool Save(const std::string& folder, const char* file)
{
    std::vector<uint8_t> bytes = EncodeFlightRecording(*LastFlight());
    std::string path = folder + "/" + file;
    bool written = SaveWholeFile(path, bytes.data(), bytes.size(), REPLACE_FILE);
    printf("%s: %s, %zu frames%s\n", file, LastFlight()->verdict.c_str(), LastFlight()->frames.size(),
           written ? "" : " (not written)");
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: record_flights FOLDER [FILE...] (run in a data folder)\n");
        return 2;
    }
    const std::vector<std::string> only(argv + 2, argv + argc);
    char state[] = "/tmp/zephyr-record-flights-XXXXXX";
    if (!mkdtemp(state))
        return 1;
    // Its own flights and preferences folders: no pilot's file reaches a flight, none is written.
    setenv("XDG_STATE_HOME", state, 1);
    setenv("XDG_CONFIG_HOME", state, 1);
    LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
    const std::string folder = std::filesystem::absolute(argv[1]);
    const std::string dataFolder = std::filesystem::current_path();
    // The race settings as the race folder holds them: Zephyr-race.ini as Zephyr.ini.
    const std::string raceSettings = std::string(state) + "/race";
    std::filesystem::create_directory(raceSettings);
    std::filesystem::copy_file("Zephyr-race.ini", raceSettings + "/Zephyr.ini");

    // Each family is tried in order until a flight ends with the verdict wanted.
    auto trimmedDown = [](int attempt, PilotScript* script) {
        Flying how;
        how.trimKey = 'A';
        how.trimFrames = 10 + attempt % 7 * 30;
        how.downBelow = (float)(attempt / 7);
        *script = Pilot(how);
        return attempt < 7 * 36;
    };
    auto tapNearTheGround = [](int key, int frames) {
        return [key, frames](int attempt, PilotScript* script) {
            Flying how;
            how.tapKey = key;
            how.tapBelow = 1 + attempt % 11;
            how.tapFrames = frames ? frames : 2 + attempt / 11 * 6;
            *script = Pilot(how);
            return attempt < 11 * 5;
        };
    };
    const Wanted wanted[] = {
        {"landing-from-the-launch.zflight", "Nice landing!", false,
         [](int attempt, PilotScript* script) {
             *script = Pilot(Flying());
             return attempt == 0;
         }},
        {"landing-after-a-circuit.zflight", "Nice landing!", false,
         [](int attempt, PilotScript* script) {
             // Out along the runway, round to the left at 60 percent, and in again.
             float out = 450 + attempt % 8 * 50, back = 100 + attempt / 8 % 4 * 40, side = 300 + attempt / 32 % 3 * 30;
             Waypoints route;
             route.throttle = "543"[attempt / 96];
             route.holdAltitude = 30;
             route.points = {Vector3(out, 0, 241), Vector3(out, 0, side), Vector3(back, 0, side),
                             Vector3(back, 0, 241), Vector3(900, 0, 241)};
             auto passed = std::make_shared<int>(0);
             auto onFinal = [passed, back]() {
                 // Over the near end of the runway on the way in.
                 if (*passed == 0 && g_aircraft.position.x < back + 20 && g_aircraft.position.z < 260)
                     *passed = 1;
                 return *passed == 1 && g_aircraft.position.x > 250 && g_aircraft.headingAxis.x > 0.9f;
             };
             *script = FlyRound(route, onFinal, {'1', VKEY_DOWN});
             return attempt < 288;
         }},
        {"crash-airspeed-too-high.zflight", "CRASH! -- Airspeed too high", false, trimmedDown},
        {"crash-decent-rate-too-great.zflight", "CRASH! -- Decent rate too great", false, trimmedDown},
        {"crash-nose-too-high.zflight", "CRASH! -- Nose too high", false, trimmedDown},
        {"crash-nose-too-low.zflight", "CRASH! -- Nose too low", false, trimmedDown},
        {"crash-caught-a-wingtip.zflight", "CRASH! -- Caught a wingtip", false, tapNearTheGround(VKEY_RIGHT, 0)},
        {"crash-prop-strike.zflight", "CRASH! -- Prop strike", false, tapNearTheGround('2', 1000)},
        {"crash-not-in-landing-field.zflight", "CRASH! -- Not in landing field", false,
         [](int attempt, PilotScript* script) {
             Flying how;
             how.engineOff = false;
             how.downBelow = -1;
             how.tapKey = attempt % 2 ? VKEY_RIGHT : VKEY_LEFT;
             how.tapBelow = 1e9f;
             how.tapAfter = 100 + attempt / 2 % 10 * 100;
             how.tapFrames = 10 + attempt / 20 * 10;
             *script = Pilot(how);
             return attempt < 200;
         }},
        {"joystick-flight.zflight", "", false,
         [](int attempt, PilotScript* script) {
             *script = FlyByStick(10 + attempt * 4);
             return attempt < 8;
         }},
        {"race-lap.zflight", "", true,
         [](int attempt, PilotScript* script) {
             Waypoints route;
             float wide = 30 + attempt % 4 * 10;
             route.points = {Vector3(270 - wide, 0, 300), Vector3(270 - wide, 0, 350 + wide),
                             Vector3(600 + wide, 0, 350 + wide), Vector3(600 + wide, 0, 350 - wide),
                             Vector3(415, 0, 350 - wide), Vector3(300, 0, 350 - wide)};
             route.reach = 20 + attempt / 4 * 5;
             *script = FlyRound(route, [] { return g_laps >= 1; }, {'1', VKEY_DOWN});
             return attempt < 16;
         }},
        {"race-crash-hit-a-pylon.zflight", "CRASH! -- Hit a pylon", true,
         [](int attempt, PilotScript* script) {
             Waypoints route;
             route.throttle = "345"[attempt % 3];
             route.holdAltitude = 8 + attempt / 3 % 4 * 3;
             route.points = {Vector3(270.5f, 0, 350.5f)};
             route.reach = 0;
             *script = FlyRound(route, [] { return false; }, {});
             return attempt < 12;
         }},
        // The first landing into a 10 mph wind from the east, straight down the runway's way.
        {"wind-landing-into-the-wind.zflight", "Nice landing!", false,
         [](int attempt, PilotScript* script) {
             Flying how;
             how.downBelow = attempt == 0 ? 1e9f : (float)attempt;
             *script = Pilot(how);
             return attempt < 40;
         },
         {10, 90, 0, false, 2027}},
        // The first landing across a gusty 12 mph wind from the north.
        {"wind-gusty-crosswind-landing.zflight", "", false,
         [](int attempt, PilotScript* script) {
             Flying how;
             how.downBelow = attempt == 0 ? 1e9f : (float)attempt;
             *script = Pilot(how);
             return attempt < 40;
         },
         {12, 0, 60, false, 2027}},
        // Full power, a long turn over the field and beyond, in thermals drifting on a
        // light south-westerly with a few gusts.
        {"wind-thermals-long-turn.zflight", "", false,
         [](int attempt, PilotScript* script) {
             Flying how;
             how.engineOff = false;
             how.downBelow = -1;
             how.tapKey = attempt % 2 ? VKEY_RIGHT : VKEY_LEFT;
             how.tapBelow = 1e9f;
             how.tapAfter = 100 + attempt / 2 % 10 * 100;
             how.tapFrames = 10 + attempt / 20 * 10;
             *script = Pilot(how);
             return attempt < 200;
         },
         {6, 225, 20, true, 2027}},
        // The first landing in calm air with a thermal standing over the runway
        // (seed 70 puts one at full strength 87 ft beyond the launch point).
        {"wind-thermal-over-the-runway.zflight", "", false,
         [](int attempt, PilotScript* script) {
             Flying how;
             how.downBelow = attempt == 0 ? 1e9f : (float)attempt;
             *script = Pilot(how);
             return attempt < 40;
         },
         {0, 0, 0, true, 70}},
        // The course: a pass and a fail of every lesson, flown by pilots that
        // read the model's state, the trainer on where it helps them.
        {"lesson-1-pass.zflight", "PASSED", false,
         [](int attempt, PilotScript* script) {
             *script = FlyLesson([](int) { return std::vector<int>{'3'}; }, false);
             return attempt == 0;
         },
         {}, LESSON_STRAIGHT_AND_LEVEL},
        {"lesson-1-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyLesson([](int) { return std::vector<int>{'5'}; }, false);
             return attempt == 0;
         },
         {}, LESSON_STRAIGHT_AND_LEVEL},
        {"lesson-2-pass.zflight", "PASSED with the trainer (T)", false,
         [](int attempt, PilotScript* script) {
             *script = FlyTurns(45 + attempt * 3);
             return attempt < 6;
         },
         {}, LESSON_TURNS},
        {"lesson-2-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyLesson([](int) { return std::vector<int>{VKEY_RIGHT}; });
             return attempt == 0;
         },
         {}, LESSON_TURNS},
        {"lesson-3-pass.zflight", "PASSED with the trainer (T)", false,
         [](int attempt, PilotScript* script) {
             // Out along the runway, right round the field at 60 percent, in again.
             float out = 550 + attempt % 4 * 30, side = 380 + attempt / 4 % 3 * 20, back = 150 + attempt / 12 % 3 * 30;
             Waypoints route;
             route.throttle = '3';
             route.holdAltitude = 35;
             route.points = {Vector3(out, 0, 241), Vector3(out, 0, side), Vector3(back, 0, side),
                             Vector3(back, 0, 241), Vector3(900, 0, 241)};
             auto passed = std::make_shared<int>(0);
             auto onFinal = [passed, back]() {
                 if (*passed == 0 && g_aircraft.position.x < back + 20 && g_aircraft.position.z < 260)
                     *passed = 1;
                 return *passed == 1 && g_aircraft.position.x > 230 && g_aircraft.headingAxis.x > 0.9f;
             };
             *script = FlyRound(route, onFinal, {'1', VKEY_DOWN});
             return attempt < 36;
         },
         {}, LESSON_CIRCUIT},
        {"lesson-3-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyLesson([](int) { return std::vector<int>{}; }, false);
             return attempt == 0;
         },
         {}, LESSON_CIRCUIT},
        {"lesson-4-pass.zflight", "PASSED with the trainer (T)", false,
         [](int attempt, PilotScript* script) {
             *script = FlyEight(45 + attempt / 2 * 3, attempt % 2 ? -1 : 1);
             return attempt < 8;
         },
         {}, LESSON_FIGURE_OF_EIGHT},
        {"lesson-4-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyLesson([](int) { return std::vector<int>{'1'}; }, false);
             return attempt == 0;
         },
         {}, LESSON_FIGURE_OF_EIGHT},
        {"lesson-5-pass.zflight", "PASSED", false,
         [](int attempt, PilotScript* script) {
             *script = FlyDown(18 + attempt, '1', false);
             return attempt < 6;
         },
         {}, LESSON_SPOT_LANDING},
        {"lesson-5-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyDown(4, '2', false);
             return attempt == 0;
         },
         {}, LESSON_SPOT_LANDING},
        {"lesson-6-pass.zflight", "PASSED", false,
         [](int attempt, PilotScript* script) {
             *script = FlyDown(10 + attempt, '1', false);
             return attempt < 4;
         },
         {}, LESSON_DEADSTICK},
        {"lesson-6-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyDown(10, '2', false);
             return attempt == 0;
         },
         {}, LESSON_DEADSTICK},
        {"lesson-7-pass.zflight", "PASSED with the trainer (T)", false,
         [](int attempt, PilotScript* script) {
             Waypoints route;
             float wide = 30 + attempt % 4 * 10;
             route.points = {Vector3(270 - wide, 0, 300), Vector3(270 - wide, 0, 350 + wide),
                             Vector3(600 + wide, 0, 350 + wide), Vector3(600 + wide, 0, 350 - wide),
                             Vector3(415, 0, 350 - wide), Vector3(300, 0, 350 - wide)};
             route.reach = 20 + attempt / 4 * 5;
             route.holdAltitude = 30;
             *script = FlyRound(route, [] { return false; }, {});
             return attempt < 16;
         },
         {}, LESSON_RACE_LAP},
        {"lesson-7-fail.zflight", "FAILED: ", false,
         [](int attempt, PilotScript* script) {
             *script = FlyLesson([](int) { return std::vector<int>{'1'}; }, false);
             return attempt == 0;
         },
         {}, LESSON_RACE_LAP},
    };
    int missing = 0;
    for (const Wanted& flight : wanted) {
        if (!only.empty() && std::find(only.begin(), only.end(), flight.file) == only.end())
            continue;
        PilotScript script;
        bool found = false;
        bool raceFolder = flight.race && chdir(raceSettings.c_str()) == 0;
        for (int attempt = 0; !found && flight.attempt(attempt, &script); ++attempt) {
            std::string verdict = Fly(script, flight.weather, flight.lesson);
            if (getenv("SHOW_ATTEMPTS"))
                printf("  %s %d: %s laps %g at %g %g %g\n", flight.file, attempt, verdict.c_str(), g_laps,
                       g_aircraft.position.x, g_aircraft.position.y, g_aircraft.position.z);
            found = (verdict == flight.verdict || (!flight.verdict[0] && verdict.rfind("CRASH!", 0) == 0) ||
                     (flight.lesson && !strcmp(flight.verdict, "FAILED: ") && verdict.rfind("FAILED: ", 0) == 0) ||
                     (!flight.verdict[0] && verdict == "Nice landing!")) &&
                    (!flight.race || g_laps >= 1 || verdict == "CRASH! -- Hit a pylon") && Save(folder, flight.file);
        }
        if (raceFolder && chdir(dataFolder.c_str()) != 0)
            return 1;
        if (!found) {
            fprintf(stderr, "record_flights: no pilot of %s ended \"%s\"\n", flight.file, flight.verdict);
            ++missing;
        }
    }
    std::filesystem::remove_all(state);
    return missing == 0 ? 0 : 1;
}
