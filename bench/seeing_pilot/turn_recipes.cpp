// The lessons that turn: the turns, the figure of eight and the race lap,
// each steered from what the pilot judges and the lesson's stage on screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/seeing_pilot/seeing_pilot.h"
#include "game/frame.h"
#include "platform/platform.h"

// The degrees the stage counts ("left turn: 140 of 360 deg") tell how fast
// the model turns, which with the airspeed readout is what the bank does: a
// far silhouette can look the same banked either way, the count cannot. A
// person glancing at the count does as much.
struct TurnCount {
    std::string stage; // the words before the count
    int stages = 0;    // stages counted; the first begins with no turn before it
    double degrees = NAN, atMs = 0;
    double rate = NAN; // degrees/s the way the stage turns, over the last 0.3 s or more
    // The count gives only the size of the turn: a later stage's first
    // degrees are the last stage's turn going on, until the count has fallen
    // back and risen again from about 0.
    bool fell = false, passedZero = false;
};
static const double G = 32.17;               // ft/s^2
static const double FEET_PER_S_PER_MPH = 1.4667;
static const double COUNT_INTERVAL_MS = 300;
static const double NEAR_ZERO = 20;          // degrees of the count

static void ReadCount(TurnCount& count, const std::string& stage)
{
    size_t colon = stage.find(": ");
    if (colon == std::string::npos)
        return;
    double degrees = std::atof(stage.c_str() + colon + 2);
    if (stage.compare(0, colon, count.stage) != 0) {
        int stages = count.stages + 1;
        count = TurnCount{stage.substr(0, colon), stages, degrees, Now()};
        count.passedZero = stages == 1;
        return;
    }
    if (Now() - count.atMs < COUNT_INTERVAL_MS)
        return;
    double rate = (degrees - count.degrees) / ((Now() - count.atMs) / 1000);
    count.fell = count.fell || rate < 0;
    count.passedZero = count.passedZero || (count.fell && rate > 0 && degrees < NEAR_ZERO);
    count.rate = count.passedZero ? rate : -rate;
    count.degrees = degrees;
    count.atMs = Now();
}

static bool CountTrusted(const TurnCount& count) { return !std::isnan(count.rate) && !std::isnan(g_seen.airspeed); }

static double MetresPerSecond() { return g_seen.airspeed * FEET_PER_S_PER_MPH; }

// Where the count is trusted the turn is flown by it: its rate against the
// rate the bank meant gives at the airspeed, a tap into the turn or out of
// it, then a moment to see what the tap did. No judging of a far model's
// bank is needed.
static const double RATE_DEADBAND = 10;      // degrees/s
static const double RATE_TAP_MS_PER_DEGREE_S = 5;
static const double RATE_SETTLE_MS = 400;
static void SteerForTurnRate(Hands& hands, const TurnCount& count, int way, double bank)
{
    double wanted = std::tan(bank / (double)DEGREES_PER_RADIAN) * G / MetresPerSecond() * (double)DEGREES_PER_RADIAN;
    double error = wanted - count.rate; // positive: turn harder
    if (Now() < hands.arrowsFreeAt || std::fabs(error) < RATE_DEADBAND)
        return;
    int key = (error > 0) == (way > 0) ? VKEY_RIGHT : VKEY_LEFT;
    double length = std::clamp(std::fabs(error) * RATE_TAP_MS_PER_DEGREE_S, 100.0, 250.0);
    hands.arrowsFreeAt = Hold(key, Now() + Reaction(), length) + RATE_SETTLE_MS;
}

static const double SINKING_BELOW_BAND = 5; // ft under the band's bottom

// The bank for `way` (-1 left, 0 level, +1 right): held by the trainer's arrow,
// or without it by taps towards the bank meant.
static void Turn(Hands& hands, const LessonPlan& plan, int way, double levelBank, const TurnCount* count = nullptr)
{
    if (plan.trainer) {
        HoldTurn(hands, way);
        if (!way)
            SteerWithTrainer(hands, levelBank);
        return;
    }
    double bank = plan.bank;
    // Sinking well below the band: half the bank, and a touch of Down.
    if (g_seen.altitude < plan.low - SINKING_BELOW_BAND && g_seen.climb < 0) {
        bank /= 2;
        if (Now() >= hands.elevatorFreeAt)
            hands.elevatorFreeAt = Tap(VKEY_DOWN, Now() + Reaction()) + Reaction();
    }
    if (g_trace && count)
        std::fprintf(stderr, "%7.2f s  \"%s\" %.0f deg at %.1f deg/s\n", Now() / 1000, count->stage.c_str(),
                     count->degrees, count->rate);
    if (way && count && CountTrusted(*count))
        SteerForTurnRate(hands, *count, way, bank);
    else
        SteerForBank(hands, way ? way * bank : levelBank);
}

