// --calibrate: which joystick, then a game pad's mode or a transmitter's
// sticks found step by step, what was found, and the question whether to
// save it to joystick.ini.
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "app/joystick_tools.h"
#include "app/joystick_tools_local.h"
#include "platform/joystick_reading.h"
#include "platform/posix/files.h"
#include "platform/platform.h"

// With more than one attached, the pilot says which: GO_ON with `joystick`
// set, else the exit code.
static int ChooseJoystick(LineInput& input, FILE* out, int* joystick)
{
    *joystick = 0;
    // With a single joystick there is nothing to ask and index 0 stands. RunCalibration has
    // already turned away a count of zero.
    if (CountJoystickDevices() <= 1)
        return GO_ON;
    std::vector<std::string> names = AttachedNames();
    for (size_t index = 0; index < names.size(); index++)
        fprintf(out, "joystick %zu: %s\n", index, names[index].c_str());
    fprintf(out, "Which joystick do you fly with? [0-%zu, Enter for 0] ", names.size() - 1);
    // The prompt ends without a newline, so a line-buffered terminal could hold it back while the
    // program already waits for the answer.
    fflush(out);
    if (!ReadAnswer(input))
        return StopWithNothingSaved(out, "\n");
    char* end = nullptr;
    // Plain Enter picks joystick 0 without calling strtol. `end` then stays null, which is why the
    // check below tests for an empty line before it reads *end.
    long number = input.line.empty() ? 0 : strtol(input.line.c_str(), &end, 10);
    // The whole line must be a number in range: with two joysticks "1" passes, while "2", "-1" and
    // "1x" (where strtol stops at the x) are refused.
    if (!input.line.empty() && (*end != '\0' || number < 0 || number >= (long)names.size())) {
        fprintf(out, "There is no joystick %s; nothing saved.\n", input.line.c_str());
        return 1;
    }
    *joystick = (int)number;
    return GO_ON;
}

// Which joystick is set up, and, before the pilot does the work rather than
// after, whether the result can be saved at all.
static bool AnnounceSetup(FILE* out, int joystick, const std::string& device, size_t axes, const std::string& path)
{
    fprintf(out, "Setting up joystick %d: %s, %zu axes.\n", joystick, device.c_str(), axes);
    if (CountJoystickDevices() > 1)
        fprintf(out, "Once saved, Zephyr flies with this one whenever it is attached.\n");
    // False only rules out the saving: the steps still run and show their result, and OfferToSave
    // then ends with exit code 1.
    bool canSave = !path.empty() && device.size() <= MAX_DEVICE_NAME;
    if (path.empty()) {
        std::string missing = UserFolderMissing(USER_CONFIG);
        missing[0] = (char)toupper((unsigned char)missing[0]);
        fprintf(out, "%s, so there is no place for joystick.ini:\n"
                     "the sticks are found and shown, and nothing is saved.\n",
                missing.c_str());
    }
    else if (!canSave)
        fprintf(out, "Its name is longer than joystick.ini keeps (%zu bytes): the sticks are found and\n"
                     "shown, and nothing is saved.\n",
                MAX_DEVICE_NAME);
    return canSave;
}

static void PrintFound(FILE* out, const JoystickSetup& setup)
{
    fprintf(out, "Found:\n");
    for (const std::string& line : DescribeFound(setup))
        fprintf(out, "  %s\n", line.c_str());
}

// Returns the exit code: 0 when saved or when the pilot declines, 1 when saving is impossible or
// the write fails.
int OfferToSave(LineInput& input, FILE* out, const std::string& path, const JoystickSetup& setup, bool canSave)
{
    if (!canSave) {
        fprintf(out, "Nothing saved.\n");
        return 1;
    }
    fprintf(out, "Save this to %s? [y/N] ", path.c_str());
    fflush(out);
    if (!ReadAnswer(input))
        return StopWithNothingSaved(out, "\n");
    // Only these three spellings save. Enter, "Yes" or anything else counts as no.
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

int RunCalibration(int inputFd, FILE* out, const std::string& path)
{
    if (CountJoystickDevices() <= 0) {
        fprintf(out, "%s\n", NONE_ATTACHED);
        return 1;
    }
    LineInput input = {inputFd, std::string(), std::string(), false};
    int joystick = 0;
    int code = ChooseJoystick(input, out, &joystick);
    if (code != GO_ON)
        return code;
    JoystickReading reading;
    // This one reading supplies the name, the axis count and whether it is a game pad.
    if (!ReadJoystick(joystick, &reading) || reading.axes.size() < 2) {
        fprintf(out, "Joystick %d needs at least two axes.\n", joystick);
        return 1;
    }
    // Starts from the defaults, so whatever the steps below leave alone keeps its default value.
    JoystickSetup setup = DefaultJoystickSetup();
    setup.device = reading.name;
    bool canSave = AnnounceSetup(out, joystick, setup.device, reading.axes.size(), path);
    // For a game pad, any code but GO_ON is the final exit code, and the stick steps are skipped.
    if (reading.gamePad && (code = SetUpPad(input, out, path, setup.device, canSave)) != GO_ON)
        return code;
    // The throttle is looked for only once the sticks are found. If either step stops, its code is
    // returned before the question, so `setup` is not written here.
    if ((code = FindSticks(input, out, joystick, &setup)) != GO_ON ||
        (code = FindThrottle(input, out, joystick, &setup)) != GO_ON)
        return code;
    PrintFound(out, setup);
    return OfferToSave(input, out, path, setup, canSave);
}

// Each way out of RunCalibration leads back here, so the single stop matches the successful start.
// A failed start returns 1 without a stop.
int CalibrateJoystick()
{
    if (!StartJoystickReading())
        return 1;
    int code = RunCalibration(STDIN_FILENO, stdout, JoystickSetupPath());
    StopJoystickReading();
    return code;
}
