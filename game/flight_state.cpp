// The flight state: every value a frame reads that an earlier frame wrote,
// as 32-bit words. Saved before a flight's first frame, it is where a replay
// starts; saved before every frame, it lets a replay show a frame again.
// What only the pilot's eyes see (the view, the readouts, wireframe, the
// seeing aids) is not part of it, so a replay can be watched any way
// without changing it.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "aids/aids.h"
#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "weather/weather.h"

static_assert(std::is_trivially_copyable<Aircraft>::value && sizeof(Aircraft) % 4 == 0,
              "the aircraft record is kept as whole words");
// The records below are visited field by field. A field added to one of them
// changes its size, and these send whoever added it here to visit it too (or
// to say why a replay need not start from it).
static_assert(sizeof(FrameTimerState) == 3 * 4, "visit every field of the frame timer's state");
static_assert(sizeof(ThrottleStickState) == 5 * 4, "visit every field of the throttle stick's state");
static_assert(sizeof(Pylon) == sizeof(Vector3) + 2 + 2 + 4, "visit every field of a pylon");
static_assert(sizeof(TrainerMemory) == 3 * 4, "visit every field of the trainer's memory");
// The ghost (B), like the seeing aids, only shows: it is the watcher's.
static_assert(sizeof(AidChoices) == 6, "visit an aid that changes the flight; a seeing aid is the watcher's");
static_assert(sizeof(Weather) == 5 * 4, "visit every field of the weather");
static_assert(sizeof(AirState) == 6 * 4, "the air's memory is kept as whole words, with no gaps");
static_assert(sizeof(LessonState) == 17 * 4, "visit every field of the lesson's judge");
static_assert(sizeof(SiteLayout) == 5 * 4, "visit every move of the site's places");

// No value of a flight comes near this, in any of its units (ft, ft/s, lb,
// degrees, seconds): a start state beyond it is no flight's, and flying it
// would only run the numbers out of range.
static const float MOST_IN_A_FLIGHT = 1e6f;

// One list for both directions, so that saving and restoring cannot drift
// apart, and for a look at words that are not to be flown yet.
struct StateWords {
    std::vector<uint32_t>* saving;      // saving into these, or, when null,
    const std::vector<uint32_t>* from;  // restoring from these, or only looking at them when
    bool checking;                      // set: nothing is written
    size_t at;
    bool absurd;                        // checking: a number that is no flight's was seen

    bool Restoring() const { return !saving && !checking; }
    uint32_t Word(void* value)
    {
        uint32_t word;
        if (saving) {
            memcpy(&word, value, 4);
            saving->push_back(word);
            return word;
        }
        word = (*from)[at++];
        if (!checking)
            memcpy(value, &word, 4);
        return word;
    }
    // A record of floats only, such as the aircraft.
    void Floats(void* value, size_t size)
    {
        for (size_t offset = 0; offset < size; offset += 4) {
            uint32_t word = Word((uint8_t*)value + offset);
            float number;
            memcpy(&number, &word, sizeof number);
            absurd = absurd || (checking && !(std::fabs(number) <= MOST_IN_A_FLIGHT));
        }
    }
    void Float(float& value) { Floats(&value, sizeof value); }
    void Int(int& value) { Word(&value); }
    // A number that only ever lies from `lowest` to `highest`.
    void FloatWithin(float& value, float lowest, float highest)
    {
        uint32_t word = Word(&value);
        float number;
        memcpy(&number, &word, sizeof number);
        absurd = absurd || (checking && !(number >= lowest && number <= highest));
    }
    void IntWithin(int& value, int lowest, int highest)
    {
        uint32_t word = Word(&value);
        int number;
        memcpy(&number, &word, sizeof number);
        absurd = absurd || (checking && !(number >= lowest && number <= highest));
    }
    // Low word first.
    void Double(double& value)
    {
        uint32_t words[2];
        memcpy(words, &value, sizeof words);
        uint32_t taken[2] = {Word(&words[0]), Word(&words[1])};
        double number;
        memcpy(&number, taken, sizeof number);
        if (Restoring())
            value = number;
        absurd = absurd || (checking && !(std::fabs(number) <= MOST_IN_A_FLIGHT));
    }
    // A number taken into `value` even when only looking, so that a copy
    // can be looked at as a whole.
    void IntTaken(int& value)
    {
        uint32_t word = Word(&value);
        memcpy(&value, &word, sizeof value);
    }
    void Bool(bool& value)
    {
        uint32_t word = value;
        word = Word(&word);
        if (Restoring())
            value = word != 0;
    }
};

