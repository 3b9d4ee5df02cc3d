// A device set up in the window, step by step as --calibrate asks in the
// terminal, and found by the same rules: a game pad's mode, or a
// transmitter's sticks round their ends, let go, the aileron held right, the
// elevator held back, then the throttle at idle and at full.
#include <algorithm>

#include "radio/radio_local.h"

// Walks one attached device through its set-up and gathers what the pilot's sticks read at each
// stage. StartSetUp records the device, then sends a game pad to its mode screen and anything else
// on to StartSticks. FollowSetUp widens the travel from frame to frame while TakeStep moves from
// step to step, storing a snapshot of the axes at most of them. All of them work on page.setUp,
// and an ending goes through Found, where an empty problem means there is a setup to save.
static const size_t THROTTLE_AXES = 3; // a throttle needs an axis besides the sticks'

// Returns a reference into page.devices, or to a lasting empty list when the index is out of
// range, so it holds only until the devices are next changed.
static const std::vector<int>& AxesNow(const ControlsPage& page)
{
    static const std::vector<int> NONE;
    const SetUp& setUp = page.setUp;
    if (setUp.device < 0 || setUp.device >= (int)page.devices.size())
        return NONE;
    return page.devices[setUp.device].axes;
}

static void Found(ControlsPage& page, const std::string& problem)
{
    page.setUp.problem = problem;
    page.screen = SCREEN_FOUND;
    page.selected = 0;
}

void StartSetUp(ControlsPage& page, int device)
{
    const AttachedDevice& attached = page.devices[device];
    page.setUp = SetUp();
    page.setUp.device = device;
    page.setUp.name = attached.name;
    page.setUp.gamePad = attached.gamePad;
    page.setUp.found = DefaultJoystickSetup();
    page.setUp.found.device = attached.name;
    if (attached.gamePad) {
        page.screen = SCREEN_PAD_MODE;
        page.selected = 0;
        return;
    }
    StartSticks(page);
}

// Also the way to begin again: the device and its name stay, while the moves, the problem and
// anything found earlier are reset.
void StartSticks(ControlsPage& page)
{
    SetUp& setUp = page.setUp;
    setUp.step = STEP_TRAVEL;
    setUp.moves = StickMoves();
    // Both extremes start from the present readings, so they only hold values the axis gave: one
    // starting at 200 and moved to -30000 and 31000 ends with exactly those two.
    setUp.moves.low = setUp.moves.high = AxesNow(page);
    setUp.problem.clear();
    setUp.found = DefaultJoystickSetup();
    setUp.found.device = setUp.name;
    page.screen = SCREEN_STEP;
    page.selected = 0;
    // Checked last, because Found must replace the step screen set just above.
    if (AxesNow(page).size() < 2)
        Found(page, "Joystick " + std::to_string(setUp.device) + " needs at least two axes.");
}

void FollowSetUp(ControlsPage& page)
{
    SetUp& setUp = page.setUp;
    // The name is compared as well as the index, since a device unplugged earlier in the list can
    // leave another one at this index.
    bool there = setUp.device < (int)page.devices.size() && page.devices[setUp.device].name == setUp.name;
    if (!there) {
        Found(page, (setUp.name.empty() ? std::string("The joystick") : setUp.name) + " went away.");
        return;
    }
    const std::vector<int>& now = AxesNow(page);
    // The extremes widen only during the travel step, and only while the axis count matches, as
    // the loop indexes low and high by the present axes.
    if (page.screen != SCREEN_STEP || setUp.step != STEP_TRAVEL || now.size() != setUp.moves.low.size())
        return;
    for (size_t axis = 0; axis < now.size(); axis++) {
        setUp.moves.low[axis] = std::min(setUp.moves.low[axis], now[axis]);
        setUp.moves.high[axis] = std::max(setUp.moves.high[axis], now[axis]);
    }
}

// Runs once the rest and both held readings are in. With two axes the set-up ends here as found;
// with three or more it goes on to the throttle.
static void FindSticksOf(ControlsPage& page)
{
    SetUp& setUp = page.setUp;
    const char* control = "";
    StickFinding finding = FindStickAxes(setUp.moves, &setUp.found, &control);
    if (finding == STICK_HARDLY_MOVED)
        Found(page, std::string("The ") + control + " stick hardly moved; is it on this joystick?");
    else if (finding == STICK_NOT_BOTH_WAYS)
        Found(page, std::string("The ") + control + " stick did not go far both ways in step 1.");
    else if (AxesNow(page).size() >= THROTTLE_AXES)
        setUp.step = STEP_THROTTLE_IDLE;
    else
        Found(page, "");
}

void TakeStep(ControlsPage& page, bool noThrottle)
{
    SetUp& setUp = page.setUp;
    const std::vector<int>& now = AxesNow(page);
    switch (setUp.step) {
    case STEP_TRAVEL:
        setUp.step = STEP_REST;
        break;
    case STEP_REST:
        setUp.moves.rest = now;
        setUp.step = STEP_AILERON_RIGHT;
        break;
    case STEP_AILERON_RIGHT:
        setUp.moves.aileronHeld = now;
        setUp.step = STEP_ELEVATOR_BACK;
        break;
    case STEP_ELEVATOR_BACK:
        setUp.moves.elevatorHeld = now;
        FindSticksOf(page);
        break;
    case STEP_THROTTLE_IDLE:
        if (noThrottle) {
            setUp.found.hasThrottle = false;
            Found(page, "");
            break;
        }
        setUp.idle = now;
        setUp.step = STEP_THROTTLE_FULL;
        break;
    case STEP_THROTTLE_FULL:
        setUp.full = now;
        // The setup found so far is passed in too, so this has to come after the sticks' axes are
        // known.
        setUp.found.hasThrottle = FindThrottleAxis(setUp.idle, setUp.full, setUp.found, &setUp.found.throttle);
        Found(page, setUp.found.hasThrottle ? "" : "The throttle stick hardly moved; is it on this joystick?");
        break;
    }
    page.selected = 0;
}

const char* StepInstruction(SetUpStep step)
{
    switch (step) {
    case STEP_TRAVEL:
        return "1. Move both sticks to every end of their travel, round and round, then choose Next.";
    case STEP_REST:
        return "2. Let go of both sticks (leave the throttle as it is), then choose Next.";
    case STEP_AILERON_RIGHT:
        return "3. Hold the aileron stick fully right, then choose Next.";
    case STEP_ELEVATOR_BACK:
        return "4. Hold the elevator stick fully back (towards you), then choose Next.";
    case STEP_THROTTLE_IDLE:
        return "5. Move the throttle stick to idle (fully down), then choose Next.";
    case STEP_THROTTLE_FULL:
        return "6. Move the throttle stick to full (fully up), then choose Next.";
    }
    return "";
}
