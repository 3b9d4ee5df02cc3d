// The judge of a lesson, once a frame from what the frame shows it: the
// height against the lesson's band, the heading turned, the way round the
// field's middle, the gate, the touchdown and the race's laps. It decides
// once; what it decided stays until the next attempt.
#include <cmath>

#include "course/course.h"
#include "flight/aircraft.h"

// Keeps one running memory of the attempt, adds each frame's turning, time and touchdown to it,
// then applies the failures lessons share before handing over to the current lesson's own rule.
// BeginLessonAttempt has to name a lesson first, since a zeroed state is ignored. The per-lesson
// functions return true just in the frame they write an outcome, and that outcome then shuts the
// judge until the next attempt. Angles are summed from frame-to-frame differences, so full circles
// can be counted.
LessonState g_lesson;

// Every lesson ends within this, so no attempt is left open for ever.
static const float LESSON_LONGEST = 180; // s

// Brings a difference of two bearings to the short way round. A heading going from 179 to -179
// degrees differs by -358, which becomes 2, so crossing the seam does not count as nearly a full
// turn.
static float WrappedDegrees(float radians)
{
    float degrees = radians * DEGREES_PER_RADIAN;
    while (degrees > 180)
        degrees -= 360;
    while (degrees < -180)
        degrees += 360;
    return degrees;
}

void BeginLessonAttempt(int lesson)
{
    // Zeroing also sets the outcome to LESSON_FLYING and clears seen, so the next judged frame
    // takes fresh bearings.
    g_lesson = LessonState();
    g_lesson.lesson = lesson;
}

// The result is always true, so callers can return it directly or put it behind a condition with
// &&.
static bool End(LessonState& state, LessonOutcome outcome, LessonReason reason, float figure)
{
    state.outcome = outcome;
    state.reason = reason;
    state.figure = figure;
    return true;
}
static bool Pass(LessonState& state) { return End(state, LESSON_PASSED, REASON_NONE, 0); }
static bool Fail(LessonState& state, LessonReason reason, float figure = 0) { return End(state, LESSON_FAILED, reason, figure); }

// The band of a lesson's stage: true, failing the lesson, when the altitude left it.
static bool LeftBand(LessonState& state, float altitude, float lowest, float highest)
{
    if (altitude < lowest)
        return Fail(state, REASON_TOO_LOW, altitude);
    if (altitude > highest)
        return Fail(state, REASON_TOO_HIGH, altitude);
    return false;
}

// The lesson's clock, round and firstCircle carry on across stages; only the per-stage sums
// restart.
static void NextStage(LessonState& state)
{
    ++state.stage;
    state.stageClock = 0;
    state.turned = 0;
}

static bool JudgeStraightAndLevel(LessonState& state, const Aircraft& aircraft)
{
    if (LeftBand(state, aircraft.position.y, LEVEL_LOWEST, LEVEL_HIGHEST))
        return true;
    // Along +x the angle is 0, and along -x it is 180, so flying the runway's line backwards fails
    // too.
    float offLine = std::fabs(WrappedDegrees(std::atan2(aircraft.headingAxis.z, aircraft.headingAxis.x)));
    if (offLine > LEVEL_MOST_OFF_LINE)
        return Fail(state, REASON_OFF_LINE, offLine);
    // Leaving the band or the line ends the lesson, so the stage clock measures one unbroken hold.
    return state.stageClock >= LEVEL_HOLD_TIME && Pass(state);
}

// Stage 0 the left turn, 1 the right.
static bool JudgeTurns(LessonState& state, const Aircraft& aircraft)
{
    if (LeftBand(state, aircraft.position.y, TURN_LOWEST, TURN_HIGHEST))
        return true;
    // In stage 1 a full right turn gives turned = -360, and times -1 that is 360, so the same
    // tests serve both turns.
    float way = state.stage == 0 ? 1 : -1; // left counts up
    if (state.turned * way <= -WRONG_WAY_TURN)
        return Fail(state, REASON_WRONG_WAY);
    if (state.turned * way < FULL_TURN)
        return state.clock > TURNS_TIME && Fail(state, REASON_OUT_OF_TIME, state.clock);
    if (state.stage == 1)
        return Pass(state);
    // Overshoot is dropped: a left turn ended at 363 degrees starts the right turn from 0.
    NextStage(state);
    return false;
}

