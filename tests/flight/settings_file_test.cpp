// Reading "Zephyr.ini": the derived parameters, the clamps, the line and number
// rules, and files that are short, long-lined, junk or hold non-numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "flight/aircraft.h"
#include "platform/scripted/scripted.h"
#include "working_folder.h"

// The twenty lines of a settings file; values on lines 2, 5, 8, 11, 14, 17, 20.
static std::vector<std::string> SettingsLines(const std::string& mode, const std::string& balance,
                                              const std::string& weight, const std::string& thrust,
                                              const std::string& trim, const std::string& aileron,
                                              const std::string& elevator)
{
    return {
        "Zephyr settings",
        mode,
        "",
        "Balance point, inches behind the nose (5.1 to 5.5):",
        balance,
        "",
        "Weight in ounces (15 to 20):",
        weight,
        "",
        "Thrust at full throttle in ounces (9 to 15):",
        thrust,
        "",
        "Elevator trim (-3 to 15):",
        trim,
        "",
        "Aileron rate in percent (50 to 100):",
        aileron,
        "",
        "Elevator rate in percent (50 to 100):",
        elevator,
    };
}

// Settings whose every value differs from the constructed one.
static std::vector<std::string> DistinctLines()
{
    return SettingsLines("1", "5.1", "20", "15", "2", "70", "80");
}

static std::string JoinLines(const std::vector<std::string>& lines, const char* lineEnd = "\n")
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + lineEnd;
    }
    return text;
}

// What the reader wrote, gathered for comparison.
struct Settings {
    int raceMode;
    float weight, mass, weightArm, pitchInertia, rollInertia, fullThrust, thrust, trim, aileronRate, elevatorRate;
};

static Settings ReadBack()
{
    const Aircraft& a = g_aircraft;
    return {g_raceMode, a.weightForce.y, a.mass, a.weightArm, a.pitchInertia, a.rollInertia,
            g_fullThrust, a.thrust, a.elevatorTrim, a.aileronRate, a.elevatorRate};
}

// Each test runs in a fresh empty working folder with the flight globals as at start-up.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        ResetScriptedPlatform();
        ResetFlightGlobals();
    }
    void TearDown() override { ResetFlightGlobals(); }
    // As at start-up: the full thrust first, since the constructor copies it.
    static void ResetFlightGlobals()
    {
        g_fullThrust = 0.66f;
        g_raceMode = 0;
        g_aircraft = Aircraft();
    }
    void WriteSettings(const std::string& text) { folder.Write("Zephyr.ini", text); }
    Settings ReadText(const std::string& text)
    {
        WriteSettings(text);
        ReadSettingsFile();
        EXPECT_TRUE(ShownMessageBoxes().empty());
        return ReadBack();
    }
    TemporaryWorkingFolder folder;
};

// The derived values with no file change at all (W 1, weightArm 30) once a file is opened.
static const Settings CONSTRUCTED = {0, 1, 0.03125f, 30, 0.28125f, 0.24f, 0.66f, 0.66f, 4.1f, 1.0f, 0.6f};
static const Settings DERIVED_FROM_CONSTRUCTED = {0, 1, 0.03125f, 30, 0.22025f, 0.29506f, 0.66f, 0.66f, 4.1f, 1.0f, 0.6f};
static const Settings DISTINCT = {1, 1.25f, 0.0390625f, 40.00001f, 0.361f, 0.33025f, 0.9375f, 0.9375f, 2, 0.7f, 0.8f};

// weightArm to half a unit of its seventh digit, so that 29.99998 is told from 30,
// 40.00001 from 40 and 53.33334 from 53.33333.
static void ExpectSettings(const Settings& expected, const Settings& actual)
{
    EXPECT_EQ(expected.raceMode, actual.raceMode);
    EXPECT_NEAR(expected.weight, actual.weight, 1e-6f);
    EXPECT_NEAR(expected.mass, actual.mass, 1e-7f);
    EXPECT_NEAR(expected.weightArm, actual.weightArm, 5e-6f);
    EXPECT_NEAR(expected.pitchInertia, actual.pitchInertia, 1e-6f);
    EXPECT_NEAR(expected.rollInertia, actual.rollInertia, 1e-5f);
    EXPECT_NEAR(expected.fullThrust, actual.fullThrust, 1e-6f);
    EXPECT_NEAR(expected.thrust, actual.thrust, 1e-6f);
    EXPECT_NEAR(expected.trim, actual.trim, 1e-6f);
    EXPECT_NEAR(expected.aileronRate, actual.aileronRate, 1e-6f);
    EXPECT_NEAR(expected.elevatorRate, actual.elevatorRate, 1e-6f);
}

