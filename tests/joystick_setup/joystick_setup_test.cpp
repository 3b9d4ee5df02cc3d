// joystick.ini: what the reader takes and refuses, and where it lives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <ostream>
#include <set>
#include <string>

#include "joystick_setup/joystick_setup.h"
#include "setup_files.h"

namespace {

// Checks joystick.ini in both directions: files written by hand or by WriteJoystickSetup go
// through ReadJoystickSetup, and the result is compared field by field. The SetupFile fixture
// gives each test a fresh folder and points XDG_CONFIG_HOME at it, which keeps the user's own
// setup out of the tests. SetupForDevice then combines what was read with a device's name and
// mapping. Later tests use special files, the umask and a file size limit to see how reading and
// saving behave when the system gets in the way. ExpectAxis leaves rate and expo to its callers.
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
        // mkdtemp writes the folder's name over the X's, so the pattern has to be an array of its
        // own and not a literal.
        char pattern[] = "/tmp/zephyr-joystick-XXXXXX";
        configHome = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(configHome); }

    // Built from configHome and not asked of JoystickSetupPath, so that it stays put when a test
    // changes the variable.
    std::string SetupFilePath() const { return configHome + "/zephyr/joystick.ini"; }
    void WriteSetupFile(const std::string& contents) const
    {
        std::filesystem::create_directories(configHome + "/zephyr");
        FILE* file = fopen(SetupFilePath().c_str(), "wb");
        // Written by length, because the binary case holds zero bytes that a C string would stop
        // at.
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
    // A carriage return left over from the Windows line end would show here at the end of the
    // name.
    EXPECT_EQ(setup.device, "Bench Transmitter");
    ExpectAxis(setup.aileron, 2, -20000, 1000, 22000, true);
    ExpectAxis(setup.elevator, 0, -30000, -500, 31000, false);
}

TEST_F(SetupFile, WhatIsWrittenReadsBackTheSameAndFoldersAreMade)
{
    JoystickSetup written = DefaultJoystickSetup();
    written.device = "Radio (USB) #2";
    // The fields run axis, minimum, rest, maximum, reversed, rate, expo: here axis 3 rests at 200
    // between -31000 and 30500, with rate 60 and expo 35.
    written.aileron = {3, -31000, 200, 30500, false, 60, 35};
    written.elevator = {1, -29000, -100, 32767, true, 100, 0};
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), written));
    JoystickSetup read;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    EXPECT_EQ(read.device, written.device);
    ExpectAxis(read.aileron, 3, -31000, 200, 30500, false);
    ExpectAxis(read.elevator, 1, -29000, -100, 32767, true);
    EXPECT_EQ(read.aileron.rate, 60);
    EXPECT_EQ(read.aileron.expo, 35);
    EXPECT_FALSE(read.hasThrottle);

    written.hasThrottle = true;
    // A [throttle] section takes neither rest nor expo, as the damaged files show, so those values
    // do not go through the file and are not compared.
    written.throttle = {2, -32000, 0, 31000, true, RATE_MAX, EXPO_MIN};
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), written));
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    ASSERT_TRUE(read.hasThrottle);
    EXPECT_EQ(read.throttle.axis, 2);
    EXPECT_EQ(read.throttle.minimum, -32000);
    EXPECT_EQ(read.throttle.maximum, 31000);
    EXPECT_TRUE(read.throttle.reversed);
}

// A file from before rates, expo and the throttle stick flies as it did:
// full rate, no expo, the throttle on the keys.
TEST_F(SetupFile, AFileWithoutRatesExpoOrThrottleGetsFullRateNoExpoAndNoThrottleStick)
{
    WriteSetupFile(GOOD_FILE);
    JoystickSetup setup;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_READ) << problem;
    EXPECT_EQ(setup.aileron.rate, 100);
    EXPECT_EQ(setup.aileron.expo, 0);
    EXPECT_EQ(setup.elevator.rate, 100);
    EXPECT_EQ(setup.elevator.expo, 0);
    EXPECT_FALSE(setup.hasThrottle);
}

