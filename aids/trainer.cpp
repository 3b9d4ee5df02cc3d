// The trainer: a self-levelling gyro between the sticks and the model. The
// pilot's roll input asks for a bank (full input: the bank limit) instead of
// a roll, so with the stick let go the wings come back level; near the pitch
// limit the elevator is eased off and beyond it pushed back. Its approach cue
// tells when to cut the motor, when to slow and when to hold Down for the flare.
#include <cmath>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "terrain/terrain.h"


// Roll: the bank asked for is approached with this time constant, at no more
// than the bank rate below. The bank rate is measured from frame to frame, so
// what the yaw and the pitch do to the bank is corrected too. The aileron that
// gives a roll rate grows as the square of the airspeed falls, as a gyro tuned
// to the model would have it.
static const float LEVELLING_TIME = 0.3f;       // s
static const float MOST_BANK_RATE = 120;        // degrees/s
static const float BANK_RATE_CORRECTION = 2;    // of the shortfall in bank rate
static const float ROLL_RATE_GAIN = 200;        // aileron x (ft/s)^2 per degree/s
static const float SLOWEST_AIRSPEED = 10;       // ft/s, below it the gain stops growing
static const float KEY_AILERON = 40;            // the arrow keys' input before the rate
// Pitch: the pitch this far ahead (s), at the measured pitch rate, is what
// the limit is held against. Within the margin (degrees) of the limit the
// pilot's elevator toward it fades out; beyond the limit it pushes back.
static const float PITCH_LEAD_TIME = 0.3f;
static const float PITCH_MARGIN = 10;
static const float PITCH_PUSH_BACK = 1.5f;      // elevator per degree beyond the limit
// In a bank the wing must lift more than the weight to hold the height: the
// trainer adds this much up elevator times (1 / cos(bank) - 1), as a pilot
// pulls a little in a turn.
static const float TURN_PULL = 20;

// Approach cue: the flare is due once the height above the ground is no more
// than this height plus the sink rate times the lead time.
static const float FLARE_HEIGHT = 0;            // ft
static const float FLARE_LEAD_TIME = 1.6f;      // s
static const float CUE_STEEPEST_BANK = 20;      // degrees; steeper is no straight approach
// Speed: a flare turns the glide's speed into the touchdown's, and no more.
// Gliding faster than the flare can bleed, the model must be slowed first
// with a little Down, from this long before the flare's moment.
static const float FASTEST_FLARE_SPEED = 33;    // ft/s, 22.5 mph
static const float SLOWING_LEAD_TIME = 3;       // s of the sink before the ground
// The cut: only on an approach, which is the model lined up with the runway
// (heading along it either way, near its line, low) after it has turned off
// the launch's heading: a launch's dip, straight ahead down the same runway,
// looks like a final in every other way. From there, with the engine on and
// the model not climbing away, the engine is better off: a glide of the
// final's height reaches the field at the glide's speed, which the flare can
// bleed.
static const float RUNWAY_LINE_Z = 241;         // ft, the launch's line; the runway runs along x
static const float LINED_UP_OFF_LINE = 60;      // ft either side of the line
static const float LINED_UP_HEADING = 30;       // degrees either side of the runway's way
static const float TURNED_AWAY_HEADING = 90;    // degrees off the launch's heading: a turn
static const float APPROACH_HIGHEST = 60;       // ft above the ground
static const float CLIMBING_AWAY = 3;           // ft/s up: going round again, no cut

// What the cue keeps of the flight, which the flight itself never reads: the
// model has turned off the launch's heading since the flight began.
static bool s_turnedAway;
static float s_pilotAileron, s_pilotElevator;
static bool s_aided; // the aircraft holds the aided inputs
// Degrees, as the last aided frame found them; a frame's change is its rate.
static float s_lastBank, s_lastPitch;
static bool s_measured; // the two above belong to the frame before this one

// The angles are worked out in double, as the flight model's are: C
// libraries differ in the last bit of their float arc functions (Debian 13's
// are rounded correctly, 12's are not), and a bit is enough for a recorded
// flight to part from its recording. Their double ones agree.

// Degrees, positive with the right wingtip higher; beyond 90 when inverted.
static float BankDegrees(const Aircraft& aircraft)
{
    return (float)std::atan2((double)aircraft.wingAxis.y, (double)aircraft.upAxis.y) * DEGREES_PER_RADIAN;
}

// Degrees, positive nose up.
static float PitchDegrees(const Aircraft& aircraft)
{
    return (float)std::asin((double)Clamp(aircraft.headingAxis.y, -1, 1)) * DEGREES_PER_RADIAN;
}

// Degrees/s of the change since the last aided frame; 0 without one.
static float RateSince(float now, float last)
{
    return s_measured && g_frameTime > 0 ? (now - last) / g_frameTime : 0;
}

static float AidedAileron(const Aircraft& aircraft, float pilot, float bank)
{
    float most = KEY_AILERON * aircraft.aileronRate;
    float asked = -Clamp(pilot / most, -1, 1) * TRAINER_BANK_LIMIT; // roll right asks for the right wing low
    float wanted = Clamp((asked - bank) / LEVELLING_TIME, -MOST_BANK_RATE, MOST_BANK_RATE);
    float shortfall = wanted - RateSince(bank, s_lastBank);
    // Rolling right lowers the right wingtip: the roll rate is the bank rate turned round.
    float rollRate = -(wanted + shortfall * BANK_RATE_CORRECTION);
    float speed = aircraft.speed > SLOWEST_AIRSPEED ? aircraft.speed : SLOWEST_AIRSPEED;
    return Clamp(rollRate * ROLL_RATE_GAIN / (speed * speed), -most, most);
}

