// The pilot's controls: which held key wins, the re-launch, and the joystick.
#include <gtest/gtest.h>

#include <climits>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"

namespace {

// Every test starts from reset globals, because the controls write to program-wide state that
// would otherwise leak from one test into the next.
struct Controls : ::testing::Test {
    void SetUp() override
    {
        ResetProgramState();
        // The two rates differ, so a factor applied to the wrong axis shows. Both are exact in
        // binary, so products with whole deflections can be compared with EXPECT_EQ.
        g_aircraft.elevatorRate = 0.75f;
        g_aircraft.aileronRate = 0.5f;
        g_fullThrust = 0.8f;
    }
    // Plays one frame with exactly these keys held: the rest are released first, so an empty list
    // means a poll with no key down.
    static void PollWith(std::initializer_list<int> keys)
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        PollKeyboard();
    }
};

TEST_F(Controls, LaterRowsWin)
{
    // Both keys together give 16.5, the value of down alone, and not the sum of the two
    // deflections, -3.
    PollWith({VKEY_UP, VKEY_DOWN});
    EXPECT_EQ(g_aircraft.elevatorInput, 22 * 0.75f);
    PollWith({VKEY_UP});
    EXPECT_EQ(g_aircraft.elevatorInput, -26 * 0.75f);
    PollWith({VKEY_LEFT, VKEY_RIGHT});
    EXPECT_EQ(g_aircraft.aileronInput, 40 * 0.5f);
    PollWith({VKEY_LEFT});
    EXPECT_EQ(g_aircraft.aileronInput, -40 * 0.5f);

    PollWith({'2', '3', '4'});
    EXPECT_EQ(g_aircraft.thrust, 0.8f * 0.8f);
    PollWith({'1', '2'});
    EXPECT_EQ(g_aircraft.thrust, 0.8f * 0.4f);
    PollWith({'1'});
    EXPECT_EQ(g_aircraft.thrust, 0.0f);
    PollWith({'R', '2'}); // the re-launch is examined later and opens the throttle fully
    EXPECT_EQ(g_aircraft.thrust, 0.8f);

    PollWith({'H', 'N'});
    EXPECT_FALSE(g_hudVisible);
    PollWith({'H'});
    EXPECT_TRUE(g_hudVisible);
    PollWith({'J', 'K'});
    EXPECT_FALSE(g_joystickEnabled);

    // The order in this list does not matter: F3 wins although it is pressed first here, because
    // its row is examined after that of F2.
    PollWith({VKEY_F3, VKEY_F2});
    EXPECT_EQ(g_viewMode, 3);
    PollWith({VKEY_F1});
    EXPECT_EQ(g_viewMode, 1);
}

TEST_F(Controls, LaunchPauseAndRelaunchFlags)
{
    // P is examined after L, so it stops the flight and the race clock, but the launched flag that
    // L set stays. Continuing a paused flight relies on that.
    PollWith({'L', 'P'});
    EXPECT_FALSE(g_flying);
    EXPECT_TRUE(g_launched);
    EXPECT_FALSE(g_raceClockRunning);

    ResetProgramState();
    PollWith({'P', 'R'});
    EXPECT_TRUE(g_flying);
    EXPECT_TRUE(g_raceClockRunning);

    PollWith({'L'});
    EXPECT_TRUE(g_flying && g_launched && g_raceClockRunning);
}

// 200 frames of 0.1 add 20, which takes any start inside the settings reader's range of -3 to 15
// past its upper end. The tolerance absorbs the rounding of 200 additions.
TEST_F(Controls, TrimMovesATenthPerFrameWithoutBounds)
{
    float start = g_aircraft.elevatorTrim;
    for (int frame = 0; frame < 200; frame++)
        PollWith({'A'});
    EXPECT_NEAR(g_aircraft.elevatorTrim, start + 20, 1e-3);
    // Unlike the steering keys, opposite trim keys cancel out instead of the later one winning.
    PollWith({'A', 'Q'});
    EXPECT_NEAR(g_aircraft.elevatorTrim, start + 20, 1e-3);
}