// A game pad's file: the mode, and rates and expo that it need not give.
TEST_F(SetupFile, AGamePadsFileKeepsItsModeAndRatesAndItsMappingPlacesTheSticks)
{
    // This file names a device and a mode but no axes. Mode 1 puts the elevator on the left stick
    // and the throttle on the right, mode 2 the other way round, and the ailerons stay on the
    // right stick in both.
    WriteSetupFile(PAD_FILE);
    JoystickSetup read;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    EXPECT_EQ(read.device, "Bench Pad");
    EXPECT_EQ(read.padMode, 1);
    EXPECT_EQ(read.aileron.axis, PAD_RIGHT_X);
    EXPECT_EQ(read.elevator.axis, PAD_LEFT_Y);
    ASSERT_TRUE(read.hasThrottle);
    EXPECT_EQ(read.throttle.axis, PAD_RIGHT_Y);
    EXPECT_EQ(read.aileron.rate, 100);
    EXPECT_EQ(read.elevator.expo, 0);

    // One value is changed on each of the two surfaces, so the checks also show that the untouched
    // expo stays 0 and the untouched rate 100.
    JoystickSetup written = PadSetup(2);
    written.device = "Bench Pad";
    written.aileron.rate = 70;
    written.elevator.expo = 40;
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), written));
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    EXPECT_EQ(read.padMode, 2);
    EXPECT_EQ(read.aileron.axis, PAD_RIGHT_X);
    EXPECT_EQ(read.elevator.axis, PAD_RIGHT_Y);
    EXPECT_EQ(read.throttle.axis, PAD_LEFT_Y);
    EXPECT_EQ(read.aileron.rate, 70);
    EXPECT_EQ(read.aileron.expo, 0);
    EXPECT_EQ(read.elevator.rate, 100);
    EXPECT_EQ(read.elevator.expo, 40);
}

// Which setup a device flies with, for the file of the first column.
struct DeviceCase {
    const char* name;
    const char* file; // null: no file
    const char* device;
    bool gamePad;
    int padMode;          // of the setup flown
    int aileronAxis;
    const char* noteHas;  // "" for no note
};

// googletest finds this by its name and uses it to print the parameter in failures, where it would
// otherwise dump the bytes.
void PrintTo(const DeviceCase& device, std::ostream* out) { *out << device.name; }

struct DeviceFlies : SetupFile, ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceFlies, AsTheFileTheMappingAndTheDefaultsSay)
{
    const DeviceCase& device = GetParam();
    JoystickSetup file;
    if (device.file) {
        WriteSetupFile(device.file);
        std::string problem;
        ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &file, &problem), SETUP_READ) << problem;
    }
    std::string note;
    // A null file means there is none, and the device then gets defaults without a note: mode 2
    // for a pad, aileron on axis 0 for a transmitter.
    JoystickSetup flown = SetupForDevice(device.device, device.gamePad, device.file ? &file : nullptr, &note);
    EXPECT_EQ(flown.padMode, device.padMode);
    EXPECT_EQ(flown.aileron.axis, device.aileronAxis);
    if (device.noteHas[0])
        EXPECT_NE(note.find(device.noteHas), std::string::npos) << note;
    else
        EXPECT_EQ(note, "");
}

