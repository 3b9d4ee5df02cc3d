// The application shell: entry, window and OpenGL context, the main loop and
// frame timer, start-up and the pilot's controls.
#pragma once

#include <cstdint>

#include "flight/vector_math.h"
#include "platform/platform.h"

// Window and context, in static storage.
extern bool g_fullScreen;   // true until the user answers No to the full-screen question
extern bool g_fillPolygons; // filled polygons (true) or outlines; toggled by the left button
extern WindowHandle g_window;
extern InstanceHandle g_appInstance;
extern DeviceContextHandle g_deviceContext;
extern RenderContextHandle g_renderContext;
struct ClientRect { int32_t left, top, right, bottom; };
extern ClientRect g_clientRect;

// Camera record; the frame driver sets the views that are actually drawn.
struct Camera {
    Vector3 eye;
    Vector3 target;
    Vector3 up;
    Camera();
    void Place(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
               float upX, float upY, float upZ);
    void StepFrame(); // per frame: poll the keyboard, then tick the frame timer
};
extern Camera g_camera;

int WinMain(InstanceHandle instance, InstanceHandle previousInstance, char* commandLine, int showCommand);
// The entry's options; true when one was given and the program ends with *exitCode;
// false to fly, --no-sound having switched the sound off.
bool HandleCommandLine(int argc, char** argv, int* exitCode);
int RunMessageLoop();
void TickFrameTimer();
// The frame timer's own count, for a replay to start from the recorded one.
struct FrameTimerState {
    float framesThisSecond;
    float lastSecondMark;   // s
    float appliedClockRate; // the rate g_frameTime was last scaled for
};
FrameTimerState ReadFrameTimer();
void SetFrameTimer(const FrameTimerState& state);
void CloseDown();

WindowHandle OpenMainWindow(const char* title, int width, int height, bool fullScreen, InstanceHandle instance);
void EnterFullScreenMode();
bool ApplyPixelFormat(DeviceContextHandle deviceContext);
void CreateRenderContext(int width, int height);
void ResizeViewport(int width, int height);
// The perspective of the last viewport with another vertical field of view
// (degrees); the modelview matrix stays as it is, and selected.
void LoadPerspective(float fieldOfView);
intptr_t MainWindowProc(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);

void StartUp(WindowHandle window);
// The part of start-up that decides the flight, and all the settings search
// repeats: the aircraft at its launch point, the pylons placed, the settings
// file read and, racing, the race view and launch state.
void PrepareFlight();

// Game flags, all false at program start, set and cleared by the controls
// and by the judgement of a flight.
extern bool g_flying;           // a flight is in progress; motion is integrated only while set
extern bool g_launched;         // the aircraft has been launched at least once; never cleared
extern bool g_flightOver;       // the flight ended in a judged crash or landing
extern bool g_hudVisible;       // the instrument readouts are shown
extern bool g_joystickEnabled;  // joystick steering; keyboard stick keys ignored
extern bool g_raceClockRunning; // the race clock runs
extern int g_viewMode;          // 1 and 2: fixed eye points that follow the aircraft; 3: nose view
extern bool g_joystickLost;     // the steering joystick went away and paused the flight; L clears it
extern bool g_throttleCheck;    // L came with the throttle stick above idle: the launch waits for idle
// What the controls keep of the throttle stick from frame to frame, for the
// flight state a replay starts from (replay/).
struct ThrottleStickState {
    bool seen;    // a throttle position has come
    int position; // the last one, 0 idle
    bool keysHold; // the keys, not the stick, set the throttle now
    int heldAt;   // the stick's position when the keys took it
    int pad;      // a game pad's throttle stick as MSG_PADTHROTTLE gave it; -1 before one came
};
ThrottleStickState ReadThrottleStick();
void SetThrottleStick(const ThrottleStickState& state);

// Pilot controls: keys polled once a frame, joystick positions between frames.
void PollKeyboard();
void ApplyJoystickPosition(intptr_t packedPosition);
// A throttle stick's position, 0 idle to 65535 full. With joystick steering
// on it sets the throttle, unless keys 1 to 5 set it since the stick last
// moved by more than its dead zone.
void ApplyThrottlePosition(intptr_t position);
// A game pad's throttle stick (MSG_PADTHROTTLE's lParam). Held away from
// its rest with joystick steering on, it moves the throttle once a frame, and
// the throttle stays where it leaves it.
void ApplyPadThrottle(intptr_t position);
// Which stick of a game pad moves the throttle, for the screen's note on it;
// none until a pad's throttle position has come.
enum PadThrottle { PAD_THROTTLE_NONE, PAD_THROTTLE_LEFT_STICK, PAD_THROTTLE_RIGHT_STICK };
PadThrottle ReadPadThrottle();
// No throttle stick until its next position: the keys alone set the throttle.
void ForgetThrottleStick();
// The steering joystick went away: with joystick steering on, both stick
// inputs go back to rest and a flight in progress pauses, as P pauses it.
void LoseJoystick();
// The re-launch key: a new flight from the launch point of the game mode.
void Relaunch();
