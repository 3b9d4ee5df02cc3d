// Which axes the pilot's moves showed to be the sticks and the throttle, the
// same for --calibrate in the terminal and the set-up in the window.
#include <algorithm>
#include <cstdlib>

#include "joystick_setup/joystick_setup.h"

int FurthestAxis(const std::vector<int>& to, const std::vector<int>& from, const std::vector<int>& skip,
                 int* distance)
{
    int best = -1;
    *distance = 0;
    for (size_t axis = 0; axis < to.size() && axis < from.size(); axis++) {
        int moved = abs(to[axis] - from[axis]);
        if (std::find(skip.begin(), skip.end(), (int)axis) == skip.end() && moved > *distance) {
            best = (int)axis;
            *distance = moved;
        }
    }
    return best;
}

static JoystickAxis AxisFrom(int axis, const StickMoves& moves, const std::vector<int>& held)
{
    if (axis < 0)
        return {axis, 0, 0, 0, false, RATE_MAX, EXPO_MIN};
    return {axis, moves.low[axis], moves.rest[axis], moves.high[axis], held[axis] < moves.rest[axis], RATE_MAX,
            EXPO_MIN};
}

// The stick must have been held well out to one side, and each side must
// have a real travel, or the file would be one the reader refuses.
static StickFinding CheckAxis(const JoystickAxis& axis, int distance)
{
    if (axis.axis < 0 || distance < MIN_SIDE_TRAVEL)
        return STICK_HARDLY_MOVED;
    if (axis.rest - axis.minimum < MIN_SIDE_TRAVEL || axis.maximum - axis.rest < MIN_SIDE_TRAVEL)
        return STICK_NOT_BOTH_WAYS;
    return STICKS_FOUND;
}

StickFinding FindStickAxes(const StickMoves& moves, JoystickSetup* setup, const char** control)
{
    size_t axes = moves.rest.size();
    if (moves.low.size() < axes || moves.high.size() < axes || moves.aileronHeld.size() < axes ||
        moves.elevatorHeld.size() < axes) {
        *control = "aileron";
        return STICK_HARDLY_MOVED; // the joystick went away between the steps
    }
    int aileronDistance = 0, elevatorDistance = 0;
    int aileron = FurthestAxis(moves.aileronHeld, moves.rest, {}, &aileronDistance);
    int elevator = FurthestAxis(moves.elevatorHeld, moves.rest, {aileron}, &elevatorDistance);
    setup->aileron = AxisFrom(aileron, moves, moves.aileronHeld);
    setup->elevator = AxisFrom(elevator, moves, moves.elevatorHeld);
    StickFinding finding = CheckAxis(setup->aileron, aileronDistance);
    *control = "aileron";
    if (finding != STICKS_FOUND)
        return finding;
    *control = "elevator";
    return CheckAxis(setup->elevator, elevatorDistance);
}

bool FindThrottleAxis(const std::vector<int>& idle, const std::vector<int>& full, const JoystickSetup& sticks,
                      JoystickAxis* throttle)
{
    int distance = 0;
    int best = FurthestAxis(full, idle, {sticks.aileron.axis, sticks.elevator.axis}, &distance);
    if (best < 0 || distance < MIN_SIDE_TRAVEL)
        return false;
    *throttle = {best, std::min(idle[best], full[best]), 0, std::max(idle[best], full[best]), full[best] < idle[best],
                 RATE_MAX, EXPO_MIN};
    return true;
}
