// The per-frame chain step by step: attitude measures, aerodynamic coefficients,
// forces, angular accelerations and the integration, on the worked examples.
#include <cmath>

#include <gtest/gtest.h>

#include "expect_vector.h"
#include "flight/aircraft.h"

// Runs the flight model's stages on worked cases: a fresh Aircraft is filled in, the stages under
// test are called, and the fields they leave are compared with expected values. The stages hand
// their results on through the Aircraft, so order matters: body axes, airflow coefficients,
// forces, attitude angles, angular accelerations, integration, then turning and committing the
// body points. The time step is the global g_frameTime; tests that set it put it back to 0
// straight after the step, and later checks rely on that. In the constructed attitude the nose
// points along +x, up is +y and the right wing is +z.
static const double DEGREES = 3.14159265358979 / 180;

// A unit heading at a true elevation, in degrees, in the x-y plane.
static Vector3 AtElevation(double degrees)
{
    // Sine and cosine are taken in double and narrowed once, so the float heading is as close to
    // unit length as rounding allows.
    return Vector3((float)std::cos(degrees * DEGREES), (float)std::sin(degrees * DEGREES), 0);
}

// One attitude given directly as three axes, with the angles expected from it. Rows are filled by
// position, so a new field belongs at the end or in every row.
struct AttitudeCase {
    const char* name;
    Vector3 headingAxis, wingAxis, upAxis;
    // A negative bank means the right wing is low. The sign is 1 or -1 and never 0: an up axis
    // lying exactly in the horizontal plane counts as upright.
    float pitchAngle, bankAngle, uprightSign;  // radians, radians, sign
};

// The axes are written straight into the aircraft, so the rows may combine axes that no real
// attitude has, and each angle is seen to depend on its own axis.
TEST(AttitudeAngles, MeasuresFromTheAxes)
{
    const Vector3 level(1, 0, 0), wing(0, 0, 1), up(0, 1, 0);
    // The horizontal part of this axis is 0.8 long, so the bank measure is arccos(0.8 x 0.8) =
    // arccos(0.64) = 0.8763, made negative because the right wing points down.
    const Vector3 wingRightLow(0.8f, -0.6f, 0);
    const AttitudeCase cases[] = {
        {"forward set", level, wing, up, 0, 0, 1},
        {"nose 53 degrees up keeps the bank", Vector3(0.6f, 0.8f, 0), wingRightLow, up, 1.2025f, -0.8763f, 1},
        {"steeper than 80 clears the bank", Vector3(0.3f, 0.954f, 0), wingRightLow, up, 1.4807f, 0, 1},
        {"nose down", Vector3(0.6f, -0.8f, 0), wing, up, -1.2025f, 0, 1},
        {"bank to the right", level, wingRightLow, up, 0, -0.8763f, 1},
        {"inverted", level, wing, Vector3(0, -1, 0), 0, 0, -1},
        {"knife edge counts as upright", level, wing, Vector3(0, 0, -1), 0, 0, 1},
        {"rounding past 1 gives 0", Vector3(1.0000001f, 0, 0), Vector3(0, 0, 1.0000001f), up, 0, 0, 1},
        {"no wing axis", level, Vector3(0, 0, 0), Vector3(0, 0, 0), 0, 1.5707964f, 1},
        // The measure is arccos(cos^2 elevation), not the elevation itself.
        {"5 degrees", AtElevation(5), wing, up, (float)(7.07 * DEGREES), 0, 1},
        {"14.22 degrees", AtElevation(14.22), wing, up, (float)(20 * DEGREES), 0, 1},
        {"30 degrees", AtElevation(30), wing, up, (float)(41.41 * DEGREES), 0, 1},
        {"45 degrees", AtElevation(45), wing, up, (float)(60 * DEGREES), 0, 1},
        {"wing tilted 30 degrees", level, Vector3(0, (float)std::sin(30 * DEGREES), (float)std::cos(30 * DEGREES)),
         up, 0, (float)(41.41 * DEGREES), 1},
    };
    for (const AttitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft aircraft;
        aircraft.headingAxis = c.headingAxis;
        aircraft.wingAxis = c.wingAxis;
        aircraft.upAxis = c.upAxis;
        ComputeAttitudeAngles(aircraft);
        EXPECT_NEAR(c.pitchAngle, aircraft.pitchAngle, 2e-4f);
        EXPECT_NEAR(c.bankAngle, aircraft.bankAngle, 2e-4f);
        // Compared exactly because this is a choice between two values, not a computed quantity.
        EXPECT_EQ(c.uprightSign, aircraft.uprightSign);
    }
}