TEST_F(Controls, ArrowKeysAreIgnoredWhileTheJoystickSteers)
{
    g_joystickEnabled = true;
    // 3 is a value no key gives: an applied up key would make it -19.5, and a poll that centred
    // the stick would make it 0.
    g_aircraft.elevatorInput = 3;
    PollWith({VKEY_UP, VKEY_LEFT});
    EXPECT_EQ(g_aircraft.elevatorInput, 3.0f);
    EXPECT_EQ(g_aircraft.aileronInput, 0.0f);
}

TEST_F(Controls, RelaunchStartsANewFlightFromTheLaunchPoint)
{
    // Each value set here differs from what a launch gives, so the checks below prove that R wrote
    // it. The trim is the exception: it is the pilot's setting and must survive.
    g_aircraft.position = Vector3(10, 2, 30);
    g_aircraft.rollRate = 1000;
    g_aircraft.stepRotation.m[1] = 0.5f;
    g_aircraft.elevatorTrim = 7;
    g_laps = 4;
    g_flightOver = true;
    PollWith({'R'});
    EXPECT_EQ(g_aircraft.position.x, 300.0f);
    EXPECT_EQ(g_aircraft.position.y, 35.0f);
    EXPECT_EQ(g_aircraft.position.z, 240.0f);
    EXPECT_EQ(g_aircraft.velocity.x, 20.0f);
    EXPECT_EQ(g_aircraft.rollRate, 0.0f); // the old turn does not carry into the new flight
    EXPECT_EQ(g_aircraft.stepRotation.m[1], 0.0f);
    EXPECT_EQ(g_aircraft.elevatorTrim, 7.0f);
    EXPECT_EQ(g_laps, 0.0f);
    EXPECT_FALSE(g_flightOver);
    EXPECT_TRUE(g_flying);
    EXPECT_TRUE(g_launched); // so the attitude follows the flight even before any L
}

TEST_F(Controls, RaceRelaunchRestartsTheClockAndForgetsThePylons)
{
    g_raceMode = 1;
    // 123456 ms must become a start time of 123.456 s. The expected value is rounded to float in
    // the same way, so the exact comparison holds.
    SetClockMilliseconds(123456);
    for (Pylon& pylon : g_pylons)
        pylon.armed = pylon.rounded = true;
    PollWith({'R'});
    EXPECT_EQ(g_aircraft.position.x, 420.0f);
    EXPECT_EQ(g_aircraft.position.y, 15.0f);
    EXPECT_EQ(g_aircraft.position.z, 290.0f);
    EXPECT_EQ(g_aircraft.velocity.x, -30.0f);
    EXPECT_EQ(g_aircraft.bodyPoints[0].x, -1.3f);
    EXPECT_EQ(g_raceStartTime, (float)(123456 * 0.001f));
    for (const Pylon& pylon : g_pylons) {
        EXPECT_FALSE(pylon.armed);
        EXPECT_FALSE(pylon.rounded);
    }
}

// Packs a position as the joystick message carries it, x in the low 16 bits and y above: 32256 and
// 31744 give 0x7C007E00. Both must be below 65536, or x would spill into y. The shift is done
// unsigned, so a y of 65535 does not overflow.
intptr_t Packed(uint32_t x, uint32_t y) { return (intptr_t)(y << 16 | x); }

// Steps count from the centre and round down: 512 positions each for x from 32256, 1024 each for y
// from 31744. So x = 32767 is still step 0, 32768 is step 1 and 32255 is already step -1.
struct JoystickCase {
    uint32_t x, y;
    float aileronSteps, elevatorSteps; // multiples of 0.55 and 0.75
};

