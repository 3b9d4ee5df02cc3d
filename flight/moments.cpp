// Roll, pitch and yaw accelerations (degrees/s^2) from the inputs and the state.
#include "flight/aircraft.h"

#include <cmath>

// Roll: aileron moment against damping; no restoring term.
static const double AILERON_EFFECT = 0.003;
static const double ROLL_DAMPING = 0.65;
// Pitch: elevator and trim against the angle-of-attack stability, damping, weight.
static const double PITCH_DAMPING = 0.6;
static const float PITCH_CONTROL_EFFECT = 0.003f;
// Yaw: weathercock against damping, plus the weight's share in a bank.
static const double YAW_DAMPING = 0.45;
static const double WEATHERCOCK_EFFECT = 0.002;
static const float WEIGHT_YAW_SHARE = 0.7f;
static const float YAW_INERTIA = 0.3f;
// The weight moments are limited to this size (about either sign).
static const float WEIGHT_MOMENT_LIMIT = 40;

static double LimitWeightMoment(double moment)
{
    if (moment > WEIGHT_MOMENT_LIMIT) {
        return WEIGHT_MOMENT_LIMIT;
    }
    if (moment < -WEIGHT_MOMENT_LIMIT) {
        return -WEIGHT_MOMENT_LIMIT;
    }
    return moment;
}

void ComputeAngularAccelerations(Aircraft& aircraft)
{
    float v = aircraft.speed;
    float weight = aircraft.weightForce.y;

    double aileronMoment = aircraft.aileronInput * v * v * AILERON_EFFECT;
    float rollDamping = (float)(aircraft.rollRate * ROLL_DAMPING);
    aircraft.rollAcceleration =
        (float)((aileronMoment - rollDamping) * aircraft.rollPower / aircraft.rollInertia);

    float pitchDamping = (float)(aircraft.pitchRate * PITCH_DAMPING);
    float alphaRadians = aircraft.angleOfAttack * RADIANS_PER_DEGREE;
    // Positive angles of attack turn the nose down; the trim offsets that.
    float aeroPitchMoment = (float)((aircraft.elevatorInput + aircraft.elevatorTrim
                                     - std::sin((double)alphaRadians) * aircraft.pitchStability)
                                    * v * v * PITCH_CONTROL_EFFECT);
    // Toward the ground: uprightSign turns it round when inverted.
    float weightPitchMoment = (float)LimitWeightMoment(
        std::cos((double)aircraft.bankAngle) * (aircraft.uprightSign * weight) * aircraft.weightArm);
    aircraft.pitchAcceleration = (aeroPitchMoment - pitchDamping - weightPitchMoment) / aircraft.pitchInertia;

    float yawDamping = (float)(aircraft.yawRate * YAW_DAMPING);
    float weathercockMoment =
        (float)(std::sin((double)aircraft.sideslip) * aircraft.yawStability * v * v * WEATHERCOCK_EFFECT);
    // In a bank the nose falls toward the lower wing, whichever way up.
    float weightYawMoment = (float)LimitWeightMoment(
        std::sin((double)aircraft.bankAngle) * weight * aircraft.weightArm * WEIGHT_YAW_SHARE);
    aircraft.yawAcceleration = (weathercockMoment - yawDamping + weightYawMoment) / YAW_INERTIA;
}