// The name in the file must match before it counts. GOOD_FILE puts the aileron on axis 2, so a 2
// in that column means the calibration was used, even for a device with a pad mapping. PAD_FILE
// needs the mapping as well; without it the defaults fly and the note says why. The case names
// become test names, which googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceFlies, ::testing::Values(
    DeviceCase{"transmitter_without_file", nullptr, "Radio", false, 0, 0, ""},
    DeviceCase{"pad_without_file_mode_2", nullptr, "Pad", true, 2, PAD_RIGHT_X, ""},
    DeviceCase{"calibrated_transmitter", GOOD_FILE, "Bench Transmitter", false, 0, 2, ""},
    DeviceCase{"calibrated_pad_flies_by_its_calibration", GOOD_FILE, "Bench Transmitter", true, 0, 2, ""},
    DeviceCase{"pad_file_mode_1", PAD_FILE, "Bench Pad", true, 1, PAD_RIGHT_X, ""},
    DeviceCase{"pad_file_for_a_device_without_mapping", PAD_FILE, "Bench Pad", false, 0, 0, "no game-pad mapping"},
    DeviceCase{"other_pad_than_the_file", PAD_FILE, "Other Pad", true, 2, PAD_RIGHT_X, "is for \"Bench Pad\""},
    DeviceCase{"other_transmitter_than_the_file", GOOD_FILE, "Other", false, 0, 0, "not \"Other\""}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST_F(SetupFile, TheConfigFolderComesFromTheEnvironment)
{
    EXPECT_EQ(JoystickSetupPath(), configHome + "/zephyr/joystick.ini");
    // An empty variable counts as unset, and the path falls back to .config under HOME.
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
    // An absent file is a result of its own, apart from a damaged one, and leaves the problem text
    // empty.
    EXPECT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_MISSING);
    EXPECT_EQ(problem, "");
}

// The file with comment lines after it, to exactly `bytes` bytes.
std::string PaddedWithComments(std::string contents, size_t bytes)
{
    while (contents.size() < bytes) {
        size_t line = std::min<size_t>(80, bytes - contents.size());
        // A single byte left can only be a line end, because line - 2 would wrap round to a huge
        // length. With 81 bytes to go the loop adds a line of 80 and then this lone line end.
        contents += line == 1 ? "\n" : "#" + std::string(line - 2, '-') + "\n";
    }
    return contents;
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
    // A mark to show that a refused file leaves the caller's setup alone, even when the error
    // comes after the device line.
    setup.device = "untouched";
    std::string problem;
    EXPECT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_DAMAGED);
    EXPECT_NE(problem.find(GetParam().problemHas), std::string::npos) << problem;
    EXPECT_EQ(setup.device, "untouched");
}

