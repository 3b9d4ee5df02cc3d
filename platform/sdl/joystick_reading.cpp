// The terminal tools' joysticks: SDL's joystick subsystem alone, without a
// window, each device opened when first read and kept open until the end.
#include <cstdio>
#include <vector>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

static std::vector<SDL_Joystick*> s_opened; // by device index; none where not opened yet

bool StartJoystickReading()
{
    // No window to have the focus: joystick input must count anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL's own handlers would turn Ctrl-C and SIGTERM into a quit event that
    // no tool reads; ours end the wait for the pilot's next line.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchStopSignals();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) {
        LoadPadMappings();
        return true;
    }
    fprintf(stderr, "zephyr: joysticks cannot be read: %s\n", SDL_GetError());
    return false;
}

bool ReadJoystick(int index, JoystickReading* reading)
{
    if (index < 0 || index >= SDL_NumJoysticks())
        return false;
    if ((size_t)index >= s_opened.size())
        s_opened.resize(index + 1, nullptr);
    // Devices plugged in or pulled out since renumber the rest.
    SDL_Joystick*& joystick = s_opened[index];
    if (joystick && SDL_JoystickInstanceID(joystick) != SDL_JoystickGetDeviceInstanceID(index)) {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    if (!joystick)
        joystick = SDL_JoystickOpen(index);
    if (!joystick)
        return false;
    SDL_JoystickUpdate();
    const char* name = SDL_JoystickName(joystick);
    reading->name = name ? name : "";
    reading->gamePad = SDL_IsGameController(index);
    reading->axes.clear();
    for (int axis = 0; axis < SDL_JoystickNumAxes(joystick); axis++)
        reading->axes.push_back(SDL_JoystickGetAxis(joystick, axis));
    return true;
}

void StopJoystickReading()
{
    for (SDL_Joystick* joystick : s_opened)
        if (joystick)
            SDL_JoystickClose(joystick);
    s_opened.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}
