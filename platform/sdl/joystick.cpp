// The real platform's joystick 1: the device joystick.ini names, else the
// first attached, opened when the window captures it and again whenever one
// is plugged in, turned into MSG_JOY1MOVE messages between frames. A device
// SDL knows as a game pad is read through its mapping, by stick.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "joystick_setup/joystick_setup.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

static SDL_Joystick* s_joystick;
static SDL_GameController* s_pad;   // s_joystick read through its game-pad mapping; none otherwise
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
static_assert(PAD_LEFT_X == SDL_CONTROLLER_AXIS_LEFTX && PAD_LEFT_Y == SDL_CONTROLLER_AXIS_LEFTY &&
                  PAD_RIGHT_X == SDL_CONTROLLER_AXIS_RIGHTX && PAD_RIGHT_Y == SDL_CONTROLLER_AXIS_RIGHTY,
              "a pad's axes are numbered as SDL numbers them");

// Rest maps to the centre, the ends of the travel to 0 and 65535, as the
// stick's deflection has it.
static int PositionOf(const JoystickAxis& axis, int reading, int centre, double deadZone)
{
    double deflection = StickDeflection(axis, reading, deadZone);
    if (deflection > 0)
        return centre + (int)std::lround(deflection * (POSITION_MAX - centre));
    return centre - (int)std::lround(-deflection * centre);
}

// Idle (the low end, within the dead zone) maps to 0, full to 65535, linearly.
static int ThrottlePositionOf(const JoystickAxis& axis, int reading)
{
    double share = (double)(reading - axis.minimum) / (axis.maximum - axis.minimum);
    if (axis.reversed)
        share = 1 - share;
    share = (share - STICK_DEAD_ZONE) / (1 - STICK_DEAD_ZONE);
    return (int)std::lround(std::fmin(1.0, std::fmax(0.0, share)) * POSITION_MAX);
}

// A pad's throttle stick, pushed up, pulled down or let go: the throttle
// moves at a pace set by how far, and stays where the stick leaves it. Up
// reads low, as on every pad.
static int PadThrottlePositionOf(int reading)
{
    double stick = -reading / (reading < 0 ? 32768.0 : 32767.0);
    double beyond = std::fabs(stick) - PAD_STICK_DEAD_ZONE;
    if (beyond <= 0)
        return PAD_THROTTLE_LET_GO;
    double deflection = std::fmin(1.0, beyond / (1 - PAD_STICK_DEAD_ZONE));
    if (stick > 0)
        return PAD_THROTTLE_LET_GO + (int)std::lround(deflection * (POSITION_MAX - PAD_THROTTLE_LET_GO));
    return PAD_THROTTLE_LET_GO - (int)std::lround(deflection * PAD_THROTTLE_LET_GO);
}

static std::string DeviceName(int index)
{
    const char* name = SDL_JoystickNameForIndex(index);
    return name ? name : "";
}

// Device `index`, flown as SetupForDevice says, with the file's axes checked
// against the device's own.
static void OpenJoystick(int index)
{
    std::string device = DeviceName(index);
    std::string note;
    s_setup = SetupForDevice(device, SDL_IsGameController(index), s_fileSetupRead ? &s_fileSetup : nullptr, &note);
    if (!note.empty())
        fprintf(stderr, "zephyr: %s: %s\n", note.c_str(),
                s_setup.padMode ? "its right stick steers" : "axes 0 and 1 steer");
    if (s_setup.padMode) {
        s_pad = SDL_GameControllerOpen(index);
        s_joystick = s_pad ? SDL_GameControllerGetJoystick(s_pad) : nullptr;
        if (s_joystick)
            WatchReportsOf(SDL_JoystickInstanceID(s_joystick), true);
        return;
    }
    s_joystick = SDL_JoystickOpen(index);
    if (!s_joystick)
        return;
    WatchReportsOf(SDL_JoystickInstanceID(s_joystick), false);
    if (!SetupFitsAxes(s_setup, SDL_JoystickNumAxes(s_joystick))) {
        fprintf(stderr, "zephyr: joystick.ini names an axis that \"%s\" does not have: axes 0 and 1 steer\n",
                device.c_str());
        s_setup = DefaultJoystickSetup();
    }
}

