// Where the model is and where it goes, as a pilot keeps it in mind: it flies
// on along its heading at the airspeed the readout shows, turning as its
// bank turns it, and what the eye sees (the direction looked, the distance
// from the size, the heading and the bank from the shape) corrects that, each
// by as much as it can be trusted. A small model's size says little of its
// distance, but the way it moves across the scenery, at a known speed, says
// much; a large one's says it plainly. A filter of four values (x, z over the
// field, the heading and its rate of turn) with their uncertainties.
#include <cmath>

#include "bench/seeing_pilot/seeing_pilot.h"

static const double G = 32.2; // ft/s^2
static const double TURN_SHARE = 0.75;
// What the flight does unseen, per second: the speed read is near the speed
// over the calm ground; the heading follows the turn; the turn changes as
// fast as a roll can change it.
static const double POSITION_WANDER = 4;   // ft^2 per s
static const double HEADING_WANDER = 0.003; // rad^2 per s
static const double TURN_WANDER = 1.0;     // (rad/s)^2 per s
// A distance this many of its own and the track's uncertainties from the
// track's, and this part of it, is taken for a misjudgement (a silhouette run
// into the scenery) and left out.
static const double OUTLIER = 3, OUTLIER_PART = 0.3;
static const int MOST_DISBELIEVED = 20; // looks in a row
// A heading looser than this is left out: the shape of a few pixels keeps to
// the way it was last fitted, while the turn and the motion tell the truth.
static const double LOOSEST_HEADING = 0.5; // radians
// The eye's errors drift: one look's misjudgement is much the next one's, so
// each look is trusted as only a part of an independent sighting.
static const double BEARING_LOOKS = 5, RANGE_LOOKS = 10, SHAPE_LOOKS = 4; // looks to one sighting

struct Filter {
    bool started = false;
    double s[4]; // x, z (ft), heading (rad), turn rate (rad/s)
    double p[4][4];
};
static Filter s_filter;

static void Start(const Sighting& sight)
{
    Filter& f = s_filter;
    f.started = true;
    f.s[0] = EYE.x + std::cos(sight.bearing) * sight.groundRange;
    f.s[1] = EYE.z + std::sin(sight.bearing) * sight.groundRange;
    f.s[2] = sight.heading;
    f.s[3] = 0;
    for (auto& row : f.p)
        for (double& v : row)
            v = 0;
    f.p[0][0] = f.p[1][1] = sight.rangeSigma * sight.rangeSigma + 25;
    f.p[2][2] = sight.headingSigma * sight.headingSigma;
    f.p[3][3] = 0.3;
}

static void Predict(double seconds, double speed)
{
    Filter& f = s_filter;
    double c = std::cos(f.s[2]), sn = std::sin(f.s[2]);
    f.s[0] += speed * c * seconds;
    f.s[1] += speed * sn * seconds;
    f.s[2] += f.s[3] * seconds;
    // P = F P F' + Q, F the identity but for d(x, z)/d heading and d heading/d turn.
    double F[4][4] = {{1, 0, -speed * sn * seconds, 0}, {0, 1, speed * c * seconds, 0}, {0, 0, 1, seconds}, {0, 0, 0, 1}};
    double fp[4][4] = {}, next[4][4] = {};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++)
                fp[i][j] += F[i][k] * f.p[k][j];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++)
                next[i][j] += fp[i][k] * F[j][k];
    next[0][0] += POSITION_WANDER * seconds;
    next[1][1] += POSITION_WANDER * seconds;
    next[2][2] += HEADING_WANDER * seconds;
    next[3][3] += TURN_WANDER * seconds;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            f.p[i][j] = next[i][j];
}

// One sighting of a value that is h . s near the track: the track moved
// towards it by what each is trusted, unless it lies too far off.
// False when left out.
static bool Correct(const double h[4], double innovation, double variance, double outlier = 1e9)
{
    Filter& f = s_filter;
    double ph[4] = {};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 4; k++)
            ph[i] += f.p[i][k] * h[k];
    double expected = variance;
    for (int i = 0; i < 4; i++)
        expected += h[i] * ph[i];
    if (std::fabs(innovation) > outlier && innovation * innovation > OUTLIER * OUTLIER * expected)
        return false;
    double gain[4];
    for (int i = 0; i < 4; i++) {
        gain[i] = ph[i] / expected;
        f.s[i] += gain[i] * innovation;
    }
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            f.p[i][j] -= gain[i] * ph[j];
    return true;
}

void TrackModel(const Sighting& sight, Track* track)
{
    Filter& f = s_filter;
    if (!f.started)
        Start(sight);
    Predict(sight.seconds, sight.speed);
    double dx = f.s[0] - EYE.x, dz = f.s[1] - EYE.z, range2 = dx * dx + dz * dz, range = std::sqrt(range2);
    double bearingH[4] = {-dz / range2, dx / range2, 0, 0};
    Correct(bearingH, std::remainder(sight.bearing - std::atan2(dz, dx), 2 * M_PI), BEARING_LOOKS * sight.bearingSigma * sight.bearingSigma);
    dx = f.s[0] - EYE.x, dz = f.s[1] - EYE.z, range = std::hypot(dx, dz);
    double rangeH[4] = {dx / range, dz / range, 0, 0};
    // Distances that go on disagreeing are believed: the track is wrong.
    static int s_disbelieved;
    if (Correct(rangeH, sight.groundRange - range, RANGE_LOOKS * sight.rangeSigma * sight.rangeSigma, OUTLIER_PART * range))
        s_disbelieved = 0;
    else if (++s_disbelieved >= MOST_DISBELIEVED) {
        double heading = f.s[2], turn = f.s[3];
        Start(sight);
        f.s[2] = heading, f.s[3] = turn;
        s_disbelieved = 0;
    }
    double headingH[4] = {0, 0, 1, 0};
    if (sight.headingSigma < LOOSEST_HEADING)
        Correct(headingH, std::remainder(sight.heading - f.s[2], 2 * M_PI), SHAPE_LOOKS * sight.headingSigma * sight.headingSigma);
    // A banked model turns towards the lower wing, at about three quarters
    // of g tan(bank) / speed, as the pilot has seen it turn near at hand.
    double bank = std::fmax(-1.1, std::fmin(1.1, sight.bank));
    double turn = TURN_SHARE * G * std::tan(bank) / std::fmax(sight.speed, 15.0);
    double turnSigma = TURN_SHARE * G / std::fmax(sight.speed, 15.0) * sight.bankSigma / (std::cos(bank) * std::cos(bank));
    double turnH[4] = {0, 0, 0, 1};
    Correct(turnH, turn - f.s[3], SHAPE_LOOKS * turnSigma * turnSigma);
    f.s[2] = std::remainder(f.s[2], 2 * M_PI);
    track->x = f.s[0];
    track->z = f.s[1];
    track->heading = f.s[2];
    track->turnRate = f.s[3];
    track->bank = std::atan(f.s[3] * std::fmax(sight.speed, 15.0) / (TURN_SHARE * G));
    track->groundRange = std::hypot(f.s[0] - EYE.x, f.s[1] - EYE.z);
}
