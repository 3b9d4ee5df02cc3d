// Steps 1 to 4 of --calibrate: the sticks round every end of their travel,
// let go, then the aileron stick held right and the elevator stick held
// back; the axis each hold moved furthest is that stick's.
#include <algorithm>
#include <cstdlib>

#include "app/joystick_tools_local.h"
#include "platform/joystick_reading.h"

std::vector<int> ReadAxes(int joystick)
{
    JoystickReading reading;
    return ReadJoystick(joystick, &reading) ? reading.axes : std::vector<int>();
}

int FurthestAxis(const std::vector<int>& to, const std::vector<int>& from, std::initializer_list<int> skip,
                 int* distance)
{
    int best = -1;
    *distance = 0;
    for (size_t axis = 0; axis < to.size(); axis++) {
        int moved = abs(to[axis] - from[axis]);
        if (std::find(skip.begin(), skip.end(), (int)axis) == skip.end() && moved > *distance) {
            best = (int)axis;
            *distance = moved;
        }
    }
    return best;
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

static JoystickAxis AxisFrom(int axis, const std::vector<int>& low, const std::vector<int>& high,
                             const std::vector<int>& rest, const std::vector<int>& held)
{
    if (axis < 0)
        return {axis, 0, 0, 0, false, RATE_MAX, EXPO_MIN};
    return {axis, low[axis], rest[axis], high[axis], held[axis] < rest[axis], RATE_MAX, EXPO_MIN};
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
    int aileronDistance = 0, elevatorDistance = 0;
    int aileron = FurthestAxis(aileronHeld, rest, {}, &aileronDistance);
    int elevator = FurthestAxis(elevatorHeld, rest, {aileron}, &elevatorDistance);
    setup->aileron = AxisFrom(aileron, low, high, rest, aileronHeld);
    setup->elevator = AxisFrom(elevator, low, high, rest, elevatorHeld);
    if (!CheckAxis(out, "aileron", setup->aileron, aileronDistance) ||
        !CheckAxis(out, "elevator", setup->elevator, elevatorDistance)) {
        fprintf(out, "Nothing saved; run zephyr --calibrate again.\n");
        return 1;
    }
    return GO_ON;
}
