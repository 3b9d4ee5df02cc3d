// Lessons of the course, as the README tells them.
#include "bench/seeing_pilot/seeing_pilot.h"
#include "game/frame.h"
#include "platform/platform.h"

static bool LessonOver() { return g_seen.lesson.rfind("PASSED", 0) == 0 || g_seen.lesson.rfind("FAILED", 0) == 0; }

Try FlyLesson(const LessonPlan& plan)
{
    Try result;
    StartLesson(plan.lesson);
    Hands hands;
    double t = Tap('H', Settle());
    if (plan.trainer)
        t = Tap('T', t + Reaction());
    double launch = t + Reaction();
    t = Tap('L', launch);
    if (plan.lesson == 1) {
        hands.throttleFreeAt = Tap('3', t + Reaction()) + Reaction();
        hands.throttle = '3';
    }
    RunUntil(launch);
    bool down = false;
    while (!LessonOver() && Now() - launch < 190000) {
        FlyFrame();
        if (!g_looked || !g_seen.model)
            continue;
        double wanted = BankToFollow(RUNWAY_LINE_Z, 0);
        if (plan.trainer)
            SteerWithTrainer(hands, wanted);
        else
            SteerForBank(hands, wanted);
        if (plan.lesson == 1 && Now() - launch > 1000)
            KeepHeight(hands, plan.low, plan.high, '3');
        bool downNow = plan.trainer ? g_seen.cue.rfind("FLARE", 0) == 0 : g_seen.altitude <= plan.downAt;
        if (plan.downAt > 0 && downNow && !down) {
            Press(VKEY_DOWN, Now() + Reaction());
            down = true;
            result.value[0] = g_seen.altitude;
            result.value[1] = g_seen.airspeed;
        }
    }
    SetVerdict(result, g_seen.lesson.empty() ? "no result" : g_seen.lesson);
    return result;
}

LessonPlan LessonFromArguments(int lesson, double downAt)
{
    LessonPlan plan{lesson, Argument("trainer", 0) != 0, Argument("down", downAt)};
    plan.low = Argument("low", plan.low);
    plan.high = Argument("high", plan.high);
    return plan;
}

