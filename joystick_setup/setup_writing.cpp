// Writing joystick.ini whole, with the comments that tell a pilot how to edit it.
#include "joystick_setup/setup_file_local.h"
#include "platform/posix/files.h"

// Turns a JoystickSetup into the complete text of its settings file and saves it in one call.
// WriteJoystickSetup checks the path and the name's length, SetupText builds the text in memory,
// and SaveWholeFile gets the finished bytes. The SECTIONS and AXIS_KEYS tables drive the layout,
// and padMode decides which comment, sections and keys go in.
static const char* const PAD_FILE_COMMENT =
    "# Zephyr's game pad setup, written by zephyr --calibrate. You may edit it.\n"
    "# It applies only to the game pad named here (its name as zephyr --joysticks\n"
    "# shows it, in double quotes; \\\" for a quote, \\\\ for a backslash).\n"
    "# mode = 2: the right stick steers (aileron and elevator) and the left stick's\n"
    "# up and down moves the throttle. mode = 1: the right stick's left and right\n"
    "# is the aileron, its up and down the throttle; the left stick's up and down\n"
    "# is the elevator. Pushed up, the throttle stick opens the throttle, pulled\n"
    "# down it closes it, and let go it leaves the throttle where it is.\n"
    "# rate: the share in percent (25 to 100) of the full input that the full\n"
    "# stick gives. expo: 0 to 100 percent, a softer centre with the same ends\n"
    "# (30 gives 72 % of the plain input at a quarter stick).\n";

// The 72 % follows from StickDeflection: at stick 0.25 and expo 0.30 it gives 0.7 * 0.25 + 0.3 *
// 0.25^3 = 0.1797, which is 0.72 of 0.25. A change to that curve must be carried into both texts.
static const char* const TRANSMITTER_FILE_COMMENT =
    "# Zephyr's joystick setup, written by zephyr --calibrate. You may edit it.\n"
    "# It applies only to the joystick named here (its name as zephyr --joysticks\n"
    "# shows it, in double quotes; \\\" for a quote, \\\\ for a backslash); any\n"
    "# other joystick flies with axes 0 and 1 over their full range, and a game\n"
    "# pad with its right stick.\n"
    "# axis: the axis number that zephyr --joysticks shows. minimum, maximum:\n"
    "# the readings (-32768 to 32767) at the ends of the stick's travel; rest:\n"
    "# the reading with the stick let go. reversed = yes when stick right\n"
    "# (aileron) or stick back (elevator) reads below the rest.\n"
    "# rate: the share in percent (25 to 100) of the full input that the full\n"
    "# stick gives. expo: 0 to 100 percent, a softer centre with the same ends\n"
    "# (30 gives 72 % of the plain input at a quarter stick).\n"
    "# [throttle], when there is a throttle stick: reversed = yes when full\n"
    "# throttle reads below idle.\n";

static std::string SetupText(const JoystickSetup& setup)
{
    bool pad = setup.padMode != 0;
    std::string text = pad ? PAD_FILE_COMMENT : TRANSMITTER_FILE_COMMENT;
    text += "device = " + QuoteName(setup.device) + "\n";
    if (pad)
        text += "mode = " + std::to_string(setup.padMode) + "\n";
    for (size_t index = 0; index < SECTION_COUNT; index++) {
        const auto& section = SECTIONS[index];
        // A null section.given marks a section that needs no flag in the setup, so it is tested
        // before the member pointer is followed.
        if ((section.given && !(setup.*section.given)) || (pad && !section.forPad))
            continue;
        const JoystickAxis& axis = setup.*section.axis;
        text += std::string("\n[") + section.name + "]\n";
        // A key points either to a bool of the axis, written as yes or no, or to a number; a null
        // key.flag selects the number. Pads get only the keys marked forPad.
        for (const AxisKey& key : AXIS_KEYS)
            if (KeyOfSection(key, index) && (key.forPad || !pad))
                text += std::string(key.name) + " = " +
                        (key.flag ? (axis.*key.flag ? "yes" : "no") : std::to_string(axis.*key.number)) + "\n";
    }
    return text;
}

bool WriteJoystickSetup(const std::string& path, const JoystickSetup& setup)
{
    // Refused before anything is saved, so a file already at the path is left as it was.
    if (path.empty() || setup.device.size() > MAX_DEVICE_NAME)
        return false;
    std::string text = SetupText(setup);
    return SaveWholeFile(path, text.data(), text.size(), REPLACE_FILE);
}
