// The aircraft record, its constructed values, the launch states and the
// flight model's globals.
#include "flight/aircraft.h"

// Offsets of the eleven body points with the nose toward +x: nose, right
// wingtip front and rear, trailing-edge middle, left wingtip rear and front,
// apex of the raised centre, fin front top, rear top, rear bottom and root.
static const Vector3 FORWARD_BODY_POINTS[BODY_POINT_COUNT] = {
    Vector3(1.3f, 0, 0),      Vector3(0, 0, 2),          Vector3(-0.85f, 0, 2.05f),
    Vector3(-0.75f, 0, 0),    Vector3(-0.85f, 0, -2.05f), Vector3(0, 0, -2),
    Vector3(0.75f, 0.4f, 0),  Vector3(0, 0.15f, 0),      Vector3(-1.25f, 0.5f, 0),
    Vector3(-1.25f, -0.05f, 0), Vector3(0, 0, 0),
};

// The forward set turned half a turn about the vertical (x and z negated):
// the race launch faces -x.
static const Vector3 MIRRORED_BODY_POINTS[BODY_POINT_COUNT] = {
    Vector3(-1.3f, 0, 0),     Vector3(0, 0, -2),         Vector3(0.85f, 0, -2.05f),
    Vector3(0.75f, 0, 0),     Vector3(0.85f, 0, 2.05f),  Vector3(0, 0, 2),
    Vector3(-0.75f, 0.4f, 0), Vector3(0, 0.15f, 0),      Vector3(1.25f, 0.5f, 0),
    Vector3(1.25f, -0.05f, 0), Vector3(0, 0, 0),
};

static const Vector3 CONSTRUCTED_POSITION(300, 35, 240);  // ft, also the free-flight re-launch point
static const Vector3 START_POINT(300, 36, 241);           // ft, start-up in free flight
static const Vector3 FREE_FLIGHT_VELOCITY(20, 0, 0);      // ft/s
static const Vector3 RACE_LAUNCH_POSITION(420, 15, 290);  // ft
static const Vector3 RACE_LAUNCH_VELOCITY(-30, 0, 0);     // ft/s, toward the pylons
static const float CONSTRUCTED_WEIGHT_ARM = 30;
static const float POUNDS_PER_SLUG = 32;                   // mass = weight / 32

// A constant initialiser, so it is in place before g_aircraft is constructed.
float g_fullThrust = 0.66f;
int g_raceMode = 0;
float g_frameTime = 0;
SiteLayout g_siteLayout = {0, 0, 0, 0, 0};
// Constructed after g_camera and before g_pylons.
Aircraft g_aircraft __attribute__((init_priority(1002)));

static void SetBodyPoints(Aircraft& aircraft, const Vector3 (&points)[BODY_POINT_COUNT])
{
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        aircraft.bodyPoints[i] = points[i];
    }
}

Aircraft::Aircraft()
    : speed(0), lift(0), thrust(0), drag(0), wingArea(0), rollPower(0), weightArm(0),
      rollInertia(0), elevatorTrim(0), yawStability(0), pitchStability(0), angleOfAttack(0),
      liftCoefficient(0), dragCoefficient(0), sideslip(0), rollStep(0), pitchStep(0),
      yawStep(0), pitchRate(0), rollRate(0), yawRate(0), pitchAcceleration(0),
      rollAcceleration(0), yawAcceleration(0), aileronInput(0), elevatorInput(0),
      pitchAngle(0), bankAngle(0), uprightSign(0), mass(0), pitchInertia(0),
      aileronRate(0), elevatorRate(0)
{
    position = CONSTRUCTED_POSITION;
    velocity = FREE_FLIGHT_VELOCITY;
    acceleration = Vector3(0, 0, 0);
    thrust = g_fullThrust;
    SetBodyPoints(*this, FORWARD_BODY_POINTS);
    aileronRate = 1.0f;
    elevatorRate = 0.6f;
    wingArea = 2.1f;
    rollPower = 3.0f;
    rollInertia = 0.24f;
    elevatorTrim = 4.1f;
    yawStability = 40;
    pitchStability = 64;
    weightForce = Vector3(0, 1, 0);
    mass = weightForce.y / POUNDS_PER_SLUG;
    weightArm = CONSTRUCTED_WEIGHT_ARM;
    pitchInertia = mass * weightArm * weightArm * 0.01f;
}

Vector3 FreeFlightOffset()
{
    return Vector3((float)g_siteLayout.freeFlightX, (float)g_siteLayout.freeFlightY, (float)g_siteLayout.freeFlightZ);
}

Vector3 RaceOffset() { return Vector3((float)g_siteLayout.raceX, 0, (float)g_siteLayout.raceZ); }

// The constructed position stays the delivered field's: the aircraft is made
// before any site is read, and start-up places it.
void PlaceAtStartPoint(Aircraft& aircraft)
{
    aircraft.position = START_POINT + FreeFlightOffset();
}

void WriteRaceLaunchState(Aircraft& aircraft)
{
    aircraft.position = RACE_LAUNCH_POSITION + RaceOffset();
    aircraft.velocity = RACE_LAUNCH_VELOCITY;
    aircraft.thrust = g_fullThrust;
    SetBodyPoints(aircraft, MIRRORED_BODY_POINTS);
}

void WriteFreeFlightRelaunchState(Aircraft& aircraft)
{
    aircraft.position = CONSTRUCTED_POSITION + FreeFlightOffset();
    aircraft.velocity = FREE_FLIGHT_VELOCITY;
    aircraft.thrust = g_fullThrust;
    SetBodyPoints(aircraft, FORWARD_BODY_POINTS);
}

void StopTurning(Aircraft& aircraft)
{
    aircraft.rollRate = 0;
    aircraft.pitchRate = 0;
    aircraft.yawRate = 0;
    aircraft.rollAcceleration = 0;
    aircraft.pitchAcceleration = 0;
    aircraft.yawAcceleration = 0;
    aircraft.rollStep = 0;
    aircraft.pitchStep = 0;
    aircraft.yawStep = 0;
    aircraft.stepRotation = Matrix3();
}

void ClearControlInputs(Aircraft& aircraft)
{
    aircraft.aileronInput = 0;
    aircraft.elevatorInput = 0;
}

void LaunchThroughAir(Aircraft& aircraft, const Vector3& air)
{
    aircraft.velocity = aircraft.velocity + air;
}
