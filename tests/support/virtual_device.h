// A virtual SDL joystick, as the backend tests and the preload that the
// whole-program tests put into the binary attach one.
#pragma once

#include <SDL.h>

// Its device index, or -1 with SDL's reason in SDL_GetError. A type of
// SDL_JOYSTICK_TYPE_GAMECONTROLLER makes SDL map it as a game pad: axes 0
// to 3 the sticks, 4 and 5 the triggers, its buttons A, B, X and Y.
inline int AttachVirtualDevice(const char* name, SDL_JoystickType type, int axes, int buttons)
{
    SDL_VirtualJoystickDesc description = {};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = (Uint16)type;
    description.naxes = (Uint16)axes;
    description.nbuttons = (Uint16)buttons;
    description.name = name;
    return SDL_JoystickAttachVirtualEx(&description);
}
