// Keys as the frame reads them: held now, or pressed in this frame.
#include "game/frame.h"
#include "platform/platform.h"

bool KeyHeld(KeyAction action) { return IsKeyDown(KEY_TABLE[action].code); }

bool PressedNow(bool down, bool* held)
{
    bool pressed = down && !*held;
    *held = down;
    return pressed;
}

bool g_keyHeld[KEY_ACTION_COUNT];

bool KeyPressed(KeyAction action) { return PressedNow(KeyHeld(action), &g_keyHeld[action]); }

void ForgetHeldKeys()
{
    for (bool& held : g_keyHeld)
        held = false;
}
