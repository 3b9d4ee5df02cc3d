// The real platform's joystick 1: the device joystick.ini names, else the
// first attached, opened when the window captures it and again whenever one
// is plugged in, turned into MSG_JOY1MOVE messages between frames.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "joystick_setup/joystick_setup.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

static SDL_Joystick* s_joystick;
static bool s_joystickCaptured;     // CaptureJoystick was called for our window
static bool s_joystickMessageQueued; // at most one MSG_JOY1MOVE waits in the queue
static uint32_t s_lastJoystickPost;  // ms, ReadDeviceMilliseconds time of the last MSG_JOY1MOVE

static JoystickSetup s_fileSetup; // from joystick.ini, read when the window captures the joystick
static bool s_fileSetupRead;
static JoystickSetup s_setup = DefaultJoystickSetup(); // what s_joystick flies with

static const uint32_t JOYSTICK_PERIOD = 10; // ms between joystick position messages

// Positions run 0..65535. The controls take the top 7 bits of x and the top 6
// of y, and the step that commands nothing covers x 32256..32767 and y
// 31744..32767. A stick at rest lands in the middle of that step, not on its
// edge: SDL's reading plus a plain offset would put it on 32768, the first
// step right and back.
static const int POSITION_MAX = 65535;
static const int X_CENTRE = 32512;
static const int Y_CENTRE = 32256;
// Readings this close to the rest, as a share of the travel on that side,
// count as the rest: a transmitter's gimbal comes back to within a percent or
// two of its centre, and its reading jitters by a few counts. That is under
// two of the aileron's 64 steps each way and one of the elevator's 32, so the
// stick keeps its feel.
static const double DEAD_ZONE = 0.03;

// Rest maps to the centre, the ends of the travel to 0 and 65535, from the
// edge of the dead zone: linearly at rate 100 and expo 0, with the expo's
// cubic blend and scaled by the rate otherwise. Readings past the ends count
// as the ends.
static int PositionOf(const JoystickAxis& axis, int reading, int centre)
{
    int offset = reading - axis.rest;
    bool high = offset > 0;
    double travel = high ? axis.maximum - axis.rest : axis.rest - axis.minimum;
    double dead = DEAD_ZONE * travel;
    double beyond = std::fabs((double)offset) - dead;
    if (beyond <= 0)
        return centre;
    double stick = std::fmin(1.0, beyond / (travel - dead));
    double expo = axis.expo / 100.0;
    double deflection = axis.rate / 100.0 * ((1 - expo) * stick + expo * stick * stick * stick);
    if (high != axis.reversed)
        return centre + (int)std::lround(deflection * (POSITION_MAX - centre));
    return centre - (int)std::lround(deflection * centre);
}

// Idle (the low end, within the dead zone) maps to 0, full to 65535, linearly.
static int ThrottlePositionOf(const JoystickAxis& axis, int reading)
{
    double share = (double)(reading - axis.minimum) / (axis.maximum - axis.minimum);
    if (axis.reversed)
        share = 1 - share;
    share = (share - DEAD_ZONE) / (1 - DEAD_ZONE);
    return (int)std::lround(std::fmin(1.0, std::fmax(0.0, share)) * POSITION_MAX);
}

// The file's setup when it was made for this joystick, else the defaults.
static void ChooseSetup()
{
    s_setup = DefaultJoystickSetup();
    if (!s_joystick || !s_fileSetupRead)
        return;
    const char* name = SDL_JoystickName(s_joystick);
    std::string device = name ? name : "";
    if (device != s_fileSetup.device) {
        fprintf(stderr, "zephyr: joystick.ini is for \"%s\", not \"%s\": axes 0 and 1 steer\n",
                s_fileSetup.device.c_str(), device.c_str());
        return;
    }
    int axes = SDL_JoystickNumAxes(s_joystick);
    if (s_fileSetup.aileron.axis >= axes || s_fileSetup.elevator.axis >= axes ||
        (s_fileSetup.hasThrottle && s_fileSetup.throttle.axis >= axes)) {
        fprintf(stderr, "zephyr: joystick.ini names an axis that \"%s\" does not have: axes 0 and 1 steer\n",
                device.c_str());
        return;
    }
    s_setup = s_fileSetup;
}

static void ReadSetupFile()
{
    std::string path = JoystickSetupPath();
    std::string problem;
    s_fileSetupRead = ReadJoystickSetup(path, &s_fileSetup, &problem) == SETUP_READ;
    if (!s_fileSetupRead && !problem.empty())
        fprintf(stderr, "zephyr: %s: %s; axes 0 and 1 steer\n", path.c_str(), problem.c_str());
}

// The joystick the setup file names when it is attached, else the first.
static void OpenFlownJoystick()
{
    if (s_joystick)
        return;
    std::vector<std::string> names;
    for (int index = 0; index < SDL_NumJoysticks(); index++) {
        const char* name = SDL_JoystickNameForIndex(index);
        names.push_back(name ? name : "");
    }
    int flown = ChooseFlownJoystick(names, s_fileSetup.device, s_fileSetupRead);
    if (flown < 0)
        return;
    s_joystick = SDL_JoystickOpen(flown);
    ChooseSetup();
}

void TrackJoystickDevice(const SDL_JoyDeviceEvent& event)
{
    if (event.type == SDL_JOYDEVICEADDED) {
        if (s_joystickCaptured)
            OpenFlownJoystick();
        return;
    }
    if (s_joystick && event.which == SDL_JoystickInstanceID(s_joystick)) {
        SDL_JoystickClose(s_joystick);
        s_joystick = nullptr;
        if (s_joystickCaptured && WindowAlive())
            Enqueue(MSG_JOY1LOST, 0, 0);
        OpenFlownJoystick();
    }
}

// One position message per period, and never more than one waiting, so the
// queue still runs dry and frames keep coming.
void PostJoystickPosition()
{
    if (!s_joystickCaptured || !s_joystick || !WindowAlive() || s_joystickMessageQueued)
        return;
    uint32_t now = ReadDeviceMilliseconds();
    if (now - s_lastJoystickPost < JOYSTICK_PERIOD)
        return;
    s_lastJoystickPost = now;
    // Ahead of the stick position, whose taking clears the flag for both.
    if (s_setup.hasThrottle)
        Enqueue(MSG_JOY1ZMOVE, 0,
                ThrottlePositionOf(s_setup.throttle, SDL_JoystickGetAxis(s_joystick, s_setup.throttle.axis)));
    int x = PositionOf(s_setup.aileron, SDL_JoystickGetAxis(s_joystick, s_setup.aileron.axis), X_CENTRE);
    int y = PositionOf(s_setup.elevator, SDL_JoystickGetAxis(s_joystick, s_setup.elevator.axis), Y_CENTRE);
    Enqueue(MSG_JOY1MOVE, 0, PackWords(x, y));
    s_joystickMessageQueued = true;
}

void NoteJoystickMessageTaken() { s_joystickMessageQueued = false; }

int CountJoystickDevices() { return SDL_NumJoysticks(); }

bool CaptureJoystick(WindowHandle window)
{
    if (!IsLiveWindow(window))
        return false;
    s_joystickCaptured = true;
    ReadSetupFile();
    if (s_joystick) {
        SDL_JoystickClose(s_joystick);
        s_joystick = nullptr;
    }
    OpenFlownJoystick();
    return s_joystick != nullptr;
}
