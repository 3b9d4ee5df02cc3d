// Pilot controls: held keys polled once a frame, joystick positions as they
// arrive between frames.
#include <cstdlib>

#include "aids/aids.h"
#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/platform.h"

bool g_flying;
bool g_launched;
bool g_flightOver;
bool g_hudVisible;
bool g_joystickEnabled;
bool g_raceClockRunning;
int g_viewMode = 1;
bool g_joystickLost;
bool g_throttleCheck;

static const int THROTTLE_FULL = 65535;
static const int PAD_THROTTLE_FULL_UP = 65535;
// A throttle stick that moves by more than this (3 % of its travel, its dead
// zone) takes the throttle back from the keys.
static const int THROTTLE_DEAD_ZONE = THROTTLE_FULL * 3 / 100;

static bool s_throttleStickSeen; // a throttle position has come
static int s_throttleStick;      // the last throttle position, 0 idle
static bool s_keysHoldThrottle;  // the keys, not the stick, set the throttle now
static int s_throttleHeldAt;     // the stick's position when the keys took it
// A game pad's throttle stick as MSG_PADTHROTTLE gives it; NO_PAD_THROTTLE
// until one comes.
static const int NO_PAD_THROTTLE = -1;
static int s_padThrottle = NO_PAD_THROTTLE;
// From idle to full, or back, in this long with the pad's throttle stick
// held all the way: quick enough for a go-around, slow enough to set by feel.
static const float PAD_THROTTLE_SWEEP = 2.0f; // s

// The one writer of the throttle: no key, stick or pad sets it outside 0 to full.
static void SetThrust(Aircraft& aircraft, float thrust)
{
    aircraft.thrust = thrust < 0 ? 0 : thrust > g_fullThrust ? g_fullThrust : thrust;
}

// Real transmitters refuse to start with the throttle open; so does the launch.
static bool ThrottleStickOpen() { return g_joystickEnabled && s_throttleStickSeen && s_throttleStick > 0; }

static void TakeThrottleForKeys()
{
    s_keysHoldThrottle = true;
    s_throttleHeldAt = s_throttleStick;
}

// A pad's throttle stick moves the throttle, at the flight's own pace, so a
// slow-motion or replayed flight moves it as it was moved; the keys still set
// it outright, and the stick goes on from there.
static void MovePadThrottle(Aircraft& aircraft)
{
    int position = s_padThrottle & 0xFFFF;
    if (!g_joystickEnabled || s_padThrottle == NO_PAD_THROTTLE || position == PAD_THROTTLE_LET_GO)
        return;
    int travel = position > PAD_THROTTLE_LET_GO ? PAD_THROTTLE_FULL_UP - PAD_THROTTLE_LET_GO : PAD_THROTTLE_LET_GO;
    float deflection = (float)(position - PAD_THROTTLE_LET_GO) / travel;
    SetThrust(aircraft, aircraft.thrust + deflection * g_fullThrust * g_frameTime / PAD_THROTTLE_SWEEP);
}

// Key rows in the order they are examined; a later row wins when two held
// keys write the same value. The elevator is not symmetric on purpose.
void PollKeyboard()
{
    Aircraft& aircraft = g_aircraft;
    // Read once: J and K act on the arrow keys from the next frame on.
    bool keyboardSteering = !g_joystickEnabled;

    if (keyboardSteering && KeyHeld(KEY_NOSE_DOWN))
        aircraft.elevatorInput = -26 * aircraft.elevatorRate;
    if (keyboardSteering && KeyHeld(KEY_NOSE_UP))
        aircraft.elevatorInput = 22 * aircraft.elevatorRate;
    if (keyboardSteering && KeyHeld(KEY_ROLL_LEFT))
        aircraft.aileronInput = -40 * aircraft.aileronRate;
    if (keyboardSteering && KeyHeld(KEY_ROLL_RIGHT))
        aircraft.aileronInput = 40 * aircraft.aileronRate;
    bool throttleKey = false;
    const struct {
        KeyAction key;
        float share;
    } THROTTLE_KEYS[] = {{KEY_THROTTLE_OFF, 0}, {KEY_THROTTLE_40, 0.4f}, {KEY_THROTTLE_60, 0.6f},
                         {KEY_THROTTLE_80, 0.8f}, {KEY_THROTTLE_FULL, 1}};
    MovePadThrottle(aircraft);
    for (const auto& step : THROTTLE_KEYS)
        if (KeyHeld(step.key)) {
            SetThrust(aircraft, g_fullThrust * step.share);
            throttleKey = true;
        }
    if (throttleKey)
        TakeThrottleForKeys();
    if (KeyHeld(KEY_SHOW_READOUTS))
        g_hudVisible = true;
    if (KeyHeld(KEY_HIDE_READOUTS))
        g_hudVisible = false;
    if (!g_joystickEnabled)
        g_throttleCheck = false;
    bool launchKey = KeyHeld(KEY_LAUNCH);
    if (launchKey && !g_launched && ThrottleStickOpen())
        g_throttleCheck = true;
    else if (launchKey || (g_throttleCheck && !ThrottleStickOpen())) {
        g_throttleCheck = false;
        g_joystickLost = false;
        g_flying = true;
        g_launched = true;
        g_raceClockRunning = true;
    }
    if (KeyHeld(KEY_PAUSE)) {
        g_throttleCheck = false;
        g_flying = false;
        g_raceClockRunning = false;
    }
    if (KeyHeld(KEY_RELAUNCH))
        Relaunch();
    if (KeyHeld(KEY_VIEW_1))
        g_viewMode = 1;
    if (KeyHeld(KEY_VIEW_2))
        g_viewMode = 2;
    if (KeyHeld(KEY_VIEW_3))
        g_viewMode = 3;
    if (KeyHeld(KEY_TRIM_NOSE_UP))
        aircraft.elevatorTrim = aircraft.elevatorTrim + 0.1f;
    if (KeyHeld(KEY_TRIM_NOSE_DOWN))
        aircraft.elevatorTrim = aircraft.elevatorTrim - 0.1f;
    if (KeyHeld(KEY_JOYSTICK_STEERING))
        g_joystickEnabled = true;
    if (KeyHeld(KEY_KEYBOARD_STEERING))
        g_joystickEnabled = false;
    PollAidKeys();
}