TEST_F(SettingsFile, MissingFileShowsOneBoxAndChangesNothing)
{
    ReadSettingsFile();
    ASSERT_EQ(1u, ShownMessageBoxes().size());
    const ShownMessageBox& box = ShownMessageBoxes()[0];
    EXPECT_EQ("Can't find the Zephyr.ini file!", box.text);
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ(nullptr, box.owner);
    EXPECT_EQ(BOX_OK_ERROR, box.kind);
    ExpectSettings(CONSTRUCTED, ReadBack());
}

// On Linux a directory opens for reading and reads as nothing.
TEST_F(SettingsFile, DirectoryOrFifoCountsAsMissing)
{
    struct Case {
        const char* name;
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"directory", [](const char* path) { return mkdir(path, 0755); }},
        {"FIFO", [](const char* path) { return mkfifo(path, 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryWorkingFolder place;
        ResetScriptedPlatform();
        ASSERT_EQ(0, c.make("Zephyr.ini"));
        ReadSettingsFile();
        ASSERT_EQ(1u, ShownMessageBoxes().size());
        EXPECT_EQ("Can't find the Zephyr.ini file!", ShownMessageBoxes()[0].text);
        ExpectSettings(CONSTRUCTED, ReadBack());
    }
}

struct DerivedCase {
    const char* balance;
    const char* weight;
    const char* thrust;
    float w, mass, weightArm, pitchInertia, rollInertia, fullThrust;
};

TEST_F(SettingsFile, DerivedValues)
{
    const DerivedCase cases[] = {
        {"5.3", "16", "10.56", 1.0f, 0.03125f, 29.99998f, 0.22025f, 0.29506f, 0.66f},
        {"5.1", "15", "9", 0.9375f, 0.0292969f, 53.33334f, 0.208444f, 0.292111f, 0.5625f},
        {"5.5", "20", "15", 1.25f, 0.0390625f, 8, 0.20644f, 0.29161f, 0.9375f},
        {"5.1", "20", "15", 1.25f, 0.0390625f, 40.00001f, 0.361f, 0.33025f, 0.9375f},
    };
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << ", " << c.weight << ", " << c.thrust);
        ResetFlightGlobals();
        Settings expected = {0, c.w, c.mass, c.weightArm, c.pitchInertia, c.rollInertia,
                             c.fullThrust, c.fullThrust, 4.1f, 1.0f, 0.6f};
        ExpectSettings(expected, ReadText(JoinLines(SettingsLines("0", c.balance, c.weight, c.thrust, "4.1", "100", "60"))));
        // The weight's moment is 560 - 100 x balance point whatever the weight.
        EXPECT_NEAR(560 - 100 * std::atof(c.balance), g_aircraft.weightForce.y * g_aircraft.weightArm, 1e-4);
    }
}

// One changed line of the distinct settings and the field it should give.
struct ValueCase {
    int line;  // 1-based
    const char* text;
    float Settings::*field;  // null: the race mode
    float expected;
    int expectedMode;
    bool shiftsLaterValues;  // the number read ran on past its own line
};

class SettingsValues : public SettingsFile {
protected:
    void Run(const std::vector<ValueCase>& cases)
    {
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.text);
            ResetFlightGlobals();
            std::vector<std::string> lines = DistinctLines();
            lines[c.line - 1] = c.text;
            Settings read = ReadText(JoinLines(lines));
            EXPECT_EQ(c.expectedMode, read.raceMode);
            if (c.field) {
                EXPECT_NEAR(c.expected, read.*c.field, 1e-5f);
            }
            // The reads after this line go on from where they should.
            if (c.line < 20) {
                EXPECT_NEAR(c.shiftsLaterValues ? 0.6f : 0.8f, read.elevatorRate, 1e-6f);
            }
        }
    }
};

