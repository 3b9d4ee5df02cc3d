// The constructed record, the launch states and the re-launch's stop of every turn.
#include <gtest/gtest.h>

#include "expect_vector.h"
#include "flight/aircraft.h"

// Body points with the nose toward +x: index 0 is furthest forward at x = 1.3, and indices 2 and 4
// differ just in the sign of z. The order matters, since ExpectPoints compares index by index.
static const Vector3 FORWARD_POINTS[BODY_POINT_COUNT] = {
    {1.3f, 0, 0}, {0, 0, 2}, {-0.85f, 0, 2.05f}, {-0.75f, 0, 0}, {-0.85f, 0, -2.05f}, {0, 0, -2},
    {0.75f, 0.4f, 0}, {0, 0.15f, 0}, {-1.25f, 0.5f, 0}, {-1.25f, -0.05f, 0}, {0, 0, 0},
};

// A mirror of -1 negates x and z but leaves y, which is a half turn about the vertical axis:
// {-0.85, 0, 2.05} is then expected as {0.85, 0, -2.05}. A mirror of 1 expects the points as
// given.
static void ExpectPoints(const Vector3 (&points)[BODY_POINT_COUNT], float mirror, const Aircraft& aircraft)
{
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        SCOPED_TRACE(i);
        ExpectVectorEq(Vector3(points[i].x * mirror, points[i].y, points[i].z * mirror), aircraft.bodyPoints[i]);
    }
}

// What g_aircraft held when main began, before any test touched it.
static float g_thrustAtStart = -1;

// GoogleTest runs an environment's SetUp once before the first test, so the snapshot does not
// depend on test order. The -1 it overwrites could not pass for a real thrust if this had not run.
struct StartOfRunSnapshot : testing::Environment {
    void SetUp() override { g_thrustAtStart = g_aircraft.thrust; }
};
// Registration has to happen before RUN_ALL_TESTS, hence a static initialiser. GoogleTest takes
// ownership of the object, so it must not be deleted here.
static testing::Environment* const START_OF_RUN = testing::AddGlobalTestEnvironment(new StartOfRunSnapshot);

// Aircraft copies g_fullThrust while being constructed, so a g_aircraft built before that global
// had its value would show a different thrust here.
TEST(AircraftRecord, GlobalIsBuiltWithTheFullThrustAlreadyInPlace)
{
    EXPECT_EQ(0.66f, g_thrustAtStart);
}

// The actual value is copied when a table is built, so a table must be created after the call
// whose effect it checks.
struct FieldCase {
    const char* name;
    float actual;
    float expected;
};

TEST(AircraftRecord, ConstructedValues)
{
    // Set explicitly because the constructor reads this global, which other tests change.
    g_fullThrust = 0.66f;
    const Aircraft a;
    const FieldCase cases[] = {
        {"thrust", a.thrust, 0.66f},           {"wingArea", a.wingArea, 2.1f},
        {"rollPower", a.rollPower, 3.0f},      {"weightArm", a.weightArm, 30},
        {"rollInertia", a.rollInertia, 0.24f}, {"elevatorTrim", a.elevatorTrim, 4.1f},
        {"yawStability", a.yawStability, 40},  {"pitchStability", a.pitchStability, 64},
        {"mass", a.mass, 1.0f / 32},           {"pitchInertia", a.pitchInertia, 0.28125f},
        {"aileronRate", a.aileronRate, 1.0f},  {"elevatorRate", a.elevatorRate, 0.6f},
        {"speed", a.speed, 0},                 {"angleOfAttack", a.angleOfAttack, 0},
        {"pitchRate", a.pitchRate, 0},         {"rollRate", a.rollRate, 0},
        {"yawRate", a.yawRate, 0},             {"rollAcceleration", a.rollAcceleration, 0},
        {"aileronInput", a.aileronInput, 0},   {"elevatorInput", a.elevatorInput, 0},
        {"uprightSign", a.uprightSign, 0},     {"pitchStep", a.pitchStep, 0},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(c.expected, c.actual) << c.name;
    }
    ExpectVectorEq(Vector3(300, 35, 240), a.position);
    ExpectVectorEq(Vector3(20, 0, 0), a.velocity);
    ExpectVectorEq(Vector3(0, 1, 0), a.weightForce);
    ExpectVectorEq(Vector3(0, 0, 0), a.acceleration);
    ExpectVectorEq(Vector3(0, 0, 0), a.headingAxis);
    ExpectVectorEq(Vector3(0, 0, 0), a.rotatedPoints[0]);
    // Ones at indices 0, 4 and 8 make the identity matrix, a step that turns nothing.
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(identity[i], a.stepRotation.m[i]);
    }
    ExpectPoints(FORWARD_POINTS, 1, a);
}

TEST(AircraftRecord, ThrustIsCopiedFromTheFullThrustAtConstruction)
{
    // Differs from the usual 0.66, so a constructor with that number written into it would fail.
    g_fullThrust = 0.9375f;
    Aircraft a;
    EXPECT_EQ(0.9375f, a.thrust);
    // The global outlives this test. EXPECT_EQ does not end the test on failure, so the restore is
    // still reached.
    g_fullThrust = 0.66f;
}

class LaunchStates : public testing::Test {
protected:
    // These values differ from what the launch functions write, so a field left alone can be told
    // from one that was set. Full thrust 0.5625 likewise differs from both 0.66 and the record's
    // 0.1.
    void SetUp() override
    {
        g_fullThrust = 0.5625f;
        aircraft.thrust = 0.1f;
        aircraft.velocity = Vector3(3, -4, 5);
        aircraft.position = Vector3(1, 2, 3);
        aircraft.pitchRate = 12;
        aircraft.elevatorTrim = 7;
        aircraft.aileronInput = 40;
    }
    void TearDown() override { g_fullThrust = 0.66f; }
    Aircraft aircraft;
};

