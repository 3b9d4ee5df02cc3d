// The course's part of the frame: a lesson's start and its restart with R,
// the judge fed what the frame's own steps found, and the flight ended on
// its word. Outside the course none of it runs, so the free flight and the
// race fly as they always have.
#include "aids/aids.h"
#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/platform.h"

// The mode the course was entered from, for leaving it.
static int s_modeOutside = 0;

bool RaceRulesApply()
{
    return g_raceMode == 1 || (g_raceMode == GAME_MODE_COURSE && LessonRaces(g_lesson.lesson));
}

static void WriteLessonStart(int lesson)
{
    const LessonStart& start = LESSONS[lesson - 1].start;
    if (start.towardsWest)
        WriteRaceLaunchState(g_aircraft);
    else
        WriteFreeFlightRelaunchState(g_aircraft);
    g_aircraft.position = Vector3(start.x, start.y, start.z) + LessonPlacesOffset(lesson);
    g_aircraft.velocity = Vector3(start.towardsWest ? -start.speed : start.speed, 0, 0);
    g_aircraft.thrust = g_fullThrust * start.throttle;
    g_laps = 0;
    g_raceElapsed = 0;
    g_raceStartTime = (float)(ReadMilliseconds() * 0.001f);
    for (Pylon& pylon : g_pylons) {
        pylon.armed = false;
        pylon.rounded = false;
    }
    BeginLessonAttempt(lesson);
}

void StartLesson(int lesson)
{
    if (lesson < 1 || lesson > LESSON_COUNT)
        return;
    if (g_raceMode != GAME_MODE_COURSE)
        s_modeOutside = g_raceMode;
    g_raceMode = GAME_MODE_COURSE;
    WriteLessonStart(lesson);
    StopTurning(g_aircraft);
    LaunchIntoTheWeather(g_aircraft);
    ResetTrainer();
    SnapFieldOfView();
    // The race clock runs on the real clock: as G refuses a race, the race lap
    // starts at full speed.
    if (LessonRaces(lesson))
        g_aids.slowMotion = false;
    g_viewMode = LESSONS[lesson - 1].start.view;
    g_flying = false;
    g_flightOver = false;
    g_raceClockRunning = false;
    g_joystickLost = false;
}

// R in the course: Relaunch writes the rest of a launch around it.
void RestartLesson()
{
    WriteLessonStart(g_lesson.lesson >= 1 && g_lesson.lesson <= LESSON_COUNT ? g_lesson.lesson : 1);
}

void LeaveCourse()
{
    if (g_raceMode != GAME_MODE_COURSE)
        return;
    g_raceMode = s_modeOutside;
    BeginLessonAttempt(LESSON_NONE);
    WriteFreeFlightRelaunchState(g_aircraft);
    if (g_raceMode == 1) {
        g_viewMode = 2;
        WriteRaceLaunchState(g_aircraft);
    }
    StopTurning(g_aircraft);
    LaunchIntoTheWeather(g_aircraft);
    g_flying = false;
    g_flightOver = false;
    g_raceClockRunning = false;
    g_laps = 0;
    g_raceElapsed = 0;
}

static Touchdown TouchdownOf(Verdict verdict)
{
    switch (verdict) {
    case VERDICT_NONE: return TOUCHDOWN_NONE;
    case VERDICT_NICE_LANDING: return TOUCHDOWN_LANDED;
    case VERDICT_NOT_IN_LANDING_FIELD: return TOUCHDOWN_OFF_FIELD;
    case VERDICT_AIRSPEED_TOO_HIGH: return TOUCHDOWN_TOO_FAST;
    case VERDICT_DESCENT_RATE_TOO_GREAT: return TOUCHDOWN_TOO_STEEP;
    case VERDICT_CAUGHT_A_WINGTIP: return TOUCHDOWN_WING_DOWN;
    case VERDICT_NOSE_TOO_HIGH: return TOUCHDOWN_NOSE_HIGH;
    case VERDICT_NOSE_TOO_LOW: return TOUCHDOWN_NOSE_LOW;
    case VERDICT_PROP_STRIKE: return TOUCHDOWN_MOTOR_ON;
    default: return TOUCHDOWN_NONE;
    }
}

bool JudgeLessonFrame(const Judgement& judgement)
{
    if (g_raceMode != GAME_MODE_COURSE)
        return false;
    LessonSight sight = {&g_aircraft,     g_flying, TouchdownOf(judgement.ground), judgement.pylon != VERDICT_NONE,
                         g_laps,          g_raceElapsed, g_aids.trainer,          g_frameTime};
    if (!JudgeLesson(sight))
        return false;
    g_flying = false;
    g_raceClockRunning = false;
    g_flightOver = true;
    return true;
}

bool LessonEndedInTheAir()
{
    return g_raceMode == GAME_MODE_COURSE && g_lesson.outcome != LESSON_FLYING &&
           g_lesson.touchdown == TOUCHDOWN_NONE && g_lesson.reason != REASON_HIT_PYLON;
}

std::string LessonVerdict()
{
    return g_raceMode == GAME_MODE_COURSE ? LessonResultText(g_lesson) : "";
}
