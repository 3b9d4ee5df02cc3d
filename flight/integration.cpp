// One time step of motion and the small rotation that carries the attitude.
#include "flight/aircraft.h"


// The turn of one step about one of this step's body axes.
static Matrix3 StepTurn(const Vector3& axis, float degrees)
{
    Quaternion turn;
    SetFromAxisAngle(turn, axis, degrees * RADIANS_PER_DEGREE);
    return Matrix3(turn);
}

void IntegrateMotion(Aircraft& aircraft)
{
    float dt = g_frameTime;
    // Semi-implicit Euler: the position moves with the velocity just updated.
    aircraft.velocity = aircraft.velocity + aircraft.acceleration * dt;
    aircraft.position = aircraft.position + aircraft.velocity * dt;

    aircraft.rollRate = (float)((double)dt * aircraft.rollAcceleration + aircraft.rollRate);
    aircraft.rollStep = (float)((double)dt * aircraft.rollRate);
    aircraft.pitchRate = (float)((double)dt * aircraft.pitchAcceleration + aircraft.pitchRate);
    aircraft.pitchStep = (float)((double)dt * aircraft.pitchRate);
    aircraft.yawRate = (float)((double)dt * aircraft.yawAcceleration + aircraft.yawRate);
    aircraft.yawStep = (float)((double)dt * aircraft.yawRate);

    // All three about the axes as they were at the start of the step. Applied to
    // a point, the yaw turn acts first, then the roll, then the pitch.
    Matrix3 pitchTurn = StepTurn(aircraft.wingAxis, aircraft.pitchStep);
    Matrix3 rollTurn = StepTurn(aircraft.headingAxis, aircraft.rollStep);
    Matrix3 yawTurn = StepTurn(aircraft.upAxis, aircraft.yawStep);
    aircraft.stepRotation = (pitchTurn * rollTurn) * yawTurn;
}

void TransformBodyPoints(Aircraft& aircraft)
{
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        aircraft.rotatedPoints[i] = aircraft.stepRotation * aircraft.bodyPoints[i];
    }
}

// Without re-normalising: the axes are re-derived and normalised every frame.
void CommitBodyPoints(Aircraft& aircraft)
{
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        aircraft.bodyPoints[i] = aircraft.rotatedPoints[i];
    }
}
