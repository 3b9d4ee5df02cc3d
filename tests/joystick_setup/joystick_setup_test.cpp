// joystick.ini: what the reader takes and refuses, and where it lives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "joystick_setup/joystick_setup.h"
#include "setup_files.h"

namespace {

void ExpectAxis(const JoystickAxis& axis, int index, int minimum, int rest, int maximum, bool reversed)
{
    EXPECT_EQ(axis.axis, index);
    EXPECT_EQ(axis.minimum, minimum);
    EXPECT_EQ(axis.rest, rest);
    EXPECT_EQ(axis.maximum, maximum);
    EXPECT_EQ(axis.reversed, reversed);
}

// A private configuration folder for each test.
struct SetupFile : ::testing::Test {
    std::string configHome; // XDG_CONFIG_HOME for this test

    void SetUp() override
    {
        char pattern[] = "/tmp/zephyr-joystick-XXXXXX";
        configHome = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(configHome); }

    std::string SetupFilePath() const { return configHome + "/zephyr/joystick.ini"; }
    void WriteSetupFile(const std::string& contents) const
    {
        std::filesystem::create_directories(configHome + "/zephyr");
        FILE* file = fopen(SetupFilePath().c_str(), "wb");
        fwrite(contents.data(), 1, contents.size(), file);
        fclose(file);
    }
};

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

struct DamagedFile : SetupFile, ::testing::WithParamInterface<DamagedCase> {
    void SetUp() override { SetupFile::SetUp(); }
    void TearDown() override { SetupFile::TearDown(); }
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

} // namespace
