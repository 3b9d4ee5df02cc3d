// joystick.ini in use: what the backend flies with for the named joystick,
// another one, or a damaged file.
#include "sdl_fixture.h"

#include <ostream>
#include <string>

#include "app/shell.h"
#include "game/frame.h"
#include "flight/aircraft.h"

#include "joystick_setup/joystick_setup.h"
#include "tests/joystick_setup/setup_files.h"

namespace {

// The backend with a file: the named joystick flies on the file's axes,
// range, rest and reversal; another joystick, or a damaged file, on the defaults.
struct SetupInUse : SdlJoystickTest {
    int device = -1;
    void AttachAndCapture(const char* name)
    {
        device = Attach(name, 4);
        TakeFor(20);
        CaptureJoystick(s_window); // reads the file again
    }
    intptr_t PositionAt(int16_t axis2, int16_t axis0)
    {
        SetAxis(device, 2, axis2);
        SetAxis(device, 0, axis0);
        intptr_t packed = -1;
        EXPECT_TRUE(NextPosition(&packed));
        return packed;
    }
};

int XOf(intptr_t packed) { return (int)(packed & 0xFFFF); }
int YOf(intptr_t packed) { return (int)((packed >> 16) & 0xFFFF); }

TEST_F(SetupInUse, TheNamedJoystickFliesOnTheRecordedAxesRangeRestAndReversal)
{
    WriteSetupFile(GOOD_FILE);
    AttachAndCapture("Bench Transmitter");
    intptr_t atRest = PositionAt(1000, -500);
    EXPECT_EQ(XOf(atRest) >> 9, 63) << "the recorded rest commands no roll";
    EXPECT_EQ(YOf(atRest) >> 10, 31) << "the recorded rest commands no pitch";
    EXPECT_EQ(PositionAt(1000, -500), PositionAt(1000 + 500, -500 - 800)) << "jitter round the recorded rest";

    intptr_t ends = PositionAt(22000, -30000); // aileron reversed: its maximum is full left
    EXPECT_EQ(XOf(ends), 0);
    EXPECT_EQ(YOf(ends), 0);
    ends = PositionAt(-20000, 31000);
    EXPECT_EQ(XOf(ends), 65535);
    EXPECT_EQ(YOf(ends), 65535);
    intptr_t past = PositionAt(-32768, 32767); // past the recorded ends: held at them
    EXPECT_EQ(XOf(past), 65535);
    EXPECT_EQ(YOf(past), 65535);
}

// What --calibrate saves for a joystick whose name ends in blanks is taken
// for that joystick: axis 2 steers the ailerons, not axis 0.
TEST_F(SetupInUse, ASavedSetupIsTakenForANameEndingInBlanks)
{
    JoystickSetup saved = DefaultJoystickSetup();
    saved.device = "USB Radio  ";
    saved.aileron.axis = 2;
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), saved));
    ::testing::internal::CaptureStderr();
    AttachAndCapture("USB Radio  ");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    intptr_t packed = PositionAt(32767, -32768);
    EXPECT_EQ(XOf(packed), 65535);
}

TEST_F(SetupInUse, AnotherJoystickFliesOnTheDefaultsAndSaysSo)
{
    WriteSetupFile(GOOD_FILE);
    ::testing::internal::CaptureStderr();
    AttachAndCapture("Game Pad");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Bench Transmitter"), std::string::npos) << said;
    EXPECT_NE(said.find("Game Pad"), std::string::npos) << said;
    intptr_t packed = PositionAt(-20000, 32767); // axis 2 means nothing now; axis 0 is x
    EXPECT_EQ(XOf(packed), 65535);
    EXPECT_EQ(YOf(packed) >> 10, 31);
}

TEST_F(SetupInUse, ADamagedFileGivesOneLineAndTheDefaults)
{
    WriteSetupFile(Replace(GOOD_FILE, "rest = 1000", "rest = lots"));
    ::testing::internal::CaptureStderr();
    AttachAndCapture("Bench Transmitter");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(SetupFilePath() + ": line 7:"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    intptr_t packed = PositionAt(0, 0);
    EXPECT_EQ(XOf(packed) >> 9, 63);
    EXPECT_EQ(PositionAt(0, -32768) & 0xFFFF, 0) << "axis 0 steers the ailerons again";
}

TEST_F(SetupInUse, AFileNamingAMissingAxisFallsBackToTheDefaults)
{
    WriteSetupFile(Replace(GOOD_FILE, "  axis = 2", "axis = 7"));
    ::testing::internal::CaptureStderr();
    AttachAndCapture("Bench Transmitter");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("axis"), std::string::npos) << said;
    EXPECT_EQ(PositionAt(0, 32767) & 0xFFFF, 65535);
}