int FlownJoystick()
{
    if (!s_joystick)
        return -1;
    SDL_JoystickID id = SDL_JoystickInstanceID(s_joystick);
    for (int index = 0; index < SDL_NumJoysticks(); index++)
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            return index;
    return -1;
}

static void CloseJoystick()
{
    WatchReportsOf(-1, false);
    if (s_pad)
        SDL_GameControllerClose(s_pad);
    else if (s_joystick)
        SDL_JoystickClose(s_joystick);
    s_pad = nullptr;
    s_joystick = nullptr;
}

static int ReadAxis(int axis)
{
    if (s_pad)
        return SDL_GameControllerGetAxis(s_pad, (SDL_GameControllerAxis)axis);
    return SDL_JoystickGetAxis(s_joystick, axis);
}

static void ReadSetupFile()
{
    std::string path = JoystickSetupPath();
    std::string problem;
    s_fileSetupRead = ReadJoystickSetup(path, &s_fileSetup, &problem) == SETUP_READ;
    if (!s_fileSetupRead && !problem.empty())
        fprintf(stderr, "zephyr: %s: %s; passed over: a joystick flies with axes 0 and 1, a game pad with its right stick\n",
                path.c_str(), problem.c_str());
}

// The joystick the setup file names when it is attached, else the first.
static void OpenFlownJoystick()
{
    if (s_joystick)
        return;
    std::vector<std::string> names;
    for (int index = 0; index < SDL_NumJoysticks(); index++)
        names.push_back(DeviceName(index));
    int flown = ChooseFlownJoystick(names, s_fileSetup.device, s_fileSetupRead);
    if (flown >= 0)
        OpenJoystick(flown);
}

void TrackJoystickDevice(const SDL_JoyDeviceEvent& event)
{
    if (event.type == SDL_JOYDEVICEADDED) {
        if (s_joystickCaptured)
            OpenFlownJoystick();
        return;
    }
    if (s_joystick && event.which == SDL_JoystickInstanceID(s_joystick)) {
        CloseJoystick();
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
    if (s_setup.padMode)
        Enqueue(MSG_PADTHROTTLE, 0,
                PadThrottlePositionOf(ReadAxis(s_setup.throttle.axis)) |
                    (s_setup.padMode == 1 ? PAD_THROTTLE_ON_RIGHT : 0));
    else if (s_setup.hasThrottle)
        Enqueue(MSG_JOY1ZMOVE, 0, ThrottlePositionOf(s_setup.throttle, ReadAxis(s_setup.throttle.axis)));
    double deadZone = s_setup.padMode ? PAD_STICK_DEAD_ZONE : STICK_DEAD_ZONE;
    int x = PositionOf(s_setup.aileron, ReadAxis(s_setup.aileron.axis), X_CENTRE, deadZone);
    int y = PositionOf(s_setup.elevator, ReadAxis(s_setup.elevator.axis), Y_CENTRE, deadZone);
    Enqueue(MSG_JOY1MOVE, 0, PackWords(x, y));
    s_joystickMessageQueued = true;
}

static const struct {
    SDL_GameControllerButton sdl;
    PadButton button;
} PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_BUTTON_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_BUTTON_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_BUTTON_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_BUTTON_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, PAD_BUTTON_CHOOSE},       {SDL_CONTROLLER_BUTTON_B, PAD_BUTTON_BACK},
    {SDL_CONTROLLER_BUTTON_START, PAD_BUTTON_MENU},
};

// Only the pad that flies drives the menu, as only it steers.
void PostPadButton(const SDL_ControllerButtonEvent& event)
{
    if (!s_joystickCaptured || !s_pad || !WindowAlive() || event.which != SDL_JoystickInstanceID(s_joystick))
        return;
    for (const auto& pair : PAD_BUTTONS)
        if (pair.sdl == event.button)
            Enqueue(MSG_PADBUTTON, pair.button, 0);
}

void NoteJoystickMessageTaken() { s_joystickMessageQueued = false; }

int CountJoystickDevices() { return SDL_NumJoysticks(); }

bool CaptureJoystick(WindowHandle window)
{
    if (!IsLiveWindow(window))
        return false;
    s_joystickCaptured = true;
    LoadPadMappings();
    ReadSetupFile();
    CloseJoystick();
    OpenFlownJoystick();
    return s_joystick != nullptr;
}
