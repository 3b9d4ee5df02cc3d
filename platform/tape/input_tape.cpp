// The input tape: IsKeyDown, ReadMilliseconds and TakeMessage for both
// backends. Live, it passes the devices' answers on and keeps those a frame
// got; played, it gives a frame the answers kept before, so that the frame's
// code cannot tell a replay from the flight.
#include "platform/devices.h"
#include "platform/tape/tape.h"

static bool s_inFrame;               // between StartFrameInput and EndFrameInput
static const FrameInput* s_played;   // the frame being played, or null for a live one
static const HeldKeys* s_keys;       // a live frame's keys instead of the keyboard's, or null
static bool s_replaying;             // the last frame was played: live joystick positions are dropped
static int s_clockReadings;          // ReadMilliseconds answers given in this played frame
static uint32_t s_lastClockAnswer;   // ms
static FrameInput s_heard;           // what this frame was answered
static int s_joystickWaiting;        // joystick messages taken since the last frame, for the next one
static uint32_t s_joystickId[TAPE_JOYSTICK_MOVES];
static uint32_t s_joystick[TAPE_JOYSTICK_MOVES];

void StartFrameInput(const FrameInput* played, const HeldKeys* keys)
{
    s_inFrame = true;
    s_played = played;
    s_keys = played ? nullptr : keys;
    s_replaying = played != nullptr;
    s_clockReadings = 0;
    s_heard = FrameInput();
    if (played) {
        s_heard.joystickCount = played->joystickCount;
        for (int i = 0; i < played->joystickCount; ++i) {
            s_heard.joystickId[i] = played->joystickId[i];
            s_heard.joystick[i] = played->joystick[i];
        }
    } else {
        s_heard.joystickCount = s_joystickWaiting;
        for (int i = 0; i < s_joystickWaiting; ++i) {
            s_heard.joystickId[i] = s_joystickId[i];
            s_heard.joystick[i] = s_joystick[i];
        }
    }
    s_joystickWaiting = 0;
}

const FrameInput& EndFrameInput()
{
    s_inFrame = false;
    s_played = nullptr;
    s_keys = nullptr;
    return s_heard;
}

static bool KeyBit(const FrameInput& input, int virtualKey)
{
    return (input.keysDown[virtualKey / 64] >> (virtualKey % 64)) & 1;
}

bool IsKeyDown(int virtualKey)
{
    bool taped = virtualKey >= 0 && virtualKey < TAPE_KEY_WORDS * 64;
    bool down = s_played ? taped && KeyBit(*s_played, virtualKey)
                : s_keys ? taped && ((s_keys->down[virtualKey / 64] >> (virtualKey % 64)) & 1)
                         : IsDeviceKeyDown(virtualKey);
    if (s_inFrame && taped && down)
        s_heard.keysDown[virtualKey / 64] |= 1ull << (virtualKey % 64);
    return down;
}

// A played frame that asks the clock more often than its flight did is
// answered with the last reading: the code has changed, and the check of
// the frames will say so.
uint32_t ReadMilliseconds()
{
    uint32_t now;
    if (s_played) {
        if (s_clockReadings < s_played->clockCount)
            s_lastClockAnswer = s_played->clock[s_clockReadings];
        ++s_clockReadings;
        now = s_lastClockAnswer;
    } else {
        now = ReadDeviceMilliseconds();
    }
    if (s_inFrame && s_heard.clockCount < TAPE_CLOCK_READINGS)
        s_heard.clock[s_heard.clockCount++] = now;
    return now;
}

static bool FromTheJoystick(uint32_t id)
{
    return id == MSG_JOY1MOVE || id == MSG_JOY1ZMOVE || id == MSG_JOY1LOST || id == MSG_PADTHROTTLE;
}

// Only the last position before a frame steers it, so when more arrive than
// a frame keeps, the newest takes the last place. A replay hears nothing of
// the live joystick: not its sticks, its throttle stick or its going away.
bool TakeMessage(WindowMessage* message)
{
    while (TakeDeviceMessage(message)) {
        if (!FromTheJoystick(message->id))
            return true;
        if (s_replaying)
            continue;
        if (s_joystickWaiting < TAPE_JOYSTICK_MOVES)
            ++s_joystickWaiting;
        s_joystickId[s_joystickWaiting - 1] = message->id;
        s_joystick[s_joystickWaiting - 1] = (uint32_t)message->lParam;
        return true;
    }
    return false;
}
