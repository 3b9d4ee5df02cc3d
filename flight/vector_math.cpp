// Vector, matrix and quaternion operations of the flight model.
#include "flight/vector_math.h"

#include <cmath>

// Shorter vectors are scaled by 1 / 0.01 instead of being made unit vectors.
static const float NORMALIZE_FLOOR = 0.01f;

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

Vector3 operator*(const Vector3& a, float s)
{
    return Vector3(a.x * s, a.y * s, a.z * s);
}

// The divisor is not checked here, so callers must pass a nonzero one; Normalize ensures this with
// its floor.
Vector3 operator/(const Vector3& a, float s)
{
    return Vector3(a.x / s, a.y / s, a.z / s);
}

float Length(const Vector3& a)
{
    // The squares are summed in float and only the root is taken in double.
    return (float)std::sqrt((double)(a.x * a.x + a.y * a.y + a.z * a.z));
}

Vector3 Normalize(const Vector3& a)
{
    float len = Length(a);
    // The scale stays continuous at the floor: a length of 0.005 comes out as 0.5, and 0.01 as 1.
    if (len < NORMALIZE_FLOOR) {
        len = NORMALIZE_FLOOR;
    }
    return a / len;
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    // Operand order sets the sign: wing (0, 0, 1) crossed with heading (1, 0, 0) gives up (0, 1,
    // 0), and swapping them would point lift downward.
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void SetFromAxisAngle(Quaternion& q, const Vector3& axis, float angle)
{
    // Half the angle, because the matrix terms are products of two components, which restores the
    // full turn.
    float half = angle / 2;
    float s = (float)std::sin((double)half);
    q.x = s * axis.x;
    q.y = s * axis.y;
    q.z = s * axis.z;
    q.w = (float)std::cos((double)half);
}

Matrix3::Matrix3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

// Assumes a unit quaternion. A 90 degree turn about +y has y = w = 0.7071, so m[0] is 0 and m[6]
// is -1, taking +x to -z.
Matrix3::Matrix3(const Quaternion& q)
{
    float x2 = 2 * q.x;
    float y2 = 2 * q.y;
    float z2 = 2 * q.z;
    m[0] = 1 - y2 * q.y - z2 * q.z;
    m[1] = x2 * q.y - z2 * q.w;
    m[2] = z2 * q.x + y2 * q.w;
    m[3] = x2 * q.y + z2 * q.w;
    m[4] = 1 - x2 * q.x - z2 * q.z;
    m[5] = y2 * q.z - x2 * q.w;
    m[6] = z2 * q.x - y2 * q.w;
    m[7] = y2 * q.z + x2 * q.w;
    m[8] = 1 - x2 * q.x - y2 * q.y;
}

// Applied to a column vector, the product turns by b first and then by a.
Matrix3 operator*(const Matrix3& a, const Matrix3& b)
{
    Matrix3 product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            product.m[row * 3 + column] = a.m[row * 3 + 0] * b.m[0 * 3 + column]
                                        + a.m[row * 3 + 1] * b.m[1 * 3 + column]
                                        + a.m[row * 3 + 2] * b.m[2 * 3 + column];
        }
    }
    return product;
}

Vector3 operator*(const Matrix3& a, const Vector3& v)
{
    return Vector3(a.m[0] * v.x + a.m[1] * v.y + a.m[2] * v.z,
                   a.m[3] * v.x + a.m[4] * v.y + a.m[5] * v.z,
                   a.m[6] * v.x + a.m[7] * v.y + a.m[8] * v.z);
}
