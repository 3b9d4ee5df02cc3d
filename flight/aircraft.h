// The aircraft record, its launch states, the settings file and the
// per-frame flight-model chain. Units: feet, seconds, pounds, slugs; turn
// rates in degrees/s, the angle of attack in degrees, attitude and sideslip
// in radians. With the nose along +x and the top along +y the right wing
// points along +z.
#pragma once

#include "flight/vector_math.h"

const int BODY_POINT_COUNT = 11;

struct Aircraft {
    Vector3 position;       // ft, reference point the aircraft turns about
    Vector3 velocity;       // ft/s, over the ground
    Vector3 acceleration;   // ft/s^2, from the net force
    Vector3 thrustForce;    // lb, along the heading
    Vector3 weightForce;    // lb, (0, weight, 0); subtracted from the other forces
    Vector3 liftForce;      // lb, along the up axis, after the 0.8 factor
    Vector3 dragForce;      // lb, along the direction of flight
    float speed;            // ft/s, airspeed: the speed through the air
    float lift;             // lb, before the 0.8 factor
    float thrust;           // lb, the throttle
    float drag;             // lb
    float wingArea;         // ft^2
    float rollPower;
    float weightArm;        // lever of the weight in the pitch and yaw moments
    float rollInertia;
    float elevatorTrim;     // elevator units, added to the elevator input
    float yawStability;
    float pitchStability;
    float angleOfAttack;    // degrees, positive with the air from below
    float liftCoefficient;
    float dragCoefficient;
    float sideslip;         // radians, negative with the air from the right
    float rollStep;         // degrees turned in the last integrated frame
    float pitchStep;
    float yawStep;
    Vector3 wingAxis;       // unit, left wingtip to right wingtip
    Vector3 headingAxis;    // unit, tail to nose
    Vector3 upAxis;         // Cross(wingAxis, headingAxis), the top
    float pitchRate;        // degrees/s, positive nose up
    float rollRate;         // degrees/s, positive rolling right
    float yawRate;          // degrees/s, positive nose left
    float pitchAcceleration; // degrees/s^2
    float rollAcceleration;
    float yawAcceleration;
    Matrix3 stepRotation;   // rotation of the last integrated frame
    Vector3 bodyPoints[BODY_POINT_COUNT];    // ft, offsets from position in world orientation
    Vector3 rotatedPoints[BODY_POINT_COUNT]; // bodyPoints turned by stepRotation this frame
    float aileronInput;     // positive rolls right
    float elevatorInput;    // positive raises the nose
    float pitchAngle;       // radians, positive nose above the horizon
    float bankAngle;        // radians, positive with the right wingtip higher
    float uprightSign;      // +1 top up (or level), -1 inverted
    float mass;             // slug, weight / 32
    float pitchInertia;
    float aileronRate;      // 0.5 .. 1.0, scale of the aileron inputs
    float elevatorRate;     // 0.5 .. 1.0, scale of the elevator inputs

    Aircraft();
};

extern float g_fullThrust;  // lb at full throttle; 0.66 until the settings file says otherwise
extern int g_raceMode;      // 0 free flight, 1 pylon race; written by the settings file
extern float g_frameTime;   // s, the physics step; written only by the frame timer
extern Aircraft g_aircraft;

// Where the flying site puts its places, in whole feet from where the
// delivered field has them (all zero there): `free flight` moves the
// free-flight launch and the eye points it is watched from; `race` moves the
// race's launch and eye point, its pylons, gate band and start line, over
// the ground only, for the pylons and the start line stand at fixed heights.
// Read from the site's folder at start-up; part of the flight state.
struct SiteLayout {
    int freeFlightX, freeFlightY, freeFlightZ;
    int raceX, raceZ;
};
extern SiteLayout g_siteLayout;
Vector3 FreeFlightOffset(); // ft, g_siteLayout's free-flight move
Vector3 RaceOffset();       // ft, g_siteLayout's race move, y 0

// Launch states, at the site's places. Start-up puts the aircraft at its free-flight start point and,
// in race mode after the settings file, writes the race launch state; the
// re-launch key writes the free-flight state and then, in race mode, the race one.
void PlaceAtStartPoint(Aircraft& aircraft);
void WriteRaceLaunchState(Aircraft& aircraft);
void WriteFreeFlightRelaunchState(Aircraft& aircraft);
// A re-launch also stops every turn, so the last flight's rates do not carry over.
void StopTurning(Aircraft& aircraft);
void ClearControlInputs(Aircraft& aircraft);
// A launch state's velocity is the launch's speed through the air: after one
// is written, this adds the air's own velocity (ft/s) at the model, so that
// the model leaves the hand at the same airspeed whatever the wind.
void LaunchThroughAir(Aircraft& aircraft, const Vector3& air);

// Reads "Zephyr.ini" from the working directory once, at start-up, into
// the aircraft as constructed (some values build on the constructed ones);
// the menu's choice of mode reads another folder's the same way.
void ReadSettingsFile(const char* fileName = "Zephyr.ini");

// One frame of the flight model: body axes, coefficients, forces, attitude
// angles, angular accelerations, then, only while flying, the integration of
// the motion and the turn of the body points. Every caller steps the model
// through this, so that all of them fly the same model. `air` is the air's
// own velocity at the model (ft/s): the aerodynamics see the velocity through
// the air, the position moves with the velocity over the ground. Calm is the
// zero vector, and velocity - 0 is the velocity to the last bit.
void StepFlightModel(Aircraft& aircraft, bool launched, bool flying, const Vector3& air = Vector3());

// The links of the chain, in the order StepFlightModel calls them.
void ComputeBodyAxes(Aircraft& aircraft);
// Both from `throughAir`, the model's velocity through the air (ft/s): in calm, `velocity`.
void ComputeAeroCoefficients(Aircraft& aircraft, const Vector3& throughAir);
void ComputeForces(Aircraft& aircraft, const Vector3& throughAir);
void ComputeAttitudeAngles(Aircraft& aircraft);
void ComputeAngularAccelerations(Aircraft& aircraft);
void IntegrateMotion(Aircraft& aircraft);
// rotatedPoints = stepRotation x bodyPoints (the drawing reads only these);
// then bodyPoints = rotatedPoints.
void TransformBodyPoints(Aircraft& aircraft);
void CommitBodyPoints(Aircraft& aircraft);
