// The pilot's own game-pad mappings: a gamecontrollerdb.txt beside
// joystick.ini tells SDL about pads its built-in list does not know, or maps
// one differently. Read when joysticks are first looked at, before any is
// asked whether it is a game pad.
#include <cstdio>
#include <string>

#include <SDL.h>

#include "joystick_setup/joystick_setup.h"
#include "platform/posix/files.h"
#include "platform/sdl/sdl_shared.h"

// The community's whole list for every platform is under 1 MB.
static const size_t MAX_MAPPINGS_BYTES = 8 * 1024 * 1024;

void LoadPadMappings()
{
    std::string path = PadMappingsPath();
    if (path.empty())
        return;
    std::string text, problem;
    FileRead read = ReadCappedFile(path, MAX_MAPPINGS_BYTES, &text, &problem);
    if (read == FILE_MISSING)
        return;
    if (read == FILE_UNREADABLE) {
        fprintf(stderr, "zephyr: %s: %s; SDL's own game-pad mappings apply\n", path.c_str(), problem.c_str());
        return;
    }
    if (read == FILE_TOO_LARGE) {
        fprintf(stderr, "zephyr: %s: larger than %zu MB, which no mapping list is; SDL's own game-pad mappings apply\n",
                path.c_str(), MAX_MAPPINGS_BYTES / (1024 * 1024));
        return;
    }
    if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), (int)text.size()), 1) < 0)
        fprintf(stderr, "zephyr: %s: %s\n", path.c_str(), SDL_GetError());
}