static void NoteHeight(Try& result, double sinceLaunch)
{
    if (sinceLaunch < 3000 || std::isnan(g_seen.altitude))
        return;
    result.value[0] = std::isnan(result.value[0]) ? g_seen.altitude : std::min(result.value[0], g_seen.altitude);
    result.value[1] = std::isnan(result.value[1]) ? g_seen.altitude : std::max(result.value[1], g_seen.altitude);
}

// "L, then 3; hold the left bank until the stage reads 'right turn', then
// the right bank until PASSED; keep the altitude readout between 40 and 55
// with 2, 3 and 4."
Try Turns(const LessonPlan& plan)
{
    Try result;
    Hands hands;
    double launch = LaunchLesson(plan, hands, plan.throttleKey);
    int way = 0;
    TurnCount count;
    while (!LessonOver() && Now() - launch < 90000) {
        FlyFrame();
        if (!g_looked)
            continue;
        std::string stage = StageText();
        ReadCount(count, stage);
        if (stage.rfind("right", 0) == 0)
            way = 1;
        else if (way == 0 && Now() - launch >= plan.wait * 1000)
            way = -1;
        if (g_seen.model)
            Turn(hands, plan, way, 0, &count);
        if (Now() - launch > 1000)
            KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
        NoteHeight(result, Now() - launch);
    }
    EndLesson(result);
    return result;
}

// "L, then 3; along the runway to the ring; a second after 'first circle'
// shows, the left bank until 'second circle', then the right bank until
// PASSED; the readout between 40 and 55."
Try FigureOfEight(const LessonPlan& plan)
{
    Try result;
    Hands hands;
    double launch = LaunchLesson(plan, hands, plan.throttleKey);
    int way = 0;
    double inGate = -1;
    TurnCount count;
    while (!LessonOver() && Now() - launch < 150000) {
        FlyFrame();
        if (!g_looked)
            continue;
        std::string stage = StageText();
        ReadCount(count, stage);
        if (stage.rfind("second", 0) == 0)
            way = 1;
        else if (way == 0 && stage.rfind("first", 0) == 0) {
            if (inGate < 0)
                inGate = Now();
            if (Now() - inGate >= plan.wait * 1000)
                way = -1;
        }
        if (g_seen.model)
            Turn(hands, plan, way, way ? 0 : BankToFollow(RUNWAY_LINE_Z, 0), &count);
        if (Now() - launch > 1000)
            KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
        NoteHeight(result, Now() - launch);
    }
    EndLesson(result);
    return result;
}

// The race lap's legs over the delivered field: out past the first pylon
// (x 270) on the near side, round it to the left, along the far side past the
// second (x 600), round it to the left and back through the start line. Each
// pylon is rounded as two quarter circles with a short leg between, so the
// far side lies well beyond the pylons' line (z 350).
static const double NEAR_LINE_Z = 290, FAR_LINE_Z = 410;
static const double FIRST_TURN_X = 240, SECOND_TURN_X = 700;
// At the lap's steady 22 mph the far side from the first pylon to well past
// the second takes about this long: beyond 300 ft the model's distance is
// judged no better than the count.
static const double FAR_SIDE_MS = 12000;
static const Vector3 START_LINE(420, 15, 290); // where the model waits
// With the trainer a held arrow banks 45 degrees: a quarter circle in about 1.7 s.
static const double QUARTER_TURN_MS = 1700, BETWEEN_QUARTERS_MS = 1200;
enum LegKind { ALONG_NEAR_SIDE, ALONG_FAR_SIDE, QUARTER_TURN, BETWEEN_QUARTERS };
struct Leg {
    LegKind kind;
    double heading; // degrees the leg ends on (a quarter turn) or flies along
};
static const Leg LAP[] = {
    {ALONG_NEAR_SIDE, 180}, {QUARTER_TURN, 90}, {BETWEEN_QUARTERS, 90}, {QUARTER_TURN, 0},
    {ALONG_FAR_SIDE, 0},    {QUARTER_TURN, -90}, {BETWEEN_QUARTERS, -90}, {QUARTER_TURN, 180},
    {ALONG_NEAR_SIDE, 180},
};
static const int LAP_LEGS = sizeof LAP / sizeof LAP[0];

// Which way the model goes: its nose as judged from the shape, or for a
// small model on a straight leg the way it moves across the field, which a
// person reads better than a few pixels' shape (in a turn it lags).
static const double SHAPE_HEADING_FROM = 25; // pixels
static const double SLOWEST_COURSE_SPEED = 15; // ft/s over the ground
static const double TRACK_SETTLED_MS = 2000; // after a turn
static double Course(double turnEndedMs)
{
    bool far = g_seen.spanPixels < SHAPE_HEADING_FROM && g_seen.groundSpeed > SLOWEST_COURSE_SPEED &&
               Now() - turnEndedMs > TRACK_SETTLED_MS;
    return far ? g_seen.track : g_seen.heading;
}

