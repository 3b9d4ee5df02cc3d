// The terminal tools for setting up a transmitter or a game pad: --joysticks
// shows what is attached, how each would fly and which axis each stick moves;
// --calibrate asks the pilot to move the sticks, or a pad's mode, and writes
// joystick.ini. Neither needs a display.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/joystick_tools.h"
#include "joystick_setup/joystick_setup.h"
#include "platform/joystick_reading.h"
#include "platform/platform.h"

static const uint32_t WATCH_TIME = 10000; // ms that --joysticks shows the axes
static const int SAMPLE_PERIOD = 10;      // ms between looks at the sticks
// An answer is a word at most; input that gives no line end within this many
// bytes (a stream of zeros) counts as input that has ended.
static const size_t MAX_ANSWER = 256;
// Ctrl-C, SIGTERM or SIGHUP ended the tool, as a shell reports a tool ended by Ctrl-C.
static const int EXIT_CODE_ON_STOP = 130;
static const char* const NONE_ATTACHED =
    "No joystick is attached. Plug in the transmitter (in its USB joystick mode) and try again.";

// Lines typed by the pilot, read without blocking the watch on the sticks.
struct LineInput {
    int fd;
    std::string pending; // read but not yet taken
    std::string line;    // the last line taken, without its end and outer blanks
    bool ended;          // end of input seen
};

