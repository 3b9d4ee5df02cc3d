// Preloaded into the real binary by the terminal-tool, game-pad and
// controls-page tests: the moment the program starts SDL's joystick
// subsystem, a virtual joystick named by ZEPHYR_TEST_JOYSTICK (four axes, all
// at rest, no game-pad mapping) is attached, as if a transmitter were plugged
// in, and a virtual game pad named by ZEPHYR_TEST_PAD (SDL maps it as a pad).
// With ZEPHYR_TEST_STICKS naming a file of "axis reading" lines, the
// transmitter's axes are set as the file says whenever it changes, looked at
// each time the program asks SDL for its events or its joysticks' state:
// the test moves the sticks by writing the file anew. Without any of these
// variables it does nothing.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <SDL.h>

#include "virtual_device.h"

static const int VIRTUAL_AXES = 4;
static const int PAD_AXES = 6, PAD_BUTTONS = 4; // sticks and triggers; A, B, X and Y

static SDL_JoystickID s_transmitter = -1; // the virtual transmitter's instance id

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    typedef int (*InitFunction)(Uint32);
    static InitFunction real = (InitFunction)dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    static bool attached;
    int result = real(flags);
    if (result != 0 || !(flags & SDL_INIT_JOYSTICK) || attached)
        return result;
    attached = true;
    if (const char* name = getenv("ZEPHYR_TEST_JOYSTICK")) {
        int index = AttachVirtualDevice(name, SDL_JOYSTICK_TYPE_UNKNOWN, VIRTUAL_AXES, 0);
        s_transmitter = index >= 0 ? SDL_JoystickGetDeviceInstanceID(index) : -1;
    }
    if (const char* name = getenv("ZEPHYR_TEST_PAD"))
        AttachVirtualDevice(name, SDL_JOYSTICK_TYPE_GAMECONTROLLER, PAD_AXES, PAD_BUTTONS);
    return result;
}

// The sticks file read again when its time or size changed; the program's
// own thread for the radio's reports asks too, hence the lock.
static void MoveSticks()
{
    static std::mutex lock;
    static struct timespec seenTime;
    static off_t seenSize = -1;
    static SDL_Joystick* transmitter;
    const char* path = getenv("ZEPHYR_TEST_STICKS");
    struct stat status;
    if (!path || s_transmitter < 0 || stat(path, &status) != 0)
        return;
    std::lock_guard<std::mutex> held(lock);
    if (status.st_size == seenSize && status.st_mtim.tv_sec == seenTime.tv_sec &&
        status.st_mtim.tv_nsec == seenTime.tv_nsec)
        return;
    seenSize = status.st_size;
    seenTime = status.st_mtim;
    if (!transmitter)
        for (int index = 0; index < SDL_NumJoysticks() && !transmitter; index++)
            if (SDL_JoystickGetDeviceInstanceID(index) == s_transmitter)
                transmitter = SDL_JoystickOpen(index);
    FILE* file = fopen(path, "r");
    if (!file || !transmitter) {
        if (file)
            fclose(file);
        return;
    }
    int axis = 0, reading = 0;
    while (fscanf(file, "%d %d", &axis, &reading) == 2)
        SDL_JoystickSetVirtualAxis(transmitter, axis, (Sint16)reading);
    fclose(file);
}

extern "C" void SDL_PumpEvents(void)
{
    typedef void (*PumpFunction)(void);
    static PumpFunction real = (PumpFunction)dlsym(RTLD_NEXT, "SDL_PumpEvents");
    MoveSticks();
    real();
}

extern "C" void SDL_JoystickUpdate(void)
{
    typedef void (*UpdateFunction)(void);
    static UpdateFunction real = (UpdateFunction)dlsym(RTLD_NEXT, "SDL_JoystickUpdate");
    MoveSticks();
    real();
}
