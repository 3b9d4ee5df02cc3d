// Which setup a device flies with: the defaults, a game pad's, or the
// file's when it is for that device; and how its controls and a set-up's
// findings are described.
#include "joystick_setup/joystick_setup.h"

#include <cstdio>

#include "platform/posix/files.h"

// Builds whole JoystickSetup values, picks between them and puts them into words. The defaults are
// the base: PadSetup starts from them and changes only the mode, the axis numbers and the throttle
// flag. SetupForDevice then returns a copy of the file's setup or one of these two, whose device
// name is left empty. The describing functions only read a setup, and test padMode or hasThrottle
// before they mention a throttle axis.
JoystickSetup DefaultJoystickSetup()
{
    JoystickSetup setup;
    setup.padMode = 0;
    setup.aileron = {0, AXIS_READING_MIN, 0, AXIS_READING_MAX, false, RATE_MAX, EXPO_MIN};
    setup.elevator = {1, AXIS_READING_MIN, 0, AXIS_READING_MAX, false, RATE_MAX, EXPO_MIN};
    setup.hasThrottle = false;
    // Filled in although hasThrottle is false, so that no field is left without a value; PadSetup
    // keeps this travel and changes only the axis.
    setup.throttle = {2, AXIS_READING_MIN, 0, AXIS_READING_MAX, false, RATE_MAX, EXPO_MIN};
    return setup;
}

JoystickSetup PadSetup(int mode)
{
    JoystickSetup setup = DefaultJoystickSetup();
    setup.padMode = mode;
    setup.aileron.axis = PAD_RIGHT_X;
    // Mode 1 puts the elevator on axis 1 and the throttle on axis 3; every other value gets mode
    // 2's layout, the two swapped.
    setup.elevator.axis = mode == 1 ? PAD_LEFT_Y : PAD_RIGHT_Y;
    setup.hasThrottle = true;
    setup.throttle.axis = mode == 1 ? PAD_RIGHT_Y : PAD_LEFT_Y;
    return setup;
}

std::string JoystickSetupPath() { return UserConfigPath("joystick.ini"); }

std::string PadMappingsPath() { return UserConfigPath("gamecontrollerdb.txt"); }

int ChooseFlownJoystick(const std::vector<std::string>& attached, const std::string& setupDevice, bool haveSetup)
{
    // Without a setup the loop ends at once, so setupDevice is not compared with any name.
    for (size_t index = 0; haveSetup && index < attached.size(); index++)
        if (attached[index] == setupDevice)
            return (int)index;
    return attached.empty() ? -1 : 0;
}

JoystickSetup SetupForDevice(const std::string& name, bool gamePad, const JoystickSetup* file, std::string* note)
{
    note->clear();
    bool forThis = file && file->device == name;
    // Tested before the plain match below, which would otherwise return the pad setup for a device
    // that has no mapping.
    if (forThis && file->padMode && !gamePad)
        *note = "joystick.ini sets \"" + name + "\" up as a game pad, and SDL has no game-pad mapping for it";
    else if (forThis)
        return *file;
    else if (file)
        *note = "joystick.ini is for \"" + file->device + "\", not \"" + name + "\"";
    return gamePad ? PadSetup(PAD_MODE_DEFAULT) : DefaultJoystickSetup();
}

bool SetupFitsAxes(const JoystickSetup& setup, int axes)
{
    // axes is a count, so axis 3 needs at least 4. The throttle's axis counts only when it is set
    // up: the default one still holds 2, which would turn away a two-axis stick.
    return setup.aileron.axis < axes && setup.elevator.axis < axes &&
           (!setup.hasThrottle || setup.throttle.axis < axes);
}

std::string DescribeControls(const JoystickSetup& setup)
{
    if (setup.padMode == 1)
        return "right stick aileron and throttle, left stick elevator";
    if (setup.padMode)
        return "right stick aileron and elevator, left stick throttle";
    std::string controls = "aileron on axis " + std::to_string(setup.aileron.axis) + ", elevator on axis " +
                           std::to_string(setup.elevator.axis);
    if (setup.hasThrottle)
        return controls + ", throttle on axis " + std::to_string(setup.throttle.axis);
    return controls + ", throttle on keys 1 to 5";
}

static std::string DescribeAxis(const char* control, const JoystickAxis& axis)
{
    char line[160];
    // The name is padded to eight characters, the length of "elevator", so that both lines align.
    snprintf(line, sizeof line, "%-8s axis %d, from %d to %d, rest %d%s", control, axis.axis, axis.minimum,
             axis.maximum, axis.rest, axis.reversed ? ", reversed" : "");
    return line;
}

std::vector<std::string> DescribeFound(const JoystickSetup& setup)
{
    std::vector<std::string> lines = {DescribeAxis("aileron", setup.aileron), DescribeAxis("elevator", setup.elevator)};
    if (!setup.hasThrottle) {
        lines.push_back("no throttle stick: keys 1 to 5 set the throttle");
        return lines;
    }
    const JoystickAxis& throttle = setup.throttle;
    // Idle is the low end unless the axis is reversed: a reversed -32768 to 32767 gives idle
    // 32767, full -32768.
    lines.push_back("throttle axis " + std::to_string(throttle.axis) + ", idle " +
                    std::to_string(throttle.reversed ? throttle.maximum : throttle.minimum) + ", full " +
                    std::to_string(throttle.reversed ? throttle.minimum : throttle.maximum));
    return lines;
}
