// Steps 1 to 4 of --calibrate: the sticks round every end of their travel,
// let go, then the aileron stick held right and the elevator stick held
// back; the axis each hold moved furthest is that stick's.
#include <algorithm>

#include "app/joystick_tools_local.h"
#include "platform/joystick_reading.h"

std::vector<int> ReadAxes(int joystick)
{
    JoystickReading reading;
    return ReadJoystick(joystick, &reading) ? reading.axes : std::vector<int>();
}

// Step 1: the lowest and highest reading of each axis while the pilot moves
// the sticks, until Enter. Only the axes moved so far are shown, so the line
// fits a terminal. False when the input ended or a stop came.
static bool WatchTravel(LineInput& input, FILE* out, int joystick, std::vector<int>* low, std::vector<int>* high)
{
    *low = *high = ReadAxes(joystick);
    std::string shown;
    auto widen = [&] {
        std::vector<int> now = ReadAxes(joystick);
        std::string line;
        for (size_t axis = 0; axis < now.size(); axis++) {
            (*low)[axis] = std::min((*low)[axis], now[axis]);
            (*high)[axis] = std::max((*high)[axis], now[axis]);
            if ((*high)[axis] - (*low)[axis] >= MIN_SIDE_TRAVEL)
                line += "  " + std::to_string(axis) + ":" + std::to_string((*low)[axis]) + ".." +
                        std::to_string((*high)[axis]);
        }
        if (line != shown) {
            fprintf(out, "\r%s", line.c_str());
            fflush(out);
            shown = line;
        }
    };
    fprintf(out, "1. Move both sticks to every end of their travel, round and round, then press Enter.\n");
    fflush(out);
    bool answered = ReadLine(input, widen);
    fprintf(out, "\n");
    return answered;
}

// A later step holds the sticks still: the axes are read once Enter comes.
static bool ReadAtEnter(LineInput& input, FILE* out, int joystick, const char* step, std::vector<int>* axes)
{
    fprintf(out, "%s\n", step);
    fflush(out);
    bool answered = ReadAnswer(input);
    *axes = ReadAxes(joystick);
    return answered;
}

int FindSticks(LineInput& input, FILE* out, int joystick, JoystickSetup* setup)
{
    std::vector<int> low, high, rest, aileronHeld, elevatorHeld;
    bool answered = WatchTravel(input, out, joystick, &low, &high) &&
                    ReadAtEnter(input, out, joystick,
                                "2. Let go of both sticks (leave the throttle as it is), then press Enter.", &rest) &&
                    ReadAtEnter(input, out, joystick, "3. Hold the aileron stick fully right, then press Enter.",
                                &aileronHeld) &&
                    ReadAtEnter(input, out, joystick,
                                "4. Hold the elevator stick fully back (towards you), then press Enter.",
                                &elevatorHeld);
    if (!answered)
        return StopWithNothingSaved(out, "");
    const char* control = "";
    StickFinding finding = FindStickAxes({low, high, rest, aileronHeld, elevatorHeld}, setup, &control);
    if (finding == STICKS_FOUND)
        return GO_ON;
    if (finding == STICK_HARDLY_MOVED)
        fprintf(out, "The %s stick hardly moved; is it on this joystick?\n", control);
    else
        fprintf(out, "The %s stick did not go far both ways in step 1.\n", control);
    fprintf(out, "Nothing saved; run zephyr --calibrate again.\n");
    return 1;
}
