// Lessons flown through the program's own frames on the delivered field: the
// start each lesson gives, the judge ending the flight with its words on
// screen, R for a fresh attempt, and a recorded attempt flown again to the
// same result. Pilots that read the model's state stand in for a person.
#include "course_fixture.h"
#include <filesystem>

#include "replay/replay.h"

namespace {

struct LessonFrames : CourseFrames {
    bool ShowsStarting(const std::string& start) const
    {
        for (const DrawnText& drawn : texts)
            if (drawn.text.compare(0, start.size(), start) == 0)
                return true;
        return false;
    }
};

// Height above the ground under the model, ft.
float Height()
{
    return g_aircraft.position.y - TerrainHeightAt(g_heightMap, (int)g_aircraft.position.x, (int)g_aircraft.position.z);
}

struct Attempt {
    const char* name;
    int lesson;
    std::function<std::vector<int>(int frame)> keys; // from the launch on
    const char* result;
};

// Hold `key` all through; or nothing.
std::function<std::vector<int>(int)> Holding(std::vector<int> keys)
{
    return [keys](int) { return keys; };
}
// The throttle at `power` (a key 1 to 5), then the motor off and Down held
// once the model is below `below` ft above the ground.
std::function<std::vector<int>(int)> Flaring(float below, int power = '1')
{
    return [below, power](int) {
        return Height() < below ? std::vector<int>{'1', VKEY_DOWN} : std::vector<int>{power};
    };
}

class LessonAttempts : public CourseFrames, public ::testing::WithParamInterface<Attempt> {};

TEST_P(LessonAttempts, EndWithTheJudgesWords)
{
    const Attempt& attempt = GetParam();
    StartLesson(attempt.lesson);
    Step({});
    Step({'L'});
    for (int frame = 0; frame < 60 * 200 && !g_flightOver; ++frame)
        Step(attempt.keys(frame));
    ASSERT_TRUE(g_flightOver);
    EXPECT_FALSE(g_flying);
    EXPECT_EQ(attempt.result, LessonVerdict());
}

const Attempt ATTEMPTS[] = {
    {"level_at_60_percent", LESSON_STRAIGHT_AND_LEVEL, Holding({'3'}), "PASSED"},
    {"level_hands_off", LESSON_STRAIGHT_AND_LEVEL, Holding({}), "FAILED: height rose to 50.2 ft (max 50)"},
    {"level_motor_off", LESSON_STRAIGHT_AND_LEVEL, Holding({'1'}), "FAILED: height fell to 29.9 ft (min 30)"},
    // Hands off at 60 percent the model spirals into the hills at 30 ft.
    {"turns_hands_off", LESSON_TURNS, Holding({}), "FAILED: touched down before the lesson was done"},
    {"turns_motor_off", LESSON_TURNS, Holding({'1'}), "FAILED: height fell to 24.8 ft in the left turn (min 25)"},
    {"circuit_hands_off", LESSON_CIRCUIT, Holding({}), "FAILED: height rose to 70.2 ft on the circuit (max 70)"},
    {"spot_flare_at_18", LESSON_SPOT_LANDING, Flaring(18), "PASSED"},
    {"spot_with_power", LESSON_SPOT_LANDING, Flaring(4, '2'), "FAILED: landed 115 ft past the box"},
    {"spot_hands_off", LESSON_SPOT_LANDING, Holding({}), "FAILED: landed too fast"},
    {"deadstick_flare_at_10", LESSON_DEADSTICK, Flaring(10), "PASSED"},
    {"deadstick_motor_on", LESSON_DEADSTICK, Holding({'2'}), "FAILED: the motor was run (keep it off)"},
    {"deadstick_flare_at_20", LESSON_DEADSTICK, Flaring(20), "FAILED: came down too steeply"},
    {"race_lap_motor_off", LESSON_RACE_LAP, Holding({'1'}), "FAILED: touched down before the lesson was done"},
    {"race_lap_full_power_straight", LESSON_RACE_LAP, Holding({'5'}), "FAILED: no lap in 45 s (45.0 s flown)"},
};

INSTANTIATE_TEST_SUITE_P(Delivered, LessonAttempts, ::testing::ValuesIn(ATTEMPTS),
                         [](const ::testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

TEST_F(LessonFrames, ALessonWaitsAtItsStartWithItsGoalShown)
{
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        SCOPED_TRACE(lesson);
        StartLesson(lesson);
        const LessonStart& start = LESSONS[lesson - 1].start;
        EXPECT_EQ(GAME_MODE_COURSE, g_raceMode);
        EXPECT_EQ(start.view, g_viewMode);
        EXPECT_FALSE(g_flying);
        EXPECT_FLOAT_EQ(g_fullThrust * start.throttle, g_aircraft.thrust);
        Frame();
        EXPECT_FLOAT_EQ(start.x, g_aircraft.position.x); // waiting for L
        EXPECT_FLOAT_EQ(start.y, g_aircraft.position.y);
        EXPECT_TRUE(ShowsAt(LESSONS[lesson - 1].goal, 20, 580));
        EXPECT_TRUE(Shows("Press L to launch or continue"));
        EXPECT_TRUE(ShowsStarting(std::string("1. ") + LESSONS[0].name + ": "));
        EXPECT_TRUE(ShowsStarting("Solo: "));
        EXPECT_EQ(RaceRulesApply(), lesson == LESSON_RACE_LAP);
    }
}

// At a site whose Site.txt moves its places the lessons move with them: the
// airfield launches 100 ft west of the delivered point and races 75 ft east
// and 60 ft south. Each lesson waits there, and the spot landing's box lies
// where the launch has moved it, so the flare that lands in it on the
// delivered field lands in it here.
TEST_F(LessonFrames, AtAnotherSiteTheLessonsAreFlownWhereItsPlacesAre)
{
    LoadHeightMap(ZEPHYR_DATA_DIR "/sites/airfield/Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
    g_siteLayout = SiteLayout{-100, 0, 0, 75, 60};
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        SCOPED_TRACE(lesson);
        StartLesson(lesson);
        const LessonStart& start = LESSONS[lesson - 1].start;
        bool races = lesson == LESSON_RACE_LAP;
        EXPECT_EQ(start.x + (races ? 75 : -100), g_aircraft.position.x);
        EXPECT_EQ(start.y, g_aircraft.position.y);
        EXPECT_EQ(start.z + (races ? 60 : 0), g_aircraft.position.z);
    }
    StartLesson(LESSON_SPOT_LANDING);
    Step({});
    Step({'L'});
    for (int frame = 0; frame < 60 * 200 && !g_flightOver; ++frame)
        Step(Flaring(18)(frame));
    EXPECT_EQ("PASSED", LessonVerdict());
}

TEST_F(LessonFrames, TheResultEndsTheFlightAndRStartsAFreshAttempt)
{
    StartLesson(LESSON_STRAIGHT_AND_LEVEL);
    Frame({'L'});
    bool ended = false;
    for (int frame = 0; frame < 60 * 20 && !g_flightOver; ++frame) {
        Step({'5'});
        ended = ended || findings.lessonEnded;
    }
    EXPECT_TRUE(ended);
    Frame();
    EXPECT_EQ("FAILED: height rose to 50.2 ft (max 50)", LessonVerdict());
    EXPECT_TRUE(ShowsAt(LessonVerdict(), 200, 30));
    EXPECT_TRUE(ShowsAt("Press R to re-launch", 320, 70));
    EXPECT_FALSE(Shows("pylon hit")); // no touchdown to debrief
    EXPECT_FALSE(findings.lessonEnded); // once
    Frame({'R'});
    EXPECT_TRUE(g_flying);
    EXPECT_EQ(LESSON_FLYING, g_lesson.outcome);
    EXPECT_EQ(LESSON_STRAIGHT_AND_LEVEL, g_lesson.lesson);
    EXPECT_NEAR(LESSONS[0].start.x, g_aircraft.position.x, 1.0f);
    Frame();
    EXPECT_TRUE(ShowsAt("level for 0 of 8 s", 20, 560));
}

TEST_F(LessonFrames, ALandingLessonKeepsItsDebrief)
{
    StartLesson(LESSON_SPOT_LANDING);
    Frame({'L'});
    for (int frame = 0; frame < 60 * 20 && !g_flightOver; ++frame)
        Step({});
    Frame();
    EXPECT_TRUE(Shows("FAILED: landed too fast"));
    EXPECT_TRUE(Shows("CRASH! -- Airspeed too high"));
    EXPECT_TRUE(ShowsStarting("23.7 mph (max 18), ")); // the touchdown's debrief line: "23.7 mph (max 18), ..."
}

TEST_F(LessonFrames, TheRaceLapStartsAtFullSpeedAndSlowMotionStaysOff)
{
    StartLesson(LESSON_TURNS);
    Frame({'G'});
    EXPECT_TRUE(g_aids.slowMotion);
    StartLesson(LESSON_RACE_LAP);
    EXPECT_FALSE(g_aids.slowMotion);
    Frame();
    Frame({'G'});
    EXPECT_FALSE(g_aids.slowMotion);
}

// A recorded lesson's card names the course and the lesson, and re-flies it.
TEST_F(LessonFrames, ALessonsCardNamesIt)
{
    std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(ZEPHYR_DATA_DIR);
    testing::internal::CaptureStdout();
    int status = ShowFlightCard(ZEPHYR_SOURCE_DIR "/tests/flights/lesson-5-pass.zflight");
    std::string card = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    EXPECT_EQ(0, status) << card;
    EXPECT_NE(std::string::npos, card.find("the course")) << card;
    EXPECT_NE(std::string::npos, card.find("5, Spot landing")) << card;
    EXPECT_NE(std::string::npos, card.find("PASSED")) << card;
}

TEST_F(LessonFrames, LeavingTheCourseGoesBackToTheModeItWasEnteredFrom)
{
    StartLesson(LESSON_RACE_LAP);
    LeaveCourse();
    EXPECT_EQ(0, g_raceMode);
    EXPECT_EQ(LESSON_NONE, g_lesson.lesson);
    EXPECT_FALSE(RaceRulesApply());
    EXPECT_FLOAT_EQ(300, g_aircraft.position.x);
}

// The recorder keeps the attempt with its result, and the attempt flown
// again from its recording comes to the same result, frame for frame. The
// frame timer runs, as in the program.
TEST_F(LessonFrames, ARecordedAttemptReFliesToItsResult)
{
    SetFrameTimer({0, 0, 1});
    for (int frame = 0; frame < 70; ++frame)
        Step({}, false);
    for (const Attempt& attempt : {ATTEMPTS[0], ATTEMPTS[7]}) {
        ForgetFlights();
        StartLesson(attempt.lesson);
        for (int frame = -1; frame < 60 * 100 && !LastFlight(); ++frame) {
            StartRecordingFrame();
            // R, which starts a recording as L does only the first time.
            Step(frame < 0 ? std::vector<int>{'R'} : attempt.keys(frame), false);
            FinishRecordingFrame(findings);
        }
        ASSERT_TRUE(LastFlight());
        const FlightRecording flight = *LastFlight();
        EXPECT_EQ(attempt.result, flight.verdict);
        EXPECT_EQ(GAME_MODE_COURSE, flight.raceMode);
        // A program that has since flown something else.
        LeaveCourse();
        Step({'R'}, false);
        g_raceMode = flight.raceMode;
        ASSERT_TRUE(RestoreFlightState(flight.startState));
        ReFlight flown = ReFly(flight);
        EXPECT_TRUE(flown.matches) << flown.verdict << " departs at frame " << flown.departure;
        EXPECT_EQ(attempt.result, flown.verdict);
    }
}

// Flown through the recorder as the main loop flies: an attempt's end hands
// its result to the lesson's kept best, with the attempt's own recording; a
// better attempt takes its place, and one R ends before the judge's word
// counts for nothing.
TEST_F(LessonFrames, AnAttemptsEndKeepsTheLessonsBestWithItsRecording)
{
    char state[] = "/tmp/zephyr-lesson-bests.XXXXXX";
    ASSERT_TRUE(mkdtemp(state));
    const char* before = getenv("XDG_STATE_HOME");
    std::string saved = before ? before : "";
    setenv("XDG_STATE_HOME", state, 1);
    const std::string bests = std::string(state) + "/zephyr/bests";
    // An attempt R cuts short, spot_with_power, which fails, spot_flare_at_18, which passes, and the failing one again.
    const struct {
        const Attempt& attempt;
        int frames; // of it flown; 0: to its end
        LessonBest kept;
        bool isItsRecording;
    } flown[] = {{ATTEMPTS[6], 60, BEST_NOT_FLOWN, false},
                 {ATTEMPTS[7], 0, BEST_FAILED, true},
                 {ATTEMPTS[6], 0, BEST_PASSED, true},
                 {ATTEMPTS[7], 0, BEST_PASSED, false}};
    std::string keptName;
    for (const auto& f : flown) {
        SCOPED_TRACE(f.attempt.name);
        ForgetFlights();
        StartLesson(f.attempt.lesson);
        for (int frame = -1; (f.frames ? frame < f.frames : frame < 60 * 100 && !LastFlight()); ++frame) {
            StartRecordingFrame();
            Step(frame < 0 ? std::vector<int>{'R'} : f.attempt.keys(frame), false);
            FinishRecordingFrame(findings);
        }
        if (f.frames) {
            StartRecordingFrame();
            Step({'R'}, false);
            FinishRecordingFrame(findings);
        }
        ASSERT_TRUE(LastFlight());
        PersonalBests read;
        std::string problem;
        ASSERT_TRUE(ReadPersonalBests(bests, &read, &problem)) << problem;
        const LessonBestKept& kept = read.lessons[LESSON_SPOT_LANDING - 1];
        EXPECT_EQ(f.kept, kept.result);
        EXPECT_EQ(f.isItsRecording, kept.file != keptName) << "a recording taken in";
        keptName = kept.file;
        if (f.kept == BEST_NOT_FLOWN)
            continue;
        FlightRecording recording;
        ASSERT_TRUE(LoadFlightRecording((bests + "/" + kept.file).c_str(), &recording, &problem)) << problem;
        if (f.isItsRecording) {
            EXPECT_EQ(f.attempt.result, recording.verdict);
            EXPECT_EQ(LastFlight()->frames.size(), recording.frames.size());
            EXPECT_EQ(LastFlight()->startState, recording.startState);
        }
    }
    FinishRecording();
    ForgetFlights();
    before ? setenv("XDG_STATE_HOME", saved.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    std::string remove = std::string("rm -rf ") + state;
    EXPECT_EQ(0, system(remove.c_str()));
}

} // namespace

namespace {

// A pilot pressing random keys passes no lesson in 50 tries: every few
// frames it holds a new random set of the flying keys (the arrows, the
// throttle keys, the trainer). The seed is fixed, so the tries are the same
// on every run.
TEST_F(LessonFrames, RandomKeysPassNoLesson)
{
    const int FLYING_KEYS[] = {VKEY_LEFT, VKEY_RIGHT, VKEY_UP, VKEY_DOWN, '1', '2', '3', '4', '5', 'T'};
    uint32_t seed = 2027;
    auto Random = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        int passes = 0;
        for (int attempt = 0; attempt < 50; ++attempt) {
            StartLesson(lesson);
            Step({});
            Step({'L'});
            std::vector<int> held;
            for (int frame = 0; frame < 60 * 200 && !g_flightOver; ++frame) {
                if (frame % (6 + Random(30)) == 0) {
                    held.clear();
                    for (int key : FLYING_KEYS)
                        if (Random(4) == 0)
                            held.push_back(key);
                }
                Step(held);
            }
            ASSERT_TRUE(g_flightOver) << "lesson " << lesson << " never ended";
            passes += g_lesson.outcome == LESSON_PASSED;
        }
        EXPECT_EQ(0, passes) << "lesson " << lesson;
    }
}

} // namespace
