// The README's landings: the first hop, the landing after R and the circuit.
#include <algorithm>
#include <cmath>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "game/frame.h"
#include "platform/platform.h"

// "Press 1 (engine off) while the model waits, then L, then hold Down."
Try FirstLanding()
{
    Try result;
    double t = Tap('H', Settle());
    t = Tap('1', t + Reaction());
    t = Tap('L', t + Reaction());
    HoldDownToTheGround(result, t + Reaction());
    return result;
}

// "To land again, hold 1, tap R, let go of 1, then hold Down."
Try RelaunchHoldingOne()
{
    FirstLanding();
    double t = Now() + Reaction() + Uniform(500, 1500); // reads the verdict first
    Try result;
    Press('1', t);
    t = Tap('R', t + Reaction());
    t += Reaction();
    Release('1', t);
    RunUntil(t);
    WaitFor([] { return !VerdictShown(); }, 1);
    if (VerdictShown()) {
        SetVerdict(result, "R did not start a flight");
        return result;
    }
    HoldDownToTheGround(result, Now() + Reaction());
    return result;
}

static const double ROLL_OUT_LEAD = 30, TRAINER_ROLL_OUT_LEAD = 50; // degrees

// The circuit, steered from what the pilot judges.
Try Circuit(const Plan& plan)
{
    Try result;
    Hands hands;
    if (plan.lesson)
        StartLesson(plan.lesson);
    double t = Tap('H', Settle());
    if (plan.trainer)
        t = Tap('T', t + Reaction());
    double launch = t + Reaction();
    t = Tap('L', launch);
    bool climbed = plan.fullPowerTo <= 0; // full power kept to that reading first
    if (climbed) {
        hands.throttleFreeAt = Tap(plan.throttleKey, t + Reaction()) + Reaction();
        hands.throttle = plan.throttleKey;
    }
    RunUntil(launch);
    int leg = 0; // 0 out, 1 first turn, 2 far leg, 3 last turn, 4 the runway line
    // Degrees before the heading wanted that a turn is let go: the wings take
    // a while to come level, the trainer's longer than a tap's.
    const double rollOutLead = plan.trainer ? TRAINER_ROLL_OUT_LEAD : ROLL_OUT_LEAD;
    bool cut = false, down = false;
    int trimTaps = 0;
    double lowest = 1e9, highest = -1e9;
    auto over = [&] { return plan.lesson ? LessonOver() : VerdictShown(); };
    while (!over() && Now() - launch < 240000) {
        FlyFrame();
        if (!g_looked || !g_seen.model)
            continue;
        double heading = g_seen.heading, wanted = 0;
        bool turning = false;
        switch (leg) {
        case 0:
            wanted = BankToFollow(RUNWAY_LINE_Z, 0);
            if (g_seen.x > plan.turnOutX)
                leg = 1;
            break;
        case 1:
            turning = true;
            if (std::fabs(heading) > 180 - rollOutLead)
                leg = 2;
            break;
        case 2:
            wanted = BankToFollow(plan.downwindZ, 180);
            if (g_seen.x < plan.turnInX)
                leg = 3;
            break;
        case 3:
            turning = true;
            if (std::fabs(heading) < rollOutLead)
                leg = 4;
            break;
        default:
            wanted = BankToFollow(RUNWAY_LINE_Z, 0);
        }
        if (plan.trainer) {
            if (turning && !hands.holding && Now() >= hands.arrowsFreeAt) {
                Press(VKEY_RIGHT, Now() + Reaction());
                hands.holding = VKEY_RIGHT;
            } else if (!turning && hands.holding) {
                Release(VKEY_RIGHT, Now() + Reaction());
                hands.holding = 0;
                hands.arrowsFreeAt = Now() + 1000;
            } else if (!turning)
                SteerWithTrainer(hands, wanted);
        } else
            SteerForBank(hands, turning ? plan.turnBank : wanted);
        if (!cut) {
            if (Now() - launch > 10000) {
                lowest = std::min(lowest, g_seen.altitude);
                highest = std::max(highest, g_seen.altitude);
            }
            if (!climbed && g_seen.altitude >= plan.fullPowerTo && Now() >= hands.throttleFreeAt) {
                hands.throttleFreeAt = Tap(plan.throttleKey, Now() + Reaction()) + Reaction();
                hands.throttle = plan.throttleKey;
                climbed = true;
            }
            if (climbed && plan.low > 0 && Now() - launch > 3000)
                KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
        }
        // On the runway line: 1 when the trainer's cue says so, or else as
        // the wings are level there; or as the last turn begins.
        bool cutNow = plan.cutLeg == 3 ? leg >= 3
                      : leg == 4 && (plan.cutOnCue ? g_seen.cue.rfind("CUT", 0) == 0
                                                   : std::fabs(g_seen.bank) < BANK_DEADBAND);
        if (cutNow && !cut) {
            Tap('1', std::max(Now() + Reaction(), hands.throttleFreeAt));
            cut = true;
            result.value[5] = g_seen.altitude;
            result.value[6] = g_seen.airspeed;
        }
        // After the cut, the glide's trim: A tapped until the readout shows it.
        double trim = Reading(670, 500);
        if (cut && plan.glideTrim > 0 && trimTaps < 6 && Now() >= hands.trimFreeAt && std::fabs(trim - plan.glideTrim) > 0.5) {
            hands.trimFreeAt = Tap(trim < plan.glideTrim ? 'A' : 'Q', Now() + Reaction()) + Reaction();
            trimTaps++;
        }
        if (plan.trainer && !down && g_seen.cue.rfind("TOO FAST", 0) == 0 && Now() >= hands.elevatorFreeAt)
            hands.elevatorFreeAt = Tap(VKEY_DOWN, Now() + Reaction()) + Reaction();
        bool downNow = plan.trainer && plan.flareOnCue ? g_seen.cue.rfind("FLARE", 0) == 0
                                                       : cut && g_seen.altitude <= plan.cue;
        if (downNow && !down) {
            Press(VKEY_DOWN, std::max(Now() + Reaction(), hands.elevatorFreeAt - Reaction()));
            down = true;
            result.value[0] = g_seen.altitude;
            result.value[1] = g_seen.airspeed;
            result.value[2] = g_seen.climb;
        }
    }
    result.value[3] = lowest;
    result.value[4] = highest;
    SetVerdict(result, plan.lesson ? g_seen.lesson : g_seen.verdict);
    return result;
}

// NAME=VALUE arguments after the tries.