// The rule tests the measure, not the true elevation. At 65.0 degrees the measure is arccos(cos^2
// 65) = 79.7 and the bank survives; at 65.7 it is 80.3 and the bank becomes 0.
TEST(AttitudeAngles, NearVerticalRuleStartsAbove80)
{
    // 65.37 degrees of true elevation is a measure of 80: just below it the bank stays.
    const double elevations[] = {65.0, 65.7, 89.9};
    // The wing axis used below has a bank measure of arccos(0.64), well away from 0, so a bank of
    // exactly 0 can only come from the near-vertical rule.
    const bool bankKept[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(elevations[i]);
        Aircraft aircraft;
        aircraft.headingAxis = AtElevation(elevations[i]);
        aircraft.wingAxis = Vector3(0, 0.6f, 0.8f);
        aircraft.upAxis = Vector3(0, 1, 0);
        ComputeAttitudeAngles(aircraft);
        EXPECT_EQ(bankKept[i], aircraft.bankAngle != 0);
    }
}

// Four of the body points and the axes they should give. The wing axis runs from the left tip to
// the right, the heading from the trailing edge to the nose, and up is wing cross heading: (0, 0,
// 1) x (1, 0, 0) = (0, 1, 0).
struct AxesCase {
    const char* name;
    Vector3 nose, rightTip, trailingEdge, leftTip;
    Vector3 wingAxis, headingAxis, upAxis;
};

