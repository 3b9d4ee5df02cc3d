// Rates and expo from joystick.ini, end to end: a stick reading through the
// real backend's mapping to the packed position, and through the controls
// to the stick inputs, as a share of the input the full stick gives at rate
// 100. Expo softens the centre and keeps the ends; the rate scales it all.
#include "sdl_fixture.h"

#include <cmath>
#include <ostream>
#include <string>

#include "app/shell.h"
#include "game/frame.h"
#include "flight/aircraft.h"

namespace {

const float FULL_AILERON = 35.2f;  // the aileron input at full right, rate 100
const float FULL_ELEVATOR = 24.0f; // the elevator input at full back, rate 100
const float FULL_LEFT_AILERON = 34.65f;     // and at full left, one step short of the right's
const float FULL_FORWARD_ELEVATOR = 23.25f; // and at full forward
// The aileron has 64 steps a side and the elevator 32: a share is good to
// within a step of the elevator's.
const float STEP_SHARE = 1.0f / 32;
// Past the dead zone (3 % of the travel, 983 of SDL's 32767) the stick's
// deflection counts from 0; these readings are a quarter and half of the rest.
const int16_t QUARTER_STICK = 8929;
const int16_t HALF_STICK = 16875;
const int16_t FULL_STICK = 32767;

struct RateCase {
    const char* name;
    int rate, expo;  // percent, as the file gives them
    int16_t reading; // SDL reading of both axes
    float share;     // of the full input at rate 100, worked out by hand
};

void PrintTo(const RateCase& rateCase, std::ostream* out) { *out << rateCase.name; }

struct RatesAndExpo : SdlJoystickTest, ::testing::WithParamInterface<RateCase> {
    void SetUp() override { SdlJoystickTest::SetUp(); }
    void TearDown() override { SdlJoystickTest::TearDown(); }
};

std::string SetupWith(int rate, int expo)
{
    std::string stick = "minimum = -32768\nrest = 0\nmaximum = 32767\nreversed = no\nrate = " +
                        std::to_string(rate) + "\nexpo = " + std::to_string(expo) + "\n";
    return "device = \"Rates Radio\"\n[aileron]\naxis = 0\n" + stick + "[elevator]\naxis = 1\n" + stick;
}

TEST_P(RatesAndExpo, ShapeTheStickOnItsWayToTheInputs)
{
    const RateCase& shape = GetParam();
    WriteSetupFile(SetupWith(shape.rate, shape.expo));
    int device = Attach("Rates Radio", 2);
    TakeFor(20);
    CaptureJoystick(s_window);
    SetAxis(device, 0, shape.reading);
    SetAxis(device, 1, shape.reading);
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    g_joystickEnabled = true;
    g_aircraft.aileronRate = 1;
    g_aircraft.elevatorRate = 1;
    ApplyJoystickPosition(packed);
    g_joystickEnabled = false;
    bool leftAndForward = shape.reading < 0;
    EXPECT_NEAR(g_aircraft.aileronInput / (leftAndForward ? FULL_LEFT_AILERON : FULL_AILERON), shape.share, STEP_SHARE);
    EXPECT_NEAR(g_aircraft.elevatorInput / (leftAndForward ? FULL_FORWARD_ELEVATOR : FULL_ELEVATOR), shape.share,
                STEP_SHARE);
}

// expo 30 at a quarter: 0.7 * 0.25 + 0.3 * 0.25^3 = 0.1797; at a half,
// 0.7 * 0.5 + 0.3 * 0.125 = 0.3875; expo 100 at a half, 0.5^3 = 0.125.
INSTANTIATE_TEST_SUITE_P(Table, RatesAndExpo, ::testing::Values(
    RateCase{"linear_full", 100, 0, FULL_STICK, 1.0f},
    RateCase{"linear_half", 100, 0, HALF_STICK, 0.5f},
    RateCase{"linear_quarter", 100, 0, QUARTER_STICK, 0.25f},
    RateCase{"rate_50_full", 50, 0, FULL_STICK, 0.5f},
    RateCase{"rate_25_full", 25, 0, FULL_STICK, 0.25f},
    RateCase{"rate_50_half", 50, 0, HALF_STICK, 0.25f},
    RateCase{"expo_30_full_keeps_the_end", 100, 30, FULL_STICK, 1.0f},
    RateCase{"expo_30_quarter", 100, 30, QUARTER_STICK, 0.1797f},
    RateCase{"expo_30_half", 100, 30, HALF_STICK, 0.3875f},
    RateCase{"expo_100_half", 100, 100, HALF_STICK, 0.125f},
    RateCase{"rate_50_expo_30_half", 50, 30, HALF_STICK, 0.1938f},
    RateCase{"expo_30_at_rest", 100, 30, 600, 0.0f},
    // The other way the same: stick left and forward give the same shares, negative.
    RateCase{"expo_30_quarter_left_and_forward", 100, 30, -QUARTER_STICK, -0.1797f}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

} // namespace
