// Preloaded into the real binary by the terminal-tool and game-pad tests:
// the moment the program starts SDL's joystick subsystem, a virtual
// joystick named by ZEPHYR_TEST_JOYSTICK (four axes, all at rest, no
// game-pad mapping) is attached, as if a transmitter were plugged in, and a
// virtual game pad named by ZEPHYR_TEST_PAD (SDL maps it as a pad). Without
// either variable it does nothing.
#include <dlfcn.h>

#include <cstdlib>

#include <SDL.h>

#include "virtual_device.h"

static const int VIRTUAL_AXES = 4;
static const int PAD_AXES = 6, PAD_BUTTONS = 4; // sticks and triggers; A, B, X and Y

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    typedef int (*InitFunction)(Uint32);
    static InitFunction real = (InitFunction)dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    static bool attached;
    int result = real(flags);
    if (result != 0 || !(flags & SDL_INIT_JOYSTICK) || attached)
        return result;
    attached = true;
    if (const char* name = getenv("ZEPHYR_TEST_JOYSTICK"))
        AttachVirtualDevice(name, SDL_JOYSTICK_TYPE_UNKNOWN, VIRTUAL_AXES, 0);
    if (const char* name = getenv("ZEPHYR_TEST_PAD"))
        AttachVirtualDevice(name, SDL_JOYSTICK_TYPE_GAMECONTROLLER, PAD_AXES, PAD_BUTTONS);
    return result;
}