// Swapping the wingtips alone turns the up axis over, which is how the model knows it is on its
// back. Wingtips that coincide must give zero wing and up axes, not a division by a zero length.
TEST(BodyAxes, FromTheFourPoints)
{
    const AxesCase cases[] = {
        {"forward", {1.3f, 0, 0}, {0, 0, 2}, {-0.75f, 0, 0}, {0, 0, -2}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"mirrored", {-1.3f, 0, 0}, {0, 0, -2}, {0.75f, 0, 0}, {0, 0, 2}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {"on its back", {1.3f, 0, 0}, {0, 0, -2}, {-0.75f, 0, 0}, {0, 0, 2}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        {"wingtips together", {1.3f, 0, 0}, {0, 0, 1}, {-0.75f, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        // Axes are taken as they come: not made perpendicular.
        {"skewed", {1, 1, 0}, {0, 0, 2}, {-1, -1, 0}, {0, 0, -2}, {0, 0, 1}, {0.70710677f, 0.70710677f, 0},
         {-0.70710677f, 0.70710677f, 0}},
    };
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft aircraft;
        // The indices are the model's fixed places for these points: 0 nose, 1 right wingtip, 3
        // trailing edge, 5 left wingtip. The remaining points keep their constructed values and
        // have no part in the axes.
        aircraft.bodyPoints[0] = c.nose;
        aircraft.bodyPoints[1] = c.rightTip;
        aircraft.bodyPoints[3] = c.trailingEdge;
        aircraft.bodyPoints[5] = c.leftTip;
        ComputeBodyAxes(aircraft);
        ExpectVectorNear(c.wingAxis, aircraft.wingAxis, 1e-6f);
        ExpectVectorNear(c.headingAxis, aircraft.headingAxis, 1e-6f);
        ExpectVectorNear(c.upAxis, aircraft.upAxis, 1e-6f);
    }
}

// The constructed aircraft's axes and a velocity of about 1 ft/s meeting the
// wing from below at the angle of attack nearest to `alpha` degrees that a
// float velocity can give. The vertical component is stepped bit by bit, so
// that band ends such as exactly 12 degrees are met exactly.
static Aircraft FlyingAtAngleOfAttack(float alpha)
{
    Aircraft aircraft;
    // The angle of attack is measured against the body axes, so they have to be worked out before
    // the first call to ComputeAeroCoefficients.
    ComputeBodyAxes(aircraft);
    Aircraft nearest = aircraft;
    // An infinite starting angle makes the first candidate win whatever it is, so the result
    // always holds coefficients that were really computed.
    nearest.angleOfAttack = INFINITY;
    float down = (float)-std::sin(alpha * DEGREES);
    // Steps 400 floats below the first estimate; the next loop then climbs 800, so the search
    // covers both sides of it. Going by neighbouring floats leaves no representable value in that
    // range untried.
    for (int i = 0; i < 400; ++i) {
        down = std::nextafter(down, -INFINITY);
    }
    for (int i = 0; i < 800; ++i, down = std::nextafter(down, INFINITY)) {
        // The forward part is chosen to keep the speed at about 1 while the vertical part changes,
        // so down stays the sine of the angle. The square is taken in double because a float
        // product would blur the one-bit steps.
        aircraft.velocity = Vector3((float)std::sqrt(1 - (double)down * down), down, 0);
        ComputeAeroCoefficients(aircraft, aircraft.velocity);
        if (std::fabs(aircraft.angleOfAttack - alpha) < std::fabs(nearest.angleOfAttack - alpha)) {
            nearest = aircraft;
        }
    }
    return nearest;
}

// A point on the curves. Between -12 and 12 degrees lift is 0.1 + 0.06 x alpha, so 11.9 gives
// 0.814; from 5 degrees either way drag is 0.09 + 0.002 x |alpha|, so 11.9 gives 0.1138.
struct CoefficientCase {
    float alpha;  // degrees
    float liftCoefficient, dragCoefficient;
};

// The bands of the lift curve are open at their ends: at exactly 12, 18, -12 and -20 degrees lift
// is 0, though it is far from 0 just beside 12. Drag jumps at 5 degrees, from about 0.097 to 0.1.
TEST(AeroCoefficients, LiftAndDragCurves)
{
    const CoefficientCase cases[] = {
        {5, 0.4f, 0.1f},          {4.99f, 0.3994f, 0.09699f},
        {11.9f, 0.814f, 0.1138f}, {12, 0, 0.114f},          {12.1f, 1.353f, 0.1142f},
        {17.9f, 0.947f, 0.1258f}, {18, 0, 0.126f},          {30, 0, 0.15f},
        {-11.9f, -0.614f, 0.1138f}, {-12, 0, 0.114f},       {-12.1f, -0.795f, 0.1142f},
        {-15, -0.65f, 0.12f},    {-19.9f, -0.405f, 0.1298f}, {-20, 0, 0.13f},
        {-4.99f, -0.1994f, 0.09699f},
    };
    for (const CoefficientCase& c : cases) {
        SCOPED_TRACE(c.alpha);
        Aircraft aircraft = FlyingAtAngleOfAttack(c.alpha);
        // Checks the search before the curves. A wider miss could put the aircraft on the wrong
        // side of a band end, and the lift check would then fail for a reason unrelated to the
        // curve.
        EXPECT_NEAR(c.alpha, aircraft.angleOfAttack, 4e-6f);
        EXPECT_NEAR(c.liftCoefficient, aircraft.liftCoefficient, 1e-5f);
        EXPECT_NEAR(c.dragCoefficient, aircraft.dragCoefficient, 1e-5f);
    }
}

// Angle of attack is in degrees and sideslip in radians. The tolerance applies to the angle of
// attack alone; 0 demands the exact value, as where a dot product past 1 must be limited before
// the arcsine.
struct AirflowCase {
    const char* name;
    Vector3 velocity, upAxis, wingAxis;
    float angleOfAttack, tolerance, sideslip, liftCoefficient, dragCoefficient;
};

// Zero velocity has no direction, yet must give angles of 0 and the same coefficients as level
// flight. Moving straight down meets the wing at +90 degrees and straight up at -90.
TEST(AeroCoefficients, AnglesOfTheAirflow)
{
    const Vector3 up(0, 1, 0), wing(0, 0, 1);
    const AirflowCase cases[] = {
        {"level along the heading", {20, 0, 0}, up, wing, 0, 2e-6f, 0, 0.1f, 0.09f},
        {"zero velocity", {0, 0, 0}, up, wing, 0, 2e-6f, 0, 0.1f, 0.09f},
        {"falling flat", {0, -20, 0}, up, wing, 90, 1e-4f, 0, 0, 0.27f},
        {"dot product rounded past 1", {0, 20, 0}, {0, 1.0000001f, 0}, wing, -90, 0, 0, 0, 0.27f},
        // Sideslip is negative with the air from the right: moving toward the right wing.
        {"slipping right", {(float)(20 * std::cos(0.1)), 0, (float)(20 * std::sin(0.1))}, up, wing, 0, 2e-6f,
         -0.1f, 0.1f, 0.09f},
        {"slipping left", {(float)(20 * std::cos(0.1)), 0, (float)(-20 * std::sin(0.1))}, up, wing, 0, 2e-6f,
         0.1f, 0.1f, 0.09f},
    };
    for (const AirflowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft aircraft;
        aircraft.velocity = c.velocity;
        aircraft.upAxis = c.upAxis;
        aircraft.wingAxis = c.wingAxis;
        ComputeAeroCoefficients(aircraft, aircraft.velocity);
        EXPECT_NEAR(c.angleOfAttack, aircraft.angleOfAttack, c.tolerance);
        EXPECT_NEAR(c.sideslip, aircraft.sideslip, 1e-6f);
        EXPECT_NEAR(c.liftCoefficient, aircraft.liftCoefficient, 1e-5f);
        EXPECT_NEAR(c.dragCoefficient, aircraft.dragCoefficient, 1e-5f);
    }
}

// The first frame after construction, no settings file, through the whole chain.
TEST(FlightChain, FirstFrameAfterConstruction)
{
    // Nothing is set by hand, so the expected numbers also pin the constructor's defaults, among
    // them a velocity of 20 ft/s along the heading. Changing a default means working this chain
    // through again.
    Aircraft aircraft;
    ComputeBodyAxes(aircraft);
    ComputeAeroCoefficients(aircraft, aircraft.velocity);
    ComputeForces(aircraft, aircraft.velocity);
    ComputeAttitudeAngles(aircraft);
    ComputeAngularAccelerations(aircraft);

    // Lift and drag are 0.966 times their coefficients at this speed, and 0.8 of the lift reaches
    // liftForce: 0.1 x 0.966 x 0.8 = 0.07728. The drag force is stored along the motion and
    // subtracted later, so the forward acceleration is (0.66 - 0.08694) x 32 = 18.338.
    EXPECT_EQ(20.0f, aircraft.speed);
    EXPECT_NEAR(0.1f, aircraft.liftCoefficient, 1e-6f);
    EXPECT_NEAR(0.09f, aircraft.dragCoefficient, 1e-6f);
    EXPECT_NEAR(0.0966f, aircraft.lift, 1e-6f);
    EXPECT_NEAR(0.08694f, aircraft.drag, 1e-6f);
    ExpectVectorNear(Vector3(0, 0.07728f, 0), aircraft.liftForce, 1e-6f);
    ExpectVectorNear(Vector3(0.08694f, 0, 0), aircraft.dragForce, 1e-6f);
    ExpectVectorNear(Vector3(0.66f, 0, 0), aircraft.thrustForce, 1e-6f);
    ExpectVectorNear(Vector3(18.338f, -29.527f, 0), aircraft.acceleration, 5e-4f);
    EXPECT_EQ(0.0f, aircraft.pitchAngle);
    EXPECT_EQ(0.0f, aircraft.bankAngle);
    EXPECT_EQ(1.0f, aircraft.uprightSign);
    // (4.92 - 30) / 0.28125
    EXPECT_NEAR(-89.17f, aircraft.pitchAcceleration, 5e-3f);
    EXPECT_EQ(0.0f, aircraft.rollAcceleration);
    EXPECT_NEAR(0.0f, aircraft.yawAcceleration, 1e-5f);

    // Velocity is advanced first and the new velocity moves the position: 20 + 0.02 x 18.338 =
    // 20.3668, then 300 + 0.02 x 20.3668. The pitch does likewise: the rate becomes -89.17 x 0.02
    // = -1.783 and the step -1.783 x 0.02 = -0.0357 degrees.
    g_frameTime = 0.02f;
    IntegrateMotion(aircraft);
    g_frameTime = 0;
    ExpectVectorNear(Vector3(20.367f, -0.591f, 0), aircraft.velocity, 5e-4f);
    ExpectVectorNear(Vector3(300 + 0.02f * 20.36676f, 35 - 0.02f * 0.59054f, 240), aircraft.position, 5e-5f);
    EXPECT_NEAR(-1.783f, aircraft.pitchRate, 5e-4f);
    EXPECT_NEAR(-0.0357f, aircraft.pitchStep, 5e-5f);
    EXPECT_EQ(0.0f, aircraft.rollStep);

    TransformBodyPoints(aircraft);
    EXPECT_LT(aircraft.rotatedPoints[0].y, 0.0f);  // nose down
    EXPECT_GT(aircraft.rotatedPoints[3].y, 0.0f);
}

// With no airspeed only thrust and gravity remain: 0.66 x 32 = 21.12 forward and -32 down. The
// drag force has to be exactly zero, as there is no direction of motion to lay it along.
TEST(Forces, ZeroVelocity)
{
    Aircraft aircraft;
    aircraft.velocity = Vector3(0, 0, 0);
    ComputeBodyAxes(aircraft);
    ComputeAeroCoefficients(aircraft, aircraft.velocity);
    ComputeForces(aircraft, aircraft.velocity);
    EXPECT_EQ(0.0f, aircraft.speed);
    EXPECT_EQ(0.0f, aircraft.lift);
    EXPECT_EQ(0.0f, aircraft.drag);
    ExpectVectorEq(Vector3(0, 0, 0), aircraft.dragForce);
    ExpectVectorNear(Vector3(21.12f, -32, 0), aircraft.acceleration, 1e-4f);
}

// The lift itself stays positive and the up axis carries the direction, so on its back the
// aircraft is pushed down harder than gravity alone.
TEST(Forces, InvertedLiftPushesDown)
{
    Aircraft aircraft;
    aircraft.upAxis = Vector3(0, -1, 0);
    aircraft.headingAxis = Vector3(1, 0, 0);
    aircraft.liftCoefficient = 0.5f;
    ComputeForces(aircraft, aircraft.velocity);
    EXPECT_GT(aircraft.lift, 0.0f);
    EXPECT_NEAR(-0.8f * aircraft.lift, aircraft.liftForce.y, 1e-7f);
    EXPECT_LT(aircraft.acceleration.y, -32.0f);
}

// Inputs to the moment laws and the accelerations they should give. Bank and sideslip are in
// radians, angle of attack in degrees. Nearly every field is a float filled by position, so a
// changed order would still compile and silently shift the rows.
struct MomentCase {
    const char* name;
    float speed, aileronInput, elevatorInput, rollRate, pitchRate, yawRate;
    float angleOfAttack, sideslip, bankAngle, uprightSign, weightArm;
    float rollAcceleration, pitchAcceleration, yawAcceleration, tolerance;
};

// Default parameters: W 1, pitchInertia 0.28125, rollInertia 0.24, trim 4.1.
TEST(AngularAccelerations, MomentLaws)
{
    const float right = 1.5707964f;
    const MomentCase cases[] = {
        {"first frame", 20, 0, 0, 0, 0, 0, 0, 0, 0, 1, 30, 0, (4.92f - 30) / 0.28125f, 0, 1e-3f},
        // At 50 ft/s the trim alone (4.1 x 50^2 x 0.003 = 30.75) outweighs the weight.
        {"full right aileron at 50 ft/s", 50, 40, 0, 0, 0, 0, 0, 0, 0, 1, 30, 3750, 0.75f / 0.28125f, 0, 0.01f},
        {"roll damping cancels the aileron", 50, 40, 0, 300 / 0.65f, 0, 0, 0, 0, 0, 1, 30, 0, 0.75f / 0.28125f, 0,
         0.01f},
        // 50 would be the moment at balance point 5.1; it is limited to 40.
        {"weight pitch moment limited", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 50, 0, -40 / 0.28125f, 0, 1e-3f},
        {"limit passes 40 itself", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 40, 0, -40 / 0.28125f, 0, 1e-3f},
        {"inverted, limited", 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 50, 0, 40 / 0.28125f, 0, 1e-3f},
        {"bank of +90: all weight to yaw", 0, 0, 0, 0, 0, 0, 0, 0, right, 1, 30, 0, 0, 0.7f * 30 / 0.3f, 1e-3f},
        {"bank of -90: nose right", 0, 0, 0, 0, 0, 0, 0, 0, -right, 1, 30, 0, 0, -0.7f * 30 / 0.3f, 1e-3f},
        {"inverted, wings level", 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 30, 0, 30 / 0.28125f, 0, 1e-3f},
        {"zero speed: only damping and weight", 0, 40, 20, 10, 10, 10, 10, 0.2f, 0, 1, 30, -6.5f * 3 / 0.24f,
         (-6 - 30) / 0.28125f, -4.5f / 0.3f, 1e-3f},
        // (22 + 4.1 - sin(5 degrees) x 64) x 30^2 x 0.003 = 55.4095
        {"elevator and stability", 30, 0, 22, 0, 0, 0, 5, 0, 0, 1, 30, 0, (55.4095f - 30) / 0.28125f, 0, 0.01f},
        // sin(0.1) x 40 x 30^2 x 0.002 = 7.188; the trim alone pitches: 4.1 x 30^2 x 0.003 = 11.07
        {"weathercock", 30, 0, 0, 0, 0, 0, 0, 0.1f, 0, 1, 0, 0, 11.07f / 0.28125f, 7.188006f / 0.3f, 0.01f},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Speed, angles and weightArm are set directly and the earlier stages are not run, since
        // those would overwrite several of these inputs.
        Aircraft aircraft;
        aircraft.speed = c.speed;
        aircraft.aileronInput = c.aileronInput;
        aircraft.elevatorInput = c.elevatorInput;
        aircraft.rollRate = c.rollRate;
        aircraft.pitchRate = c.pitchRate;
        aircraft.yawRate = c.yawRate;
        aircraft.angleOfAttack = c.angleOfAttack;
        aircraft.sideslip = c.sideslip;
        aircraft.bankAngle = c.bankAngle;
        aircraft.uprightSign = c.uprightSign;
        aircraft.weightArm = c.weightArm;
        ComputeAngularAccelerations(aircraft);
        EXPECT_NEAR(c.rollAcceleration, aircraft.rollAcceleration, c.tolerance);
        EXPECT_NEAR(c.pitchAcceleration, aircraft.pitchAcceleration, c.tolerance);
        EXPECT_NEAR(c.yawAcceleration, aircraft.yawAcceleration, c.tolerance);
    }
}

// One turn and where it should take a single body point. Positive pitch raises the nose, positive
// roll lowers the right wing and positive yaw swings the nose left.
struct TurnCase {
    const char* name;
    float rollRate, pitchRate, yawRate;  // degrees/s, over one second
    int point;
    Vector3 expected;
};

// One second at a steady 90 degrees/s about one body axis, from the forward set.
TEST(Integration, QuarterTurnsAboutEachAxis)
{
    const TurnCase cases[] = {
        {"pitch raises the nose", 0, 90, 0, 0, {0, 1.3f, 0}},
        {"pitch leaves the right wingtip", 0, 90, 0, 1, {0, 0, 2}},
        {"pitch leaves the left wingtip", 0, 90, 0, 5, {0, 0, -2}},
        {"roll lowers the right wing", 90, 0, 0, 1, {0, -2, 0}},
        {"roll leaves the nose", 90, 0, 0, 0, {1.3f, 0, 0}},
        {"yaw turns the nose left", 0, 0, 90, 0, {0, 0, -1.3f}},
        {"yaw brings the right wingtip forward", 0, 0, 90, 1, {2, 0, 0}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft aircraft;
        aircraft.rollRate = c.rollRate;
        aircraft.pitchRate = c.pitchRate;
        aircraft.yawRate = c.yawRate;
        // The step rotation turns about the current body axes, so they are brought up to date
        // before the integration.
        ComputeBodyAxes(aircraft);
        // A step of one second makes each angle turned equal to its rate. The angular
        // accelerations are not computed here, so the rates stay as set and the exact comparisons
        // below hold.
        g_frameTime = 1;
        IntegrateMotion(aircraft);
        g_frameTime = 0;
        EXPECT_EQ(c.rollRate, aircraft.rollStep);
        EXPECT_EQ(c.pitchRate, aircraft.pitchStep);
        EXPECT_EQ(c.yawRate, aircraft.yawStep);
        TransformBodyPoints(aircraft);
        ExpectVectorNear(c.expected, aircraft.rotatedPoints[c.point], 1e-5f);
    }
}

TEST(Integration, CombinedTurnIsPitchAfterRollAfterYaw)
{
    // Yaw then pitch, each 90 degrees: the yaw takes the nose to -z, about which
    // the pitch (about the unturned wing axis +z) can do nothing.
    Aircraft aircraft;
    // Two quarter turns show the order plainly. Pitching first would lift the nose to +y, where
    // the yaw would leave it, and the right wingtip would end at +x instead of +y.
    aircraft.pitchRate = 90;
    aircraft.yawRate = 90;
    ComputeBodyAxes(aircraft);
    g_frameTime = 1;
    IntegrateMotion(aircraft);
    g_frameTime = 0;
    TransformBodyPoints(aircraft);
    ExpectVectorNear(Vector3(0, 0, -1.3f), aircraft.rotatedPoints[0], 1e-5f);
    // The right wingtip goes to +x under the yaw, then up under the pitch.
    ExpectVectorNear(Vector3(0, 2, 0), aircraft.rotatedPoints[1], 1e-5f);
}

// Two separate ways of not turning: a rate with no time to act, and time passing with no rate.
struct StillCase {
    const char* name;
    float dt;
    float pitchRate;
};

// The comparison is exact because the turned points replace the body points on every commit. A
// matrix that was off by one rounding would slowly distort the aircraft's shape and attitude.
TEST(Integration, NoTurnGivesTheExactIdentity)
{
    const StillCase cases[] = {{"zero step", 0, 35}, {"zero rates", 0.5f, 0}};
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft aircraft;
        aircraft.pitchRate = c.pitchRate;
        aircraft.acceleration = Vector3(1, 2, 3);
        ComputeBodyAxes(aircraft);
        g_frameTime = c.dt;
        IntegrateMotion(aircraft);
        g_frameTime = 0;
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(identity[i], aircraft.stepRotation.m[i]) << i;
        }
        EXPECT_EQ(c.pitchRate, aircraft.pitchRate);
        // Copied after the integration, so the loop below compares only what turning and
        // committing do to the points.
        const Aircraft before = aircraft;
        TransformBodyPoints(aircraft);
        CommitBodyPoints(aircraft);
        for (int i = 0; i < BODY_POINT_COUNT; ++i) {
            ExpectVectorEq(before.bodyPoints[i], aircraft.bodyPoints[i]);
        }
    }
    // Runs with g_frameTime back at 0, so position and velocity must match a newly constructed
    // aircraft exactly.
    Aircraft still;
    IntegrateMotion(still);
    ExpectVectorEq(Aircraft().position, still.position);
    ExpectVectorEq(Aircraft().velocity, still.velocity);
}

// The points are made up and differ by index, so a point that was skipped or copied to the wrong
// place would show.
TEST(Integration, CommitMakesTheTurnedPointsTheAttitude)
{
    Aircraft aircraft;
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        aircraft.rotatedPoints[i] = Vector3((float)i, -1, 2);
    }
    CommitBodyPoints(aircraft);
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        ExpectVectorEq(Vector3((float)i, -1, 2), aircraft.bodyPoints[i]);
    }
}

