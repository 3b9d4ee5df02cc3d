// The input tape: what the devices handed one frame, kept so that a flight
// can be flown again exactly (the recorder and the replays). IsKeyDown,
// ReadMilliseconds and TakeMessage of platform/platform.h answer through it.
#pragma once

#include <cstdint>

const int TAPE_KEY_WORDS = 2;        // virtual-key codes 0..127, one bit each
const int TAPE_CLOCK_READINGS = 7;   // kept per frame; later readings are not
const int TAPE_JOYSTICK_MOVES = 15;  // kept per frame; the newest takes the last place
struct FrameInput {
    uint64_t keysDown[TAPE_KEY_WORDS];      // bit n % 64 of word n / 64: IsKeyDown(n) answered true
    int clockCount;                         // ReadMilliseconds answers, in order
    uint32_t clock[TAPE_CLOCK_READINGS];
    int joystickCount;                      // the joystick's messages (MSG_JOY1MOVE, MSG_JOY1ZMOVE,
    uint32_t joystickId[TAPE_JOYSTICK_MOVES]; // MSG_JOY1LOST) TakeMessage handed out since
    uint32_t joystick[TAPE_JOYSTICK_MOVES];   // the frame before, in order: ids and lParams
};
// The keys a live frame is answered instead of the keyboard's: the open
// menu holds the keyboard, and presses keys for the pilot's choices.
struct HeldKeys {
    uint64_t down[TAPE_KEY_WORDS]; // bit n % 64 of word n / 64: key n down
};
// Called by RunFrame just before the frame's first key poll, and just
// after its drawing. In between, IsKeyDown and ReadMilliseconds answer
// from `played` when one is given (a replay), else from the devices, IsKeyDown
// from `keys` instead when they are given, and EndFrameInput gives every
// answer the frame got. From a played frame until the next live one,
// TakeMessage drops the joystick's own messages.
void StartFrameInput(const FrameInput* played, const HeldKeys* keys);
const FrameInput& EndFrameInput();
// Whether the frame's key polls found this key down.
inline bool TapeHeld(const FrameInput& input, int virtualKey)
{
    return (input.keysDown[virtualKey / 64] >> (virtualKey % 64)) & 1;
}