static float AidedElevator(float pilot, float pitchNow, float bank)
{
    float pitch = pitchNow + RateSince(pitchNow, s_lastPitch) * PITCH_LEAD_TIME;
    float turning = std::fabs(bank) < TRAINER_BANK_LIMIT ? std::fabs(bank) : TRAINER_BANK_LIMIT;
    float asked = pilot + TURN_PULL * (1 / (float)std::cos((double)(turning / DEGREES_PER_RADIAN)) - 1);
    float room = TRAINER_PITCH_LIMIT - (asked > 0 ? pitch : -pitch);
    float elevator = asked * Clamp(room / PITCH_MARGIN, 0, 1);
    if (pitch > TRAINER_PITCH_LIMIT)
        elevator -= (pitch - TRAINER_PITCH_LIMIT) * PITCH_PUSH_BACK;
    if (pitch < -TRAINER_PITCH_LIMIT)
        elevator += (-TRAINER_PITCH_LIMIT - pitch) * PITCH_PUSH_BACK;
    return elevator;
}

void ApplyTrainer(Aircraft& aircraft, bool flying)
{
    WatchApproach(aircraft, flying);
    s_aided = g_aids.trainer;
    // Measured only in flight, so every flight starts without a rate.
    if (!flying)
        s_measured = false;
    if (!s_aided)
        return;
    s_pilotAileron = aircraft.aileronInput;
    s_pilotElevator = aircraft.elevatorInput;
    float bank = BankDegrees(aircraft), pitch = PitchDegrees(aircraft);
    aircraft.aileronInput = AidedAileron(aircraft, s_pilotAileron, bank);
    aircraft.elevatorInput = AidedElevator(s_pilotElevator, pitch, bank);
    s_lastBank = bank;
    s_lastPitch = pitch;
    s_measured = true;
}

void RestorePilotInputs(Aircraft& aircraft)
{
    if (!s_aided)
        return;
    aircraft.aileronInput = s_pilotAileron;
    aircraft.elevatorInput = s_pilotElevator;
    s_aided = false;
}

// Degrees of the heading from the runway's way (+x), -180 to 180.
static float HeadingDegrees(const Aircraft& aircraft)
{
    return (float)std::atan2((double)aircraft.headingAxis.z, (double)aircraft.headingAxis.x) * DEGREES_PER_RADIAN;
}

void WatchApproach(const Aircraft& aircraft, bool flying)
{
    if (!flying)
        s_turnedAway = false;
    else if (std::fabs(HeadingDegrees(aircraft)) > TURNED_AWAY_HEADING)
        s_turnedAway = true;
}

static bool OnApproach(const Aircraft& aircraft, float height)
{
    float offLine = std::fabs(aircraft.position.z - (RUNWAY_LINE_Z + FreeFlightOffset().z));
    float heading = std::fabs(HeadingDegrees(aircraft));
    bool alongRunway = heading <= LINED_UP_HEADING || heading >= 180 - LINED_UP_HEADING;
    return s_turnedAway && alongRunway && offLine <= LINED_UP_OFF_LINE && height <= APPROACH_HIGHEST;
}

ApproachCue ApproachCueNow(const Aircraft& aircraft, bool flying)
{
    if (!g_aids.trainer || !flying || std::fabs(BankDegrees(aircraft)) > CUE_STEEPEST_BANK)
        return CUE_NONE;
    const Vector3& p = aircraft.position;
    float height = p.y - DrawnGroundHeight(g_heightMap, p.x, p.z);
    float sink = -aircraft.velocity.y;
    if (aircraft.thrust > 0)
        return OnApproach(aircraft, height) && sink > -CLIMBING_AWAY ? CUE_CUT : CUE_NONE;
    if (!(sink > 0))
        return CUE_NONE;
    if (height <= FLARE_HEIGHT + sink * FLARE_LEAD_TIME)
        return CUE_FLARE;
    if (aircraft.speed > FASTEST_FLARE_SPEED && height <= sink * SLOWING_LEAD_TIME)
        return CUE_TOO_FAST;
    return CUE_NONE;
}

bool FlareCueShowing(const Aircraft& aircraft, bool flying) { return ApproachCueNow(aircraft, flying) == CUE_FLARE; }

const char* ApproachCueText(ApproachCue cue)
{
    switch (cue) {
    case CUE_CUT:
        return "CUT: press 1";
    case CUE_TOO_FAST:
        return "TOO FAST: tap Down";
    case CUE_FLARE:
        return "FLARE: hold Down";
    default:
        return nullptr;
    }
}

void ReadTrainerMemory(TrainerMemory* memory)
{
    memory->lastBank = s_lastBank;
    memory->lastPitch = s_lastPitch;
    memory->measured = s_measured;
}

void SetTrainerMemory(const TrainerMemory& memory)
{
    s_lastBank = memory.lastBank;
    s_lastPitch = memory.lastPitch;
    s_measured = memory.measured;
}

void ResetTrainer()
{
    s_pilotAileron = s_pilotElevator = 0;
    s_aided = false;
    s_lastBank = s_lastPitch = 0;
    s_measured = false;
    s_turnedAway = false;
}
