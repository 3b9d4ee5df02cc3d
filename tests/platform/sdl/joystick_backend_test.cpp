// The real backend's joystick 1 with SDL virtual joysticks: devices coming and
// going, the pace of position messages, and stick readings turned into packed
// positions and, through the controls, into stick inputs.
#include "sdl_fixture.h"

#include <ostream>
#include <string>

#include "app/shell.h"
#include "game/frame.h"
#include "flight/aircraft.h"

namespace {

const int16_t FULL_LOW = -32768;
const int16_t FULL_HIGH = 32767;
const int X_ZERO_FIRST = 32256, X_ZERO_LAST = 32767; // x positions that roll neither way
const int Y_ZERO_FIRST = 31744, Y_ZERO_LAST = 32767; // y positions that pitch neither way
const int POSITION_MAX = 65535;
const float AILERON_RATE = 0.8f;
const float ELEVATOR_RATE = 0.6f;

int XOf(intptr_t packed) { return (int)(packed & 0xFFFF); }
int YOf(intptr_t packed) { return (int)((packed >> 16) & 0xFFFF); }

struct Inputs {
    float aileron;
    float elevator;
};

Inputs InputsFor(intptr_t packed)
{
    g_joystickEnabled = true;
    g_aircraft.aileronRate = AILERON_RATE;
    g_aircraft.elevatorRate = ELEVATOR_RATE;
    ApplyJoystickPosition(packed);
    g_joystickEnabled = false;
    return {g_aircraft.aileronInput, g_aircraft.elevatorInput};
}

using JoystickBackend = SdlJoystickTest;

// Messages taken for this long, each handled by the program's own window
// procedure, as the main loop would between frames.
void HandleFor(uint32_t milliseconds)
{
    uint32_t start = ReadMilliseconds();
    WindowMessage message;
    while (ReadMilliseconds() - start < milliseconds) {
        if (TakeMessage(&message))
            MainWindowProc(message.window, message.id, message.wParam, message.lParam);
        else
            SDL_Delay(1);
    }
}

// A flight in progress, stick hard over, then the device pulled out.
struct Unplugged {
    bool flying;
    bool lost;
    float aileron, elevator;
};

Unplugged PullOutInFlight(SdlJoystickTest& test, bool joystickSteering)
{
    int device = test.Attach("Transmitter", 2);
    test.SetAxis(device, 0, FULL_HIGH);
    test.SetAxis(device, 1, FULL_LOW);
    g_aircraft.aileronRate = AILERON_RATE;
    g_aircraft.elevatorRate = ELEVATOR_RATE;
    g_aircraft.aileronInput = 0;
    g_aircraft.elevatorInput = 0;
    g_joystickEnabled = joystickSteering;
    g_flying = true;
    g_raceClockRunning = true;
    g_joystickLost = false;
    HandleFor(60);
    if (joystickSteering) {
        EXPECT_NE(g_aircraft.aileronInput, 0.0f) << "the stick steered before it went";
    }
    test.Detach(device);
    HandleFor(60);
    Unplugged after = {g_flying, g_joystickLost, g_aircraft.aileronInput, g_aircraft.elevatorInput};
    if (joystickSteering) {
        EXPECT_EQ(g_raceClockRunning, g_flying) << "the race clock stops with the flight";
    }
    g_joystickEnabled = false;
    g_flying = false;
    g_raceClockRunning = false;
    g_joystickLost = false;
    return after;
}

TEST_F(JoystickBackend, PullingOutTheSteeringJoystickPausesTheFlightWithTheSticksAtRest)
{
    Unplugged after = PullOutInFlight(*this, true);
    EXPECT_FALSE(after.flying);
    EXPECT_TRUE(after.lost) << "the screen says the joystick was lost";
    EXPECT_EQ(after.aileron, 0.0f);
    EXPECT_EQ(after.elevator, 0.0f);
}

TEST_F(JoystickBackend, PullingOutAJoystickThatDoesNotSteerLeavesTheFlightAlone)
{
    Unplugged after = PullOutInFlight(*this, false);
    EXPECT_TRUE(after.flying);
    EXPECT_FALSE(after.lost);
}

TEST_F(JoystickBackend, AJoystickPluggedInAfterCaptureIsPickedUpAndFollowedInAndOut)
{
    EXPECT_EQ(CountPositions(TakeFor(50)), 0) << "no joystick yet";

    int first = Attach("Transmitter", 2);
    EXPECT_GT(CountPositions(TakeFor(100)), 0) << "plugged in after capture";

    Detach(first);
    TakeFor(20); // the one that may have been waiting
    EXPECT_EQ(CountPositions(TakeFor(100)), 0) << "pulled out";

    Attach("Transmitter", 2);
    EXPECT_GT(CountPositions(TakeFor(100)), 0) << "plugged in again";
}

// Each position is posted and taken within one call, so the time from the
// call that took one to the return of the call that took the next bounds the
// time between their posts from above, however busy the machine is.
TEST_F(JoystickBackend, PositionsComeNoOftenerThanTheirPeriod)
{
    Attach("Transmitter", 2);
    std::vector<TakenMessage> positions;
    for (const TakenMessage& one : TakeFor(300))
        if (one.message.id == MSG_JOY1MOVE)
            positions.push_back(one);
    ASSERT_GE(positions.size(), 3u);
    for (size_t i = 1; i < positions.size(); i++)
        EXPECT_GE(positions[i].takenAt - positions[i - 1].calledAt, 10u) << "messages " << i - 1 << " and " << i;
}

// Messages ahead of it keep a position message waiting; while they are taken
// slowly the backend must not pile up stale positions behind them.
TEST_F(JoystickBackend, AtMostOnePositionWaitsInTheQueue)
{
    Attach("Transmitter", 2);
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    const int AHEAD = 5;
    for (int i = 0; i < AHEAD; i++)
        PostQuit(0);
    WindowMessage message;
    for (int i = 0; i < AHEAD; i++) {
        SDL_Delay(15); // longer than the period: a position is due at every take
        ASSERT_TRUE(TakeMessage(&message));
        ASSERT_EQ(message.id, (uint32_t)MSG_QUIT);
    }
    int positions = 0;
    while (TakeMessage(&message)) {
        ASSERT_EQ(message.id, (uint32_t)MSG_JOY1MOVE);
        positions++;
    }
    // The one that waited, and at most one fresh one posted as it left.
    EXPECT_GE(positions, 1);
    EXPECT_LE(positions, 2);
}

TEST_F(JoystickBackend, WithTwoJoysticksTheFirstSteers)
{
    int first = Attach("First", 2);
    int second = Attach("Second", 2);
    SetAxis(first, 0, FULL_HIGH);
    SetAxis(second, 0, FULL_LOW);
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    EXPECT_EQ(XOf(packed), POSITION_MAX);

    Detach(first);
    TakeFor(20);
    ASSERT_TRUE(NextPosition(&packed));
    EXPECT_EQ(XOf(packed), 0) << "the second takes over when the first is pulled out";
}

// Readings on the default axes, SDL's full range. Centre and jitter must
// command nothing; full travel gives the extreme inputs.
struct StickCase {
    const char* name;
    int16_t x, y; // SDL readings of axes 0 and 1
    int wantX, wantY; // packed positions
};

void PrintTo(const StickCase& stickCase, std::ostream* out) { *out << stickCase.name; }

struct StickReadings : SdlJoystickTest, ::testing::WithParamInterface<StickCase> {
    void SetUp() override { SdlJoystickTest::SetUp(); }
    void TearDown() override { SdlJoystickTest::TearDown(); }
};

TEST_P(StickReadings, GivePositionsInTheControlsSteps)
{
    const StickCase& stick = GetParam();
    int device = Attach("Transmitter", 2);
    SetAxis(device, 0, stick.x);
    SetAxis(device, 1, stick.y);
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    EXPECT_EQ(XOf(packed), stick.wantX);
    EXPECT_EQ(YOf(packed), stick.wantY);
}

const int X_CENTRE = (X_ZERO_FIRST + X_ZERO_LAST + 1) / 2;
const int Y_CENTRE = (Y_ZERO_FIRST + Y_ZERO_LAST + 1) / 2;

INSTANTIATE_TEST_SUITE_P(Default, StickReadings, ::testing::Values(
    StickCase{"centre", 0, 0, X_CENTRE, Y_CENTRE},
    StickCase{"jitter_up", 600, 600, X_CENTRE, Y_CENTRE},
    StickCase{"jitter_down", -600, -600, X_CENTRE, Y_CENTRE},
    StickCase{"full_left_forward", FULL_LOW, FULL_LOW, 0, 0},
    StickCase{"full_right_back", FULL_HIGH, FULL_HIGH, POSITION_MAX, POSITION_MAX},
    StickCase{"left_back", FULL_LOW, FULL_HIGH, 0, POSITION_MAX}),
    [](const ::testing::TestParamInfo<StickCase>& info) { return std::string(info.param.name); });

TEST_F(JoystickBackend, AStickAtRestCommandsNothing)
{
    int device = Attach("Transmitter", 2);
    for (int16_t jitter : {0, 300, -300, 900, -900}) {
        SetAxis(device, 0, jitter);
        SetAxis(device, 1, jitter);
        intptr_t packed = 0;
        ASSERT_TRUE(NextPosition(&packed));
        Inputs inputs = InputsFor(packed);
        EXPECT_EQ(inputs.aileron, 0.0f) << "reading " << jitter;
        EXPECT_EQ(inputs.elevator, 0.0f) << "reading " << jitter;
    }
}

TEST_F(JoystickBackend, FullDeflectionGivesTheExtremeInputs)
{
    int device = Attach("Transmitter", 2);
    SetAxis(device, 0, FULL_LOW);
    SetAxis(device, 1, FULL_LOW);
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    Inputs low = InputsFor(packed);
    EXPECT_FLOAT_EQ(low.aileron, -34.65f * AILERON_RATE);
    EXPECT_FLOAT_EQ(low.elevator, -23.25f * ELEVATOR_RATE);

    SetAxis(device, 0, FULL_HIGH);
    SetAxis(device, 1, FULL_HIGH);
    ASSERT_TRUE(NextPosition(&packed));
    Inputs high = InputsFor(packed);
    EXPECT_FLOAT_EQ(high.aileron, 35.2f * AILERON_RATE);
    EXPECT_FLOAT_EQ(high.elevator, 24.0f * ELEVATOR_RATE);
}

// Beyond the dead zone the input grows in proportion to the deflection, so a
// half deflection gives a little under half the full input (the dead zone,
// about 3 % of the travel, is taken off first).
TEST_F(JoystickBackend, HalfDeflectionGivesAboutHalfTheFullInput)
{
    int device = Attach("Transmitter", 2);
    const struct {
        const char* name;
        int16_t reading;
        float fullAileron, fullElevator; // the inputs at full travel that way, over the rate
    } HALVES[] = {{"right_back", FULL_HIGH / 2, 35.2f, 24.0f}, {"left_forward", FULL_LOW / 2, -34.65f, -23.25f}};
    for (const auto& half : HALVES) {
        SetAxis(device, 0, half.reading);
        SetAxis(device, 1, half.reading);
        intptr_t packed = 0;
        ASSERT_TRUE(NextPosition(&packed));
        Inputs inputs = InputsFor(packed);
        float aileronShare = inputs.aileron / (half.fullAileron * AILERON_RATE);
        float elevatorShare = inputs.elevator / (half.fullElevator * ELEVATOR_RATE);
        EXPECT_GT(aileronShare, 0.44f) << half.name;
        EXPECT_LE(aileronShare, 0.50f) << half.name;
        EXPECT_GT(elevatorShare, 0.44f) << half.name;
        EXPECT_LE(elevatorShare, 0.50f) << half.name;
    }
}

} // namespace