TEST_F(SettingsValues, AreClampedLowerBoundFirst)
{
    Run({
        {2, "2", nullptr, 0, 1, false},
        {2, "-1", nullptr, 0, 0, false},
        {2, "0", nullptr, 0, 0, false},
        {2, "99999999999999999999", nullptr, 0, 1, false},  // too big for any integer: still above 1
        {5, "5.0", &Settings::weightArm, 40.00001f, 1, false},
        {5, "6", &Settings::weightArm, 8, 1, false},
        {5, "5.3 inches, or so", &Settings::weightArm, 23.999985f, 1, false},
        {8, "10", &Settings::weight, 0.9375f, 1, false},
        {8, "25", &Settings::weight, 1.25f, 1, false},
        {11, "20", &Settings::fullThrust, 0.9375f, 1, false},
        {11, "1", &Settings::thrust, 0.5625f, 1, false},
        {14, "-3.5", &Settings::trim, -3, 1, false},
        {14, "15", &Settings::trim, 15, 1, false},
        {14, "22", &Settings::trim, 15, 1, false},
        {17, "30", &Settings::aileronRate, 0.5f, 1, false},
        {17, "100", &Settings::aileronRate, 1.0f, 1, false},
        {20, "150%", &Settings::elevatorRate, 1.0f, 1, false},
        {20, "  \t 55", &Settings::elevatorRate, 0.55f, 1, false},
    });
}

// A value line without a number, or with "nan", keeps the constructed value of
// its parameter; the clamp does not apply to it. Infinities clamp like any number.
TEST_F(SettingsValues, MissingOrNonFiniteKeepTheConstructedValue)
{
    Run({
        {2, "race", nullptr, 0, 0, false},
        {5, "nan", &Settings::weightArm, 24, 1, false},  // constructed weight moment 30, over W 1.25
        {5, "inf", &Settings::weightArm, 8, 1, false},
        {5, "-inf", &Settings::weightArm, 40.00001f, 1, false},
        {8, "heavy", &Settings::weight, 1, 1, false},
        {8, "NAN", &Settings::mass, 0.03125f, 1, false},
        {8, "infinity", &Settings::weight, 1.25f, 1, false},
        {11, "", &Settings::fullThrust, 0.66f, 1, true},  // the number read runs on into line 13's text
        {11, "nan(123)", &Settings::thrust, 0.66f, 1, false},
        {11, "-inf", &Settings::fullThrust, 0.5625f, 1, false},
        {14, "none", &Settings::trim, 4.1f, 1, false},
        {14, "-nan", &Settings::trim, 4.1f, 1, false},
        {14, "inf", &Settings::trim, 15, 1, false},
        {17, "nan", &Settings::aileronRate, 1.0f, 1, false},
        {17, "-inf", &Settings::aileronRate, 0.5f, 1, false},
        {20, "x60", &Settings::elevatorRate, 0.6f, 1, false},
        {20, "nan", &Settings::elevatorRate, 0.6f, 1, false},
        {20, "inf", &Settings::elevatorRate, 1.0f, 1, false},
    });
}

struct LineLengthCase {
    int length;  // characters of line 3 before its line end
    bool readsCorrectly;
};

// Line 3 is a skipped line directly after the rest of line 2 and before line 4:
// a read of at most 80 characters, line end included, must take it whole.
TEST_F(SettingsFile, SkippedLineHoldsAtMost79Characters)
{
    const LineLengthCase cases[] = {{0, true}, {1, true}, {79, true}, {80, false}, {81, false}, {10000, false}};
    for (const LineLengthCase& c : cases) {
        SCOPED_TRACE(c.length);
        ResetFlightGlobals();
        std::vector<std::string> lines = DistinctLines();
        lines[2] = std::string(c.length, 'x');
        Settings expected = DISTINCT;
        if (!c.readsCorrectly) {
            // Every later read lands on a text line and keeps the constructed value.
            expected = DERIVED_FROM_CONSTRUCTED;
            expected.raceMode = 1;
        }
        ExpectSettings(expected, ReadText(JoinLines(lines)));
    }
}

TEST_F(SettingsFile, LongerLineShiftsTheValuesOntoTheWrongLines)
{
    // 100 characters on line 3: the balance read lands on line 4, which here holds
    // a number, and so every later value comes from the line above its own.
    std::vector<std::string> lines = SettingsLines("0", "5.5", "20", "15", "10", "70", "80");
    lines[2] = std::string(100, '-');
    lines[3] = "5.1";   // read as the balance point
    lines[6] = "15";    // read as the weight
    lines[9] = "9";     // read as the thrust
    lines[12] = "-3";   // read as the trim
    lines[15] = "50";   // read as the aileron rate
    lines[18] = "100";  // read as the elevator rate
    Settings expected = {0, 0.9375f, 0.0292969f, 53.33334f, 0.208444f, 0.292111f, 0.5625f, 0.5625f, -3, 0.5f, 1.0f};
    ExpectSettings(expected, ReadText(JoinLines(lines)));
}

