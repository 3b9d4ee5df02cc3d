// The terminal tools driven as a pilot would: typed lines through a pipe, the
// sticks of a virtual joystick moved while the tool watches, the screen read
// back from another pipe.
#include "tests/platform/sdl/sdl_fixture.h"
#include "tests/support/tool_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <future>
#include <string>

#include "app/joystick_tools.h"
#include "joystick_setup/joystick_setup.h"

namespace {

// Aileron on axis 2, reversed, resting at 1000; elevator on axis 1, resting
// at -400; axis 0 twitches a little; axis 3 is a throttle left at idle.
struct Calibration : SdlJoystickTest {
    // Set by SetUp to what Attach returns; the helpers below pass it to SetAxis to move this
    // joystick's sticks.
    int device = -1;
    void SetUp() override
    {
        SdlJoystickTest::SetUp();
        device = Attach("Bench Transmitter", 4);
        // The idle throttle is set before any tool starts, so the tool first meets it at the end
        // of its travel. It then lies still during step 1 while the two sticks are swept.
        SetAxis(device, 3, -32768);
    }
    std::function<int(int, FILE*)> Tool() { return ToolSavingTo(SetupFilePath()); }
    std::function<int(int, FILE*)> ToolSavingTo(const std::string& path)
    {
        // The path is copied into the lambda. With ToolSavingTo("") the string is a temporary that
        // ends with the Terminal's declaration, while the terminal is used long after.
        return [path](int keyboard, FILE* screen) { return RunCalibration(keyboard, screen, path); };
    }
    // Step 1: each stick to both ends, the tool seeing every end, then let go.
    void SweepSticks(Terminal& terminal)
    {
        // A failed ASSERT in a helper only leaves the helper, not the test that called it. The
        // test then goes on to its own next wait, which reports a failure as well.
        ASSERT_TRUE(terminal.WaitFor("1. Move both sticks"));
        // The ends in the order they are visited, with the range the tool must show by then. Each
        // range starts from a reading of 0 and only widens: axis 2 at -21000 gives "2:-21000..0",
        // and 23000 after it gives "2:-21000..23000".
        const struct {
            int axis;
            int16_t value;
            const char* shown;
        } ENDS[] = {{2, -21000, "2:-21000..0"}, {2, 23000, "2:-21000..23000"}, {1, -30000, "1:-30000..0"},
                    {1, 29000, "1:-30000..29000"}};
        SetAxis(device, 0, 300); // a twitch, neither shown nor taken for a stick
        for (const auto& end : ENDS) {
            // Each end is held until the tool has shown it. Moving on sooner could let the stick
            // leave the end before the tool had read it, and the recorded travel would come out
            // short.
            SetAxis(device, end.axis, end.value);
            ASSERT_TRUE(terminal.WaitFor(end.shown)) << terminal.seen;
        }
        // This is only worth checking after the loop: the tool has by then redrawn its ranges for
        // all four ends, and would have shown axis 0 if 300 counted as movement.
        EXPECT_EQ(terminal.seen.find("0:0..300"), std::string::npos);
        SetAxis(device, 0, 0);
        // The sticks go to their resting places before Enter is typed, so that step 2 finds -400
        // and 1000. These are the rest values the tests expect in the summary and in the file.
        SetAxis(device, 1, -400);
        SetAxis(device, 2, 1000);
        terminal.Type("\n");
        ASSERT_TRUE(terminal.WaitFor("2. Let go"));
        terminal.Type("\n");
    }
    void HoldAileronRight(Terminal& terminal)
    {
        ASSERT_TRUE(terminal.WaitFor("3. Hold the aileron stick fully right"));
        // Fully right is the low end here, -21000 against a rest of 1000. That is what makes the
        // aileron come out as reversed.
        SetAxis(device, 2, -21000);
        terminal.Type("\n");
    }
    // The elevator reading is the caller's choice: 29000 is the high end of its sweep and gives an
    // axis that is not reversed, while -400 is its rest and stands for a stick nobody moved.
    void HoldElevatorBack(Terminal& terminal, int16_t elevator)
    {
        ASSERT_TRUE(terminal.WaitFor("4. Hold the elevator stick fully back"));
        // The aileron goes back to rest first, so the elevator is the only stick held away from
        // its rest in this step.
        SetAxis(device, 2, 1000);
        SetAxis(device, 1, elevator);
        terminal.Type("\n");
    }
    void SkipThrottle(Terminal& terminal)
    {
        ASSERT_TRUE(terminal.WaitFor("5. Move the throttle stick to idle")) << terminal.seen;
        // Answering n instead of pressing Enter leaves the throttle on the keys, and step 6 is not
        // asked.
        terminal.Type("n\n");
    }
    // Steps 5 and 6 on axis 3, from the idle reading to the full one.
    void MoveThrottle(Terminal& terminal, int16_t idle, int16_t full)
    {
        ASSERT_TRUE(terminal.WaitFor("5. Move the throttle stick to idle")) << terminal.seen;
        // The stick is in place before Enter is typed, because Enter tells the tool that the
        // position can be read. The same order holds for the full position below.
        SetAxis(device, 3, idle);
        terminal.Type("\n");
        ASSERT_TRUE(terminal.WaitFor("6. Move the throttle stick to full")) << terminal.seen;
        SetAxis(device, 3, full);
        terminal.Type("\n");
    }
};

// The plain run from start to saved file. It checks the result twice: in the summary on the screen
// before the question is answered, and in the file read back afterwards.
TEST_F(Calibration, RecordsTheAxesTheirTravelRestAndReversalAndSavesOnYes)
{
    Terminal terminal(Tool());
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    HoldElevatorBack(terminal, 29000);
    SkipThrottle(terminal);
    // Waiting for the question means the whole summary has arrived, so the checks below can search
    // what was seen without waiting again.
    ASSERT_TRUE(terminal.WaitFor("[y/N]")) << terminal.seen;
    EXPECT_NE(terminal.seen.find("no throttle stick: keys 1 to 5 set the throttle"), std::string::npos) << terminal.seen;
    EXPECT_NE(terminal.seen.find("aileron  axis 2, from -21000 to 23000, rest 1000, reversed"), std::string::npos)
        << terminal.seen;
    // The line end belongs to the check: it shows that no ", reversed" follows the elevator's
    // rest. Held back it read 29000, above its rest of -400.
    EXPECT_NE(terminal.seen.find("elevator axis 1, from -30000 to 29000, rest -400\n"), std::string::npos)
        << terminal.seen;
    terminal.Type("y\n");
    // The file is read only after the tool has ended with 0, so it cannot be caught half written.
    EXPECT_EQ(terminal.Finish(), 0);

    JoystickSetup setup;
    std::string problem;
    // Read back with the program's own reader, which shows that what calibration writes is also
    // accepted at the next start.
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_READ) << problem;
    EXPECT_EQ(setup.device, "Bench Transmitter");
    EXPECT_EQ(setup.aileron.axis, 2);
    EXPECT_EQ(setup.aileron.minimum, -21000);
    EXPECT_EQ(setup.aileron.rest, 1000);
    EXPECT_EQ(setup.aileron.maximum, 23000);
    EXPECT_TRUE(setup.aileron.reversed);
    EXPECT_EQ(setup.elevator.axis, 1);
    EXPECT_EQ(setup.elevator.minimum, -30000);
    EXPECT_EQ(setup.elevator.rest, -400);
    EXPECT_EQ(setup.elevator.maximum, 29000);
    EXPECT_FALSE(setup.elevator.reversed);
    EXPECT_FALSE(setup.hasThrottle);
    // The tool asks for neither rate nor expo, so a new calibration saves the neutral values, 100
    // percent and none.
    EXPECT_EQ(setup.aileron.rate, 100);
    EXPECT_EQ(setup.aileron.expo, 0);
}

