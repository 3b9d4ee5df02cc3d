// joystick.ini: what the reader takes and refuses, and what the backend then
// flies with for the named joystick, another one, or a damaged file.
#include "sdl_fixture.h"

#include <ostream>
#include <string>

#include "platform/joystick_setup.h"

namespace {

const char* const GOOD_FILE =
    "# written by hand\r\n"
    "device = Bench Transmitter\r\n"
    "\r\n"
    "[aileron]\r\n"
    "  axis = 2\r\n"
    "minimum=-20000\r\n"
    "rest = 1000\r\n"
    "maximum = 22000\r\n"
    "reversed = yes\r\n"
    "; the elevator\r\n"
    "[elevator]\r\n"
    "axis = 0\r\n"
    "minimum = -30000\r\n"
    "rest = -500\r\n"
    "maximum = 31000\r\n"
    "reversed = no\r\n";

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void ExpectAxis(const JoystickAxis& axis, int index, int minimum, int rest, int maximum, bool reversed)
{
    EXPECT_EQ(axis.axis, index);
    EXPECT_EQ(axis.minimum, minimum);
    EXPECT_EQ(axis.rest, rest);
    EXPECT_EQ(axis.maximum, maximum);
    EXPECT_EQ(axis.reversed, reversed);
}

using SetupFile = SdlJoystickTest;

TEST_F(SetupFile, AHandWrittenFileIsReadWithCommentsBlanksAndWindowsLineEnds)
{
    WriteSetupFile(GOOD_FILE);
    JoystickSetup setup;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_READ) << problem;
    EXPECT_EQ(setup.device, "Bench Transmitter");
    ExpectAxis(setup.aileron, 2, -20000, 1000, 22000, true);
    ExpectAxis(setup.elevator, 0, -30000, -500, 31000, false);
}

TEST_F(SetupFile, WhatIsWrittenReadsBackTheSameAndFoldersAreMade)
{
    JoystickSetup written;
    written.device = "Radio (USB) #2";
    written.aileron = {3, -31000, 200, 30500, false};
    written.elevator = {1, -29000, -100, 32767, true};
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), written));
    JoystickSetup read;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    EXPECT_EQ(read.device, written.device);
    ExpectAxis(read.aileron, 3, -31000, 200, 30500, false);
    ExpectAxis(read.elevator, 1, -29000, -100, 32767, true);
}

TEST_F(SetupFile, TheConfigFolderComesFromTheEnvironment)
{
    EXPECT_EQ(JoystickSetupPath(), configHome + "/zephyr/joystick.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(JoystickSetupPath(), "/home/pilot/.config/zephyr/joystick.ini");
    setenv("XDG_CONFIG_HOME", "relative/folder", 1); // not absolute: ignored, as the convention says
    EXPECT_EQ(JoystickSetupPath(), "/home/pilot/.config/zephyr/joystick.ini");
}

TEST_F(SetupFile, NoFileIsNoProblem)
{
    JoystickSetup setup;
    std::string problem;
    EXPECT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_MISSING);
    EXPECT_EQ(problem, "");
}

struct DamagedCase {
    const char* name;
    std::string contents;
    const char* problemHas; // the problem text must name this
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

struct DamagedFile : SdlJoystickTest, ::testing::WithParamInterface<DamagedCase> {
    void SetUp() override { SdlJoystickTest::SetUp(); }
    void TearDown() override { SdlJoystickTest::TearDown(); }
};

TEST_P(DamagedFile, IsRefusedNamingWhatIsWrong)
{
    WriteSetupFile(GetParam().contents);
    JoystickSetup setup;
    setup.device = "untouched";
    std::string problem;
    EXPECT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_DAMAGED);
    EXPECT_NE(problem.find(GetParam().problemHas), std::string::npos) << problem;
    EXPECT_EQ(setup.device, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::Values(
    DamagedCase{"empty", "", "no device"},
    DamagedCase{"no_device", Replace(GOOD_FILE, "device = Bench Transmitter\r\n", ""), "no device"},
    DamagedCase{"unknown_section", Replace(GOOD_FILE, "[elevator]", "[rudder]"), "line 11: unknown section"},
    DamagedCase{"unknown_key", Replace(GOOD_FILE, "rest = 1000", "centre = 1000"), "line 7: unknown key"},
    DamagedCase{"not_a_number", Replace(GOOD_FILE, "rest = 1000", "rest = 10OO"), "line 7: rest must be"},
    DamagedCase{"number_too_big", Replace(GOOD_FILE, "maximum = 22000", "maximum = 40000"), "line 8: maximum"},
    DamagedCase{"axis_negative", Replace(GOOD_FILE, "  axis = 2", "axis = -1"), "line 5: axis must be"},
    DamagedCase{"reversed_word", Replace(GOOD_FILE, "reversed = yes", "reversed = maybe"), "line 9: reversed"},
    DamagedCase{"key_twice", Replace(GOOD_FILE, "reversed = no", "reversed = no\nreversed = no"), "twice"},
    DamagedCase{"key_missing", Replace(GOOD_FILE, "reversed = no\r\n", ""), "[elevator] needs axis"},
    DamagedCase{"no_equals", Replace(GOOD_FILE, "rest = -500", "rest -500"), "line 14: expected key = value"},
    DamagedCase{"rest_outside", Replace(GOOD_FILE, "rest = 1000", "rest = 25000"), "[aileron] needs minimum < rest"},
    DamagedCase{"too_little_travel", Replace(GOOD_FILE, "maximum = 22000", "maximum = 3000"), "at least"},
    DamagedCase{"same_axis", Replace(GOOD_FILE, "axis = 0", "axis = 2"), "same axis"},
    DamagedCase{"line_too_long", Replace(GOOD_FILE, "# written by hand", "# " + std::string(400, 'x')), "line 1: too long"},
    DamagedCase{"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "line 1"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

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

} // namespace