// The bank that turns the course towards the line z = lineZ flown along
// `heading`, as BankToFollow does with the nose.
static double BankToFollowCourse(double lineZ, double heading, double turnEndedMs)
{
    double nose = g_seen.heading;
    g_seen.heading = Course(turnEndedMs);
    double bank = BankToFollow(lineZ, heading);
    g_seen.heading = nose;
    return bank;
}

// With the trainer a straight leg is kept by holding an arrow for as long as
// the bank wanted is large, then a moment to see what it did: a tap's brief
// bank barely turns the model.
static const double HOLD_MS_PER_DEGREE = 20, LOOK_AFTER_HOLD_MS = 500;
static void CorrectWithTrainer(Hands& hands, double wanted)
{
    if (Now() < hands.arrowsFreeAt || std::fabs(wanted) < 6 || hands.holding)
        return;
    hands.arrowsFreeAt = Hold(wanted > 0 ? VKEY_RIGHT : VKEY_LEFT, Now() + Reaction(),
                              std::clamp(std::fabs(wanted) * HOLD_MS_PER_DEGREE, 100.0, 400.0)) + LOOK_AFTER_HOLD_MS;
}

// Without the trainer a quarter turn is flown by the count: a roll into a
// bank of about 30 degrees, held while the model comes round, and a roll
// back level. The end of the wall time the hands are busy.
static const double ROLL_IN_MS = 450, BANKED_QUARTER_MS = 3300;
static double FlyQuarterTurn()
{
    double at = Now() + Reaction();
    Hold(VKEY_LEFT, at, ROLL_IN_MS);
    return Hold(VKEY_RIGHT, at + BANKED_QUARTER_MS - ROLL_IN_MS, ROLL_IN_MS);
}

// "F1, L; keep the altitude readout between 30 and 45 with 3, 4 and 5; fly
// to the left along the near side; past the first pylon two quarter turns to
// the left with a moment's straight between (with the trainer: hold Left for
// a count of 2, let go for 1 and a half, hold for 2); along the far side;
// past the second pylon by as far again, the same two quarter turns; back
// along the near side through the start line."
Try RaceLap(const LessonPlan& plan)
{
    Try result;
    Hands hands;
    StartLesson(plan.lesson);
    ExpectModel(180, Length(START_LINE - EYE)); // over the start line, nose to the west
    double t = Tap(VKEY_F1, Settle());
    t = Tap('H', t + Reaction());
    if (plan.trainer)
        t = Tap('T', t + Reaction());
    double launch = t + Reaction();
    Tap('L', launch);
    RunUntil(launch);
    hands.throttle = '5';
    int leg = 0;
    double legFrom = launch, turnEnded = launch;
    while (!LessonOver() && Now() - launch < 90000) {
        FlyFrame();
        if (!g_looked || !g_seen.model)
            continue;
        const Leg& now = LAP[leg];
        double level = 0, sinceMs = Now() - legFrom;
        bool done = false;
        switch (now.kind) {
        case ALONG_NEAR_SIDE:
            level = BankToFollowCourse(NEAR_LINE_Z, now.heading, turnEnded);
            done = leg == 0 && g_seen.x < FIRST_TURN_X;
            break;
        case ALONG_FAR_SIDE:
            level = BankToFollowCourse(FAR_LINE_Z, now.heading, turnEnded);
            done = g_seen.x > SECOND_TURN_X || sinceMs > FAR_SIDE_MS;
            break;
        case QUARTER_TURN:
            done = sinceMs >= (plan.trainer ? QUARTER_TURN_MS : BANKED_QUARTER_MS);
            break;
        case BETWEEN_QUARTERS:
            level = std::clamp(std::remainder(now.heading - Course(turnEnded), 360.0) * 0.5, -15.0, 15.0);
            done = sinceMs >= BETWEEN_QUARTERS_MS;
            break;
        }
        if (done && leg + 1 < LAP_LEGS) {
            if (now.kind == QUARTER_TURN)
                turnEnded = Now();
            leg++;
            legFrom = Now();
        }
        bool turning = LAP[leg].kind == QUARTER_TURN;
        if (plan.trainer) {
            HoldTurn(hands, turning ? -1 : 0);
            if (!turning)
                CorrectWithTrainer(hands, level);
        } else if (turning && legFrom == Now())
            hands.arrowsFreeAt = FlyQuarterTurn();
        else if (!turning)
            SteerForBank(hands, level);
        if (Now() - launch > 2000)
            KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
        NoteHeight(result, Now() - launch);
        result.value[2] = leg;
    }
    EndLesson(result);
    return result;
}