// One way a throttle can be wired. The reversed flag is the expected result and follows from the
// readings: true when full reads lower than idle.
struct ThrottleCase {
    const char* name;
    int16_t idle, full; // readings of axis 3
    bool reversed;
};

struct ThrottleCalibration : Calibration, ::testing::WithParamInterface<ThrottleCase> {
    void SetUp() override { Calibration::SetUp(); }
    void TearDown() override { Calibration::TearDown(); }
};

TEST_P(ThrottleCalibration, RecordsTheThrottleAxisItsEndsAndDirection)
{
    const ThrottleCase& throttle = GetParam();
    Terminal terminal(Tool());
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    HoldElevatorBack(terminal, 29000);
    MoveThrottle(terminal, throttle.idle, throttle.full);
    ASSERT_TRUE(terminal.WaitFor("[y/N]")) << terminal.seen;
    // The summary names the readings as idle and full, in the order they were held. With the
    // second case it says idle 31000, full -30000.
    EXPECT_NE(terminal.seen.find("throttle axis 3, idle " + std::to_string(throttle.idle) + ", full " +
                                 std::to_string(throttle.full)),
              std::string::npos)
        << terminal.seen;
    terminal.Type("y\n");
    EXPECT_EQ(terminal.Finish(), 0);
    JoystickSetup setup;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_READ) << problem;
    ASSERT_TRUE(setup.hasThrottle);
    EXPECT_EQ(setup.throttle.axis, 3);
    // The file keeps the ends sorted and puts the direction in the flag. Idle 31000 and full
    // -30000 become minimum -30000, maximum 31000, reversed.
    EXPECT_EQ(setup.throttle.minimum, std::min(throttle.idle, throttle.full));
    EXPECT_EQ(setup.throttle.maximum, std::max(throttle.idle, throttle.full));
    EXPECT_EQ(setup.throttle.reversed, throttle.reversed);
    EXPECT_EQ(setup.aileron.axis, 2) << "the sticks are as found before";
    EXPECT_EQ(setup.elevator.axis, 1);
}

