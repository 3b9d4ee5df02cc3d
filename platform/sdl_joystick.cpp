// The real platform's joystick 1: the first attached device, opened when the
// window captures it and again whenever one is plugged in, turned into
// MSG_JOY1MOVE messages between frames.
#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl_shared.h"

static SDL_Joystick* s_joystick;
static bool s_joystickCaptured;     // CaptureJoystick was called for our window
static bool s_joystickMessageQueued; // at most one MSG_JOY1MOVE waits in the queue
static uint32_t s_lastJoystickPost;  // ms, ReadMilliseconds time of the last MSG_JOY1MOVE

static const uint32_t JOYSTICK_PERIOD = 10; // ms between joystick position messages
static const int AXIS_OFFSET = 32768;       // SDL axes run -32768..32767, ours 0..65535

static void OpenFirstJoystick()
{
    if (!s_joystick && SDL_NumJoysticks() > 0)
        s_joystick = SDL_JoystickOpen(0);
}

void TrackJoystickDevice(const SDL_JoyDeviceEvent& event)
{
    if (event.type == SDL_JOYDEVICEADDED) {
        if (s_joystickCaptured)
            OpenFirstJoystick();
        return;
    }
    if (s_joystick && event.which == SDL_JoystickInstanceID(s_joystick)) {
        SDL_JoystickClose(s_joystick);
        s_joystick = nullptr;
        OpenFirstJoystick();
    }
}

// One position message per period, and never more than one waiting, so the
// queue still runs dry and frames keep coming.
void PostJoystickPosition()
{
    if (!s_joystickCaptured || !s_joystick || !WindowAlive() || s_joystickMessageQueued)
        return;
    uint32_t now = ReadMilliseconds();
    if (now - s_lastJoystickPost < JOYSTICK_PERIOD)
        return;
    s_lastJoystickPost = now;
    int x = SDL_JoystickGetAxis(s_joystick, 0) + AXIS_OFFSET;
    int y = SDL_JoystickGetAxis(s_joystick, 1) + AXIS_OFFSET;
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
    OpenFirstJoystick();
    return s_joystick != nullptr;
}
