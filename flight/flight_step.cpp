// One step of the flight model: each link of the chain reads what the one
// before it wrote this frame, so the order is the model.
#include "flight/aircraft.h"

void StepFlightModel(Aircraft& aircraft, bool launched, bool flying, const Vector3& air)
{
    // The forces are the air's; the motion they change is over the ground.
    const Vector3 throughAir = aircraft.velocity - air;
    ComputeBodyAxes(aircraft);
    ComputeAeroCoefficients(aircraft, throughAir);
    ComputeForces(aircraft, throughAir);
    ComputeAttitudeAngles(aircraft);
    ComputeAngularAccelerations(aircraft);
    if (flying)
        IntegrateMotion(aircraft);
    // Before the first launch the points are refreshed from the unchanged body
    // points; while flying they turn and are committed; paused they stay.
    if (!launched || flying)
        TransformBodyPoints(aircraft);
    if (launched && flying)
        CommitBodyPoints(aircraft);
}