// Stage 0 round the field within the band, 1 the last leg and the landing.
static bool JudgeCircuit(LessonState& state, const Aircraft& aircraft, Touchdown touchdown)
{
    float round = std::fabs(state.round);
    // Judged ahead of the band, so landing early is reported as not round rather than too low.
    if (touchdown != TOUCHDOWN_NONE) {
        if (round < CIRCUIT_ROUND)
            return Fail(state, REASON_NOT_ROUND, round);
        return touchdown == TOUCHDOWN_LANDED ? Pass(state) : Fail(state, REASON_CRASHED);
    }
    if (state.stage == 0 && LeftBand(state, aircraft.position.y, CIRCUIT_LOWEST, CIRCUIT_HIGHEST))
        return true;
    // From 240 degrees the descent is free, but a touchdown at 270 still fails, as the landing
    // needs 300.
    if (state.stage == 0 && round >= CIRCUIT_FINAL_LEG)
        NextStage(state);
    return state.clock > CIRCUIT_TIME && Fail(state, REASON_OUT_OF_TIME, state.clock);
}

static bool InEightGate(const Aircraft& aircraft)
{
    Vector3 moved = LessonPlacesOffset(LESSON_FIGURE_OF_EIGHT);
    float dx = aircraft.position.x - (EIGHT_GATE_X + moved.x), dz = aircraft.position.z - (EIGHT_GATE_Z + moved.z);
    return dx * dx + dz * dz < EIGHT_GATE_RADIUS * EIGHT_GATE_RADIUS;
}

// Stage 0 on the way to the gate, 1 the first circle, 2 the second.
static bool JudgeFigureOfEight(LessonState& state, const Aircraft& aircraft)
{
    if (LeftBand(state, aircraft.position.y, EIGHT_LOWEST, EIGHT_HIGHEST))
        return true;
    if (state.clock > EIGHT_TIME)
        return Fail(state, REASON_OUT_OF_TIME, state.clock);
    bool inGate = InEightGate(aircraft);
    if (state.stage == 0) {
        // Entering the gate clears turned, so turning on the way there is not part of the first
        // circle.
        if (inGate)
            NextStage(state);
        return false;
    }
    float circled = std::fabs(state.turned);
    int way = state.turned > 0 ? 1 : -1;
    if (circled >= EIGHT_MISSED)
        return Fail(state, REASON_MISSED_GATE);
    // Until 300 degrees the gate is ignored, which keeps the pass that began this circle from
    // ending it. The gate then counts up to 480.
    if (circled < EIGHT_CIRCLE)
        return false;
    if (state.stage == 2 && way == state.firstCircle)
        return Fail(state, REASON_SAME_WAY);
    if (!inGate)
        return false;
    if (state.stage == 2)
        return Pass(state);
    state.firstCircle = way;
    NextStage(state);
    return false;
}

static bool InSpotBox(float x, float z)
{
    Vector3 moved = LessonPlacesOffset(LESSON_SPOT_LANDING);
    return x >= SPOT_BOX_NEAR_X + moved.x && x <= SPOT_BOX_FAR_X + moved.x && z >= SPOT_BOX_NORTH_Z + moved.z &&
           z <= SPOT_BOX_SOUTH_Z + moved.z;
}

static bool JudgeLanding(LessonState& state, Touchdown touchdown, bool onTheSpot)
{
    if (touchdown == TOUCHDOWN_NONE)
        return false;
    if (touchdown != TOUCHDOWN_LANDED)
        return Fail(state, REASON_CRASHED);
    return onTheSpot ? Pass(state) : Fail(state, REASON_OUTSIDE_BOX);
}