static void VisitFlightState(StateWords& words)
{
    words.Floats(&g_aircraft, sizeof g_aircraft);
    words.Float(g_frameTime);
    FrameTimerState timer = ReadFrameTimer();
    words.Float(timer.framesThisSecond);
    words.Float(timer.lastSecondMark);
    words.Float(timer.appliedClockRate);
    if (words.Restoring())
        SetFrameTimer(timer);
    words.Bool(g_flying);
    words.Bool(g_launched);
    words.Bool(g_flightOver);
    words.Bool(g_joystickEnabled);
    words.Bool(g_raceClockRunning);
    words.Bool(g_joystickLost);
    words.Bool(g_throttleCheck);
    ThrottleStickState stick = ReadThrottleStick();
    words.Bool(stick.seen);
    words.Int(stick.position);
    words.Bool(stick.keysHold);
    words.Int(stick.heldAt);
    words.Int(stick.pad);
    if (words.Restoring())
        SetThrottleStick(stick);
    words.Float(g_laps);
    words.Float(g_raceStartTime);
    words.Float(g_raceElapsed);
    for (Pylon& pylon : g_pylons) {
        words.Floats(&pylon.position, sizeof pylon.position);
        words.Bool(pylon.armed);
        words.Bool(pylon.rounded);
        words.Int(pylon.kind);
    }
    words.Bool(g_aids.trainer);
    words.Bool(g_aids.slowMotion);
    TrainerMemory memory;
    ReadTrainerMemory(&memory);
    words.Float(memory.lastBank);
    words.Float(memory.lastPitch);
    words.Bool(memory.measured);
    words.Bool(g_keyHeld[KEY_TRAINER]);
    words.Bool(g_keyHeld[KEY_SLOW_MOTION]);
    if (words.Restoring())
        SetTrainerMemory(memory);
    // Last: a recording from before the weather ends here, and its reader
    // gives it these words as zeros, which are calm and still air.
    // The weather only as the preferences can choose it.
    words.FloatWithin(g_weather.windSpeed, 0, WIND_SPEED_MAX);
    words.FloatWithin(g_weather.windFrom, 0, 360);
    words.IntWithin(g_weather.gusts, 0, GUSTS_MAX);
    words.Bool(g_weather.thermals);
    words.Word(&g_weather.seed);
    words.Double(g_air.time);
    words.Floats(g_air.gust, sizeof g_air.gust);
    words.Word(&g_air.draws);
    // After the weather: a recording from before the course ends before
    // these, and its reader gives them as zeros, which are no lesson.
    LessonState& lesson = g_lesson;
    words.IntWithin(lesson.lesson, LESSON_NONE, LESSON_COUNT);
    words.IntWithin(lesson.stage, 0, 2);
    words.IntWithin(lesson.outcome, LESSON_FLYING, LESSON_FAILED);
    words.IntWithin(lesson.reason, REASON_NONE, REASON_COUNT - 1);
    words.IntWithin(lesson.touchdown, TOUCHDOWN_NONE, TOUCHDOWN_COUNT - 1);
    words.Float(lesson.figure);
    words.Float(lesson.clock);
    words.Float(lesson.stageClock);
    words.Float(lesson.turned);
    words.Float(lesson.round);
    words.Float(lesson.lastHeading);
    words.Float(lesson.lastBearing);
    words.IntWithin(lesson.firstCircle, -1, 1);
    words.IntWithin(lesson.trainerUsed, 0, 1);
    words.IntWithin(lesson.seen, 0, 1);
    words.Float(lesson.touchX);
    words.Float(lesson.touchZ);
    // Last, the site's places: a recording from before them ends before
    // these, and its reader gives them as zeros, the delivered field's
    // places, where every site had them then. Kept, so a flight is flown
    // again where it was flown, whatever Site.txt says now.
    SiteLayout layout = g_siteLayout;
    for (int* number : {&layout.freeFlightX, &layout.freeFlightY, &layout.freeFlightZ, &layout.raceX, &layout.raceZ})
        words.IntTaken(*number);
    words.absurd = words.absurd || (words.checking && !IsSiteLayout(layout));
    if (words.Restoring())
        g_siteLayout = layout;
}

size_t FlightStateWordsBeforeCourse() { return FlightStateWords() - sizeof(LessonState) / 4; }

void SaveFlightState(std::vector<uint32_t>* words)
{
    words->clear();
    StateWords visitor = {words, nullptr, false, 0, false};
    VisitFlightState(visitor);
}

size_t FlightStateWords()
{
    static size_t count;
    if (!count) {
        std::vector<uint32_t> words;
        SaveFlightState(&words);
        count = words.size();
    }
    return count;
}

// Reads words of this build's count, restoring them or only looking at them;
// false for another count, or for a number no flight has when looking.
static bool ReadFlightState(const std::vector<uint32_t>& words, bool checking)
{
    if (words.size() != FlightStateWords())
        return false;
    StateWords visitor = {nullptr, &words, checking, 0, false};
    VisitFlightState(visitor);
    return !visitor.absurd;
}

bool RestoreFlightState(const std::vector<uint32_t>& words) { return ReadFlightState(words, false); }

bool IsFlightState(const std::vector<uint32_t>& words) { return ReadFlightState(words, true); }

// Where the visit puts them: the aircraft, then the physics step, the
// timer's count and its mark (its clock rate after them is a choice of the
// pilot's, and stays compared).
static const size_t FRAME_TIMER_WORDS_AT = sizeof(Aircraft) / 4;
static const size_t FRAME_TIMER_WORDS = 3;

bool OnlyFrameTimerMoved(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after)
{
    if (before.size() != after.size() || before.size() < FRAME_TIMER_WORDS_AT + FRAME_TIMER_WORDS)
        return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i] && (i < FRAME_TIMER_WORDS_AT || i >= FRAME_TIMER_WORDS_AT + FRAME_TIMER_WORDS))
            return false;
    return true;
}