// Expected effects of one step for a pair of launch flags. Before the first launch the points are
// still refreshed, so there is something to show, but the attitude is not changed.
struct StepCase {
    const char* name;
    bool launched, flying;
    bool moves;     // the motion is integrated
    bool refreshes; // rotatedPoints are the body points turned by the step rotation
    bool commits;   // the body points become the turned ones
};

TEST(FlightStep, TheLaunchStatesDecideWhatMovesAndTurns)
{
    const StepCase cases[] = {
        {"waiting for the first launch", false, false, false, true, false},
        {"flying", true, true, true, true, true},
        {"paused or over", true, false, false, false, false},
    };
    // A marker unlike the body points: if it is still there after the step, rotatedPoints were not
    // written.
    const Vector3 stale(9, 9, 9);
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft aircraft;
        aircraft.rollRate = 30; // turning, so a step rotation is not the identity
        for (Vector3& point : aircraft.rotatedPoints) {
            point = stale;
        }
        // The step may replace the body points, so the originals are kept to work out what the
        // turned ones should be.
        const Aircraft before = aircraft;
        g_frameTime = 1.0f / 60;
        StepFlightModel(aircraft, c.launched, c.flying);
        g_frameTime = 0;

        // The forces and rates are worked out in every state, for the readouts.
        EXPECT_EQ(20.0f, aircraft.speed);
        EXPECT_NEAR(-89.17f, aircraft.pitchAcceleration, 5e-3f);
        EXPECT_EQ(c.moves, aircraft.position.x != before.position.x);
        EXPECT_EQ(c.moves, aircraft.rollStep != 0);
        // Read after the step, because in flight the integration has just rebuilt it. Roll damping
        // first slows the rate from 30 to about 25.9 degrees/s, so a sixtieth of a second turns
        // about 0.43 degrees.
        Matrix3 turn = aircraft.stepRotation;
        for (int i = 0; i < BODY_POINT_COUNT; ++i) {
            SCOPED_TRACE(i);
            ExpectVectorEq(c.refreshes ? turn * before.bodyPoints[i] : stale, aircraft.rotatedPoints[i]);
            ExpectVectorEq(c.commits ? aircraft.rotatedPoints[i] : before.bodyPoints[i], aircraft.bodyPoints[i]);
        }
    }
}
