// Lift, drag, thrust and weight, and the linear acceleration they give.
#include "flight/aircraft.h"

static const double AIR_DENSITY = 0.0023;  // slug/ft^3
// Only the lift vector is scaled; `lift` keeps the value before it.
static const float LIFT_FORCE_SHARE = 0.8f;

void ComputeForces(Aircraft& aircraft, const Vector3& throughAir)
{
    aircraft.speed = Length(throughAir);
    float halfArea = aircraft.wingArea / 2;
    aircraft.lift = (float)(aircraft.liftCoefficient * AIR_DENSITY * aircraft.speed * aircraft.speed * halfArea);
    aircraft.drag = (float)(aircraft.dragCoefficient * AIR_DENSITY * aircraft.speed * aircraft.speed * halfArea);
    aircraft.liftForce = (aircraft.upAxis * aircraft.lift) * LIFT_FORCE_SHARE;
    // Along the motion through the air; subtracted below.
    aircraft.dragForce = Normalize(throughAir) * aircraft.drag;
    aircraft.thrustForce = aircraft.headingAxis * aircraft.thrust;
    Vector3 forward = aircraft.liftForce + aircraft.thrustForce;
    Vector3 backward = aircraft.dragForce + aircraft.weightForce;
    aircraft.acceleration = (forward - backward) / aircraft.mass;
}
