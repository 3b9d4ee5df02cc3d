// Component-wise comparison of vectors for the flight tests.
#pragma once

#include <gtest/gtest.h>

#include "flight/vector_math.h"

// Each component has its own check, so a failure names the axis that is off; one helper allows a
// tolerance, the other demands equal floats.
inline void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void ExpectVectorEq(const Vector3& expected, const Vector3& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
}