TEST_F(SettingsFile, RestOfAValueLineIsOneLineRead)
{
    // 79 characters after the number still leave the value line's end for the same read.
    std::vector<std::string> lines = DistinctLines();
    lines[1] = "1" + std::string(79, ' ');
    lines[4] = "5.1" + std::string(79, 'a');
    ExpectSettings(DISTINCT, ReadText(JoinLines(lines)));
}

TEST_F(SettingsFile, WindowsLineEndsCountAsOne)
{
    std::vector<std::string> lines = DistinctLines();
    lines[2] = std::string(79, 'x');
    ExpectSettings(DISTINCT, ReadText(JoinLines(lines, "\r\n")));
}

struct ShortFileCase {
    int lines;        // of the distinct settings, the rest left out
    bool lastLineEnd; // whether the last kept line has its line end
    Settings expected;
};

TEST_F(SettingsFile, FileThatEndsEarlyKeepsTheRest)
{
    Settings upToWeight = DERIVED_FROM_CONSTRUCTED;
    upToWeight.raceMode = 1;
    upToWeight.weight = 1.25f;
    upToWeight.mass = 0.0390625f;
    upToWeight.weightArm = 40.00001f;
    upToWeight.pitchInertia = 0.361f;
    upToWeight.rollInertia = 0.33025f;
    Settings upToTrim = DISTINCT;
    upToTrim.aileronRate = 1.0f;
    upToTrim.elevatorRate = 0.6f;
    Settings modeOnly = DERIVED_FROM_CONSTRUCTED;
    modeOnly.raceMode = 1;
    const ShortFileCase cases[] = {
        {0, false, DERIVED_FROM_CONSTRUCTED},  // an empty file: nothing read, the derivation still runs
        {1, true, DERIVED_FROM_CONSTRUCTED},
        {2, false, modeOnly},
        {8, false, upToWeight},
        {9, true, upToWeight},
        {14, true, upToTrim},
        {20, false, DISTINCT},
    };
    for (const ShortFileCase& c : cases) {
        SCOPED_TRACE(c.lines);
        ResetFlightGlobals();
        std::vector<std::string> lines = DistinctLines();
        lines.resize(c.lines);
        std::string text = JoinLines(lines);
        if (!c.lastLineEnd && !text.empty()) {
            text.pop_back();
        }
        ExpectSettings(c.expected, ReadText(text));
    }
}

// Whatever the file holds, every parameter stays finite and inside its range.
static void ExpectSaneSettings(const Settings& s)
{
    EXPECT_TRUE(s.raceMode == 0 || s.raceMode == 1) << s.raceMode;
    EXPECT_GE(s.weight, 15.0f / 16);
    EXPECT_LE(s.weight, 20.0f / 16);
    EXPECT_EQ(s.weight / 32, s.mass);
    EXPECT_GE(s.weightArm * s.weight, 10 - 1e-4f);
    EXPECT_LE(s.weightArm * s.weight, 50 + 1e-4f);
    EXPECT_GE(s.pitchInertia, 0.2f);
    EXPECT_LT(s.pitchInertia, 0.4f);
    EXPECT_TRUE(std::isfinite(s.rollInertia));
    EXPECT_GE(s.fullThrust, 9.0f / 16);
    EXPECT_LE(s.fullThrust, 15.0f / 16);
    EXPECT_GE(s.trim, -3.0f);
    EXPECT_LE(s.trim, 15.0f);
    EXPECT_GE(s.aileronRate, 0.5f);
    EXPECT_LE(s.aileronRate, 1.0f);
    EXPECT_GE(s.elevatorRate, 0.5f);
    EXPECT_LE(s.elevatorRate, 1.0f);
}

TEST_F(SettingsFile, JunkStaysInRange)
{
    std::mt19937 random(20240611);
    std::vector<std::string> junk;
    for (int length : {1, 79, 80, 81, 4096, 100000}) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) {
            byte = (char)(random() & 0xFF);
        }
        junk.push_back(bytes);
    }
    junk.push_back(std::string(10000, '9'));                    // a number of 10,000 digits
    junk.push_back("1\n" + std::string(10000, '9') + "\n");     // as the balance point
    junk.push_back("\n1\n\n\n-" + std::string(10000, '9'));    // as a negative one, then the end
    junk.push_back(std::string(5000, '\n'));
    junk.push_back(std::string(3000, '\0') + JoinLines(DistinctLines()));
    junk.push_back(JoinLines(SettingsLines("1e", "0x1p3", "1e99999", "-0", ".", "+", "1e-99999")));
    for (const std::string& text : junk) {
        SCOPED_TRACE(testing::Message() << text.size() << " bytes");
        ResetFlightGlobals();
        ExpectSaneSettings(ReadText(text));
    }
}