// Samples the sticks every period until a whole line is in, or `until` (a
// ReadMilliseconds time, 0 for none) passes. False at the end of input, when
// time ran out or when a stop signal came.
template <typename Sample>
static bool ReadLine(LineInput& input, Sample sample, uint32_t until = 0)
{
    while (!StopRequested()) {
        sample();
        size_t newline = input.pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = input.pending.substr(0, newline);
            input.pending.erase(0, newline + 1);
            size_t first = line.find_first_not_of(" \t\r");
            size_t last = line.find_last_not_of(" \t\r");
            input.line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
            return true;
        }
        if (until && (int32_t)(ReadMilliseconds() - until) >= 0)
            return false;
        if (input.ended) {
            if (!until)
                return false;
            poll(nullptr, 0, SAMPLE_PERIOD);
            continue;
        }
        // A stop signal wakes the wait; the descriptor is none (-1) where no handler is in place.
        pollfd ready[2] = {{input.fd, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
        const short INPUT_EVENTS = POLLIN | POLLHUP | POLLERR | POLLNVAL; // each ends in a read that returns
        if (poll(ready, 2, SAMPLE_PERIOD) <= 0 || !(ready[0].revents & INPUT_EVENTS))
            continue;
        char buffer[256];
        ssize_t count = read(input.fd, buffer, sizeof buffer);
        if (count <= 0) {
            input.ended = true;
            if (!input.pending.empty())
                input.pending += '\n'; // a last line without its end still counts
        } else if (input.pending.size() + (size_t)count > MAX_ANSWER &&
                   std::memchr(buffer, '\n', (size_t)count) == nullptr) {
            input.ended = true;
            input.pending.clear();
        } else
            input.pending.append(buffer, (size_t)count);
    }
    return false;
}

// Nine characters an axis: eight axes fit a terminal line.
static std::string AxisReadings(int index)
{
    std::string line;
    JoystickReading reading;
    if (!ReadJoystick(index, &reading))
        return line;
    for (size_t axis = 0; axis < reading.axes.size(); axis++) {
        char field[32];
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
    JoystickSetup setup = SetupForDevice(reading.name, reading.gamePad, file, &note);
    if (setup.padMode)
        fprintf(out, "  game pad, mode %d: %s\n", setup.padMode, DescribeControls(setup).c_str());
    else
        fprintf(out, "  %s: %s\n", reading.gamePad ? "game pad, calibrated" : "joystick", DescribeControls(setup).c_str());
}

static std::vector<std::string> AttachedNames()
{
    std::vector<std::string> names;
    JoystickReading reading;
    for (int index = 0; index < CountJoystickDevices(); index++)
        names.push_back(ReadJoystick(index, &reading) ? reading.name : std::string());
    return names;
}

// The one the simulator would fly with, as the backend chooses it.
static int FlownJoystick()
{
    JoystickSetup setup;
    std::string problem;
    bool haveSetup = ReadJoystickSetup(JoystickSetupPath(), &setup, &problem) == SETUP_READ;
    return ChooseFlownJoystick(AttachedNames(), haveSetup ? setup.device : std::string(), haveSetup);
}

int WatchJoysticks(int inputFd, FILE* out, uint32_t watchMilliseconds)
{
    int count = CountJoystickDevices();
    if (count <= 0) {
        fprintf(out, "%s\n", NONE_ATTACHED);
        return 0;
    }
    int flown = FlownJoystick();
    JoystickSetup file;
    std::string problem;
    bool haveFile = ReadJoystickSetup(JoystickSetupPath(), &file, &problem) == SETUP_READ;
    for (int index = 0; index < count; index++) {
        JoystickReading reading;
        bool opened = ReadJoystick(index, &reading);
        fprintf(out, "joystick %d: %s, %zu axes%s\n", index, reading.name.empty() ? "(no name)" : reading.name.c_str(),
                opened ? reading.axes.size() : 0, index == flown ? " (Zephyr flies with this one)" : "");
        if (opened)
            DescribeDevice(out, reading, haveFile ? &file : nullptr);
    }
    DescribeSetupFile(out);
    JoystickReading first;
    if (!ReadJoystick(flown, &first))
        return 1;
    fprintf(out, "Axes of joystick %d for %u s (Enter stops): move each stick to see its axis.\n", flown,
            (unsigned)(watchMilliseconds / 1000));
    std::string shown;
    LineInput input = {inputFd, std::string(), std::string(), false};
    ReadLine(
        input,
        [&] {
            std::string line = AxisReadings(flown);
            if (line != shown) {
                fprintf(out, "\r%s", line.c_str());
                fflush(out);
                shown = line;
            }
        },
        ReadMilliseconds() + watchMilliseconds);
    fprintf(out, "\n");
    return StopRequested() ? EXIT_CODE_ON_STOP : 0;
}

// The axis that moved furthest from its rest, other than `skip`, and how far.
static int FurthestAxis(const std::vector<int>& held, const std::vector<int>& rest, int skip, int* distance)
{
    int best = -1;
    *distance = 0;
    for (size_t axis = 0; axis < held.size(); axis++) {
        int moved = abs(held[axis] - rest[axis]);
        if ((int)axis != skip && moved > *distance) {
            best = (int)axis;
            *distance = moved;
        }
    }
    return best;
}

// None when the joystick has gone away.
static std::vector<int> ReadAxes(int joystick)
{
    JoystickReading reading;
    return ReadJoystick(joystick, &reading) ? reading.axes : std::vector<int>();
}

static void PrintAxis(FILE* out, const char* control, const JoystickAxis& axis)
{
    fprintf(out, "  %-8s axis %d, from %d to %d, rest %d%s\n", control, axis.axis, axis.minimum, axis.maximum,
            axis.rest, axis.reversed ? ", reversed" : "");
}

// The stick must have been held well out to one side, and each side must
// have a real travel, or the file would be one the reader refuses.
static bool CheckAxis(FILE* out, const char* control, const JoystickAxis& axis, int distance)
{
    if (axis.axis < 0 || distance < MIN_SIDE_TRAVEL) {
        fprintf(out, "The %s stick hardly moved; is it on this joystick?\n", control);
        return false;
    }
    if (axis.rest - axis.minimum < MIN_SIDE_TRAVEL || axis.maximum - axis.rest < MIN_SIDE_TRAVEL) {
        fprintf(out, "The %s stick did not go far both ways in step 1.\n", control);
        return false;
    }
    return true;
}

static JoystickAxis AxisFrom(int axis, const std::vector<int>& low, const std::vector<int>& high,
                             const std::vector<int>& rest, const std::vector<int>& held)
{
    if (axis < 0)
        return {axis, 0, 0, 0, false, RATE_MAX, EXPO_MIN};
    return {axis, low[axis], rest[axis], high[axis], held[axis] < rest[axis], RATE_MAX, EXPO_MIN};
}

// Steps 5 and 6, on a joystick with an axis to spare: the throttle stick at
// idle, then at full; the axis that moved most between them is the throttle.
// The pilot may say there is none. 1 when the setup is done, 0 when the
// stick hardly moved, -1 when the input ended or a stop came.
static int AskForThrottle(LineInput& input, FILE* out, int joystick, int aileron, int elevator,
                          JoystickSetup* setup)
{
    setup->hasThrottle = false;
    if (ReadAxes(joystick).size() < 3)
        return 1;
    auto nothing = [] {};
    fprintf(out, "5. Move the throttle stick to idle (fully down), then press Enter;\n"
                 "   or type n and press Enter if there is none.\n");
    fflush(out);
    if (!ReadLine(input, nothing))
        return -1;
    if (input.line == "n" || input.line == "N" || input.line == "no")
        return 1;
    std::vector<int> idle = ReadAxes(joystick);
    fprintf(out, "6. Move the throttle stick to full (fully up), then press Enter.\n");
    fflush(out);
    if (!ReadLine(input, nothing))
        return -1;
    std::vector<int> full = ReadAxes(joystick);
    int best = -1, distance = 0;
    for (size_t axis = 0; axis < full.size(); axis++) {
        int moved = abs(full[axis] - idle[axis]);
        if ((int)axis != aileron && (int)axis != elevator && moved > distance) {
            best = (int)axis;
            distance = moved;
        }
    }
    if (best < 0 || distance < MIN_SIDE_TRAVEL) {
        fprintf(out, "The throttle stick hardly moved; is it on this joystick?\n");
        return 0;
    }
    bool reversed = full[best] < idle[best];
    setup->hasThrottle = true;
    setup->throttle = {best, std::min(idle[best], full[best]), 0, std::max(idle[best], full[best]), reversed,
                       RATE_MAX, EXPO_MIN};
    return 1;
}

static int OfferToSave(LineInput& input, FILE* out, const std::string& path, const JoystickSetup& setup, bool canSave)
{
    auto nothing = [] {};
    if (!canSave) {
        fprintf(out, "Nothing saved.\n");
        return 1;
    }
    fprintf(out, "Save this to %s? [y/N] ", path.c_str());
    fflush(out);
    if (!ReadLine(input, nothing)) {
        fprintf(out, "\nStopped; nothing saved.\n");
        return StopRequested() ? EXIT_CODE_ON_STOP : 1;
    }
    if (input.line != "y" && input.line != "Y" && input.line != "yes") {
        fprintf(out, "Nothing saved.\n");
        return 0;
    }
    if (!WriteJoystickSetup(path, setup)) {
        fprintf(out, "Cannot write %s; nothing saved.\n", path.c_str());
        return 1;
    }
    fprintf(out, "Saved. Start zephyr, press L to launch and J to steer with the joystick.\n");
    return 0;
}

// A game pad's mapping already says where its sticks are: the pilot chooses
// the mode, or to calibrate it as a transmitter (one SDL takes for a pad).
// 1 or 2 for the mode, 0 to calibrate, -1 when the input ended or a stop
// came, -2 for an answer that is none of these.
static int AskPadMode(LineInput& input, FILE* out)
{
    fprintf(out, "It is a game pad, which flies without calibration. Which sticks fly which controls?\n"
                 "  2  mode 2: right stick aileron and elevator, left stick throttle\n"
                 "  1  mode 1: right stick aileron and throttle, left stick elevator\n"
                 "  c  neither: calibrate its sticks as a transmitter's\n"
                 "[2, 1 or c; Enter for 2] ");
    fflush(out);
    if (!ReadLine(input, [] {}))
        return -1;
    if (input.line.empty() || input.line == "2")
        return 2;
    if (input.line == "1")
        return 1;
    if (input.line == "c" || input.line == "C")
        return 0;
    return -2;
}

int RunCalibration(int inputFd, FILE* out, const std::string& path)
{
    if (CountJoystickDevices() <= 0) {
        fprintf(out, "%s\n", NONE_ATTACHED);
        return 1;
    }
    LineInput input = {inputFd, std::string(), std::string(), false};
    int chosen = 0;
    if (CountJoystickDevices() > 1) {
        std::vector<std::string> names = AttachedNames();
        for (size_t index = 0; index < names.size(); index++)
            fprintf(out, "joystick %zu: %s\n", index, names[index].c_str());
        fprintf(out, "Which joystick do you fly with? [0-%zu, Enter for 0] ", names.size() - 1);
        fflush(out);
        if (!ReadLine(input, [] {})) {
            fprintf(out, "\nStopped; nothing saved.\n");
            return StopRequested() ? EXIT_CODE_ON_STOP : 1;
        }
        char* end = nullptr;
        long number = input.line.empty() ? 0 : strtol(input.line.c_str(), &end, 10);
        if (!input.line.empty() && (*end != '\0' || number < 0 || number >= (long)names.size())) {
            fprintf(out, "There is no joystick %s; nothing saved.\n", input.line.c_str());
            return 1;
        }
        chosen = (int)number;
    }
    const int joystick = chosen;
    JoystickReading reading;
    if (!ReadJoystick(joystick, &reading) || reading.axes.size() < 2) {
        fprintf(out, "Joystick %d needs at least two axes.\n", chosen);
        return 1;
    }
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = reading.name;
    fprintf(out, "Setting up joystick %d: %s, %zu axes.\n", chosen, setup.device.c_str(), reading.axes.size());
    if (CountJoystickDevices() > 1)
        fprintf(out, "Once saved, Zephyr flies with this one whenever it is attached.\n");
    // Said before the pilot does the work, not after.
    bool canSave = !path.empty() && setup.device.size() <= MAX_DEVICE_NAME;
    if (path.empty())
        fprintf(out, "Neither XDG_CONFIG_HOME nor HOME is set, so there is no place for joystick.ini:\n"
                     "the sticks are found and shown, and nothing is saved.\n");
    else if (!canSave)
        fprintf(out, "Its name is longer than joystick.ini keeps (%zu bytes): the sticks are found and\n"
                     "shown, and nothing is saved.\n",
                MAX_DEVICE_NAME);

    if (reading.gamePad) {
        int mode = AskPadMode(input, out);
        if (mode == -1) {
            fprintf(out, "\nStopped; nothing saved.\n");
            return StopRequested() ? EXIT_CODE_ON_STOP : 1;
        }
        if (mode == -2) {
            fprintf(out, "There is no choice %s; nothing saved.\n", input.line.c_str());
            return 1;
        }
        if (mode > 0) {
            JoystickSetup pad = PadSetup(mode);
            pad.device = setup.device;
            fprintf(out, "Mode %d: %s. The throttle stick, pushed up, opens the throttle, pulled down closes\n"
                         "it, and let go leaves it where it is.\n",
                    mode, DescribeControls(pad).c_str());
            return OfferToSave(input, out, path, pad, canSave);
        }
    }
    std::vector<int> low = ReadAxes(joystick), high = low, rest, aileronHeld, elevatorHeld;
    std::string shown;
    // Only the axes moved so far are shown, so the line fits a terminal.
    auto widen = [&] {
        std::vector<int> now = ReadAxes(joystick);
        std::string line;
        for (size_t axis = 0; axis < now.size(); axis++) {
            low[axis] = std::min(low[axis], now[axis]);
            high[axis] = std::max(high[axis], now[axis]);
            if (high[axis] - low[axis] >= MIN_SIDE_TRAVEL)
                line += "  " + std::to_string(axis) + ":" + std::to_string(low[axis]) + ".." +
                        std::to_string(high[axis]);
        }
        if (line != shown) {
            fprintf(out, "\r%s", line.c_str());
            fflush(out);
            shown = line;
        }
    };
    auto nothing = [] {};
    fprintf(out, "1. Move both sticks to every end of their travel, round and round, then press Enter.\n");
    fflush(out);
    bool answered = ReadLine(input, widen);
    fprintf(out, "\n");
    // Each later step holds the sticks still: the axes are read once Enter comes.
    auto readAtEnter = [&](const char* step, std::vector<int>* axes) {
        if (!answered)
            return;
        fprintf(out, "%s\n", step);
        fflush(out);
        answered = ReadLine(input, nothing);
        *axes = ReadAxes(joystick);
    };
    readAtEnter("2. Let go of both sticks (leave the throttle as it is), then press Enter.", &rest);
    readAtEnter("3. Hold the aileron stick fully right, then press Enter.", &aileronHeld);
    readAtEnter("4. Hold the elevator stick fully back (towards you), then press Enter.", &elevatorHeld);
    if (!answered) {
        fprintf(out, "Stopped; nothing saved.\n");
        return StopRequested() ? EXIT_CODE_ON_STOP : 1;
    }

    int aileronDistance = 0, elevatorDistance = 0;
    int aileron = FurthestAxis(aileronHeld, rest, -1, &aileronDistance);
    int elevator = FurthestAxis(elevatorHeld, rest, aileron, &elevatorDistance);
    setup.aileron = AxisFrom(aileron, low, high, rest, aileronHeld);
    setup.elevator = AxisFrom(elevator, low, high, rest, elevatorHeld);
    if (!CheckAxis(out, "aileron", setup.aileron, aileronDistance) ||
        !CheckAxis(out, "elevator", setup.elevator, elevatorDistance)) {
        fprintf(out, "Nothing saved; run zephyr --calibrate again.\n");
        return 1;
    }
    int throttleFound = AskForThrottle(input, out, joystick, aileron, elevator, &setup);
    if (throttleFound < 0) {
        fprintf(out, "Stopped; nothing saved.\n");
        return StopRequested() ? EXIT_CODE_ON_STOP : 1;
    }
    if (throttleFound == 0) {
        fprintf(out, "Nothing saved; run zephyr --calibrate again.\n");
        return 1;
    }
    fprintf(out, "Found:\n");
    PrintAxis(out, "aileron", setup.aileron);
    PrintAxis(out, "elevator", setup.elevator);
    if (setup.hasThrottle)
        fprintf(out, "  throttle axis %d, idle %d, full %d\n", setup.throttle.axis,
                setup.throttle.reversed ? setup.throttle.maximum : setup.throttle.minimum,
                setup.throttle.reversed ? setup.throttle.minimum : setup.throttle.maximum);
    else
        fprintf(out, "  no throttle stick: keys 1 to 5 set the throttle\n");
    return OfferToSave(input, out, path, setup, canSave);
}

int ShowJoysticks()
{
    if (!StartJoystickReading())
        return 1;
    int code = WatchJoysticks(STDIN_FILENO, stdout, WATCH_TIME);
    StopJoystickReading();
    return code;
}

int CalibrateJoystick()
{
    if (!StartJoystickReading())
        return 1;
    int code = RunCalibration(STDIN_FILENO, stdout, JoystickSetupPath());
    StopJoystickReading();
    return code;
}
