// A short hands-off flight from the free-flight start through the whole
// per-frame chain at a steady 60 frames per second.
#include <cmath>

#include <gtest/gtest.h>

#include "flight/aircraft.h"

static const float FRAME_TIME = 1.0f / 60;  // s
static const int FRAMES = 90;               // 1.5 s: long hands-off runs are chaotic

static bool AllFinite(const Aircraft& aircraft)
{
    const Vector3 vectors[] = {aircraft.position, aircraft.velocity, aircraft.acceleration, aircraft.wingAxis,
                               aircraft.headingAxis, aircraft.upAxis};
    for (const Vector3& v : vectors) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return false;
        }
    }
    const float values[] = {aircraft.speed, aircraft.angleOfAttack, aircraft.sideslip, aircraft.pitchRate,
                            aircraft.rollRate, aircraft.yawRate, aircraft.pitchAngle, aircraft.bankAngle};
    for (float value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    for (int i = 0; i < 9; ++i) {
        if (!std::isfinite(aircraft.stepRotation.m[i])) {
            return false;
        }
    }
    return true;
}

class HandsOffFlight : public testing::Test {
protected:
    void SetUp() override
    {
        PlaceAtStartPoint(aircraft);
        g_frameTime = FRAME_TIME;
    }
    void TearDown() override { g_frameTime = 0; }
    Aircraft aircraft;
};

TEST_F(HandsOffFlight, NoseDropsAtOnceAndEverythingStaysFinite)
{
    StepFlightModel(aircraft, true, true);
    // The weight outweighs the trim at 20 ft/s: the nose starts down in the first frame.
    EXPECT_LT(aircraft.pitchAcceleration, 0.0f);
    EXPECT_LT(aircraft.pitchRate, 0.0f);
    EXPECT_LT(aircraft.pitchStep, 0.0f);
    EXPECT_LT(aircraft.position.y, 36.0f);

    float lowestHeading = 0;
    for (int frame = 1; frame < FRAMES; ++frame) {
        SCOPED_TRACE(frame);
        StepFlightModel(aircraft, true, true);
        ASSERT_TRUE(AllFinite(aircraft));
        // Hands off and wings level: nothing rolls or yaws it.
        EXPECT_NEAR(0.0f, aircraft.rollRate, 1e-3f);
        EXPECT_NEAR(0.0f, aircraft.yawRate, 1e-3f);
        EXPECT_NEAR(241.0f, aircraft.position.z, 1e-3f);
        lowestHeading = std::fmin(lowestHeading, aircraft.headingAxis.y);
    }
    EXPECT_LT(lowestHeading, -0.1f);
    EXPECT_LT(aircraft.position.y, 36.0f);
    EXPECT_GT(aircraft.position.x, 300.0f);
}

TEST_F(HandsOffFlight, TurningKeepsTheAirframeRigid)
{
    // The committed points are never re-normalised; over a short flight the
    // turns must still keep every distance between them.
    aircraft.aileronInput = 40;
    aircraft.elevatorInput = 10;
    const Aircraft start = aircraft;
    for (int frame = 0; frame < FRAMES; ++frame) {
        StepFlightModel(aircraft, true, true);
        ASSERT_TRUE(AllFinite(aircraft)) << frame;
    }
    EXPECT_GT(std::fabs(aircraft.bankAngle), 0.1f);  // it did roll
    for (int i = 0; i < BODY_POINT_COUNT; ++i) {
        for (int j = i + 1; j < BODY_POINT_COUNT; ++j) {
            float before = Length(start.bodyPoints[i] - start.bodyPoints[j]);
            float after = Length(aircraft.bodyPoints[i] - aircraft.bodyPoints[j]);
            EXPECT_NEAR(before, after, 1e-4f) << i << " to " << j;
        }
    }
}