TEST_F(Controls, JoystickPositionsBecomeStickInputs)
{
    // The first two rows are the ends of the centre step, the next two the first positions outside
    // it, and the last two the ends of the travel.
    const JoystickCase cases[] = {
        {32256, 31744, 0, 0},  {32767, 32767, 0, 0}, {32768, 32768, 1, 1},
        {32255, 31743, -1, -1}, {0, 0, -63, -31},    {65535, 65535, 64, 32},
    };
    g_joystickEnabled = true;
    for (const JoystickCase& c : cases) {
        ApplyJoystickPosition(Packed(c.x, c.y));
        EXPECT_EQ(g_aircraft.aileronInput, c.aileronSteps * 0.55f * 0.5f) << c.x;
        EXPECT_EQ(g_aircraft.elevatorInput, c.elevatorSteps * 0.75f * 0.75f) << c.y;
    }
    // The last case left the sticks at the top end: 64 * 0.55 = 35.2 and 32 * 0.75 = 24. The other
    // end gives 63 and 31 steps, so the travel is slightly lopsided.
    EXPECT_NEAR(g_aircraft.aileronInput, 35.2f * 0.5f, 1e-5);
    EXPECT_NEAR(g_aircraft.elevatorInput, 24 * 0.75f, 1e-5);
    ApplyJoystickPosition(Packed(0, 0));
    EXPECT_NEAR(g_aircraft.aileronInput, -34.65f * 0.5f, 1e-5);
    EXPECT_NEAR(g_aircraft.elevatorInput, -23.25f * 0.75f, 1e-5);
}

TEST_F(Controls, JoystickPositionsAreIgnoredWhileTheKeyboardSteers)
{
    // A corner position, which would give about -17.3 and -17.4 if it were applied.
    ApplyJoystickPosition(Packed(0, 0));
    EXPECT_EQ(g_aircraft.aileronInput, 0.0f);
    EXPECT_EQ(g_aircraft.elevatorInput, 0.0f);
}

} // namespace

// The throttle stick's positions, as the window procedure hands them on.
struct ThrottleStick : Controls {
    static void MoveThrottle(int position)
    {
        MainWindowProc(nullptr, MSG_JOY1ZMOVE, 0, position);
    }
};

TEST_F(ThrottleStick, FollowsTheStickSmoothlyWhileTheJoystickSteers)
{
    g_joystickEnabled = true;
    // No poll runs in between: the message itself sets the thrust, in proportion to the travel.
    // 16384 is a quarter of it and gives about 0.2.
    for (int position : {0, 1000, 16384, 32768, 50000, 65535}) {
        MoveThrottle(position);
        EXPECT_FLOAT_EQ(g_aircraft.thrust, 0.8f * position / 65535) << "position " << position;
    }
}

TEST_F(ThrottleStick, IsIgnoredWhileTheKeyboardSteers)
{
    PollWith({'3'});
    MoveThrottle(65535);
    EXPECT_EQ(g_aircraft.thrust, 0.8f * 0.6f);
}

// Keys 1 to 5 still set the throttle; the stick takes it back once it moves
// by more than its dead zone (3 % of its travel, 1966 positions).
TEST_F(ThrottleStick, KeysOverrideItUntilItMovesByMoreThanItsDeadZone)
{
    g_joystickEnabled = true;
    MoveThrottle(30000);
    PollWith({'5'});
    EXPECT_EQ(g_aircraft.thrust, 0.8f);
    MoveThrottle(30000 + 1900); // jitter, and a small nudge, leave the key's throttle
    // This is 3800 positions from the last report, yet still ignored: the dead zone is measured
    // from 30000, where the stick stood when the key took over.
    MoveThrottle(30000 - 1900);
    EXPECT_EQ(g_aircraft.thrust, 0.8f);
    MoveThrottle(30000 + 2100);
    EXPECT_FLOAT_EQ(g_aircraft.thrust, 0.8f * 32100 / 65535);
    // Only 100 positions from the last report, but the key's hold has ended, so the dead zone no
    // longer applies.
    MoveThrottle(32000);
    EXPECT_FLOAT_EQ(g_aircraft.thrust, 0.8f * 32000 / 65535) << "and follows it from then on";
}

// Turning joystick steering on does not jump the throttle to the stick: it
// takes over when it moves.
TEST_F(ThrottleStick, TakesOverAfterJOnlyWhenMoved)
{
    PollWith({'2'});
    MoveThrottle(60000);
    PollWith({'J'});
    // The same position as before J, so it counts as no movement and the key's 0.32 stands.
    MoveThrottle(60000);
    EXPECT_EQ(g_aircraft.thrust, 0.8f * 0.4f);
    MoveThrottle(40000);
    EXPECT_FLOAT_EQ(g_aircraft.thrust, 0.8f * 40000 / 65535);
}