// The last argument names each test after its case. Googletest allows only letters, digits and
// underscores there, so the case names must keep to these.
INSTANTIATE_TEST_SUITE_P(Directions, ThrottleCalibration, ::testing::Values(
    ThrottleCase{"up_reads_higher", -32768, 32767, false},
    ThrottleCase{"up_reads_lower", 31000, -30000, true}),
    [](const ::testing::TestParamInfo<ThrottleCase>& info) { return std::string(info.param.name); });

TEST_F(Calibration, AThrottleStickThatHardlyMovedIsCaughtAndNothingSaved)
{
    Terminal terminal(Tool());
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    HoldElevatorBack(terminal, 29000);
    // From -32768 to -31000 is a travel of 1768, little beside the 65535 of the whole range, so
    // the tool has to turn it down.
    MoveThrottle(terminal, -32768, -31000);
    EXPECT_TRUE(terminal.WaitFor("The throttle stick hardly moved")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    // A result other than 0 from access means there is no such file. The tests that must save
    // nothing check it this way, after the tool has ended.
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

TEST_F(Calibration, AnythingButYesSavesNothing)
{
    Terminal terminal(Tool());
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    HoldElevatorBack(terminal, 29000);
    SkipThrottle(terminal);
    ASSERT_TRUE(terminal.WaitFor("[y/N]"));
    // Enter alone takes the default, which is the capital N in the question.
    terminal.Type("\n");
    // Declining is the pilot's choice and no failure, so the exit code is 0, unlike the runs where
    // a step went wrong and the tool returns 1.
    EXPECT_EQ(terminal.Finish(), 0);
    EXPECT_TRUE(terminal.WaitFor("Nothing saved"));
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

TEST_F(Calibration, AStickThatStayedAtRestIsCaughtAndNothingSaved)
{
    Terminal terminal(Tool());
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    // The elevator was swept through its full travel in step 1, but is held at -400 here, exactly
    // its rest. With no difference from rest, the tool cannot tell which way back is.
    HoldElevatorBack(terminal, -400);
    EXPECT_TRUE(terminal.WaitFor("The elevator stick hardly moved")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

TEST_F(Calibration, InputEndingHalfWayStopsWithoutSaving)
{
    Terminal terminal(Tool());
    SweepSticks(terminal);
    // The input ends where the tool waits for step 3, with the travel and rest known but no
    // direction yet.
    terminal.EndTyping();
    EXPECT_TRUE(terminal.WaitFor("Stopped; nothing saved")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

TEST_F(Calibration, WithNowhereToSaveSaysSoFirstThenShowsTheResultWithoutAsking)
{
    Terminal terminal(ToolSavingTo(""));
    // The warning has to come before step 1, so the pilot knows before doing the work that it
    // cannot be kept.
    EXPECT_TRUE(terminal.WaitFor("no place for joystick.ini")) << terminal.seen;
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    HoldElevatorBack(terminal, 29000);
    SkipThrottle(terminal);
    EXPECT_TRUE(terminal.WaitFor("elevator axis 1, from -30000 to 29000, rest -400\n")) << terminal.seen;
    EXPECT_TRUE(terminal.WaitFor("Nothing saved.")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    // Checked after the tool has ended, when all its output has been seen; a question printed late
    // would still be found.
    EXPECT_EQ(terminal.seen.find("[y/N]"), std::string::npos) << terminal.seen;
}

// A stream that never gives a line end, such as /dev/zero, once filled
// memory for ever at full speed.
TEST_F(Calibration, InputWithoutLineEndsCountsAsEndedAndSavesNothing)
{
    Terminal terminal(Tool());
    // The flood starts only once step 1 is on the screen, so it meets the wait for Enter in that
    // step.
    ASSERT_TRUE(terminal.WaitFor("1. Move both sticks"));
    terminal.Type(std::string(60000, 'x')); // within what a pipe holds: nobody reads the rest
    EXPECT_TRUE(terminal.WaitFor("Stopped; nothing saved")) << terminal.seen.substr(0, 200);
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

TEST_F(Calibration, AFileThatCannotBeWrittenIsSaidAndNothingSaved)
{
    // An ordinary file stands where the path needs a folder. Nothing can be created beneath it
    // whatever the user's rights, so writing fails even for root.
    std::string blocker = configHome + "/not-a-folder";
    FILE* file = fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    std::string path = blocker + "/zephyr/joystick.ini";
    Terminal terminal(ToolSavingTo(path));
    SweepSticks(terminal);
    HoldAileronRight(terminal);
    HoldElevatorBack(terminal, 29000);
    SkipThrottle(terminal);
    // The question is still asked: the tool learns that the path cannot be written only when it
    // tries, after the yes.
    ASSERT_TRUE(terminal.WaitFor("[y/N]")) << terminal.seen;
    terminal.Type("y\n");
    EXPECT_TRUE(terminal.WaitFor("Cannot write " + path + "; nothing saved.")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    // The search minds capitals, so the "nothing saved." of the error message does not match; only
    // a report of success would.
    EXPECT_EQ(terminal.seen.find("Saved."), std::string::npos) << terminal.seen;
}

// Step 1 with the elevator pushed only back: its rest is at the end of its
// travel, and a file with that side empty would be refused by the reader.
TEST_F(Calibration, AStickSweptOneWayOnlyIsCaughtAndNothingSaved)
{
    // The sweep is written out here because SweepSticks takes both sticks both ways. The aileron
    // still gets its full sweep, so only the elevator can be at fault.
    Terminal terminal(Tool());
    ASSERT_TRUE(terminal.WaitFor("1. Move both sticks"));
    SetAxis(device, 2, -21000);
    ASSERT_TRUE(terminal.WaitFor("2:-21000..0")) << terminal.seen;
    SetAxis(device, 2, 23000);
    ASSERT_TRUE(terminal.WaitFor("2:-21000..23000")) << terminal.seen;
    SetAxis(device, 1, 29000);
    ASSERT_TRUE(terminal.WaitFor("1:0..29000")) << terminal.seen;
    // Let go at 0, which is also the lowest reading seen, the range being "1:0..29000". Rest and
    // minimum coincide, and there is no travel left on that side.
    SetAxis(device, 1, 0);
    SetAxis(device, 2, 1000);
    terminal.Type("\n");
    ASSERT_TRUE(terminal.WaitFor("2. Let go"));
    terminal.Type("\n");
    HoldAileronRight(terminal);
    // Held 29000 away from its rest, the elevator passes the check for a stick that hardly moved.
    // What stops the run is the check on the travel from step 1.
    HoldElevatorBack(terminal, 29000);
    EXPECT_TRUE(terminal.WaitFor("The elevator stick did not go far both ways in step 1.")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_EQ(terminal.seen.find("[y/N]"), std::string::npos) << terminal.seen;
    EXPECT_NE(access(SetupFilePath().c_str(), F_OK), 0);
}

// Steps 1 to 4 on a joystick with two axes: each swept to -30000 and
// 30000, let go, then axis 0 held as the aileron and axis 1 as the elevator.
void CalibrateTwoAxes(SdlJoystickTest& test, Terminal& terminal, int device)
{
    ASSERT_TRUE(terminal.WaitFor("1. Move both sticks"));
    // One axis at a time, each end awaited on the screen before the next move, and each axis back
    // at 0 before Enter ends the step.
    for (int axis = 0; axis < 2; axis++) {
        test.SetAxis(device, axis, -30000);
        ASSERT_TRUE(terminal.WaitFor(std::to_string(axis) + ":-30000..0")) << terminal.seen;
        test.SetAxis(device, axis, 30000);
        ASSERT_TRUE(terminal.WaitFor(std::to_string(axis) + ":-30000..30000")) << terminal.seen;
        test.SetAxis(device, axis, 0);
    }
    terminal.Type("\n");
    ASSERT_TRUE(terminal.WaitFor("2. Let go"));
    terminal.Type("\n");
    ASSERT_TRUE(terminal.WaitFor("3. Hold the aileron"));
    test.SetAxis(device, 0, 30000);
    terminal.Type("\n");
    ASSERT_TRUE(terminal.WaitFor("4. Hold the elevator"));
    test.SetAxis(device, 0, 0);
    test.SetAxis(device, 1, 30000);
    // The helper stops here because what follows differs: with two axes both are taken and no
    // throttle is asked for, while a joystick with a third axis goes on to step 5.
    terminal.Type("\n");
}

TEST_F(SdlJoystickTest, ACalibrationForANameTooLongToKeepSaysSoFirstAndSavesNothing)
{
    // One character more than the limit, the shortest name that is too long. The temporary string
    // lives until Attach returns, so its c_str() is valid for the call.
    int device = Attach(std::string(MAX_DEVICE_NAME + 1, 'n').c_str(), 2);
    std::string path = SetupFilePath();
    Terminal terminal([path](int keyboard, FILE* screen) { return RunCalibration(keyboard, screen, path); });
    EXPECT_TRUE(terminal.WaitFor("longer than joystick.ini keeps")) << terminal.seen;
    CalibrateTwoAxes(*this, terminal, device);
    EXPECT_TRUE(terminal.WaitFor("Nothing saved.")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// With more than one attached, --calibrate asks which to set up, and the
// name it saves is that one's.
TEST_F(Calibration, WithTwoJoysticksAsksWhichAndSetsUpThatOne)
{
    // SetUp has already attached the Bench Transmitter, so this one is listed as joystick 1.
    int second = Attach("Second Radio", 3);
    Terminal terminal(Tool());
    ASSERT_TRUE(terminal.WaitFor("joystick 1: Second Radio")) << terminal.seen;
    ASSERT_TRUE(terminal.WaitFor("Which joystick do you fly with? [0-1, Enter for 0]")) << terminal.seen;
    // The pilot types the number from the list. The test itself moves the sticks through what
    // Attach returned, so the sweep below only shows if the tool watches the joystick that was
    // chosen.
    terminal.Type("1\n");
    ASSERT_TRUE(terminal.WaitFor("Setting up joystick 1: Second Radio, 3 axes.")) << terminal.seen;
    CalibrateTwoAxes(*this, terminal, second);
    // Two of the three axes are taken by the sticks; one is left, so the throttle is asked for.
    ASSERT_TRUE(terminal.WaitFor("5. Move the throttle stick to idle")) << terminal.seen;
    terminal.Type("n\n");
    ASSERT_TRUE(terminal.WaitFor("[y/N]")) << terminal.seen;
    terminal.Type("y\n");
    EXPECT_EQ(terminal.Finish(), 0);
    JoystickSetup setup;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(SetupFilePath(), &setup, &problem), SETUP_READ) << problem;
    EXPECT_EQ(setup.device, "Second Radio");
}

TEST_F(Calibration, WithTwoJoysticksANumberNotAttachedSavesNothing)
{
    Attach("Second Radio", 3);
    Terminal terminal(Tool());
    ASSERT_TRUE(terminal.WaitFor("Which joystick do you fly with?")) << terminal.seen;
    // The numbers start at 0, so with two joysticks 2 is the first one that does not exist.
    terminal.Type("2\n");
    EXPECT_TRUE(terminal.WaitFor("There is no joystick 2; nothing saved.")) << terminal.seen;
    EXPECT_EQ(terminal.Finish(), 1);
}

using JoystickList = SdlJoystickTest;

TEST_F(JoystickList, MarksTheJoystickTheSetupFileNamesAsTheOneFlown)
{
    // A real joystick would take a number of its own and upset the expected list. The count is
    // taken before anything is attached, since virtual joysticks are counted too.
    if (SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a real joystick is attached";
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = "Second Pad";
    // The file has to be there before the tool starts, as the tool marks the joystick from it.
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), setup));
    Attach("First Radio", 3);
    Attach("Second Pad", 2);
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 60000); });
    EXPECT_TRUE(terminal.WaitFor("joystick 0: First Radio, 3 axes\n")) << terminal.seen;
    EXPECT_TRUE(terminal.WaitFor("joystick 1: Second Pad, 2 axes (Zephyr flies with this one)\n")) << terminal.seen;
    // The axes watched are those of the joystick that is flown, here number 1, not simply the
    // first in the list.
    EXPECT_TRUE(terminal.WaitFor("Axes of joystick 1")) << terminal.seen;
    terminal.Type("\n");
    EXPECT_EQ(terminal.Finish(), 0);
}

TEST_F(JoystickList, WithNoneAttachedSaysSoAndEndsWell)
{
    if (SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a real joystick is attached";
    // No Enter is typed in this test: with nothing to watch the tool must end by itself, and with
    // 0.
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 60000); });
    EXPECT_TRUE(terminal.WaitFor("No joystick is attached"));
    EXPECT_EQ(terminal.Finish(), 0);
}

TEST_F(JoystickList, ListsEveryJoystickThenShowsTheFirstOnesAxesUntilEnter)
{
    if (SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a real joystick is attached";
    int first = Attach("First Radio", 3);
    Attach("Second Pad", 2);
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 60000); });
    // Without a setup file the first joystick is the one flown. The line end after "2 axes" below
    // shows that the second carries no mark.
    EXPECT_TRUE(terminal.WaitFor("joystick 0: First Radio, 3 axes (Zephyr flies with this one)\n"));
    EXPECT_TRUE(terminal.WaitFor("joystick 1: Second Pad, 2 axes\n"));
    EXPECT_TRUE(terminal.WaitFor("No joystick setup yet")) << terminal.seen;
    SetAxis(first, 1, -12345);
    // Readings are padded to six characters, the width of -32768. So -12345 follows the colon
    // directly, while 777 gets three spaces before it.
    EXPECT_TRUE(terminal.WaitFor("1:-12345")) << terminal.seen;
    SetAxis(first, 2, 777);
    EXPECT_TRUE(terminal.WaitFor("2:   777")) << terminal.seen;
    terminal.Type("\n");
    EXPECT_EQ(terminal.Finish(), 0) << "Enter ends the watch long before its time";
}

TEST_F(JoystickList, NamesTheSetupFilesJoystickAndAxes)
{
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = "Bench Transmitter";
    setup.aileron.axis = 3;
    setup.elevator.axis = 2;
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), setup));
    // The joystick attached is not the one in the file and lacks axes 2 and 3. The tool must
    // describe the setup as the file has it, whatever is plugged in.
    Attach("First Radio", 2);
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 60000); });
    EXPECT_TRUE(terminal.WaitFor(SetupFilePath() + " sets up \"Bench Transmitter\": aileron on axis 3, elevator on axis 2"
                                                   ", throttle on keys 1 to 5.\n  aileron rate 100 %, expo 0 %"))
        << terminal.seen;
    terminal.Type("\n");
    EXPECT_EQ(terminal.Finish(), 0);
}

