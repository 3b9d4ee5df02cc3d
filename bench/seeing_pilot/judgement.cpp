// What the pilot makes of a frame it looks at: the readouts and texts read,
// the model's fit blurred as a person's eye blurs it, and where that puts
// the model over the field.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "flight/aircraft.h"
#include "game/frame.h"

Seen g_seen;

// A person's misjudgements drift rather than jump: each is a slowly changing
// error of the given size.
struct Drift {
    double value = 0;
    double Next(double size, double seconds, double timeConstant)
    {
        double keep = std::exp(-seconds / timeConstant);
        value = value * keep + std::sqrt(1 - keep * keep) * Normal();
        return value * size;
    }
};
static Drift s_bankError, s_headingError, s_distanceError, s_directionError;
static const double DISTANCE_ERROR = 0.08; // of the distance, one standard deviation
static const double DIRECTION_ERROR = 1;   // degrees
// Degrees of blur: a fixed part and a part that grows as the model shrinks.
static double BankBlur(double span) { return 2 + 120 / std::max(span, 1.0); }
static double HeadingBlur(double span) { return 3 + 180 / std::max(span, 1.0); }

static double s_lastSeenMs;
static Attitude s_fit{0, 0, 0, 30};
static double s_judgedDistance;
static double s_vx, s_vz; // ft/s over the ground, from the places judged
static const double SMALLEST_JUDGED_SPAN = 3;  // pixels
static const double SLOWEST_TRACKED_SPEED = 10; // ft/s: slower, the motion tells no direction
static int s_looks;

// The trace's tally of what was judged against the truth, by the
// silhouette's size (printed, never used).
static const double SPAN_BINS[] = {5, 10, 20, 40, 80, 1e9};
static const int BIN_COUNT = 6;
struct ErrorTally {
    int looks = 0;
    double distance = 0, distanceAbs = 0, bankAbs = 0, headingAbs = 0; // % and degrees, summed
};
static ErrorTally s_tally[BIN_COUNT];
static double TrueBank()
{
    return std::atan2(-g_aircraft.wingAxis.y, g_aircraft.upAxis.y) * (double)DEGREES_PER_RADIAN;
}
static double TrueHeading()
{
    return std::atan2(g_aircraft.headingAxis.z, g_aircraft.headingAxis.x) * (double)DEGREES_PER_RADIAN;
}
static void CountJudgementError(double span)
{
    int bin = 0;
    while (span >= SPAN_BINS[bin])
        bin++;
    ErrorTally& tally = s_tally[bin];
    double distance = g_seen.distance / Length(g_aircraft.position - EYE) * 100 - 100;
    tally.looks++;
    tally.distance += distance;
    tally.distanceAbs += std::fabs(distance);
    tally.bankAbs += std::fabs(std::remainder(g_seen.bank - TrueBank(), 360.0));
    tally.headingAbs += std::fabs(std::remainder(g_seen.heading - TrueHeading(), 360.0));
}

void PrintJudgementErrors()
{
    for (int bin = 0; bin < BIN_COUNT; bin++) {
        const ErrorTally& t = s_tally[bin];
        if (t.looks)
            std::fprintf(stderr, "tally below %g px: %d looks, distance %+.1f %% (abs %.1f), bank abs %.1f, heading abs %.1f\n",
                         SPAN_BINS[bin], t.looks, t.distance / t.looks, t.distanceAbs / t.looks, t.bankAbs / t.looks,
                         t.headingAbs / t.looks);
    }
}

void ExpectModel(double heading, double distance) { s_fit = Attitude{heading, 0, 0, distance}; }

