// Angle of attack, sideslip, and the lift and drag coefficients they give.
#include "flight/aircraft.h"

#include <cmath>

static const float RIGHT_ANGLE_DEGREES = 90;
static const double RIGHT_ANGLE_RADIANS = 1.570796327;

// Drag: a base of 0.01 + 0.08 and a slope per degree that steps up at 5 degrees.
static const double DRAG_BASE_PROFILE = 0.01;
static const double DRAG_BASE_BODY = 0.08;
static const float DRAG_SLOPE_CHANGE = 5;  // degrees
static const double DRAG_SLOPE_LOW = 0.0014;
static const double DRAG_SLOPE_HIGH = 0.002;

// Lift bands in degrees, ends excluded; outside them the wing is stalled.
static const float LINEAR_BAND_LIMIT = 12;
static const float LIFT_SLOPE = 0.06f, LIFT_AT_ZERO = 0.1f;
static const float HIGH_BAND_END = 18;
static const float HIGH_BAND_SLOPE = -0.07f, HIGH_BAND_OFFSET = 2.2f;
static const float LOW_BAND_END = -20;
static const float LOW_BAND_SLOPE = -0.05f, LOW_BAND_OFFSET = -1.4f;

// The dot product of two unit-or-shorter vectors, kept inside the arc cosine's domain.
static float ClampedCosine(const Vector3& a, const Vector3& b)
{
    float k = Dot(a, b);
    if (k > 1) {
        k = 1;
    }
    if (k < -1) {
        k = -1;
    }
    return k;
}

static float LiftCoefficientAt(float alpha)
{
    if (alpha > -LINEAR_BAND_LIMIT && alpha < LINEAR_BAND_LIMIT) {
        return LIFT_SLOPE * alpha + LIFT_AT_ZERO;
    }
    if (alpha > LINEAR_BAND_LIMIT && alpha < HIGH_BAND_END) {
        return HIGH_BAND_OFFSET + HIGH_BAND_SLOPE * alpha;
    }
    if (alpha > LOW_BAND_END && alpha < -LINEAR_BAND_LIMIT) {
        return LOW_BAND_SLOPE * alpha + LOW_BAND_OFFSET;
    }
    return 0;
}

static float DragCoefficientAt(float alpha)
{
    float a = std::fabs(alpha);
    double slope = a < DRAG_SLOPE_CHANGE ? DRAG_SLOPE_LOW : DRAG_SLOPE_HIGH;
    return (float)(a * slope + DRAG_BASE_PROFILE + DRAG_BASE_BODY);
}

void ComputeAeroCoefficients(Aircraft& aircraft, const Vector3& throughAir)
{
    // Shorter than a unit vector below 0.01 ft/s, which only shrinks the cosines.
    Vector3 direction = Normalize(throughAir);
    float k = ClampedCosine(direction, aircraft.upAxis);
    aircraft.angleOfAttack = (float)(std::acos((double)k) * DEGREES_PER_RADIAN - RIGHT_ANGLE_DEGREES);
    k = ClampedCosine(direction, aircraft.wingAxis);
    aircraft.sideslip = (float)(std::acos((double)k) - RIGHT_ANGLE_RADIANS);
    aircraft.dragCoefficient = DragCoefficientAt(aircraft.angleOfAttack);
    aircraft.liftCoefficient = LiftCoefficientAt(aircraft.angleOfAttack);
}