TEST_F(ThrottleStick, ALaunchWithTheStickAboveIdleWaitsUntilItIsLowered)
{
    g_joystickEnabled = true;
    MoveThrottle(20000);
    PollWith({'L'});
    EXPECT_FALSE(g_flying);
    EXPECT_FALSE(g_launched);
    EXPECT_TRUE(g_throttleCheck) << "the screen says \"Throttle stick to idle\"";
    // L is no longer held, so the waiting launch has to be remembered between polls.
    PollWith({});
    EXPECT_FALSE(g_flying) << "still waiting";
    MoveThrottle(0);
    PollWith({});
    EXPECT_TRUE(g_flying) << "lowered: the launch goes ahead";
    EXPECT_TRUE(g_launched);
    EXPECT_FALSE(g_throttleCheck);
    EXPECT_EQ(g_aircraft.thrust, 0.0f);
}

TEST_F(ThrottleStick, ALaunchAtIdleOrWithoutAThrottleStickGoesAtOnce)
{
    g_joystickEnabled = true;
    PollWith({'L'});
    EXPECT_TRUE(g_flying) << "no throttle stick";
    // Without the reset the flight would already be launched, and L would merely continue it
    // without looking at the throttle.
    ResetProgramState();
    g_joystickEnabled = true;
    MoveThrottle(0);
    PollWith({'L'});
    EXPECT_TRUE(g_flying) << "at idle";
    ResetProgramState();
    MoveThrottle(40000);
    PollWith({'L'});
    EXPECT_TRUE(g_flying) << "the keyboard steers: the stick is not the throttle";
}

// In flight L continues at once, wherever the throttle is.
TEST_F(ThrottleStick, ContinuingAPausedFlightNeedsNoIdle)
{
    g_joystickEnabled = true;
    MoveThrottle(0);
    // Launching at idle first sets the launched flag, which P leaves set. That is what tells the
    // second L apart from a launch.
    PollWith({'L'});
    MoveThrottle(50000);
    PollWith({'P'});
    PollWith({'L'});
    EXPECT_TRUE(g_flying);
}

TEST_F(ThrottleStick, PausingCancelsAWaitingLaunch)
{
    g_joystickEnabled = true;
    MoveThrottle(20000);
    PollWith({'L'});
    PollWith({'P'});
    MoveThrottle(0);
    // The stick is now at idle, so a launch still waiting would go ahead in this poll.
    PollWith({});
    EXPECT_FALSE(g_flying);
    EXPECT_FALSE(g_throttleCheck);
}

TEST_F(Controls, ALostJoystickPausesAFlightWithTheSticksAtRestAndLContinues)
{
    g_joystickEnabled = true;
    PollWith({'L'});
    // Full x travel gives a non-zero aileron, so the zero expected after the loss proves that the
    // stick was centred.
    MainWindowProc(nullptr, MSG_JOY1MOVE, 0, 65535 | (0 << 16));
    ASSERT_NE(g_aircraft.aileronInput, 0.0f);
    MainWindowProc(nullptr, MSG_JOY1LOST, 0, 0);
    EXPECT_FALSE(g_flying);
    EXPECT_FALSE(g_raceClockRunning);
    EXPECT_TRUE(g_joystickLost);
    EXPECT_EQ(g_aircraft.aileronInput, 0.0f);
    EXPECT_EQ(g_aircraft.elevatorInput, 0.0f);
    PollWith({'K'});
    PollWith({'L'});
    EXPECT_TRUE(g_flying) << "on with the keyboard";
    EXPECT_FALSE(g_joystickLost);
}

// A game pad's throttle stick, as the window procedure hands it on, flown a
// frame at a time at 50 frames a second.
struct PadThrottleStick : Controls {
    // These are passed by value only. Binding one to a reference, as EXPECT_EQ does, would need a
    // definition outside the class.
    static const int UP = 65535, LET_GO = 32768, DOWN = 0;
    void SetUp() override
    {
        // This resets the program state, so it must come before the values set below.
        Controls::SetUp();
        g_frameTime = 0.02f;
        g_joystickEnabled = true;
    }
    // Sends the position once and then polls: the stick's last position is kept, and each poll
    // moves the throttle by one frame's share, at most 0.8 / 2 s * 0.02 s = 0.008.
    static void HoldFor(int position, int frames, std::initializer_list<int> keys = {})
    {
        MainWindowProc(nullptr, MSG_PADTHROTTLE, 0, position);
        for (int frame = 0; frame < frames; frame++)
            PollWith(keys);
    }
};