TEST_F(LaunchStates, StartPointMovesOnlyThePosition)
{
    PlaceAtStartPoint(aircraft);
    // One unit above the constructed position in both y and z.
    ExpectVectorEq(Vector3(300, 36, 241), aircraft.position);
    ExpectVectorEq(Vector3(3, -4, 5), aircraft.velocity);
    EXPECT_EQ(0.1f, aircraft.thrust);
    ExpectPoints(FORWARD_POINTS, 1, aircraft);
}

TEST_F(LaunchStates, RaceLaunchFacesMinusXAtFullThrust)
{
    WriteRaceLaunchState(aircraft);
    ExpectVectorEq(Vector3(420, 15, 290), aircraft.position);
    ExpectVectorEq(Vector3(-30, 0, 0), aircraft.velocity);
    EXPECT_EQ(0.5625f, aircraft.thrust);
    ExpectPoints(FORWARD_POINTS, -1, aircraft);
    // Derives the axes from the record as the launch left it. Wing cross heading still gives up:
    // (0, 0, -1) x (-1, 0, 0) = (0, 1, 0).
    ComputeBodyAxes(aircraft);
    ExpectVectorEq(Vector3(-1, 0, 0), aircraft.headingAxis);
    ExpectVectorEq(Vector3(0, 0, -1), aircraft.wingAxis);
    ExpectVectorEq(Vector3(0, 1, 0), aircraft.upAxis);
}

TEST_F(LaunchStates, FreeFlightRelaunchRestoresTheForwardSet)
{
    // Turns the points round first. The fixture's record starts with the forward set, so without
    // this the point check would pass even if the relaunch wrote no points.
    WriteRaceLaunchState(aircraft);
    WriteFreeFlightRelaunchState(aircraft);
    ExpectVectorEq(Vector3(300, 35, 240), aircraft.position);
    ExpectVectorEq(Vector3(20, 0, 0), aircraft.velocity);
    EXPECT_EQ(0.5625f, aircraft.thrust);
    ExpectPoints(FORWARD_POINTS, 1, aircraft);
    // Neither launch state touches the turn, the trim or the stick.
    EXPECT_EQ(12.0f, aircraft.pitchRate);
    EXPECT_EQ(7.0f, aircraft.elevatorTrim);
    EXPECT_EQ(40.0f, aircraft.aileronInput);
}

TEST_F(LaunchStates, StopTurningClearsRatesAccelerationsStepsAndRotation)
{
    aircraft.rollRate = 300;
    aircraft.yawRate = -20;
    aircraft.rollAcceleration = 1;
    aircraft.pitchAcceleration = -89;
    aircraft.yawAcceleration = 2;
    aircraft.rollStep = 5;
    aircraft.pitchStep = -0.03f;
    aircraft.yawStep = 0.3f;
    // One element off the diagonal and one on it: the first must return to 0 and the second to 1,
    // so merely zeroing the matrix would fail.
    aircraft.stepRotation.m[1] = 0.5f;
    aircraft.stepRotation.m[4] = 0.8f;
    StopTurning(aircraft);
    const FieldCase cases[] = {
        {"rollRate", aircraft.rollRate, 0},
        {"pitchRate", aircraft.pitchRate, 0},
        {"yawRate", aircraft.yawRate, 0},
        {"rollAcceleration", aircraft.rollAcceleration, 0},
        {"pitchAcceleration", aircraft.pitchAcceleration, 0},
        {"yawAcceleration", aircraft.yawAcceleration, 0},
        {"rollStep", aircraft.rollStep, 0},
        {"pitchStep", aircraft.pitchStep, 0},
        {"yawStep", aircraft.yawStep, 0},
        {"elevatorTrim", aircraft.elevatorTrim, 7},
        {"thrust", aircraft.thrust, 0.1f},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(c.expected, c.actual) << c.name;
    }
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(identity[i], aircraft.stepRotation.m[i]) << i;
    }
    ExpectVectorEq(Vector3(1, 2, 3), aircraft.position);
}

TEST_F(LaunchStates, ClearControlInputsZeroesOnlyTheStick)
{
    aircraft.elevatorInput = -15.6f;
    ClearControlInputs(aircraft);
    EXPECT_EQ(0.0f, aircraft.aileronInput);
    EXPECT_EQ(0.0f, aircraft.elevatorInput);
    EXPECT_EQ(7.0f, aircraft.elevatorTrim);
    EXPECT_EQ(0.1f, aircraft.thrust);
}

// The global record is built before the program starts, from constants that
// must already be in place then.
TEST(GlobalAircraft, IsConstructedBeforeTheProgramStarts)
{
    // Reads the live global, not the snapshot, so these checks hold only while no earlier test in
    // the same run has changed g_aircraft.
    EXPECT_EQ(g_aircraft.position.x, 300.0f);
    EXPECT_EQ(g_aircraft.position.z, 240.0f);
    EXPECT_EQ(g_aircraft.velocity.x, 20.0f);
    EXPECT_EQ(g_aircraft.thrust, 0.66f);
    EXPECT_EQ(g_aircraft.bodyPoints[0].x, 1.3f);
    EXPECT_EQ(g_aircraft.bodyPoints[4].z, -2.05f);
}
