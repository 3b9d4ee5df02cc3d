// What the pilot makes of a frame it looks at: the readouts and texts read,
// the model's fit blurred as a person's eye blurs it, and where that puts
// the model over the field.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/platform.h"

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

static double s_lastSeenMs, s_lastTrackedMs = -1;
static Attitude s_fit{0, 0, 0, 30};
static double s_judgedDistance;
static const double SMALLEST_JUDGED_SPAN = 3;  // pixels
static int s_looks;
static const double FT_PER_S_PER_MPH = 5280.0 / 3600;
static const double MODEL_SPAN_FT = 4.1; // wingtip to wingtip
// The size's distance is trusted to this part of itself, and less the
// smaller the silhouette: the fit of a few pixels is loose.
static const double SIZE_TRUST = 0.08, SIZE_TRUST_PIXELS = 3;
static const double DIRECTION_SIGMA = 1.5; // degrees, the eye's own error and the frame's lag
// A silhouette this much larger than the last, for the distance the track
// puts the model at, has the scenery in it.
static const double SUDDEN_GROWTH = 1.6, GROWTH_BELIEVED = 1.02; // the latter a look
static double s_lastSpan;
// The nose rides a little above the path; its spread with the readouts and without.
static const double NOSE_ABOVE_PATH = 2, PITCH_SPREAD_READ = 5, PITCH_SPREAD_UNREAD = 8;
static double s_speed; // ft/s, the last the readouts gave
// The bank as the pilot keeps it in mind: what its own keys did to it (held
// for a second an arrow banks the model about 60 degrees; with the trainer a
// held arrow asks for 45 and let go the wings level within a second),
// corrected by the bank the shape shows, by as much as that can be trusted.
static const double KEY_ROLL_RATE = 60;      // degrees/s while an arrow is held
static const double TRAINER_BANK = 45, TRAINER_LEVELLING = 0.3; // degrees, s
static const double BANK_WANDER = 100;       // degrees^2/s the bank strays unseen
static const double SHAPE_LOOKS = 4;         // looks to an independent sighting: the eye's errors drift
static const double MOST_UNLIKELY = 3; // uncertainties off
static double s_bank, s_bankVariance = 100;
// Degrees the shape's bank is out, blur and fit together, as measured
// against the truth at each size: about 5 at 40 px, 30 at 8.
static double ShapeBankError(double span) { return 2 + 240 / std::max(span, 1.0); }
static double JudgeBank(double seen, double span, double seconds)
{
    if (TrainerOn()) {
        double asked = ArrowHeld(VKEY_RIGHT, g_wallMs) ? TRAINER_BANK : ArrowHeld(VKEY_LEFT, g_wallMs) ? -TRAINER_BANK : 0;
        s_bank += (asked - s_bank) * (1 - std::exp(-seconds / TRAINER_LEVELLING));
    } else
        s_bank += KEY_ROLL_RATE * ArrowSeconds(g_wallMs - seconds * 1000, g_wallMs);
    s_bankVariance += BANK_WANDER * seconds;
    double sighting = SHAPE_LOOKS * std::pow(ShapeBankError(span), 2);
    double off = std::remainder(seen - s_bank, 360.0);
    if (off * off > MOST_UNLIKELY * MOST_UNLIKELY * (s_bankVariance + sighting / SHAPE_LOOKS))
        return s_bank; // it cannot have rolled so far unseen: a misjudged shape
    double gain = s_bankVariance / (s_bankVariance + sighting);
    s_bank += gain * off;
    s_bankVariance *= 1 - gain;
    return s_bank;
}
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
    std::fprintf(stderr, "tally ended at x %.0f z %.0f\n", g_aircraft.position.x, g_aircraft.position.z);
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
    double trackedSeconds = s_lastTrackedMs < 0 ? 0 : (g_wallMs - s_lastTrackedMs) / 1000;
    Vector3 look = LookDirection();
    double ground = std::hypot(look.x, look.z);
    if (g_seen.model && span > SUDDEN_GROWTH * s_lastSpan) {
        // Not the model alone: the last judgement stands, though a model
        // that truly comes nearer is believed again within a second.
        s_lastSpan *= GROWTH_BELIEVED;
        return;
    }
    g_seen.model = true;
    // The path from the readouts: the climb over the airspeed.
    double climb = g_seen.climb / 60, speed = g_seen.airspeed * FT_PER_S_PER_MPH;
    bool read = std::isfinite(climb) && std::isfinite(speed) && speed > 5;
    double path = read ? std::asin(std::clamp(climb / speed, -1.0, 1.0)) * (double)DEGREES_PER_RADIAN : 0;
    if (read)
        s_speed = std::sqrt(std::max(speed * speed - climb * climb, 0.0));
    // The fit starts from the way the model has been moving across the
    // scenery, as a person's eye expects it to go on.
    Attitude start = s_fit;
    if (s_lastTrackedMs >= 0)
        start.heading = g_seen.heading; // where the track has turned it
    Camera2D camera = CameraAlong(look);
    if (s_lastTrackedMs < 0) // the first look: as far as a model of its size looks
        start.distance = MODEL_SPAN_FT * camera.scale / span;
    s_fit = FitShape(grid, camera, start, ++s_looks % 15 == 0, read ? path + NOSE_ABOVE_PATH : 0,
                     read ? PITCH_SPREAD_READ : PITCH_SPREAD_UNREAD);
    g_seen.spanPixels = span;
    g_seen.fitted = s_fit;
    double bankSeen = s_fit.bank + s_bankError.Next(BankBlur(span), seconds, 0.3);
    double headingSeen = s_fit.heading + s_headingError.Next(HeadingBlur(span), seconds, 0.3);
    double keepDistance = std::exp(-seconds / 0.2);
    s_judgedDistance = s_judgedDistance > 0 ? s_judgedDistance * keepDistance + s_fit.distance * (1 - keepDistance)
                                            : s_fit.distance;
    double sizeDistance = s_judgedDistance * (1 + s_distanceError.Next(DISTANCE_ERROR, seconds, 2));
    double turn = s_directionError.Next(DIRECTION_ERROR, seconds, 2) / (double)DEGREES_PER_RADIAN;
    const double radians = 1 / (double)DEGREES_PER_RADIAN;
    Sighting sight;
    sight.seconds = trackedSeconds;
    sight.speed = s_speed;
    sight.bearing = std::atan2(look.z, look.x) + turn;
    sight.bearingSigma = DIRECTION_SIGMA * radians;
    sight.groundRange = sizeDistance * ground;
    sight.rangeSigma = sight.groundRange * (SIZE_TRUST + SIZE_TRUST_PIXELS / span);
    sight.heading = headingSeen * radians;
    sight.headingSigma = 1.5 * HeadingBlur(span) * radians;
    sight.bank = bankSeen * radians;
    sight.bankSigma = 1.5 * BankBlur(span) * radians;
    Track track;
    TrackModel(sight, &track);
    s_lastTrackedMs = g_wallMs;
    double lastBank = g_seen.bank;
    g_seen.bank = JudgeBank(bankSeen, span, trackedSeconds);
    g_seen.heading = track.heading / radians;
    g_seen.x = track.x;
    g_seen.z = track.z;
    g_seen.distance = track.groundRange / ground;
    g_seen.groundSpeed = s_speed;
    g_seen.track = g_seen.heading;
    s_lastSpan = span;
    double rate = seconds > 0 ? std::remainder(g_seen.bank - lastBank, 360.0) / seconds : 0;
    double keep = std::exp(-seconds / 0.1);
    g_seen.rollRate = g_seen.rollRate * keep + rate * (1 - keep);
    if (g_trace)
        CountJudgementError(span);
    static double lastTraceMs;
    if (g_trace && g_wallMs - lastTraceMs >= 500) {
        lastTraceMs = g_wallMs;
        const Vector3& p = g_aircraft.position;
        double bank = TrueBank(), heading = TrueHeading();
        std::fprintf(stderr,
                     "%7.2f s  %3.0f px fit %4.0f ft pitch %4.0f bank %6.1f (%6.1f)  heading %6.1f (%6.1f)  x %5.0f (%5.0f) z %5.0f (%5.0f)  "
                     "track %6.1f (%6.1f) %4.0f ft %5.1f mph %5.1f ft %6.0f ft/min  \"%s\" \"%s\"\n",
                     g_wallMs / 1000, span, s_fit.distance, s_fit.pitch, g_seen.bank, bank, g_seen.heading, heading, g_seen.x, p.x, g_seen.z, p.z,
                     g_seen.track, std::atan2(g_aircraft.velocity.z, g_aircraft.velocity.x) * (double)DEGREES_PER_RADIAN,
                     g_seen.distance / Length(p - EYE) * 100 - 100, g_seen.airspeed, g_seen.altitude, g_seen.climb, g_seen.cue.c_str(), g_seen.verdict.c_str());
    }
}
