// The judge of every lesson, fed scripted flights frame by frame: a path of
// the model (where it is, which way its nose points, its throttle) and what
// the ground's judge and the race found. Each lesson has flights that pass
// and a flight that fails for each of its reasons, with the words the pilot
// reads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "course/course.h"
#include "flight/aircraft.h"

namespace {

const float STEP = 1.0f / 60;

// The model at frame `frame` of a scripted flight, and what the frame found.
struct Moment {
    float x, y, z;
    float heading = 0; // degrees from +x, positive to the right (+z)
    float thrust = 0;
    Touchdown touchdown = TOUCHDOWN_NONE;
    bool hitPylon = false;
    float laps = 0, raceTime = 0;
    bool trainer = false;
};
typedef std::function<Moment(int frame)> Script;

struct JudgedFlight {
    const char* name;
    int lesson;
    Script script;
    const char* result; // the words shown once it ends
};

void PrintTo(const JudgedFlight& flight, std::ostream* out) { *out << flight.name; }

// Flies the script until the judge ends the lesson, at most ten minutes.
std::string Judge(int lesson, const Script& script, int* frames = nullptr)
{
    BeginLessonAttempt(lesson);
    Aircraft aircraft;
    int frame = 0;
    for (; frame < 60 * 600; ++frame) {
        Moment m = script(frame);
        aircraft.position = Vector3(m.x, m.y, m.z);
        float heading = m.heading / DEGREES_PER_RADIAN;
        aircraft.headingAxis = Vector3(std::cos(heading), 0, std::sin(heading));
        aircraft.thrust = m.thrust;
        LessonSight sight = {&aircraft, m.touchdown == TOUCHDOWN_NONE && !m.hitPylon, m.touchdown, m.hitPylon,
                             m.laps, m.raceTime, m.trainer, STEP};
        if (JudgeLesson(sight))
            break;
    }
    if (frames)
        *frames = frame;
    return LessonResultText(g_lesson);
}

// Level along the runway at a height, or with the height a function of time.
Script Along(std::function<float(float seconds)> height, float heading = 0)
{
    return [height, heading](int frame) {
        float t = frame * STEP;
        return Moment{180 + 32 * t, height(t), 241, heading};
    };
}
Script Level(float height) { return Along([height](float) { return height; }); }

// Turning at `rate` degrees a second (positive left) from the start, then
// the other way at `second` after `switchAt` degrees; the height given.
Script Turning(float rate, float switchAt, float second, std::function<float(float)> height)
{
    return [=](int frame) {
        float t = frame * STEP;
        float firstTime = switchAt / std::fabs(rate);
        float turnedLeft = t < firstTime ? rate * t : rate * firstTime + second * (t - firstTime);
        // A left turn lowers the heading's bearing.
        float heading = -turnedLeft;
        float r = 32 * DEGREES_PER_RADIAN / std::fabs(rate);
        float a = heading / DEGREES_PER_RADIAN;
        return Moment{250 + r * std::sin(a), height(t), 241 - r * std::cos(a), heading};
    };
}

// Round the circuit's middle at a radius, a full `degrees` at 45 deg/s, then
// down: the touchdown after `landAfter` s more.
Script Circuit(float degrees, float height, Touchdown touchdown, float landAfter = 3, bool trainer = false)
{
    return [=](int frame) {
        float t = frame * STEP;
        float swept = std::fmin(45 * t, degrees);
        float a = (-90 + swept) / DEGREES_PER_RADIAN;
        Moment m{CIRCUIT_MIDDLE_X + 150 * std::cos(a), height, CIRCUIT_MIDDLE_Z + 150 * std::sin(a), swept};
        m.trainer = trainer;
        float roundTime = degrees / 45;
        if (t > roundTime)
            m.y = std::fmax(2, height - (t - roundTime) * 10);
        if (t > roundTime + landAfter)
            m.touchdown = touchdown;
        return m;
    };
}

// The figure of eight: from 120 ft before the gate along +x, then circles of
// `radius` starting and ending in the gate's middle with the nose along +x,
// the first `first` way (+1 left) and the second `second` way, drifting
// `drift` ft/s along +x (a wind the pilot did not allow for) from the start
// of circle `driftFrom` (0 the first, 1 the second).
Script Eight(int first, int second, float drift = 0, float height = 45, int driftFrom = 0)
{
    return [=](int frame) {
        float t = frame * STEP;
        const float speed = 32, radius = 40;
        float toGate = 120 / speed;
        if (t < toGate)
            return Moment{EIGHT_GATE_X - 120 + speed * t, height, EIGHT_GATE_Z, 0};
        float rate = speed / radius * DEGREES_PER_RADIAN; // deg/s
        float s = t - toGate;
        float firstTime = 360 / rate;
        int way = s < firstTime ? first : second;
        // The second circle goes on 20 deg past its start, as a pilot's would;
        // drifting, the pilot goes on round looking for the gate.
        float second = (s - firstTime) * rate;
        float turned = s < firstTime ? s * rate : drift > 0 ? second : std::fmin(second, 380.0f);
        float a = turned / DEGREES_PER_RADIAN;
        // Left of +x is -z: a left circle's middle lies towards -z.
        float drifting = driftFrom == 0 ? s : std::fmax(0.0f, s - firstTime);
        return Moment{EIGHT_GATE_X + radius * std::sin(a) + drift * drifting, height,
                      EIGHT_GATE_Z - way * radius * (1 - std::cos(a)), -way * turned};
    };
}

class LessonJudge : public ::testing::TestWithParam<JudgedFlight> {};

TEST_P(LessonJudge, EndsWithItsResult)
{
    EXPECT_EQ(GetParam().result, Judge(GetParam().lesson, GetParam().script));
}

const JudgedFlight FLIGHTS[] = {
    // 1, straight and level.
    {"level_at_40", LESSON_STRAIGHT_AND_LEVEL, Level(40), "PASSED"},
    {"level_sinking_to_18", LESSON_STRAIGHT_AND_LEVEL, Along([](float t) { return 40 - 4 * t; }),
     "FAILED: height fell to 29.9 ft (min 30)"},
    {"level_climbing", LESSON_STRAIGHT_AND_LEVEL, Along([](float t) { return 40 + 3 * t; }),
     "FAILED: height rose to 50.1 ft (max 50)"},
    {"level_off_the_line", LESSON_STRAIGHT_AND_LEVEL, Along([](float) { return 40; }, 35),
     "FAILED: turned 35 deg off the runway's line (max 30)"},
    // 2, turns.
    {"turns_left_then_right", LESSON_TURNS, Turning(30, 360, -30, [](float) { return 50; }), "PASSED"},
    {"turns_with_the_trainer", LESSON_TURNS,
     [](int frame) {
         Moment m = Turning(30, 360, -30, [](float) { return 50; })(frame);
         m.trainer = frame == 100;
         return m;
     },
     "PASSED with the trainer (T)"},
    {"turns_sinking_in_the_left", LESSON_TURNS, Turning(30, 360, -30, [](float t) { return 50 - 3 * t; }),
     "FAILED: height fell to 24.9 ft in the left turn (min 25)"},
    {"turns_climbing_in_the_right", LESSON_TURNS,
     Turning(30, 360, -30, [](float t) { return t < 12 ? 50 : 50 + 4 * (t - 12); }),
     "FAILED: height rose to 70.1 ft in the right turn (max 70)"},
    {"turns_right_first", LESSON_TURNS, Turning(-30, 360, 30, [](float) { return 50; }),
     "FAILED: turned right in the left turn"},
    {"turns_left_twice", LESSON_TURNS, Turning(30, 360, 30, [](float) { return 50; }),
     "FAILED: turned left in the right turn"},
    {"turns_too_slow", LESSON_TURNS, Turning(5, 360, -5, [](float) { return 50; }), "FAILED: not done in 60 s"},
    {"turns_touching_down", LESSON_TURNS,
     [](int frame) {
         Moment m = Turning(30, 360, -30, [](float) { return 50; })(frame);
         m.touchdown = frame > 200 ? TOUCHDOWN_LANDED : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: touched down before the lesson was done"},
    // 3, the circuit.
    {"circuit_and_landing", LESSON_CIRCUIT, Circuit(340, 40, TOUCHDOWN_LANDED), "PASSED"},
    {"circuit_the_other_way", LESSON_CIRCUIT,
     [](int frame) {
         Moment m = Circuit(340, 40, TOUCHDOWN_LANDED)(frame);
         m.z = 2 * CIRCUIT_MIDDLE_Z - m.z;
         return m;
     },
     "PASSED"},
    {"circuit_landing_too_fast", LESSON_CIRCUIT, Circuit(340, 40, TOUCHDOWN_TOO_FAST), "FAILED: landed too fast"},
    {"circuit_motor_on", LESSON_CIRCUIT, Circuit(340, 40, TOUCHDOWN_MOTOR_ON), "FAILED: landed with the motor on"},
    {"circuit_cut_short", LESSON_CIRCUIT, Circuit(260, 40, TOUCHDOWN_LANDED),
     "FAILED: landed after 260 deg round the field (min 300)"},
    {"circuit_too_low", LESSON_CIRCUIT, Circuit(340, 18, TOUCHDOWN_LANDED),
     "FAILED: height fell to 18 ft on the circuit (min 20)"},
    {"circuit_too_high", LESSON_CIRCUIT, Circuit(340, 75, TOUCHDOWN_LANDED),
     "FAILED: height rose to 75 ft on the circuit (max 70)"},
    {"circuit_never_down", LESSON_CIRCUIT, Circuit(340, 40, TOUCHDOWN_NONE, 1e9f), "FAILED: not done in 120 s"},
    // 4, the figure of eight.
    {"eight_left_then_right", LESSON_FIGURE_OF_EIGHT, Eight(1, -1), "PASSED"},
    {"eight_right_then_left", LESSON_FIGURE_OF_EIGHT, Eight(-1, 1), "PASSED"},
    {"eight_left_twice", LESSON_FIGURE_OF_EIGHT, Eight(1, 1), "FAILED: both circles went left (one each way)"},
    {"eight_right_twice", LESSON_FIGURE_OF_EIGHT, Eight(-1, -1), "FAILED: both circles went right (one each way)"},
    {"eight_drifting_off", LESSON_FIGURE_OF_EIGHT, Eight(1, 1, 20), "FAILED: the first circle missed the gate"},
    {"eight_second_drifting_off", LESSON_FIGURE_OF_EIGHT,
     [](int frame) {
         // The second circle drifts off and goes on round, never back through the gate.
         Moment m = Eight(1, -1, 20, 45, 1)(frame);
         return m;
     },
     "FAILED: the second circle missed the gate"},
    {"eight_low", LESSON_FIGURE_OF_EIGHT, Eight(1, -1, 0, 20), "FAILED: height fell to 20 ft before the gate (min 25)"},
    {"eight_straight_on", LESSON_FIGURE_OF_EIGHT,
     [](int frame) { return Moment{EIGHT_GATE_X - 120 + frame * 0.5f, 45, EIGHT_GATE_Z}; }, "FAILED: not done in 120 s"},
    // 5, the spot landing, and 6, the deadstick.
    {"spot_in_the_box", LESSON_SPOT_LANDING,
     [](int frame) {
         Moment m{200 + frame * 0.5f, 30 - frame * 0.2f, 241};
         m.touchdown = m.x >= 300 ? TOUCHDOWN_LANDED : TOUCHDOWN_NONE;
         return m;
     },
     "PASSED"},
    {"spot_short", LESSON_SPOT_LANDING,
     [](int frame) {
         Moment m{200 + frame * 0.5f, 30, 241};
         m.touchdown = m.x >= 250 ? TOUCHDOWN_LANDED : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: landed 20 ft short of the box"},
    {"spot_past", LESSON_SPOT_LANDING,
     [](int frame) {
         Moment m{200 + frame * 0.5f, 30, 241};
         m.touchdown = m.x >= 345 ? TOUCHDOWN_LANDED : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: landed 15 ft past the box"},
    {"spot_beside", LESSON_SPOT_LANDING,
     [](int frame) {
         Moment m{200 + frame * 0.5f, 30, 266};
         m.touchdown = m.x >= 300 ? TOUCHDOWN_LANDED : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: landed 10 ft beside the box"},
    {"spot_nose_low", LESSON_SPOT_LANDING,
     [](int frame) {
         Moment m{200 + frame * 0.5f, 30, 241};
         m.touchdown = m.x >= 300 ? TOUCHDOWN_NOSE_LOW : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: landed nose low"},
    {"deadstick_down", LESSON_DEADSTICK,
     [](int frame) {
         Moment m{150 + frame * 0.5f, 200 - frame * 0.2f, 241};
         m.touchdown = m.y < 2 ? TOUCHDOWN_LANDED : TOUCHDOWN_NONE;
         return m;
     },
     "PASSED"},
    {"deadstick_motor_run", LESSON_DEADSTICK,
     [](int frame) {
         Moment m{150 + frame * 0.5f, 200 - frame * 0.2f, 241};
         m.thrust = frame > 300 ? 0.25f : 0;
         return m;
     },
     "FAILED: the motor was run (keep it off)"},
    {"deadstick_off_the_field", LESSON_DEADSTICK,
     [](int frame) {
         Moment m{150 + frame * 0.5f, 200 - frame * 0.2f, 241};
         m.touchdown = m.y < 20 ? TOUCHDOWN_OFF_FIELD : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: came down outside the landing field"},
    // 7, the race lap: the race's own rules count the lap and find the hit.
    {"race_lap_in_time", LESSON_RACE_LAP,
     [](int frame) {
         Moment m{420 - frame * 0.5f, 30, 290};
         m.raceTime = frame * STEP;
         m.laps = m.raceTime > 40 ? 1 : 0;
         return m;
     },
     "PASSED"},
    {"race_lap_too_slow", LESSON_RACE_LAP,
     [](int frame) {
         Moment m{420 - frame * 0.5f, 30, 290};
         m.raceTime = frame * STEP;
         return m;
     },
     "FAILED: no lap in 45 s (45.0 s flown)"},
    {"race_lap_pylon", LESSON_RACE_LAP,
     [](int frame) {
         Moment m{420 - frame * 0.5f, 15, 290};
         m.raceTime = frame * STEP;
         m.hitPylon = frame == 300;
         return m;
     },
     "FAILED: hit a pylon"},
    {"race_lap_touching_down", LESSON_RACE_LAP,
     [](int frame) {
         Moment m{420 - frame * 0.5f, 15, 290};
         m.raceTime = frame * STEP;
         m.touchdown = frame == 300 ? TOUCHDOWN_TOO_FAST : TOUCHDOWN_NONE;
         return m;
     },
     "FAILED: touched down before the lesson was done"},
};

INSTANTIATE_TEST_SUITE_P(Flights, LessonJudge, ::testing::ValuesIn(FLIGHTS),
                         [](const ::testing::TestParamInfo<JudgedFlight>& info) { return std::string(info.param.name); });

} // namespace
