// Body axes from the body points, and the pitch and bank measures from the axes.
#include "flight/aircraft.h"

#include <cmath>

static const int NOSE_POINT = 0;
static const int RIGHT_WINGTIP_POINT = 1;
static const int TRAILING_EDGE_POINT = 3;
static const int LEFT_WINGTIP_POINT = 5;

// With the heading steeper than this measure the bank says nothing useful.
static const float NEAR_VERTICAL_LOW = 80;    // degrees
static const float NEAR_VERTICAL_HIGH = 100;  // degrees

void ComputeBodyAxes(Aircraft& aircraft)
{
    aircraft.wingAxis = aircraft.bodyPoints[RIGHT_WINGTIP_POINT] - aircraft.bodyPoints[LEFT_WINGTIP_POINT];
    aircraft.headingAxis = aircraft.bodyPoints[NOSE_POINT] - aircraft.bodyPoints[TRAILING_EDGE_POINT];
    aircraft.wingAxis = Normalize(aircraft.wingAxis);
    aircraft.headingAxis = Normalize(aircraft.headingAxis);
    // Not normalised: as perpendicular as the turned points are.
    aircraft.upAxis = Cross(aircraft.wingAxis, aircraft.headingAxis);
}

// The arc cosine of the axis's squared horizontal length, negative when the axis
// points down. Not the geometric elevation: the projection is not normalised.
static float TiltMeasure(const Vector3& axis)
{
    Vector3 horizontal(axis.x, 0, axis.z);
    float k = Dot(horizontal, axis);
    if (k > 1) {
        k = 1;  // reachable only through rounding
    }
    float angle = (float)std::acos((double)k);
    if (axis.y < 0) {
        angle = -angle;
    }
    return angle;
}

void ComputeAttitudeAngles(Aircraft& aircraft)
{
    aircraft.pitchAngle = TiltMeasure(aircraft.headingAxis);
    aircraft.bankAngle = TiltMeasure(aircraft.wingAxis);
    float pitchDegrees = std::fabs(aircraft.pitchAngle * DEGREES_PER_RADIAN);
    if (pitchDegrees > NEAR_VERTICAL_LOW && pitchDegrees < NEAR_VERTICAL_HIGH) {
        aircraft.bankAngle = 0;
    }
    aircraft.uprightSign = aircraft.upAxis.y < 0 ? -1.0f : 1.0f;
}
