// The course's landing lessons flown as the README tells them: lesson 3, the
// circuit round the field, and lesson 6, the deadstick from 200 ft.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "game/frame.h"
#include "platform/platform.h"

static bool CueIs(const char* cue) { return g_seen.cue.rfind(cue, 0) == 0; }
static const double LEVEL_BELOW = 30; // ft on the readout
static const double TRIM_NEAR = 0.5;     // the trim readout's units either side
static const int MOST_TRIM_TAPS = 6;
// Lesson 3: full power after L to 45 on the readout, then 3 and 40 to 50 by
// the throttle (a turn sinks, and the band's floor is 20); Down from 14 on
// the readout, with the trainer too (its FLARE comes early on a steep glide).
static const double LESSON_3_CLIMB = 45, LESSON_3_LOW = 40;

// The landing's end, as both lessons fly it: Down tapped at "TOO FAST",
// held from "FLARE" with the trainer or from a reading without.
struct Flare {
    bool down = false;
};
static void LandFrom(Flare& flare, Hands& hands, bool cues, double downAt, Try& result)
{
    if (cues && !flare.down && CueIs("TOO FAST") && Now() >= hands.elevatorFreeAt)
        hands.elevatorFreeAt = Tap(VKEY_DOWN, Now() + Reaction()) + Reaction();
    bool downNow = cues ? CueIs("FLARE") : g_seen.altitude <= downAt;
    if (downNow && !flare.down) {
        Press(VKEY_DOWN, std::max(Now() + Reaction(), hands.elevatorFreeAt - Reaction()));
        flare.down = true;
        result.value[0] = g_seen.altitude;
        result.value[1] = g_seen.airspeed;
    }
}

struct DeadstickPlan {
    bool trainer;
    double trimTo;           // the trim readout's glide (0: as it is)
    double turn, turnAfter;  // degrees to the right, from s after L
    double downAt;           // ft on the readout (without the trainer)
    double handsOffBelow;    // ft on the readout: the arrows let be below it
    bool flareOnCue;         // with the trainer, Down at its cues (else at the reading)
};

// Lesson 6: L (the motor is off), A tapped (nose up) until the trim readout
// shows the slower glide's trim, a turn of `turn` degrees to the right to spend height over the
// field (the arrow held with the trainer, a 30 degree bank without), the
// wings kept level on the runway's line, then the landing.
static Try FlyDeadstick(const DeadstickPlan& plan)
{
    Try result;
    Hands hands;
    LessonPlan lesson{6, plan.trainer, plan.downAt};
    double launch = LaunchLesson(lesson, hands, 0);
    // The trim: A tapped (Q back) until the readout shows the glide's trim,
    // the readout looked at after each tap; a tap moves it further the
    // faster the frames come, so a few tries and it stands.
    double trimFreeAt = launch + TapMs() + Reaction();
    int trimTaps = 0;
    double turned = 0, lastHeading = NAN;
    bool turning = plan.turn > 0;
    Flare flare;
    while (!LessonOver() && Now() - launch < 190000) {
        FlyFrame();
        if (!g_looked || !g_seen.model)
            continue;
        double trim = Reading(670, 500);
        if (plan.trimTo > 0 && trimTaps < MOST_TRIM_TAPS && Now() >= trimFreeAt && std::fabs(trim - plan.trimTo) > TRIM_NEAR) {
            trimFreeAt = Tap(trim < plan.trimTo ? 'A' : 'Q', Now() + Reaction()) + Reaction();
            trimTaps++;
        }
        if (!std::isnan(lastHeading))
            turned += std::remainder(g_seen.heading - lastHeading, 360.0);
        lastHeading = g_seen.heading;
        if (turning && Now() > launch + plan.turnAfter * 1000) {
            if (turned >= plan.turn - (plan.trainer ? 30 : 15)) {
                turning = false;
                if (hands.holding) {
                    Release(VKEY_RIGHT, Now() + Reaction());
                    hands.holding = 0;
                    hands.arrowsFreeAt = Now() + 1000;
                }
            } else if (plan.trainer) {
                if (!hands.holding && Now() >= hands.arrowsFreeAt) {
                    Press(VKEY_RIGHT, Now() + Reaction());
                    hands.holding = VKEY_RIGHT;
                }
            } else
                SteerForBank(hands, 30);
        } else if (g_seen.altitude >= plan.handsOffBelow) {
            turned = turning ? 0 : turned;
            // Near the ground only the wings are kept level: a turn there
            // would touch a wingtip.
            double wanted = g_seen.altitude < LEVEL_BELOW ? 0
                                                          : BankToFollow(RUNWAY_LINE_Z, std::fabs(g_seen.heading) > 90 ? 180 : 0);
            if (plan.trainer)
                SteerWithTrainer(hands, wanted);
            else
                SteerForBank(hands, wanted);
        }
        LandFrom(flare, hands, plan.trainer && plan.flareOnCue, plan.downAt, result);
    }
    EndLesson(result);
    return result;
}

Try DeadstickLesson()
{
    DeadstickPlan plan;
    plan.trainer = Argument("trainer", 0) != 0;
    plan.trimTo = Argument("trimto", 16.2);
    plan.turn = Argument("turn", 0);
    plan.turnAfter = Argument("turnafter", 1);
    plan.downAt = Argument("down", 14);
    plan.handsOffBelow = Argument("handsoff", 30);
    plan.flareOnCue = Argument("flareoncue", 1) != 0;
    return FlyDeadstick(plan);
}
// Lesson 3: the README's circuit from the lesson's start (L, then 3; the
// altitude readout kept in a band with the throttle; out along the runway,
// right turns round the field's middle, down on the runway line).
Try CircuitLesson()
{
    Plan plan = PlanFromArguments(Argument("trainer", 0) != 0);
    plan.lesson = 3;
    plan.fullPowerTo = Argument("fullpowerto", LESSON_3_CLIMB);
    plan.low = Argument("low", LESSON_3_LOW);
    plan.high = Argument("high", LESSON_3_LOW + 10);
    plan.flareOnCue = Argument("flareoncue", 0) != 0;
    plan.cue = Argument("cue", 14);
    return Circuit(plan);
}
