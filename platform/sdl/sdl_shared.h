// What the real platform's files share with each other; never included by
// the core. Each SDL-side file keeps the rest of its state to itself.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "platform/devices.h"
#include "platform/joystick_reading.h"

// The one window. Its record outlives the SDL window, so a handle the program
// still holds after the window was destroyed stays safe to pass back.
struct PlatformWindow {
    SDL_Window* sdl; // none once destroyed
    int x, y;        // screen pixels: where the outer top-left corner was asked to be
    bool fullScreen; // made full screen, over a switched mode or scaled
};
extern PlatformWindow g_sdlWindow; // made in window.cpp, destroyed in events.cpp

bool WindowAlive();                   // our one window exists
bool IsLiveWindow(WindowHandle window); // the handle is our window, and it exists
// Runs the registered window procedure at once, as Win32's SendMessage does.
intptr_t SendToWindow(uint32_t id, uintptr_t wParam, intptr_t lParam);
// lParam of size and mouse messages: low 16 bits x or width, high 16 bits y or height.
intptr_t PackWords(int low, int high);
intptr_t PackedDrawableSize(); // our window's drawable size, packed as for MSG_SIZE
void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam); // a message for our window

// An X server now and then refuses a connection opened just after another
// client closed one; connecting, and showing a box, is tried this often, this
// far apart.
static const int CONNECT_ATTEMPTS = 3;
static const Uint32 CONNECT_RETRY_DELAY = 50; // ms

// X11, reached through the libX11 that SDL's driver loads.
void* FindX11Function(const char* name); // null where libX11 or the function is missing
void InstallXErrorHandler();
void ForgetXError();       // before a call whose X errors matter
const char* LastXError();  // the last X protocol error since ForgetXError; empty while none
void SetX11WindowClass(SDL_Window* window, const std::string& className);
unsigned long X11WindowId(SDL_Window* window); // 0 where the window is not an X11 one
bool X11HasFocus(SDL_Window* window);           // the window has the keyboard focus now
std::string X11ScreenOfWindow(unsigned long id); // DISPLAY for the window's screen; empty where unknown
// The X event is the news that another client destroyed the window.
bool IsX11WindowDestroyed(const SDL_SysWMmsg& message, SDL_Window* window);

// The jobs the program's binary does in a process of its own, each
// started with a private option: showing a message box, trying Wayland.
// Each returns at once when the arguments are not its own.
void RunBoxHelper(int argc, char** argv);
void RunWaylandProbe(int argc, char** argv);
// Whether SDL's Wayland video starts on WAYLAND_DISPLAY, tried by such a
// process within a short time limit; where not, WHY says what happened.
bool WaylandVideoStarts(std::string* why);

// Y and N pressed in a question box (SDL's own box knows only Return and
// Escape). Started before the box's process, so that its window is seen from
// its creation: the descriptor (-1 where no X display can be watched) turns
// readable when there is something to look at, and TakeBoxKeyAnswer then
// gives ANSWER_YES, ANSWER_NO, or 0 while neither key was pressed.
int StartBoxKeyWatch(const char* caption);
int TakeBoxKeyAnswer();
void StopBoxKeyWatch();

// OpenGL: the context is made with the window, so that a display without
// OpenGL fails at once and says why on standard error. With SCALED_PICTURE
// the program's picture, that size, is scaled to the screen (see below).
bool MakeGlContextEarly(SDL_Window* window, const SDL_Point* scaledPicture);

// Full screen on a display that only scales (Wayland, XWayland): the
// program draws into a picture of its asked-for size, which is scaled up into
// the middle of the screen at its own shape. Started with the context
// current; false where OpenGL has no framebuffer objects. While it runs, the
// window's size is the picture's, and its points are turned into the picture's.
bool OnWayland();
// Whether the X server has XWayland's own extension, which its newer
// releases have where their outputs no longer say XWAYLAND.
bool XServerIsXWayland();
bool StartScaledPicture(int width, int height);
void StopScaledPicture();
bool ScalingPicture();
void ScaledPictureSize(int* width, int* height);
void BindScaledPicture();                   // the program draws into the picture from here on
void PresentScaledPicture(SDL_Window* window); // before the buffer swap
void WindowToPicture(SDL_Window* window, int* x, int* y);
extern const char* const WHAT_TO_CHECK_FOR_GL; // the advice after every OpenGL failure

// Joystick, called by the message queue.
void TrackJoystickDevice(const SDL_JoyDeviceEvent& event); // plugged in or pulled out
void PostJoystickPosition();     // queues a position when one is due
void PostPadButton(const SDL_ControllerButtonEvent& event); // a flying pad's menu button as MSG_PADBUTTON
void NoteJoystickMessageTaken(); // the waiting position message left the queue
// The device whose reports WatchJoystickReports keeps: its instance id (-1
// for none), and whether its reports are a game pad's sticks.
void WatchReportsOf(SDL_JoystickID id, bool pad);
// Adds the pilot's gamecontrollerdb.txt, when there is one, to SDL's mappings.
void LoadPadMappings();

// Sound, called by the message queue: a device that went away, ours or another.
void NoteSoundDeviceRemoved(const SDL_AudioDeviceEvent& event);

// Stop signals (SIGINT, SIGTERM, SIGHUP), caught from OpenPlatform on, but
// for those the program was started with ignored.
void CatchStopSignals();
void LetStopSignalsEndAtOnce(bool atOnce); // while nothing needs undoing: a signal ends the process
void AddStopSignals(sigset_t* signals);    // fills the set with those caught, for a child that takes their default

// Frames while the window is minimised or hidden: milliseconds to wait before
// the next one, given the clock now and when the last one was presented.
uint32_t HiddenFrameWait(uint32_t now, uint32_t lastFrame);
// The same for frames PERIOD milliseconds apart.
uint32_t FrameWait(uint32_t now, uint32_t lastFrame, uint32_t period);

// The program's icon, made from its SVG icon at build time: RGBA bytes, top row first.
extern const int WINDOW_ICON_SIDE;
extern const unsigned char WINDOW_ICON_RGBA[];