// Many cases change one thing in a good file, so that one rule at a time is broken. Line numbers
// count from 1 and include comments and blank lines. With the aileron resting at 1000, a maximum
// of 3000 is in order but leaves too little travel, and a rest of 25000 lies beyond the maximum of
// 22000. The binary case gives its length because of its zero bytes, and its literal is split so
// that the E of ELF is not read as another hex digit.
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
    DamagedCase{"line_too_long", Replace(GOOD_FILE, "# written by hand", "# " + std::string(5000, 'x')), "line 1: too long"},
    DamagedCase{"device_twice", Replace(GOOD_FILE, "\r\n\r\n", "\r\ndevice = Other\r\n"), "line 3: before [aileron] only one"},
    DamagedCase{"device_empty", Replace(GOOD_FILE, "= Bench Transmitter", "="), "line 2: device = needs a name"},
    DamagedCase{"quote_unclosed", Replace(GOOD_FILE, "Bench Transmitter", "\"Bench Transmitter"), "line 2: device = needs a name in double quotes"},
    DamagedCase{"quote_then_more", Replace(GOOD_FILE, "Bench Transmitter", "\"Bench\" Transmitter"), "line 2: device = needs a name in double quotes"},
    DamagedCase{"unknown_escape", Replace(GOOD_FILE, "Bench Transmitter", "\"Bench\\q\""), "line 2: device = needs a name in double quotes"},
    DamagedCase{"name_too_long", Replace(GOOD_FILE, "Bench Transmitter", std::string(MAX_DEVICE_NAME + 1, 'n')), "line 2: the device name is longer"},
    DamagedCase{"over_64_kb", PaddedWithComments(GOOD_FILE, 64 * 1024 + 1), "larger than 64 KB"},
    DamagedCase{"rate_too_low", Replace(GOOD_FILE, "reversed = yes", "reversed = yes\nrate = 20"), "line 10: rate must be a whole number from 25 to 100"},
    DamagedCase{"expo_too_high", Replace(GOOD_FILE, "reversed = no", "reversed = no\nexpo = 101"), "expo must be a whole number from 0 to 100"},
    DamagedCase{"throttle_with_rest", GOOD_FILE + std::string("[throttle]\naxis = 1\nminimum = -100\nrest = 0\nmaximum = 30000\nreversed = no\n"), "unknown key \"rest\" in [throttle]"},
    DamagedCase{"throttle_with_expo", GOOD_FILE + std::string("[throttle]\naxis = 1\nminimum = -100\nexpo = 30\nmaximum = 30000\nreversed = no\n"), "unknown key \"expo\" in [throttle]"},
    DamagedCase{"throttle_key_missing", GOOD_FILE + std::string("[throttle]\naxis = 1\nminimum = -100\n"), "[throttle] needs axis, minimum, maximum and reversed"},
    DamagedCase{"throttle_too_little_travel", GOOD_FILE + std::string("[throttle]\naxis = 1\nminimum = -100\nmaximum = 3000\nreversed = no\n"), "[throttle] needs minimum < maximum"},
    DamagedCase{"throttle_on_a_steering_axis", GOOD_FILE + std::string("[throttle]\naxis = 2\nminimum = -30000\nmaximum = 30000\nreversed = no\n"), "the throttle shares an axis"},
    DamagedCase{"section_twice", GOOD_FILE + std::string("[aileron]\n"), "[aileron] is given twice"},
    DamagedCase{"pad_mode_3", Replace(PAD_FILE, "mode = 1", "mode = 3"), "line 2: mode must be 1 or 2"},
    DamagedCase{"pad_mode_twice", PAD_FILE + std::string("mode = 2\n"), "line 3: mode is given twice"},
    DamagedCase{"pad_with_an_axis", PAD_FILE + std::string("[elevator]\nrate = 80\naxis = 1\n"), "line 5: a game pad's [elevator] takes only rate and expo"},
    DamagedCase{"pad_with_a_throttle", PAD_FILE + std::string("[throttle]\n"), "line 3: a game pad's file has no [throttle]"},
    DamagedCase{"pad_rate_too_low", PAD_FILE + std::string("[aileron]\nrate = 10\n"), "line 4: rate must be a whole number from 25"},
    DamagedCase{"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "line 1"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Names as SDL may report them, each written by the calibration's writer
// and read back by the simulator's reader.
struct NameCase {
    const char* name;
    std::string device;
};

void PrintTo(const NameCase& named, std::ostream* out) { *out << named.name; }

struct AwkwardName : SetupFile, ::testing::WithParamInterface<NameCase> {};

TEST_P(AwkwardName, ReadsBackAsItWasWritten)
{
    JoystickSetup written = DefaultJoystickSetup();
    written.device = GetParam().device;
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), written));
    JoystickSetup read;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    EXPECT_EQ(read.device, written.device);
}