void See()
{
    double seconds = (g_wallMs - s_lastSeenMs) / 1000;
    s_lastSeenMs = g_wallMs;
    g_seen.airspeed = Reading(160, 500);
    g_seen.altitude = Reading(350, 500);
    g_seen.climb = Reading(530, 500);
    g_seen.verdict = ReadText(310, 50);
    if (g_seen.verdict.empty())
        g_seen.verdict = ReadText(330, 50);
    g_seen.cue = ReadText(330, 200);
    g_seen.lesson = ReadText(200, 30);
    if (g_viewMode != 1)
        return; // the recipes fly in view 1
    Grid grid;
    double span;
    if (!FindSilhouette(&grid, &span) || span < SMALLEST_JUDGED_SPAN)
        return; // too small to judge: the last judgement stands
    g_seen.model = true;
    // The fit starts from the way the model has been moving across the
    // scenery, as a person's eye expects it to go on.
    Attitude start = s_fit;
    Camera2D camera = CameraAlong(LookDirection());
    s_fit = FitShape(grid, camera, start, ++s_looks % 15 == 0);
    double lastBank = g_seen.bank;
    g_seen.spanPixels = span;
    g_seen.fitted = s_fit;
    g_seen.bank = s_fit.bank + s_bankError.Next(BankBlur(span), seconds, 0.3);
    g_seen.heading = s_fit.heading + s_headingError.Next(HeadingBlur(span), seconds, 0.3);
    double keepDistance = std::exp(-seconds / 0.2);
    s_judgedDistance = s_judgedDistance > 0 ? s_judgedDistance * keepDistance + s_fit.distance * (1 - keepDistance)
                                            : s_fit.distance;
    g_seen.distance = s_judgedDistance * (1 + s_distanceError.Next(DISTANCE_ERROR, seconds, 2));
    double rate = seconds > 0 ? std::remainder(g_seen.bank - lastBank, 360.0) / seconds : 0;
    double keep = std::exp(-seconds / 0.1);
    g_seen.rollRate = g_seen.rollRate * keep + rate * (1 - keep);
    Vector3 look = LookDirection();
    double turn = s_directionError.Next(DIRECTION_ERROR, seconds, 2) / (double)DEGREES_PER_RADIAN;
    double ground = std::hypot(look.x, look.z);
    double along = std::atan2(look.z, look.x) + turn;
    double lastX = g_seen.x, lastZ = g_seen.z;
    g_seen.x = EYE.x + std::cos(along) * ground * g_seen.distance;
    g_seen.z = EYE.z + std::sin(along) * ground * g_seen.distance;
    if (seconds > 0 && seconds < 0.2) {
        double keepSpeed = std::exp(-seconds / 0.7);
        s_vx = s_vx * keepSpeed + (g_seen.x - lastX) / seconds * (1 - keepSpeed);
        s_vz = s_vz * keepSpeed + (g_seen.z - lastZ) / seconds * (1 - keepSpeed);
        g_seen.groundSpeed = std::hypot(s_vx, s_vz);
        g_seen.track = std::atan2(s_vz, s_vx) * (double)DEGREES_PER_RADIAN;
    }
    if (g_trace)
        CountJudgementError(span);
    static double lastTraceMs;
    if (g_trace && g_wallMs - lastTraceMs >= 500) {
        lastTraceMs = g_wallMs;
        const Vector3& p = g_aircraft.position;
        double bank = TrueBank(), heading = TrueHeading();
        std::fprintf(stderr,
                     "%7.2f s  %3.0f px  bank %6.1f (%6.1f)  heading %6.1f (%6.1f)  x %5.0f (%5.0f) z %5.0f (%5.0f)  "
                     "track %6.1f (%6.1f) %4.0f ft %5.1f mph %5.1f ft %6.0f ft/min  \"%s\" \"%s\"\n",
                     g_wallMs / 1000, span, g_seen.bank, bank, g_seen.heading, heading, g_seen.x, p.x, g_seen.z, p.z,
                     g_seen.track, std::atan2(g_aircraft.velocity.z, g_aircraft.velocity.x) * (double)DEGREES_PER_RADIAN,
                     g_seen.distance / Length(p - EYE) * 100 - 100, g_seen.airspeed, g_seen.altitude, g_seen.climb, g_seen.cue.c_str(), g_seen.verdict.c_str());
    }
}