// Back to the launch point of the game mode. Also marks the aircraft launched
// (so its attitude follows the flight), stops the old turn rates, and in a
// race forgets the pylons' roundings so no lap comes free.
void Relaunch()
{
    WriteFreeFlightRelaunchState(g_aircraft);
    if (g_raceMode == 1) {
        WriteRaceLaunchState(g_aircraft);
        g_raceStartTime = (float)(ReadMilliseconds() * 0.001f);
        for (Pylon& pylon : g_pylons) {
            pylon.armed = false;
            pylon.rounded = false;
        }
    }
    if (g_raceMode == GAME_MODE_COURSE)
        RestartLesson();
    StopTurning(g_aircraft);
    LaunchIntoTheWeather(g_aircraft);
    ResetTrainer();
    SnapFieldOfView();
    g_flying = true;
    g_launched = true;
    g_raceClockRunning = true;
    g_laps = 0;
    g_flightOver = false;
    g_joystickLost = false;
}

// Stick centre is step 63 of x and 31 of y; stick left and forward are negative.
void ApplyJoystickPosition(intptr_t packedPosition)
{
    uint32_t x = (uint32_t)packedPosition & 0xFFFF;
    uint32_t y = ((uint32_t)packedPosition >> 16) & 0xFFFF;
    int xStep = (int)(x >> 9);
    int yStep = (int)(y >> 10);
    if (!g_joystickEnabled)
        return;
    g_aircraft.aileronInput = (float)(xStep - 63) * 0.55f * g_aircraft.aileronRate;
    g_aircraft.elevatorInput = (float)(yStep - 31) * 0.75f * g_aircraft.elevatorRate;
}

// Nobody is at the controls: the model must not keep rolling or diving on
// the last reading the stick gave.
void LoseJoystick()
{
    ForgetThrottleStick();
    if (!g_joystickEnabled)
        return;
    ClearControlInputs(g_aircraft);
    if (!g_flying)
        return;
    g_flying = false;
    g_raceClockRunning = false;
    g_joystickLost = true;
}

void ApplyThrottlePosition(intptr_t position)
{
    s_throttleStick = (int)(position & 0xFFFF);
    s_throttleStickSeen = true;
    if (!g_joystickEnabled) {
        TakeThrottleForKeys();
        return;
    }
    // In 64 bits: a damaged recording's start may hold any int where the stick was held.
    if (s_keysHoldThrottle && std::llabs((long long)s_throttleStick - s_throttleHeldAt) <= THROTTLE_DEAD_ZONE)
        return;
    s_keysHoldThrottle = false;
    SetThrust(g_aircraft, g_fullThrust * (float)s_throttleStick / THROTTLE_FULL);
}

bool ApplyDeviceMessage(uint32_t id, intptr_t lParam)
{
    switch (id) {
    case MSG_JOY1MOVE:
        ApplyJoystickPosition(lParam);
        return true;
    case MSG_JOY1ZMOVE:
        ApplyThrottlePosition(lParam);
        return true;
    case MSG_JOY1LOST:
        LoseJoystick();
        return true;
    case MSG_PADTHROTTLE:
        ApplyPadThrottle(lParam);
        return true;
    }
    return false;
}

void ApplyPadThrottle(intptr_t position) { s_padThrottle = (int)(position & (PAD_THROTTLE_ON_RIGHT | 0xFFFF)); }

PadThrottle ReadPadThrottle()
{
    if (s_padThrottle == NO_PAD_THROTTLE)
        return PAD_THROTTLE_NONE;
    return (s_padThrottle & PAD_THROTTLE_ON_RIGHT) ? PAD_THROTTLE_RIGHT_STICK : PAD_THROTTLE_LEFT_STICK;
}

ThrottleStickState ReadThrottleStick()
{
    return {s_throttleStickSeen, s_throttleStick, s_keysHoldThrottle, s_throttleHeldAt, s_padThrottle};
}

void SetThrottleStick(const ThrottleStickState& state)
{
    s_throttleStickSeen = state.seen;
    s_throttleStick = state.position;
    s_keysHoldThrottle = state.keysHold;
    s_throttleHeldAt = state.heldAt;
    s_padThrottle = state.pad;
}

void ForgetThrottleStick()
{
    s_throttleStickSeen = false;
    s_throttleStick = 0;
    s_keysHoldThrottle = false;
    s_throttleHeldAt = 0;
    s_padThrottle = NO_PAD_THROTTLE;
    g_throttleCheck = false;
}
