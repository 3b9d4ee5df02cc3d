// Lessons of the course, as the README tells them: what they share, the
// straight and level, the spot landing and the deadstick.
#include <algorithm>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "game/frame.h"
#include "platform/platform.h"

bool LessonOver() { return g_seen.lesson.rfind("PASSED", 0) == 0 || g_seen.lesson.rfind("FAILED", 0) == 0; }

std::string StageText() { return ReadText(20, 560); }

double LaunchLesson(const LessonPlan& plan, Hands& hands, int throttleKey)
{
    StartLesson(plan.lesson);
    double t = Tap('H', Settle());
    if (plan.trainer)
        t = Tap('T', t + Reaction());
    double launch = t + Reaction();
    t = Tap('L', launch);
    if (throttleKey) {
        hands.throttleFreeAt = Tap(throttleKey, t + Reaction()) + Reaction();
        hands.throttle = throttleKey;
    }
    RunUntil(launch);
    return launch;
}

void HoldTurn(Hands& hands, int way)
{
    int key = way < 0 ? VKEY_LEFT : way > 0 ? VKEY_RIGHT : 0;
    if (key == hands.holding)
        return;
    double at = Now() + Reaction();
    if (hands.holding)
        Release(hands.holding, at);
    if (key)
        Press(key, at);
    hands.holding = key;
    hands.arrowsFreeAt = at + Reaction();
}

void EndLesson(Try& result) { SetVerdict(result, g_seen.lesson.empty() ? "no result" : g_seen.lesson); }

// "L, then 3 at once; keep the altitude readout between 35 and 45 with 2, 3
// and 4, and the wings level with short taps; do not chase the runway's
// line. With the trainer, hands off the arrows."
Try StraightAndLevel(const LessonPlan& plan)
{
    Try result;
    Hands hands;
    double launch = LaunchLesson(plan, hands, plan.throttleKey);
    bool followLine = Argument("line", 0) != 0;
    while (!LessonOver() && Now() - launch < 60000) {
        FlyFrame();
        if (!g_looked || !g_seen.model)
            continue;
        double wanted = followLine ? BankToFollow(RUNWAY_LINE_Z, 0) : 0;
        if (!plan.trainer)
            SteerForBank(hands, wanted);
        else if (followLine)
            SteerWithTrainer(hands, wanted);
        if (Now() - launch > 1000)
            KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
    }
    EndLesson(result);
    return result;
}

// "L; keep the wings level on the runway's line; hold Down from 22 on the
// altitude readout, or with the trainer at FLARE: hold Down."
Try SpotLanding(const LessonPlan& plan)
{
    Try result;
    Hands hands;
    double launch = LaunchLesson(plan, hands, 0);
    bool down = false;
    while (!LessonOver() && Now() - launch < 60000) {
        FlyFrame();
        if (!g_looked || !g_seen.model)
            continue;
        double wanted = BankToFollow(RUNWAY_LINE_Z, 0);
        if (plan.trainer)
            SteerWithTrainer(hands, wanted);
        else
            SteerForBank(hands, wanted);
        bool downNow = plan.trainer ? g_seen.cue.rfind("FLARE", 0) == 0 : g_seen.altitude <= plan.downAt;
        if (downNow && !down) {
            Press(VKEY_DOWN, Now() + Reaction());
            down = true;
            result.value[0] = g_seen.altitude;
            result.value[1] = g_seen.airspeed;
        }
    }
    EndLesson(result);
    return result;
}

LessonPlan LessonFromArguments(int lesson, double downAt)
{
    LessonPlan plan{lesson, Argument("trainer", 0) != 0, Argument("down", downAt)};
    if (lesson == 2 || lesson == 4)
        plan.low = 40, plan.high = 55;
    if (lesson == 4)
        plan.wait = 1;
    if (lesson == 7)
        plan.low = 30, plan.high = 45, plan.throttleKey = '4';
    plan.low = Argument("low", plan.low);
    plan.high = Argument("high", plan.high);
    plan.throttleKey = '0' + (int)Argument("throttle", plan.throttleKey - '0');
    plan.bank = Argument("bank", plan.bank);
    plan.wait = Argument("wait", plan.wait);
    return plan;
}
