// Steering from what the pilot judges: taps of the arrows for a bank, the
// throttle keys for a band of height.
#include <algorithm>
#include <cmath>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "platform/platform.h"

// Turns what the pilot judges in g_seen into key presses: an offset from a line becomes a wanted
// bank, a bank becomes a timed arrow hold, and a height becomes a throttle key. The lessons call
// these again on each look, and the times kept in Hands hold back a new press until the last one
// is done.
const double BANK_DEADBAND = 7;
static const double SETTLED_ROLL_RATE = 15; // degrees/s: slower than this the roll looks over
static const double TAP_MS_PER_DEGREE = 5;
static const double TRAINER_MS_PER_DEGREE = 25; // a hold asks for a bank until let go
static const double SHORTEST_TAP_MS = 100, LONGEST_TAP_MS = 300;

static const double STRAIGHT_LEG_BANK = 15; // degrees at most
double BankToFollow(double lineZ, double heading)
{
    // The cosine swaps the sides for a leg flown at 180.
    double rightOfLine = (g_seen.z - lineZ) * std::cos(heading / (double)DEGREES_PER_RADIAN);
    double wantedTrack = std::clamp(-rightOfLine * 0.3, -20.0, 20.0);
    double track = std::remainder(g_seen.heading - heading, 360.0);
    // 30 ft right of the line, nose along it: wanted track -9, bank -4.5.
    return std::clamp((wantedTrack - track) * 0.5, -STRAIGHT_LEG_BANK, STRAIGHT_LEG_BANK);
}

void SteerForBank(Hands& hands, double wanted)
{
    double error = wanted - g_seen.bank;
    // Already rolling towards the wanted bank: another tap would overshoot.
    bool settling = std::fabs(g_seen.rollRate) > SETTLED_ROLL_RATE && g_seen.rollRate * error > 0;
    if (Now() < hands.arrowsFreeAt || std::fabs(error) <= BANK_DEADBAND || settling)
        return;
    double length = std::clamp(std::fabs(error) * TAP_MS_PER_DEGREE, SHORTEST_TAP_MS, LONGEST_TAP_MS);
    hands.arrowsFreeAt = Hold(error > 0 ? VKEY_RIGHT : VKEY_LEFT, Now() + Reaction(), length);
}

void SteerWithTrainer(Hands& hands, double wanted)
{
    if (Now() < hands.arrowsFreeAt || std::fabs(wanted) < 6 || std::fabs(g_seen.bank) > 10)
        return;
    hands.arrowsFreeAt = Hold(wanted > 0 ? VKEY_RIGHT : VKEY_LEFT, Now() + Reaction(),
                              std::clamp(std::fabs(wanted) * TRAINER_MS_PER_DEGREE, 100.0, 600.0)) + Reaction();
}

void KeepHeight(Hands& hands, double low, double high, int cruiseKey)
{
    double seen = g_seen.altitude;
    double margin = (high - low) / 4;
    int key = seen < low ? cruiseKey + 1 : seen > high ? cruiseKey - 1 : 0;
    // For a band of 40 to 55, cruise returns only between 43.75 and 51.25; nearer the edges the
    // last key stands, so the throttle doesn't flutter.
    if (!key && seen > low + margin && seen < high - margin)
        key = cruiseKey;
    if (Now() < hands.throttleFreeAt || !key || key == hands.throttle)
        return;
    hands.throttleFreeAt = Tap(key, Now() + Reaction()) + Reaction();
    hands.throttle = key;
}