TEST_F(JoystickList, NamesTheThrottleAxisRatesAndExpo)
{
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = "Bench Transmitter";
    // One value is changed for each stick, a different one each time. Rate and expo, or aileron
    // and elevator, mixed up in the text would therefore show; the rest keep their defaults.
    setup.aileron.rate = 70;
    setup.elevator.expo = 25;
    setup.hasThrottle = true;
    setup.throttle.axis = 3;
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), setup));
    Attach("First Radio", 2);
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 60000); });
    EXPECT_TRUE(terminal.WaitFor("elevator on axis 1, throttle on axis 3.\n"
                                 "  aileron rate 70 %, expo 0 %; elevator rate 100 %, expo 25 %.\n"))
        << terminal.seen;
    terminal.Type("\n");
    EXPECT_EQ(terminal.Finish(), 0);
}

TEST_F(JoystickList, WithNoKeyboardTheWatchEndsWhenItsTimeIsUp)
{
    Attach("First Radio", 2);
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 200); });
    // The input ends without an Enter, which leaves only the time limit of 200 to end the watch.
    // The reading must still be shown before that.
    terminal.EndTyping();
    EXPECT_TRUE(terminal.WaitFor("0:     0"));
    EXPECT_EQ(terminal.Finish(), 0);
}

// A game pad needs no calibration: the pilot chooses its mode, or to
// calibrate it as a transmitter after all.
struct PadChoice {
    // Also the name of the test, so letters, digits and underscores only.
    const char* name;
    const char* typed;
    const char* shown; // what the tool says next
    int savedMode;     // read back from the file; -1 when nothing is saved
};

