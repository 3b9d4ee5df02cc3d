// Vector, quaternion and matrix operations: the edge cases the flight model relies on.
#include <cmath>

#include <gtest/gtest.h>

#include "expect_vector.h"
#include "flight/vector_math.h"

static const float HALF_TURN = 3.14159265f;

TEST(VectorMath, ArithmeticAndProducts)
{
    Vector3 a(1, 2, 3), b(-4, 0.5f, 2);
    ExpectVectorEq(Vector3(-3, 2.5f, 5), a + b);
    ExpectVectorEq(Vector3(5, 1.5f, 1), a - b);
    ExpectVectorEq(Vector3(2, 4, 6), a * 2);
    ExpectVectorEq(Vector3(0.5f, 1, 1.5f), a / 2);
    EXPECT_EQ(3.0f, Length(Vector3(1, 2, 2)));
    EXPECT_EQ(3.0f, Dot(a, b));
    // The order of the operands matters: (0,0,1) x (1,0,0) is +y, the other way -y.
    ExpectVectorEq(Vector3(0, 1, 0), Cross(Vector3(0, 0, 1), Vector3(1, 0, 0)));
    ExpectVectorEq(Vector3(0, -1, 0), Cross(Vector3(1, 0, 0), Vector3(0, 0, 1)));
    ExpectVectorEq(Vector3(0, 0, 0), Cross(Vector3(1, 2, 3), Vector3(2, 4, 6)));
}

struct NormalizeCase {
    Vector3 input;
    Vector3 expected;
};

TEST(VectorMath, NormalizeKeepsItsFloor)
{
    const NormalizeCase cases[] = {
        {Vector3(0, 0, 0), Vector3(0, 0, 0)},          // nothing divides by zero
        {Vector3(0.002f, 0, 0), Vector3(0.2f, 0, 0)},  // below the floor: scaled by 100, not unit
        {Vector3(0.01f, 0, 0), Vector3(1, 0, 0)},      // exactly at the floor: unit
        {Vector3(0, -0.006f, 0.008f), Vector3(0, -0.6f, 0.8f)},
        {Vector3(3, 0, -4), Vector3(0.6f, 0, -0.8f)},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << " " << c.input.y << " " << c.input.z);
        Vector3 input = c.input;
        ExpectVectorNear(c.expected, Normalize(input), 1e-6f);
        ExpectVectorEq(c.input, input);  // the argument is left alone
    }
}

TEST(VectorMath, DefaultsAreZeroIdentityAndIdentity)
{
    ExpectVectorEq(Vector3(0, 0, 0), Vector3());
    Quaternion q;
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(0.0f, q.y);
    EXPECT_EQ(0.0f, q.z);
    EXPECT_EQ(1.0f, q.w);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Matrix3 fromDefault;
    Matrix3 fromIdentityQuaternion(q);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(identity[i], fromDefault.m[i]) << i;
        EXPECT_EQ(identity[i], fromIdentityQuaternion.m[i]) << i;
    }
}

TEST(VectorMath, ZeroAngleGivesExactIdentity)
{
    Quaternion q;
    q.x = 0.3f;  // overwritten
    SetFromAxisAngle(q, Vector3(0.6f, 0, 0.8f), 0);
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(0.0f, q.y);
    EXPECT_EQ(0.0f, q.z);
    EXPECT_EQ(1.0f, q.w);
    Matrix3 turn(q);
    ExpectVectorEq(Vector3(1.3f, -2, 0.25f), turn * Vector3(1.3f, -2, 0.25f));
}

struct TurnCase {
    Vector3 axis;
    float angle;  // radians
    Vector3 point;
    Vector3 expected;
};

// Right-hand rule: seen from the tip of the axis a positive angle turns counter-clockwise.
TEST(VectorMath, AxisAngleTurnsByTheRightHandRule)
{
    const TurnCase cases[] = {
        {Vector3(0, 0, 1), HALF_TURN / 2, Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(1, 0, 0), HALF_TURN / 2, Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(0, 1, 0), HALF_TURN / 2, Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(0, 0, 1), -HALF_TURN / 2, Vector3(1, 0, 0), Vector3(0, -1, 0)},
        {Vector3(0, 1, 0), HALF_TURN, Vector3(1.3f, 0.4f, 2), Vector3(-1.3f, 0.4f, -2)},
        // A third of a turn about the space diagonal cycles the axes x -> y -> z.
        {Normalize(Vector3(1, 1, 1)), 2 * HALF_TURN / 3, Vector3(1, 0, 0), Vector3(0, 1, 0)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " axis " << c.axis.x << c.axis.y << c.axis.z);
        Quaternion q;
        SetFromAxisAngle(q, c.axis, c.angle);
        EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-6f);
        ExpectVectorNear(c.expected, Matrix3(q) * c.point, 1e-6f);
    }
}

static Matrix3 TurnAbout(const Vector3& axis, float angle)
{
    Quaternion q;
    SetFromAxisAngle(q, axis, angle);
    return Matrix3(q);
}

TEST(VectorMath, MatrixProductOrder)
{
    Matrix3 a = TurnAbout(Vector3(0, 0, 1), HALF_TURN / 2);
    Matrix3 b = TurnAbout(Vector3(1, 0, 0), HALF_TURN / 2);
    Matrix3 identity;
    Matrix3 leftIdentity = identity * b;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(b.m[i], leftIdentity.m[i]) << i;
    }
    // (A x B) x v turns v by B first, then by A: y goes to z under B and stays there under A.
    Vector3 y(0, 1, 0);
    ExpectVectorNear(Vector3(0, 0, 1), (a * b) * y, 1e-6f);
    ExpectVectorNear(a * (b * y), (a * b) * y, 1e-6f);
    // The other order: A takes y to -x, B leaves -x alone.
    ExpectVectorNear(Vector3(-1, 0, 0), (b * a) * y, 1e-6f);
}

TEST(VectorMath, MatrixTimesVectorUsesRows)
{
    Matrix3 a;
    for (int i = 0; i < 9; ++i) {
        a.m[i] = (float)(i + 1);
    }
    ExpectVectorEq(Vector3(1 * 1 + 2 * 10 + 3 * 100, 4 * 1 + 5 * 10 + 6 * 100, 7 * 1 + 8 * 10 + 9 * 100),
                   a * Vector3(1, 10, 100));
    Matrix3 square = a * a;
    const float expected[9] = {30, 36, 42, 66, 81, 96, 102, 126, 150};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i], square.m[i]) << i;
    }
}
