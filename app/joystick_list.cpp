// --joysticks: what is attached, how each would fly and which one Zephyr
// flies with, what joystick.ini says, then the flown one's axes live.
#include <unistd.h>

#include "app/joystick_tools.h"
#include "app/joystick_tools_local.h"
#include "platform/joystick_reading.h"
#include "platform/platform.h"

static const uint32_t WATCH_TIME = 10000; // ms that --joysticks shows the axes

// The pointer itself is const, which would make the name private to this file; the extern
// declaration in joystick_tools_local.h is what lets the other tools link to it.
const char* const NONE_ATTACHED =
    "No joystick is attached. Plug in the transmitter (in its USB joystick mode) and try again.";

// Nine characters an axis: eight axes fit a terminal line.
static std::string AxisReadings(int index)
{
    std::string line;
    JoystickReading reading;
    // A joystick that can't be read gives an empty string, not an error, so the live watch carries
    // on.
    if (!ReadJoystick(index, &reading))
        return line;
    for (size_t axis = 0; axis < reading.axes.size(); axis++) {
        char field[32];
        // The width of 6 just holds the lowest 16-bit reading: axis 0 at -32768 gives " 0:-32768",
        // nine characters. Steady widths let each redraw cover the one before.
        snprintf(field, sizeof field, " %zu:%6d", axis, reading.axes[axis]);
        line += field;
    }
    return line;
}

// What the simulator will make of joystick.ini.
static void DescribeSetupFile(FILE* out)
{
    std::string path = JoystickSetupPath();
    JoystickSetup setup;
    std::string problem;
    switch (ReadJoystickSetup(path, &setup, &problem)) {
    case SETUP_READ:
        fprintf(out, "%s sets up \"%s\"", path.c_str(), setup.device.c_str());
        // Zero means no pad mode, so the phrase is left out and the sentence runs straight on to
        // the controls.
        if (setup.padMode)
            fprintf(out, " as a game pad in mode %d", setup.padMode);
        fprintf(out, ": %s.\n  aileron rate %d %%, expo %d %%; elevator rate %d %%, expo %d %%.\n",
                DescribeControls(setup).c_str(), setup.aileron.rate, setup.aileron.expo, setup.elevator.rate,
                setup.elevator.expo);
        break;
    case SETUP_MISSING:
        fprintf(out, "No joystick setup yet: a joystick steers with axes 0 and 1, a game pad with its right\n"
                     "stick; zephyr --calibrate sets them up.\n");
        break;
    case SETUP_DAMAGED:
        fprintf(out, "%s: %s; a joystick steers with axes 0 and 1, a game pad with its right stick.\n", path.c_str(),
                problem.c_str());
        break;
    }
}

// Whether it is a game pad, and which of its sticks or axes fly which controls.
static void DescribeDevice(FILE* out, const JoystickReading& reading, const JoystickSetup* file)
{
    std::string note;
    // A null `file` means that no setup could be read. The note that comes back is not printed
    // here.
    JoystickSetup setup = SetupForDevice(reading.name, reading.gamePad, file, &note);
    if (setup.padMode)
        fprintf(out, "  game pad, mode %d: %s\n", setup.padMode, DescribeControls(setup).c_str());
    else
        fprintf(out, "  %s: %s\n", reading.gamePad ? "game pad, calibrated" : "joystick", DescribeControls(setup).c_str());
}

std::vector<std::string> AttachedNames()
{
    std::vector<std::string> names;
    JoystickReading reading;
    // A joystick that can't be read still adds an empty name, so a position in the list stays
    // equal to the joystick's index.
    for (int index = 0; index < CountJoystickDevices(); index++)
        names.push_back(ReadJoystick(index, &reading) ? reading.name : std::string());
    return names;
}

// The one the simulator would fly with, as the backend chooses it.
static int JoystickThatWouldFly()
{
    JoystickSetup setup;
    std::string problem;
    // A missing and a damaged file count alike: the choice is then made with an empty device name
    // and the flag false.
    bool haveSetup = ReadJoystickSetup(JoystickSetupPath(), &setup, &problem) == SETUP_READ;
    return ChooseFlownJoystick(AttachedNames(), haveSetup ? setup.device : std::string(), haveSetup);
}

// Each attached joystick and how it would fly.
static void ListJoysticks(FILE* out, int count, int flown)
{
    JoystickSetup file;
    std::string problem;
    bool haveFile = ReadJoystickSetup(JoystickSetupPath(), &file, &problem) == SETUP_READ;
    for (int index = 0; index < count; index++) {
        JoystickReading reading;
        // A failed read still gets its line, with 0 axes, but no description of its controls.
        bool opened = ReadJoystick(index, &reading);
        fprintf(out, "joystick %d: %s, %zu axes%s\n", index, reading.name.empty() ? "(no name)" : reading.name.c_str(),
                opened ? reading.axes.size() : 0, index == flown ? " (Zephyr flies with this one)" : "");
        if (opened)
            DescribeDevice(out, reading, haveFile ? &file : nullptr);
    }
}

// Returns 0 when nothing is attached or the watch ends normally, 1 when the flown joystick can't
// be read, and EXIT_CODE_ON_STOP after a stop signal. The joystick subsystem must already be
// running.
int WatchJoysticks(int inputFd, FILE* out, uint32_t watchMilliseconds)
{
    int count = CountJoystickDevices();
    if (count <= 0) {
        fprintf(out, "%s\n", NONE_ATTACHED);
        return 0;
    }
    int flown = JoystickThatWouldFly();
    ListJoysticks(out, count, flown);
    DescribeSetupFile(out);
    JoystickReading first;
    // This read only tests that the joystick answers before the watch is announced; its values are
    // not used.
    if (!ReadJoystick(flown, &first))
        return 1;
    fprintf(out, "Axes of joystick %d for %u s (Enter stops): move each stick to see its axis.\n", flown,
            (unsigned)(watchMilliseconds / 1000));
    std::string shown;
    LineInput input = {inputFd, std::string(), std::string(), false};
    // The result is ignored because Enter and running out of time both end the watch normally;
    // StopRequested tells a stop signal apart afterwards.
    ReadLine(
        input,
        [&] {
            std::string line = AxisReadings(flown);
            // Printing only on a change keeps still sticks from flooding the output. The carriage
            // return redraws the same line, and the flush is needed because no line end follows.
            if (line != shown) {
                fprintf(out, "\r%s", line.c_str());
                fflush(out);
                shown = line;
            }
        },
        ReadMilliseconds() + watchMilliseconds);
    // Moves off the line that the redraws kept reusing, so the shell's prompt doesn't land on the
    // readings.
    fprintf(out, "\n");
    return StopRequested() ? EXIT_CODE_ON_STOP : 0;
}

int ShowJoysticks()
{
    // A failed start returns before the stop call; after a successful one, the stop runs whatever
    // code the watch gives.
    if (!StartJoystickReading())
        return 1;
    int code = WatchJoysticks(STDIN_FILENO, stdout, WATCH_TIME);
    StopJoystickReading();
    return code;
}
