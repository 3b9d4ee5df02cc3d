// Steps 5 and 6 of --calibrate, on a joystick with an axis to spare: the
// throttle stick at idle, then at full; the axis that moved most between them
// is the throttle. The pilot may say there is none.
#include "app/joystick_tools_local.h"

static bool SaysNone(const std::string& answer)
{
    return answer == "n" || answer == "N" || answer == "no";
}

int FindThrottle(LineInput& input, FILE* out, int joystick, JoystickSetup* setup)
{
    setup->hasThrottle = false;
    if (ReadAxes(joystick).size() < 3)
        return GO_ON;
    fprintf(out, "5. Move the throttle stick to idle (fully down), then press Enter;\n"
                 "   or type n and press Enter if there is none.\n");
    fflush(out);
    if (!ReadAnswer(input))
        return StopWithNothingSaved(out, "");
    if (SaysNone(input.line))
        return GO_ON;
    std::vector<int> idle = ReadAxes(joystick);
    fprintf(out, "6. Move the throttle stick to full (fully up), then press Enter.\n");
    fflush(out);
    if (!ReadAnswer(input))
        return StopWithNothingSaved(out, "");
    std::vector<int> full = ReadAxes(joystick);
    if (!FindThrottleAxis(idle, full, *setup, &setup->throttle)) {
        fprintf(out, "The throttle stick hardly moved; is it on this joystick?\n");
        fprintf(out, "Nothing saved; run zephyr --calibrate again.\n");
        return 1;
    }
    setup->hasThrottle = true;
    return GO_ON;
}