TEST_F(PadThrottleStick, MovesTheThrottleAtItsPaceAndLeavesItWhereItWasLetGo)
{
    g_aircraft.thrust = 0;
    HoldFor(UP, 50); // a second of the two a full sweep takes
    EXPECT_NEAR(g_aircraft.thrust, 0.4f, 1e-4f);
    HoldFor(LET_GO, 100);
    EXPECT_NEAR(g_aircraft.thrust, 0.4f, 1e-4f) << "let go, the throttle stays";
    HoldFor(LET_GO + (UP - LET_GO) / 2, 50); // half way up: half the pace
    EXPECT_NEAR(g_aircraft.thrust, 0.6f, 1e-3f);
    // Four seconds would add 1.6, so the throttle must stop exactly at full thrust.
    HoldFor(UP, 200);
    EXPECT_EQ(g_aircraft.thrust, 0.8f) << "no more than full";
    HoldFor(DOWN, 25);
    EXPECT_NEAR(g_aircraft.thrust, 0.6f, 1e-4f);
    // The flag is carried in the same number as the position and must not change the movement.
    HoldFor(DOWN | PAD_THROTTLE_ON_RIGHT, 200); // mode 1's stick works the same
    EXPECT_EQ(g_aircraft.thrust, 0.0f) << "no less than idle";
}

TEST_F(PadThrottleStick, KeysSetTheThrottleOutrightAndTheStickGoesOnFromThere)
{
    HoldFor(LET_GO, 1, {'3'});
    EXPECT_FLOAT_EQ(g_aircraft.thrust, 0.8f * 0.6f);
    HoldFor(UP, 10);
    EXPECT_NEAR(g_aircraft.thrust, 0.48f + 0.08f, 1e-4f);
    HoldFor(UP, 1, {'1'});
    EXPECT_EQ(g_aircraft.thrust, 0.0f) << "a held key wins over the stick";
}

TEST_F(PadThrottleStick, DoesNothingWhileTheKeyboardSteersOrOnceThePadIsLost)
{
    EXPECT_EQ(ReadPadThrottle(), PAD_THROTTLE_NONE);
    g_aircraft.thrust = 0.2f;
    g_joystickEnabled = false;
    HoldFor(UP, 10);
    EXPECT_EQ(g_aircraft.thrust, 0.2f);
    // The pad's position is noted even while the keyboard steers, though the throttle ignores it.
    EXPECT_EQ(ReadPadThrottle(), PAD_THROTTLE_LEFT_STICK);
    g_joystickEnabled = true;
    MainWindowProc(nullptr, MSG_JOY1LOST, 0, 0);
    EXPECT_EQ(ReadPadThrottle(), PAD_THROTTLE_NONE);
    PollWith({});
    EXPECT_EQ(g_aircraft.thrust, 0.2f) << "the last push up does not go on without the pad";
}

// Where the keys took the throttle is whatever a recording's start says; a
// stick moved from it by more than the dead zone takes the throttle back,
// however far that is.
TEST_F(Controls, TheStickTakesTheThrottleBackFromAnyHeldPlace)
{
    g_joystickEnabled = true;
    // The distance from INT_MIN to a stick position does not fit in an int, so a plain int
    // subtraction would overflow. -70000 lies outside the stick's travel without that problem.
    for (int heldAt : {INT_MIN, INT_MAX, -70000}) {
        SetThrottleStick({true, 40000, true, heldAt, -1});
        // Start from full, so that a thrust of 0 can only come from the stick.
        g_aircraft.thrust = g_fullThrust;
        ApplyThrottlePosition(0);
        EXPECT_FALSE(ReadThrottleStick().keysHold) << heldAt;
        EXPECT_EQ(g_aircraft.thrust, 0.0f) << heldAt;
    }
}