// Googletest finds this by its name and prints a case with it. Otherwise it would print the bytes
// of the struct, which are mostly pointers and change from run to run.
void PrintTo(const PadChoice& choice, std::ostream* out) { *out << choice.name; }

struct PadCalibration : SdlJoystickTest, ::testing::WithParamInterface<PadChoice> {};

TEST_P(PadCalibration, AsksForTheModeAndSavesIt)
{
    const PadChoice& choice = GetParam();
    AttachPad("Bench Pad");
    std::string path = SetupFilePath();
    Terminal terminal([path](int keyboard, FILE* screen) { return RunCalibration(keyboard, screen, path); });
    ASSERT_TRUE(terminal.WaitFor("It is a game pad, which flies without calibration.")) << terminal.seen;
    ASSERT_TRUE(terminal.WaitFor("[2, 1 or c; Enter for 2] ")) << terminal.seen;
    terminal.Type(choice.typed);
    ASSERT_TRUE(terminal.WaitFor(choice.shown)) << terminal.seen;
    // Two cases end here. After c the tool waits in step 1 and stops because the input ends; after
    // 3 it has already given up by itself. Both return 1 and leave no file.
    if (choice.savedMode < 0) {
        terminal.EndTyping();
        EXPECT_EQ(terminal.Finish(), 1);
        EXPECT_NE(access(path.c_str(), F_OK), 0) << "nothing saved";
        return;
    }
    ASSERT_TRUE(terminal.WaitFor("Save this to " + path + "? [y/N] ")) << terminal.seen;
    terminal.Type("y\n");
    EXPECT_EQ(terminal.Finish(), 0);
    JoystickSetup setup;
    std::string problem;
    ASSERT_EQ(ReadJoystickSetup(path, &setup, &problem), SETUP_READ) << problem;
    EXPECT_EQ(setup.device, "Bench Pad");
    EXPECT_EQ(setup.padMode, choice.savedMode);
}

