// The controls page through the scripted platform: the devices as they come
// and go, a transmitter and a game pad set up step by step and saved to
// joystick.ini, rates and expo changed, the health measured from scripted
// reports, and every screen's text inside an 800 by 600 window.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_capture.h"
#include "platform/scripted/scripted.h"
#include "radio/radio.h"
#include "render/scene.h"
#include "text_capture.h"

namespace {

// The six flags are positional: up, down, left, right, choose, back. If the struct's fields change
// order, these constants still compile but press the wrong key.
const ControlsPageInput NOTHING = {};
const ControlsPageInput UP = {true, false, false, false, false, false};
const ControlsPageInput DOWN = {false, true, false, false, false, false};
const ControlsPageInput LEFT = {false, false, true, false, false, false};
const ControlsPageInput RIGHT = {false, false, false, true, false, false};
const ControlsPageInput CHOOSE = {false, false, false, false, true, false};
const ControlsPageInput BACK = {false, false, false, false, false, true};

// The last field marks a game pad. It is false here, so the page offers the step-by-step
// calibration; the tests' pad readings set it to true and get a choice of modes instead.
JoystickReading Transmitter(const std::vector<int>& axes)
{
    return {"Bench Transmitter", axes, false};
}

// The page's texts as read, a line wrapped onto the next read on: true when
// `text` is among them.
bool Reads(const std::vector<DrawnText>& texts, const std::string& text)
{
    // Each drawn line ends in a newline, the last one included, so that every line has a separator
    // after it.
    std::string read;
    for (const DrawnText& drawn : texts)
        read += drawn.text + "\n";
    // Each newline becomes a blank in place, so the next search can start at the same position and
    // still move forward. A sentence wrapped over two lines then reads as one.
    for (size_t at = 0; (at = read.find('\n', at)) != std::string::npos;)
        read[at] = ' ';
    // The blanks around both strings make only whole words match: "rate: 10" is not found in
    // "rate: 100 %". The blank put before the page lets its very first line match too. Blanks
    // inside `text` count, so "  Radio health" with its indent matches the entry only while it is
    // not the selected one, which reads "> Radio health".
    return (" " + read).find(" " + text + " ") != std::string::npos;
}

// Gives each test its own configuration folder and an empty set of scripted joysticks. A test
// scripts its devices, opens the page itself, then drives it one frame at a time and reads back
// the text drawn.
struct ControlsPageTest : HeadlessGlTest {
    std::string configHome;
    void SetUp() override
    {
        HeadlessGlTest::SetUp();
        // mkdtemp writes the folder's final name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zephyr-controls-XXXXXX";
        configHome = mkdtemp(pattern);
        // Set before a test opens the page, so that joystick.ini is looked for in the private
        // folder that SetupPath() names.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ResetScriptedJoysticks();
        InstallRecordingFont();
    }
    void TearDown() override
    {
        // Runs even when the test has already closed the page, by choosing Back or by calling this
        // itself, so a second close must do no harm.
        CloseControlsPage();
        ResetScriptedJoysticks();
        std::filesystem::remove_all(configHome);
        HeadlessGlTest::TearDown();
    }
    std::string SetupPath() const { return configHome + "/zephyr/joystick.ini"; }
    // The page as the pilot reads it after a frame with this input.
    std::vector<DrawnText> Frame(const ControlsPageInput& input = NOTHING)
    {
        // The input is taken before the drawing, so the returned texts show the page as that input
        // left it.
        UpdateControlsPage(input);
        return CaptureDrawnText(DrawControlsPage);
    }
    // Costs a whole frame without input, in which the page also reads the scripted sticks.
    bool Shows(const std::string& text) { return Reads(Frame(), text); }
    // Steps down to the entry that reads `label`; false when there is none.
    bool Select(const std::string& label)
    {
        // The bound ends the search when no entry has this label. The selected entry is looked at
        // before the first step down, so an entry already selected is found without moving.
        for (int tries = 0; tries < 20; tries++) {
            if (Reads(Frame(), "> " + label))
                return true;
            UpdateControlsPage(DOWN);
        }
        return false;
    }
    void Choose(const std::string& label)
    {
        // A failed ASSERT leaves only this helper: the choice is not made, but the calling test
        // runs on.
        ASSERT_TRUE(Select(label)) << label;
        Frame(CHOOSE);
    }
    // One step of the set-up: the sticks as `axes`, then Next.
    void Step(const std::vector<int>& axes, const char* instruction, const char* next = "Next")
    {
        // The sticks are scripted first, so the frames drawn while looking for the instruction and
        // the entry already see them in place when Next is chosen.
        ScriptJoysticks({Transmitter(axes)});
        ASSERT_TRUE(Shows(instruction)) << instruction;
        Choose(next);
    }
    JoystickSetup Saved()
    {
        JoystickSetup setup;
        std::string problem;
        // A failed read is recorded but does not stop the test; the checks that follow then run on
        // whatever the setup holds.
        EXPECT_EQ(ReadJoystickSetup(SetupPath(), &setup, &problem), SETUP_READ) << problem;
        return setup;
    }
};

TEST_F(ControlsPageTest, ShowsTheDevicesAndTheFlownOneAsTheyComeAndGo)
{
    ScriptJoysticks({Transmitter({0, 0, 0, 0})});
    SetFlownJoystick(0);
    OpenControlsPage(nullptr);
    std::vector<DrawnText> texts = Frame();
    EXPECT_TRUE(Reads(texts, "Joystick 0: Bench Transmitter, 4 axes (Zephyr flies with this one)"));
    EXPECT_TRUE(Reads(texts, "It flies with aileron on axis 0, elevator on axis 1, throttle on keys 1 to 5; "
                                 "J steers with it."));
    EXPECT_TRUE(Reads(texts, "> Set up Bench Transmitter"));
    EXPECT_TRUE(Reads(texts, "  Radio health"));

    // The script replaces the whole list. The transmitter stays first, so it keeps index 0 and is
    // still the flown one.
    ScriptJoysticks({Transmitter({0, 0, 0, 0}), {"Bench Pad", {0, 0, 0, 0, 0, 0}, true}});
    texts = Frame();
    EXPECT_TRUE(Reads(texts, "Joystick 1: Bench Pad, 6 axes, a game pad"));
    EXPECT_TRUE(Reads(texts, "  Set up Bench Pad"));

    ScriptJoysticks({});
    SetFlownJoystick(-1);
    texts = Frame();
    EXPECT_TRUE(Reads(texts, "No joystick is attached: the keys fly."));
    EXPECT_FALSE(Reads(texts, "  Radio health"));
    // The entry selected before is gone with its device, and the selection has landed on Back, so
    // the next choice closes the page.
    EXPECT_TRUE(Reads(texts, "> Back"));
    Frame(CHOOSE);
    EXPECT_FALSE(ControlsPageOpen());
}

// The moves of the terminal's calibration test: aileron on axis 2, reversed,
// resting at 1000; elevator on axis 1, resting at -400; axis 0 twitches; axis
// 3 a throttle from idle at the bottom to full at the top.
TEST_F(ControlsPageTest, SetsUpATransmitterByItsMovesAndSavesWhatItFound)
{
    ScriptJoysticks({Transmitter({0, 0, 0, -32768})});
    SetFlownJoystick(0);
    OpenControlsPage(nullptr);
    Choose("Set up Bench Transmitter");
    EXPECT_TRUE(ControlsPageTakesSticks());
    // Each end of travel needs a frame of its own, because the page sees only the reading scripted
    // when a frame runs. The four give axis 2 its -21000 to 23000 and axis 1 its -30000 to 29000,
    // while axis 0 reaches only 300 and must not be taken for a stick.
    for (const std::vector<int>& sweep : std::vector<std::vector<int>>{
             {300, 0, -21000, -32768}, {0, 0, 23000, -32768}, {0, -30000, 0, -32768}, {0, 29000, 0, -32768}}) {
        ScriptJoysticks({Transmitter(sweep)});
        Frame();
    }
    Step({0, -400, 1000, -32768}, "1. Move both sticks to every end of their travel, round and round, then choose Next.");
    Step({0, -400, 1000, -32768}, "2. Let go of both sticks (leave the throttle as it is), then choose Next.");
    // Fully right reads -21000, below the rest of 1000, which is what makes the aileron reversed.
    // The elevator, held back in the next step, reads 29000, above its rest of -400, and so is
    // not.
    Step({0, -400, -21000, -32768}, "3. Hold the aileron stick fully right, then choose Next.");
    Step({0, 29000, 1000, -32768}, "4. Hold the elevator stick fully back (towards you), then choose Next.");
    Step({0, -400, 1000, -32768}, "5. Move the throttle stick to idle (fully down), then choose Next.",
         "Next: the throttle is at idle");
    Step({0, -400, 1000, 32767}, "6. Move the throttle stick to full (fully up), then choose Next.");
    std::vector<DrawnText> texts = Frame();
    EXPECT_TRUE(Reads(texts, "aileron  axis 2, from -21000 to 23000, rest 1000, reversed"));
    EXPECT_TRUE(Reads(texts, "elevator axis 1, from -30000 to 29000, rest -400"));
    EXPECT_TRUE(Reads(texts, "throttle axis 3, idle -32768, full 32767"));
    Choose("Save to joystick.ini");
    EXPECT_TRUE(Shows("Saved to " + SetupPath()));
    EXPECT_FALSE(ControlsPageTakesSticks());

    JoystickSetup setup = Saved();
    EXPECT_EQ(setup.device, "Bench Transmitter");
    EXPECT_EQ(setup.padMode, 0);
    const struct {
        const JoystickAxis& axis;
        int number, minimum, rest, maximum;
        bool reversed;
    } axes[] = {{setup.aileron, 2, -21000, 1000, 23000, true},
                {setup.elevator, 1, -30000, -400, 29000, false},
                {setup.throttle, 3, -32768, 0, 32767, false}};
    for (const auto& expected : axes) {
        EXPECT_EQ(expected.axis.axis, expected.number);
        EXPECT_EQ(expected.axis.minimum, expected.minimum);
        EXPECT_EQ(expected.axis.maximum, expected.maximum);
        EXPECT_EQ(expected.axis.reversed, expected.reversed);
        // Calibration finds only the axes and their travel; with no earlier file, rate and expo
        // come out at full rate and no expo.
        EXPECT_EQ(expected.axis.rate, RATE_MAX);
        EXPECT_EQ(expected.axis.expo, EXPO_MIN);
    }
    EXPECT_EQ(setup.aileron.rest, 1000);
    EXPECT_EQ(setup.elevator.rest, -400);
    EXPECT_TRUE(setup.hasThrottle);
}

TEST_F(ControlsPageTest, AStickThatNeverMovedSavesNothing)
{
    ScriptJoysticks({Transmitter({0, 0})});
    OpenControlsPage(nullptr);
    Choose("Set up Bench Transmitter");
    Step({0, 0}, "1. Move both sticks to every end of their travel, round and round, then choose Next.");
    Step({0, 0}, "2. Let go of both sticks (leave the throttle as it is), then choose Next.");
    Step({0, 0}, "3. Hold the aileron stick fully right, then choose Next.");
    Step({0, 0}, "4. Hold the elevator stick fully back (towards you), then choose Next.");
    // The verdict comes after the elevator step, before any throttle step, and names the aileron
    // although neither stick moved.
    std::vector<DrawnText> texts = Frame();
    EXPECT_TRUE(Reads(texts, "The aileron stick hardly moved; is it on this joystick? Nothing saved."));
    EXPECT_TRUE(Reads(texts, "> Try again"));
    EXPECT_FALSE(std::filesystem::exists(SetupPath()));
    Choose("Try again");
    EXPECT_TRUE(Shows("1. Move both sticks to every end of their travel, round and round, then choose Next."));
}

TEST_F(ControlsPageTest, ADeviceGoneDuringItsSetUpIsSaid)
{
    ScriptJoysticks({Transmitter({0, 0})});
    OpenControlsPage(nullptr);
    Choose("Set up Bench Transmitter");
    ScriptJoysticks({});
    EXPECT_TRUE(Shows("Bench Transmitter went away. Nothing saved."));
}

TEST_F(ControlsPageTest, AGamePadsModeIsChosenAndSaved)
{
    ScriptJoysticks({{"Bench Pad", {0, 0, 0, 0, 0, 0}, true}});
    SetFlownJoystick(0);
    OpenControlsPage(nullptr);
    Choose("Set up Bench Pad");
    EXPECT_TRUE(Shows("It is a game pad, which flies without calibration. Which sticks fly which controls?"));
    Choose("Mode 1: right stick aileron and throttle, left stick elevator");
    // Choosing the mode is enough to write the file; a pad has no separate save step.
    JoystickSetup setup = Saved();
    EXPECT_EQ(setup.device, "Bench Pad");
    EXPECT_EQ(setup.padMode, 1);
}

TEST_F(ControlsPageTest, RatesAndExpoAreSavedOnTheWayBackAndKeepTheCalibration)
{
    JoystickSetup calibrated = DefaultJoystickSetup();
    calibrated.device = "Bench Transmitter";
    // Axis 2 is not the default, so the checks at the end can tell a kept calibration from one
    // reset to the defaults.
    calibrated.aileron = {2, -21000, 1000, 23000, true, RATE_MAX, EXPO_MIN};
    ASSERT_TRUE(WriteJoystickSetup(SetupPath(), calibrated));
    ScriptJoysticks({Transmitter({0, 0, 1000, 0})});
    SetFlownJoystick(0);
    OpenControlsPage(nullptr);
    Choose("Rates and expo");
    EXPECT_TRUE(ControlsPageTakesSticks());
    ASSERT_TRUE(Select("Aileron rate: 100 %"));
    // A press changes a value by 5: two to the left take the rate from 100 to 90, and six to the
    // right take the expo from 0 to 30.
    Frame(LEFT);
    Frame(LEFT);
    Frame(DOWN);
    for (int press = 0; press < 6; press++)
        Frame(RIGHT);
    std::vector<DrawnText> texts = Frame();
    EXPECT_TRUE(Reads(texts, "  Aileron rate: 90 %"));
    EXPECT_TRUE(Reads(texts, "> Aileron expo: 30 %"));
    EXPECT_EQ(Saved().aileron.rate, RATE_MAX); // not before the way back
    Frame(BACK);
    JoystickSetup setup = Saved();
    EXPECT_EQ(setup.aileron.rate, 90);
    EXPECT_EQ(setup.aileron.expo, 30);
    EXPECT_EQ(setup.aileron.axis, 2);
    EXPECT_EQ(setup.aileron.rest, 1000);
    EXPECT_TRUE(setup.aileron.reversed);
    EXPECT_EQ(setup.elevator.rate, RATE_MAX);
}

// Reports at 250 a second, stamped by the scripted clock, a frame every
// sixtieth of a second presented 12 ms after it started.
TEST_F(ControlsPageTest, MeasuresTheFlownDevicesHealthWhileOpen)
{
    ScriptJoysticks({Transmitter({0, 0})});
    SetFlownJoystick(0);
    EXPECT_FALSE(ScriptedReportsWatched());
    OpenControlsPage(nullptr);
    EXPECT_TRUE(ScriptedReportsWatched());
    Choose("Radio health");
    uint64_t report = 0;
    for (uint64_t frame = 16667; frame < 2500000; frame += 16667) {
        // `report` carries on from frame to frame, so each report is added once, and none is
        // stamped later than the frame that reads it. With 4000 microseconds between reports, the
        // first frame gets five (0 to 16000) and the second four (20000 to 32000).
        for (; report < frame; report += 4000)
            AddJoystickReport({report, 0, (int)(report / 4000 % 2 ? 20000 : -20000)});
        SetMicroseconds(frame);
        UpdateControlsPage(NOTHING);
        // The clock moves on 12 ms between the update and the presentation, so the measured delay
        // includes the time a frame takes to reach the screen.
        SetMicroseconds(frame + 12000);
        NoteFramePresented();
    }
    std::vector<DrawnText> texts = Frame();
    EXPECT_TRUE(Reads(texts, "Reports 250 times a second: fine"));
    EXPECT_TRUE(Reads(texts, "Elevator at rest: within 0.0 % of its centre, inside the 3 % dead zone: fine"));
    // Only the start of the delay's figure and the verdict are matched, leaving its later digits
    // free.
    bool delayShown = std::any_of(texts.begin(), texts.end(), [](const DrawnText& text) {
        return text.text.rfind("Stick to screen: 1.", 0) == 0 && text.text.find("at 60 frames a second: fine") !=
                                                                      std::string::npos;
    });
    EXPECT_TRUE(delayShown);
    CloseControlsPage();
    EXPECT_FALSE(ScriptedReportsWatched());
}

// As the backend flies it: a file for this device that names an axis it
// lacks is passed over for the defaults, and the page says so.
TEST_F(ControlsPageTest, SaysHowTheFlownDeviceReallyFlies)
{
    const struct {
        int aileronAxis;
        const char* flies;
    } cases[] = {
        {3, "It flies with aileron on axis 3, elevator on axis 1, throttle on keys 1 to 5; J steers with it."},
        {5, "It flies with aileron on axis 0, elevator on axis 1, throttle on keys 1 to 5; J steers with it."},
    };
    for (const auto& test : cases) {
        JoystickSetup file = DefaultJoystickSetup();
        file.device = "Bench Transmitter";
        file.aileron.axis = test.aileronAxis;
        ASSERT_TRUE(WriteJoystickSetup(SetupPath(), file));
        ScriptJoysticks({Transmitter({0, 0, 0, 0})});
        SetFlownJoystick(0);
        OpenControlsPage(nullptr);
        EXPECT_TRUE(Shows(test.flies)) << test.aileronAxis;
        CloseControlsPage();
    }
}

// A pad's mode on the rates screen: Right turns mode 2 into mode 1, and the
// way back saves it with the rates and expo as they were set.
TEST_F(ControlsPageTest, APadsModeIsSwitchedOnTheRatesScreen)
{
    ScriptJoysticks({{"Bench Pad", {0, 0, 0, 0, 0, 0}, true}});
    SetFlownJoystick(0);
    OpenControlsPage(nullptr);
    Choose("Rates and expo");
    ASSERT_TRUE(Select("Elevator expo: 0 %"));
    Frame(RIGHT);
    ASSERT_TRUE(Select("Mode 2: right stick aileron and elevator, left stick throttle"));
    Frame(RIGHT);
    EXPECT_TRUE(Shows("> Mode 1: right stick aileron and throttle, left stick elevator"));
    Frame(BACK);
    JoystickSetup setup = Saved();
    EXPECT_EQ(setup.device, "Bench Pad");
    EXPECT_EQ(setup.padMode, 1);
    // Mode 1 moves the elevator to the left stick. Its expo, raised one press from 0 to 5 before
    // the switch, must survive the change of axis.
    EXPECT_EQ(setup.elevator.axis, PAD_LEFT_Y);
    EXPECT_EQ(setup.elevator.expo, 5);
}

} // namespace