// With several attached, the one the file names flies, wherever it stands
// in SDL's order; the first attached when the file names none of them.
TEST_F(SetupInUse, OfSeveralJoysticksTheOneTheFileNamesFlies)
{
    WriteSetupFile(Replace(GOOD_FILE, "  axis = 2", "axis = 1")); // aileron on axis 1, reversed
    int first = Attach("Game Pad", 4);
    device = Attach("Bench Transmitter", 4);
    TakeFor(20);
    CaptureJoystick(s_window);
    SetAxis(first, 0, 32767);
    SetAxis(first, 1, 32767);
    SetAxis(device, 1, 22000); // the named one's aileron at full left
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    EXPECT_EQ(XOf(packed), 0) << "the named joystick's aileron";
    EXPECT_EQ(YOf(packed) >> 10, 31) << "not the first one's axis 1";
}

TEST_F(SetupInUse, OfSeveralJoysticksNoneNamedTheFirstFlies)
{
    WriteSetupFile(Replace(GOOD_FILE, "Bench Transmitter", "Absent Radio"));
    int first = Attach("Game Pad", 4);
    device = Attach("Other Pad", 4);
    TakeFor(20);
    ::testing::internal::CaptureStderr();
    CaptureJoystick(s_window);
    ::testing::internal::GetCapturedStderr();
    SetAxis(first, 0, 32767);
    SetAxis(device, 0, -32768);
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    EXPECT_EQ(XOf(packed), 65535);
}

// The throttle position that comes with the stick position; -1 for none.
int NextThrottle(SdlJoystickTest& test)
{
    std::vector<TakenMessage> taken = test.TakeFor(40);
    int throttle = -1;
    for (const TakenMessage& one : taken)
        if (one.message.id == MSG_JOY1ZMOVE)
            throttle = (int)(one.message.lParam & 0xFFFF);
    return throttle;
}

const char* const THROTTLE_SECTION = "[throttle]\naxis = 3\nminimum = -30000\nmaximum = 30000\nreversed = no\n";

TEST_F(SetupInUse, WithoutAThrottleSectionNoThrottlePositionsCome)
{
    WriteSetupFile(GOOD_FILE);
    AttachAndCapture("Bench Transmitter");
    SetAxis(device, 3, 30000);
    EXPECT_EQ(NextThrottle(*this), -1);
}

struct ThrottleReading {
    const char* name;
    int16_t reading;
    bool reversed;
    int low, high; // the throttle position must be within
};

void PrintTo(const ThrottleReading& reading, std::ostream* out) { *out << reading.name; }

struct ThrottleInUse : SetupInUse, ::testing::WithParamInterface<ThrottleReading> {
    void SetUp() override { SetupInUse::SetUp(); }
    void TearDown() override { SetupInUse::TearDown(); }
};

// Idle and its dead zone (3 % of the travel) give 0, full 65535, and the
// travel between maps linearly, whichever way the stick reads.
TEST_P(ThrottleInUse, GivesThrottlePositionsFromIdleToFull)
{
    const ThrottleReading& throttle = GetParam();
    std::string section = THROTTLE_SECTION;
    WriteSetupFile(GOOD_FILE + (throttle.reversed ? Replace(section, "reversed = no", "reversed = yes") : section));
    AttachAndCapture("Bench Transmitter");
    SetAxis(device, 3, throttle.reading);
    int position = NextThrottle(*this);
    EXPECT_GE(position, throttle.low);
    EXPECT_LE(position, throttle.high);
}

INSTANTIATE_TEST_SUITE_P(Readings, ThrottleInUse, ::testing::Values(
    ThrottleReading{"idle", -30000, false, 0, 0},
    ThrottleReading{"within_the_dead_zone", -28500, false, 0, 0},
    ThrottleReading{"below_idle", -32768, false, 0, 0},
    ThrottleReading{"half_past_the_dead_zone", -30000 + 1800 + 29100, false, 32767, 32768},
    ThrottleReading{"a_quarter_past_the_dead_zone", -30000 + 1800 + 14550, false, 16383, 16384},
    ThrottleReading{"full", 30000, false, 65535, 65535},
    ThrottleReading{"past_full", 32767, false, 65535, 65535},
    ThrottleReading{"reversed_idle", 30000, true, 0, 0},
    ThrottleReading{"reversed_full", -30000, true, 65535, 65535}),
    [](const ::testing::TestParamInfo<ThrottleReading>& info) { return std::string(info.param.name); });

// Through the window procedure the throttle follows the stick, step by step
// as it is raised, not in the keys' five steps.
TEST_F(SetupInUse, TheThrottleFollowsTheStickThroughTheWindowProcedure)
{
    WriteSetupFile(GOOD_FILE + std::string(THROTTLE_SECTION));
    AttachAndCapture("Bench Transmitter");
    g_fullThrust = 0.8f;
    g_joystickEnabled = true;
    float last = -1;
    for (int reading = -30000; reading <= 30000; reading += 6000) {
        SetAxis(device, 3, (int16_t)reading);
        for (const TakenMessage& one : TakeFor(40))
            MainWindowProc(one.message.window, one.message.id, one.message.wParam, one.message.lParam);
        EXPECT_GT(g_aircraft.thrust, last) << "reading " << reading;
        last = g_aircraft.thrust;
    }
    EXPECT_FLOAT_EQ(last, 0.8f);
    g_joystickEnabled = false;
    ForgetThrottleStick();
}

} // namespace
