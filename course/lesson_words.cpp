// A lesson's result and its stage in the pilot's words, worked out from the
// judge's memory alone, so the screen, a replay and --check say the same.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "course/course.h"

// Indexed by state.touchdown, so the order here has to follow the touchdown values. Entry 0 is
// empty, and Why never prints it.
static const char* const TOUCHDOWN_WORDS[TOUCHDOWN_COUNT] = {
    "", "landed", "came down outside the landing field", "landed too fast", "came down too steeply",
    "landed with a wing down", "landed nose high", "landed nose low", "landed with the motor on",
};

static std::string Fixed(double value, int decimals)
{
    // snprintf cuts a longer number to 31 characters and the closing zero, so the buffer cannot
    // overrun.
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Whole feet or degrees, or, where that would read as the limit itself,
// tenths cut towards the side it went beyond: a height just under 30 reads
// 29.9, never 30.
static std::string Beyond(float value, float limit)
{
    std::string text = Fixed(value, 0);
    // The text is read back so that the test is on the number as printed. With a limit of 50, 53.2
    // prints as 53 and is returned at once, while 50.02 prints as 50 and goes on to the tenths.
    if (std::strtod(text.c_str(), nullptr) != std::round(limit))
        return text;
    // Rounding away from the limit keeps the excess visible: 50.02 becomes 500.2, then 501, and
    // reads 50.1.
    double tenths = value < limit ? std::floor(value * 10.0) : std::ceil(value * 10.0);
    return Fixed(tenths / 10, 1);
}

// A lesson not named here gets the figure of eight's limits. Why calls this before it looks at the
// reason, so every failed lesson passes through, but only the two height reasons use the result. A
// new lesson with its own band needs a branch in both chains.
static void Band(int lesson, float* lowest, float* highest)
{
    *lowest = lesson == LESSON_STRAIGHT_AND_LEVEL ? LEVEL_LOWEST
            : lesson == LESSON_TURNS             ? TURN_LOWEST
            : lesson == LESSON_CIRCUIT           ? CIRCUIT_LOWEST
                                                 : EIGHT_LOWEST;
    *highest = lesson == LESSON_STRAIGHT_AND_LEVEL ? LEVEL_HIGHEST
             : lesson == LESSON_TURNS             ? TURN_HIGHEST
             : lesson == LESSON_CIRCUIT           ? CIRCUIT_HIGHEST
                                                  : EIGHT_HIGHEST;
}

static float TimeAllowed(int lesson)
{
    switch (lesson) {
    case LESSON_TURNS: return TURNS_TIME;
    case LESSON_CIRCUIT: return CIRCUIT_TIME;
    case LESSON_FIGURE_OF_EIGHT: return EIGHT_TIME;
    case LESSON_RACE_LAP: return RACE_LAP_TIME;
    }
    // Every lesson without a case above has 180 seconds.
    return 180;
}

// Where in the lesson a band was left.
static const char* StagePlace(const LessonState& state)
{
    switch (state.lesson) {
    case LESSON_TURNS: return state.stage == 0 ? " in the left turn" : " in the right turn";
    case LESSON_CIRCUIT: return " on the circuit";
    case LESSON_FIGURE_OF_EIGHT:
        return state.stage == 0 ? " before the gate" : state.stage == 1 ? " in the first circle" : " in the second circle";
    }
    // The places start with a space because Why joins them straight after "ft"; an empty one
    // leaves the sentence whole.
    return "";
}

static std::string OutsideTheBox(const LessonState& state)
{
    // Length is tested before width, so a touchdown both short and to one side is reported only as
    // short.
    if (state.touchX < SPOT_BOX_NEAR_X)
        return "landed " + Fixed(SPOT_BOX_NEAR_X - state.touchX, 0) + " ft short of the box";
    if (state.touchX > SPOT_BOX_FAR_X)
        return "landed " + Fixed(state.touchX - SPOT_BOX_FAR_X, 0) + " ft past the box";
    // Reached only when x is within the box's length, so the miss must be in z, where north is the
    // smaller value.
    float beside = state.touchZ < SPOT_BOX_NORTH_Z ? SPOT_BOX_NORTH_Z - state.touchZ : state.touchZ - SPOT_BOX_SOUTH_Z;
    return "landed " + Fixed(beside, 0) + " ft beside the box";
}

static std::string Why(const LessonState& state)
{
    float lowest, highest;
    Band(state.lesson, &lowest, &highest);
    // The meaning of state.figure changes with the reason: a height in feet, degrees off the line
    // or round the field, or seconds flown.
    switch (state.reason) {
    case REASON_TOO_LOW:
        return "height fell to " + Beyond(state.figure, lowest) + " ft" + StagePlace(state) + " (min " +
               Fixed(lowest, 0) + ")";
    case REASON_TOO_HIGH:
        return "height rose to " + Beyond(state.figure, highest) + " ft" + StagePlace(state) + " (max " +
               Fixed(highest, 0) + ")";
    case REASON_OFF_LINE:
        return "turned " + Beyond(state.figure, LEVEL_MOST_OFF_LINE) + " deg off the runway's line (max " +
               Fixed(LEVEL_MOST_OFF_LINE, 0) + ")";
    case REASON_TOUCHED_DOWN: return "touched down before the lesson was done";
    // The range test keeps out the empty entry 0 and any index past the table; both read
    // "crashed".
    case REASON_CRASHED: return state.touchdown > 0 && state.touchdown < TOUCHDOWN_COUNT ? TOUCHDOWN_WORDS[state.touchdown] : "crashed";
    case REASON_WRONG_WAY: return state.stage == 0 ? "turned right in the left turn" : "turned left in the right turn";
    case REASON_OUT_OF_TIME:
        if (state.lesson == LESSON_RACE_LAP)
            return "no lap in " + Fixed(TimeAllowed(state.lesson), 0) + " s (" + Fixed(state.figure, 1) + " s flown)";
        return "not done in " + Fixed(TimeAllowed(state.lesson), 0) + " s";
    case REASON_NOT_ROUND:
        return "landed after " + Fixed(state.figure, 0) + " deg round the field (min " + Fixed(CIRCUIT_ROUND, 0) + ")";
    case REASON_MISSED_GATE:
        return state.stage <= 1 ? "the first circle missed the gate" : "the second circle missed the gate";
    case REASON_SAME_WAY:
        // Both circles had the same direction, so the sign of the first speaks for both: positive
        // is left.
        return state.firstCircle > 0 ? "both circles went left (one each way)" : "both circles went right (one each way)";
    case REASON_OUTSIDE_BOX: return OutsideTheBox(state);
    case REASON_MOTOR_RUN: return "the motor was run (keep it off)";
    case REASON_HIT_PYLON: return "hit a pylon";
    }
    return "the lesson ended";
}

// Empty while the lesson is still being flown, when LessonStageText has the words instead; no
// state gets text from both.
std::string LessonResultText(const LessonState& state)
{
    if (state.outcome == LESSON_PASSED)
        return state.trainerUsed ? "PASSED with the trainer (T)" : "PASSED";
    if (state.outcome == LESSON_FAILED)
        return "FAILED: " + Why(state);
    return "";
}

std::string LessonStageText(const LessonState& state)
{
    if (state.outcome != LESSON_FLYING)
        return "";
    // The sign only tells the direction, so it is dropped and a turn either way counts upwards.
    std::string turned = Fixed(std::fabs(state.turned), 0);
    switch (state.lesson) {
    case LESSON_STRAIGHT_AND_LEVEL:
        return "level for " + Fixed(state.stageClock, 0) + " of " + Fixed(LEVEL_HOLD_TIME, 0) + " s";
    case LESSON_TURNS:
        return (state.stage == 0 ? "left turn: " : "right turn: ") + turned + " of " + Fixed(FULL_TURN, 0) + " deg";
    case LESSON_CIRCUIT:
        if (state.stage == 0)
            return "round the field: " + Fixed(std::fabs(state.round), 0) + " of " + Fixed(CIRCUIT_ROUND, 0) + " deg";
        return "last leg: motor off and land";
    case LESSON_FIGURE_OF_EIGHT:
        if (state.stage == 0)
            return "fly through the gate";
        return (state.stage == 1 ? "first circle: " : "second circle, the other way: ") + turned + " deg";
    }
    // Lessons without a case show no stage line.
    return "";
}
