// Single-precision geometry for the flight model and the views.
// Conventions: world frame right-handed, x and z horizontal, y up, feet.
// Matrix3 is stored row by row (m0 m1 m2 is the first row); vectors are
// columns multiplied on the right. Positive angles turn counter-clockwise
// seen from the tip of the axis (right-hand rule). Square roots and
// trigonometry run in double on float arguments; results are stored as float.
#pragma once

#include <type_traits>

// The flight record keeps angles in radians; the limits, the readouts and the
// views speak degrees.
constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;

// value held to low..high (low first, for low <= high); NaN comes back as it
// went in, for the caller to see. The bounds take the value's type.
template <typename Number>
constexpr Number Clamp(Number value, typename std::common_type<Number>::type low,
                       typename std::common_type<Number>::type high)
{
    return value < low ? low : value > high ? high : value;
}

struct Vector3 {
    float x, y, z;
    // constexpr, so constant vectors are in place before any constructor runs.
    constexpr Vector3() : x(0), y(0), z(0) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& a, float s);
Vector3 operator/(const Vector3& a, float s);

float Length(const Vector3& a);
// A unit vector along a; a vector shorter than 0.01 is divided by 0.01 instead,
// so the zero vector stays zero and nothing divides by zero.
Vector3 Normalize(const Vector3& a);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);

// Rotation quaternion: vector part x, y, z, scalar part w; identity by default.
struct Quaternion {
    float x, y, z, w;
    Quaternion() : x(0), y(0), z(0), w(1) {}
};

// Sets q to the turn by `angle` radians about `axis` (a unit axis; not normalised here).
void SetFromAxisAngle(Quaternion& q, const Vector3& axis, float angle);

struct Matrix3 {
    float m[9];
    Matrix3(); // identity
    explicit Matrix3(const Quaternion& q);
};

Matrix3 operator*(const Matrix3& a, const Matrix3& b);
Vector3 operator*(const Matrix3& a, const Vector3& v);