static bool JudgeRaceLap(LessonState& state, const LessonSight& sight)
{
    // A lap in exactly 45 s passes; without a lap, the attempt fails once the clock goes beyond
    // that.
    if (sight.laps >= 1)
        return sight.raceTime <= RACE_LAP_TIME ? Pass(state) : Fail(state, REASON_OUT_OF_TIME, sight.raceTime);
    return sight.raceTime > RACE_LAP_TIME && Fail(state, REASON_OUT_OF_TIME, sight.raceTime);
}

bool JudgeLesson(const LessonSight& sight)
{
    LessonState& state = g_lesson;
    // The ending frame may arrive with flying already false, and it must still be judged.
    bool over = sight.touchdown != TOUCHDOWN_NONE || sight.hitPylon;
    if (state.lesson == LESSON_NONE || state.outcome != LESSON_FLYING || !(sight.flying || over))
        return false;
    const Aircraft& aircraft = *sight.aircraft;
    float heading = std::atan2(aircraft.headingAxis.z, aircraft.headingAxis.x);
    Vector3 middle = Vector3(CIRCUIT_MIDDLE_X, 0, CIRCUIT_MIDDLE_Z) + LessonPlacesOffset(LESSON_CIRCUIT);
    float bearing = std::atan2(aircraft.position.z - middle.z, aircraft.position.x - middle.x);
    // Without this, a start facing -x would count a half turn in its first frame.
    if (!state.seen) {
        state.lastHeading = heading;
        state.lastBearing = bearing;
        state.seen = 1;
    }
    // +z is the right wing's side of +x: a turn to the left lowers the heading's bearing.
    state.turned -= WrappedDegrees(heading - state.lastHeading);
    state.round += WrappedDegrees(bearing - state.lastBearing);
    state.lastHeading = heading;
    state.lastBearing = bearing;
    state.clock += sight.step;
    state.stageClock += sight.step;
    // Once set it stays set, so switching the trainer off later does not clear it.
    state.trainerUsed = state.trainerUsed || sight.trainer;
    // Stored before the switch below, because the spot landing's box test reads touchX and touchZ.
    if (sight.touchdown != TOUCHDOWN_NONE) {
        state.touchdown = sight.touchdown;
        state.touchX = aircraft.position.x;
        state.touchZ = aircraft.position.z;
    }
    if (sight.hitPylon)
        return Fail(state, REASON_HIT_PYLON);
    // Comes before the landing is judged, so thrust in the touchdown frame fails even a good
    // deadstick landing.
    if (state.lesson == LESSON_DEADSTICK && aircraft.thrust > 0)
        return Fail(state, REASON_MOTOR_RUN);
    bool landingLesson = state.lesson == LESSON_CIRCUIT || state.lesson == LESSON_SPOT_LANDING ||
                         state.lesson == LESSON_DEADSTICK;
    // In the other lessons even a good landing ends the attempt, so their judges need no
    // touchdown.
    if (sight.touchdown != TOUCHDOWN_NONE && !landingLesson)
        return Fail(state, REASON_TOUCHED_DOWN);
    if (state.clock > LESSON_LONGEST)
        return Fail(state, REASON_OUT_OF_TIME, state.clock);
    switch (state.lesson) {
    case LESSON_STRAIGHT_AND_LEVEL: return JudgeStraightAndLevel(state, aircraft);
    case LESSON_TURNS: return JudgeTurns(state, aircraft);
    case LESSON_CIRCUIT: return JudgeCircuit(state, aircraft, sight.touchdown);
    case LESSON_FIGURE_OF_EIGHT: return JudgeFigureOfEight(state, aircraft);
    case LESSON_SPOT_LANDING: return JudgeLanding(state, sight.touchdown, InSpotBox(state.touchX, state.touchZ));
    case LESSON_DEADSTICK: return JudgeLanding(state, sight.touchdown, true);
    case LESSON_RACE_LAP: return JudgeRaceLap(state, sight);
    }
    return false;
}