// Enter and 1 cover the two modes that are saved, c leads into the ordinary calibration, and 3 is
// a number that is not on offer.
INSTANTIATE_TEST_SUITE_P(Choices, PadCalibration, ::testing::Values(
    PadChoice{"enter_for_mode_2", "\n", "Mode 2: right stick aileron and elevator, left stick throttle.", 2},
    PadChoice{"mode_1", "1\n", "Mode 1: right stick aileron and throttle, left stick elevator.", 1},
    PadChoice{"calibrate_instead", "c\n", "1. Move both sticks to every end", -1},
    PadChoice{"no_such_choice", "3\n", "There is no choice 3; nothing saved.", -1}),
    [](const ::testing::TestParamInfo<PadChoice>& info) { return std::string(info.param.name); });

TEST_F(JoystickList, SaysWhichIsAGamePadAndWhichSticksFlyWhichControls)
{
    if (SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a real joystick is attached";
    Attach("First Radio", 3);
    AttachPad("Bench Pad");
    AttachPad("Second Pad");
    // The file names the second pad, in mode 1, while the first pad is not in it. The list must
    // therefore show mode 2, the default, for Bench Pad and mode 1 for Second Pad only.
    JoystickSetup setup = PadSetup(1);
    setup.device = "Second Pad";
    ASSERT_TRUE(WriteJoystickSetup(SetupFilePath(), setup));
    Terminal terminal([](int keyboard, FILE* screen) { return WatchJoysticks(keyboard, screen, 60000); });
    EXPECT_TRUE(terminal.WaitFor("joystick 0: First Radio, 3 axes\n"
                                 "  joystick: aileron on axis 0, elevator on axis 1, throttle on keys 1 to 5\n"))
        << terminal.seen;
    // The line end straight after "6 axes" shows that this pad is not marked as the one flown,
    // although it comes before the marked one.
    EXPECT_TRUE(terminal.WaitFor("joystick 1: Bench Pad, 6 axes\n"
                                 "  game pad, mode 2: right stick aileron and elevator, left stick throttle\n"))
        << terminal.seen;
    EXPECT_TRUE(terminal.WaitFor("joystick 2: Second Pad, 6 axes (Zephyr flies with this one)\n"
                                 "  game pad, mode 1: right stick aileron and throttle, left stick elevator\n"))
        << terminal.seen;
    EXPECT_TRUE(terminal.WaitFor(SetupFilePath() + " sets up \"Second Pad\" as a game pad in mode 1: right stick"))
        << terminal.seen;
    terminal.Type("\n");
    EXPECT_EQ(terminal.Finish(), 0);
}

} // namespace