// Several of these names would be altered by a plain line: blanks trimmed, a line break ending the
// value, a backslash taken for an escape. "Radio \x41" has to return as those characters and not
// as "Radio A". In the longest case each quote needs an escape, at least two characters apiece,
// and the line must still fit the reader's limit. The empty name works here although a bare
// "device =" is refused.
INSTANTIATE_TEST_SUITE_P(Names, AwkwardName, ::testing::Values(
    NameCase{"trailing_blanks", "USB Radio  "},
    NameCase{"leading_blanks", "  USB Radio"},
    NameCase{"empty", ""},
    NameCase{"three_hundred_characters", std::string(300, 'R')},
    NameCase{"longest_all_escaped", std::string(MAX_DEVICE_NAME, '"')},
    NameCase{"quotes", "\"Pro\" Radio \""},
    NameCase{"backslashes", "C:\\Radio\\"},
    NameCase{"escape_look_alike", "Radio \\x41"},
    NameCase{"control_bytes", "Two\nLines\tand\r\x01\x7f"},
    NameCase{"comment_and_section_marks", "# [aileron] ; = x"},
    NameCase{"utf8", "Fernsteuerung f\xc3\xbcr Modelle"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(SetupFile, ANameLongerThanTheReaderTakesIsNotWritten)
{
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = std::string(MAX_DEVICE_NAME + 1, 'n');
    // The reader refuses such a name, so saving it would leave a file that does not load. The
    // writer turns it down and creates nothing.
    EXPECT_FALSE(WriteJoystickSetup(SetupFilePath(), setup));
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

TEST_F(SetupFile, UpTo64KBIsReadAndAHandWrittenNameNeedsNoQuotes)
{
    // Exactly 65536 bytes, the largest size accepted; one more is among the damaged cases.
    WriteSetupFile(PaddedWithComments(GOOD_FILE, 64 * 1024));
    JoystickSetup setup;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_READ) << problem;
    EXPECT_EQ(setup.device, "Bench Transmitter");
}

// A FIFO with no writer would hold a plain open() forever, and the stop
// signals with it. If the read still waits after the grace time, a writer
// is let in so that the test ends.
TEST_F(SetupFile, AFifoOrAFolderIsRefusedWithoutWaiting)
{
    std::filesystem::create_directories(configHome + "/zephyr");
    ASSERT_EQ(mkfifo(SetupFilePath().c_str(), 0644), 0);
    std::string problem;
    // Runs in a thread of its own so that the test can stop waiting for it. The thread writes
    // problem, which is looked at only after get() has returned.
    std::future<SetupReadResult> result = std::async(std::launch::async, [&] {
        JoystickSetup setup;
        return ReadJoystickSetup(SetupFilePath(), &setup, &problem);
    });
    bool waited = result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    // Opening the write end with O_NONBLOCK succeeds when a reader is waiting and fails at once
    // when none is, so this cannot hang itself. Without it get() below would wait as long as the
    // reader does.
    if (waited)
        close(open(SetupFilePath().c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_EQ(result.get(), SETUP_DAMAGED);
    EXPECT_FALSE(waited) << "reading a FIFO waited for a writer";
    EXPECT_EQ(problem, "not a regular file");

    ASSERT_EQ(unlink(SetupFilePath().c_str()), 0);
    ASSERT_EQ(mkdir(SetupFilePath().c_str(), 0755), 0);
    JoystickSetup setup;
    EXPECT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_DAMAGED);
    EXPECT_EQ(problem, "not a regular file");
}

// The names in the setup's folder.
std::set<std::string> FolderContents(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(SetupFile, MissingFoldersAreMadeForTheUserAlone)
{
    // With this mask a folder asked for with mode 0777 would end up as 0755. Finding 0700
    // therefore shows that the writer restricts it itself, whatever mask the tests were started
    // with.
    mode_t previous = umask(022);
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = "Bench Transmitter";
    std::string nested = configHome + "/deeper/config";
    setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
    bool written = WriteJoystickSetup(JoystickSetupPath(), setup);
    // Put back before the assertion, which leaves the test on failure. The mask belongs to the
    // whole process.
    umask(previous);
    ASSERT_TRUE(written);
    for (const std::string& folder : {configHome + "/deeper", nested, nested + "/zephyr"}) {
        struct stat status;
        ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(FolderContents(nested + "/zephyr"), std::set<std::string>{"joystick.ini"});
}

// A disk that fills while saving, made with the file size limit: the old
// setup must survive it whole, and nothing of the new one be left behind.
TEST_F(SetupFile, AFailedSaveLeavesTheOldSetupAsItWas)
{
    JoystickSetup old = DefaultJoystickSetup();
    old.device = "Old Radio";
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), old));
    JoystickSetup replacement = DefaultJoystickSetup();
    replacement.device = "New Radio";

    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Starts as a copy so that the hard limit stays as it was. Only the soft limit goes down,
    // which the process may raise again itself.
    rlimit small = previous;
    small.rlim_cur = 100; // bytes: the header comment alone is longer
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the writer can report. This has to be in place before the
    // limit.
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteJoystickSetup(SetupFilePath(), replacement);
    // Limit first, then the handler, so that the signal cannot strike while the limit is low. Both
    // are back before the checks, whose own output could otherwise run into the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, handler);

    EXPECT_FALSE(written);
    JoystickSetup read;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &read, &problem), SETUP_READ) << problem;
    EXPECT_EQ(read.device, "Old Radio");
    EXPECT_EQ(FolderContents(configHome + "/zephyr"), std::set<std::string>{"joystick.ini"});
}

} // namespace
