// The pilot's own game-pad mappings: a gamecontrollerdb.txt beside
// joystick.ini tells SDL about pads its built-in list does not know, or maps
// one differently. Read when joysticks are first looked at, before any is
// asked whether it is a game pad.
#include <cstdio>
#include <string>

#include <SDL.h>

#include "joystick_setup/joystick_setup.h"
#include "platform/posix/text_file.h"
#include "platform/sdl/sdl_shared.h"

// The community's whole list for every platform is under 1 MB.
static const size_t MAX_MAPPINGS_BYTES = 8 * 1024 * 1024;

void LoadPadMappings()
{
    std::string path = PadMappingsPath();
    if (path.empty())
        return;
    FILE* file = nullptr;
    std::string problem;
    TextFileOpened opened = OpenTextFile(path, &file, &problem);
    if (opened == TEXT_FILE_MISSING)
        return;
    if (opened == TEXT_FILE_UNREADABLE) {
        fprintf(stderr, "zephyr: %s: %s; SDL's own game-pad mappings apply\n", path.c_str(), problem.c_str());
        return;
    }
    std::string text;
    char buffer[65536];
    size_t count;
    while (text.size() <= MAX_MAPPINGS_BYTES && (count = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    fclose(file);
    if (text.size() > MAX_MAPPINGS_BYTES) {
        fprintf(stderr, "zephyr: %s: larger than %zu MB, which no mapping list is; SDL's own game-pad mappings apply\n",
                path.c_str(), MAX_MAPPINGS_BYTES / (1024 * 1024));
        return;
    }
    if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), (int)text.size()), 1) < 0)
        fprintf(stderr, "zephyr: %s: %s\n", path.c_str(), SDL_GetError());
}
