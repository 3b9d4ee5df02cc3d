// A game pad in --calibrate: its mapping already says where its sticks are,
// so the pilot chooses the mode, or to calibrate it as a transmitter (one SDL
// takes for a pad).
#include "app/joystick_tools_local.h"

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
    if (!ReadAnswer(input))
        return -1;
    if (input.line.empty() || input.line == "2")
        return 2;
    if (input.line == "1")
        return 1;
    if (input.line == "c" || input.line == "C")
        return 0;
    return -2;
}

int SetUpPad(LineInput& input, FILE* out, const std::string& path, const std::string& device, bool canSave)
{
    int mode = AskPadMode(input, out);
    if (mode == -1)
        return StopWithNothingSaved(out, "\n");
    if (mode == -2) {
        fprintf(out, "There is no choice %s; nothing saved.\n", input.line.c_str());
        return 1;
    }
    if (mode == 0)
        return GO_ON;
    JoystickSetup pad = PadSetup(mode);
    pad.device = device;
    fprintf(out, "Mode %d: %s. The throttle stick, pushed up, opens the throttle, pulled down closes\n"
                 "it, and let go leaves it where it is.\n",
            mode, DescribeControls(pad).c_str());
    return OfferToSave(input, out, path, pad, canSave);
}
