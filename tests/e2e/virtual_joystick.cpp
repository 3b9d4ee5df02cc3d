// Preloaded into the real binary by the terminal-tool tests: the moment the
// program starts SDL's joystick subsystem, a virtual joystick named by
// ZEPHYR_TEST_JOYSTICK (four axes, all at rest) is attached, as if a
// transmitter were plugged in. Without that variable it does nothing.
#include <dlfcn.h>

#include <cstdlib>

#include <SDL.h>

static const int VIRTUAL_AXES = 4;

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    typedef int (*InitFunction)(Uint32);
    static InitFunction real = (InitFunction)dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    static bool attached;
    int result = real(flags);
    const char* name = getenv("ZEPHYR_TEST_JOYSTICK");
    if (result == 0 && (flags & SDL_INIT_JOYSTICK) && name && !attached) {
        attached = true;
        SDL_VirtualJoystickDesc description = {};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_UNKNOWN; // as a transmitter shows itself: no game-pad mapping
        description.naxes = VIRTUAL_AXES;
        description.name = name;
        SDL_JoystickAttachVirtualEx(&description);
    }
    return result;
}
