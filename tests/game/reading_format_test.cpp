// Readings as the screen shows them.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "game/frame.h"

namespace {

struct ReadingCase {
    double value;
    int digits;
    const char* text;
};

TEST(FormatReading, ShowsTheScreensForm)
{
    const ReadingCase cases[] = {
        {26.4f * 0.68182f, 5, "18."},
        {35, 5, "35."},
        {-8.3f * 60.0f, 5, "-498."},
        {0, 5, "0."},
        {-0.0, 5, "0."},
        {0.5, 5, "0.5"},
        {0.05, 5, "5.e-002"},
        {123456, 5, "1.2346e+005"},
        {99999.7, 5, "100000"},
        {4.1f, 4, "4.1"},
        {1, 2, "1."},
        {10, 2, "10"},
        {100, 2, "1.e+002"},
        // Laps as the race shows them: a point after 0 to 9, none at 10.
        {0, 2, "0."},
        {9, 2, "9."},
        // A vertical speed of 0.001 ft/s is 0.06 ft/min.
        {0.001f * 60.0f, 5, "6.e-002"},
        {-123456, 5, "-1.2346e+005"},
        {0.099999, 2, "1.e-001"},   // rounding lifts it into the next decade; the notation stands
        {9.96, 2, "10."},
        {99.96, 2, "100"},
        {999999.5, 5, "1.e+006"},   // carry out of the mantissa raises the exponent
        {1e-300, 5, "1.e-300"},
        {-1.5e200, 4, "-1.5e+200"},
        {2.675, 3, "2.67"},         // the double just below 2.675 is cut, not rounded up
        {1234.5, 5, "1234.5"},
        {0.25, 2, "0.25"},
        {0.125, 2, "0.13"},
    };
    for (const ReadingCase& c : cases)
        EXPECT_EQ(FormatReading(c.value, c.digits), c.text) << c.value << " with " << c.digits;
}

TEST(FormatReading, NonFiniteValuesHaveTheirNames)
{
    EXPECT_EQ(FormatReading(std::numeric_limits<double>::infinity(), 5), "inf");
    EXPECT_EQ(FormatReading(-std::numeric_limits<double>::infinity(), 5), "-inf");
    EXPECT_EQ(FormatReading(std::nan(""), 4), "nan");
}

TEST(FormatReading, NeverLongerThanTwelveCharactersWithFiveDigits)
{
    const double values[] = {-1.23456e-123, -9.99999e99, -0.0123456, -12345.6, 99999.4};
    for (double value : values)
        EXPECT_LE(FormatReading(value, 5).size(), 12u) << value;
}

} // namespace
