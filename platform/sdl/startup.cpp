// Start of the real platform: SDL's hints, which display it talks to, the
// stop signals, the X error handler and the connection to the display, tried
// again when refused; and the jobs the binary does in processes of its own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_shared.h"

static const char* const NO_DISPLAY = "zephyr: no display found; set DISPLAY to an X server or run under a desktop session";

// True when SDL's video runs on a driver that shows windows on a screen.
static bool StartVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // With DISPLAY unset SDL quietly falls back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// A Wayland session's own protocol, rather than X11 through XWayland, which
// SDL would pick whenever DISPLAY is set too; X11 where Wayland fails. A
// driver the user names in SDL_VIDEODRIVER is obeyed, as it outranks a hint,
// and then nothing is tried first. Where SDL's Wayland video crashes, fails
// or hangs in its trial, X11 alone: with no X display either, the program
// ends with its message that there is no display.
// The app id is the desktop entry's name, read from the environment when
// SDL's Wayland driver starts.
static void PreferWayland()
{
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZEPHYR_APP_ID, 0);
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const char* chosen = getenv("SDL_VIDEODRIVER");
    if (!wayland || !wayland[0] || (chosen && chosen[0]))
        return;
    std::string why;
    if (WaylandVideoStarts(&why)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const char* x11 = getenv("DISPLAY");
    if (x11 && x11[0])
        fprintf(stderr, "zephyr: not on Wayland (WAYLAND_DISPLAY=%s): %s; on X11 (DISPLAY=%s) instead\n", wayland,
                why.c_str(), x11);
}

// DISPLAY may name another screen of the X server than its first
// ("host:0.1"). Through XRandR SDL lists the outputs of every screen, the
// first screen's first, and the window and the full-screen mode go to SDL's
// first display, while a box goes to the screen DISPLAY names. Without XRandR
// SDL offers that one screen alone, at its current mode.
static void KeepToTheScreenDisplayNames()
{
    const char* display = getenv("DISPLAY");
    const char* colon = display ? strrchr(display, ':') : nullptr;
    const char* dot = colon ? strchr(colon, '.') : nullptr;
    if (dot && strtol(dot + 1, nullptr, 10) > 0)
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}

void RunPlatformHelper(int argc, char** argv)
{
    RunBoxHelper(argc, argv);
    RunWaylandProbe(argc, argv);
}

bool OpenPlatform()
{
    PreferWayland();
    KeepToTheScreenDisplayNames();
    // Without this SDL drops joystick input while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A message box taking the focus would otherwise minimise the full-screen
    // window and hand the desktop its own mode back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Our own handlers, which also end a message box or a hung connection.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchStopSignals();
    // SDL_GetTicks counts from here on a monotonic clock: our program start.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "zephyr: SDL cannot start: %s\n", SDL_GetError());
        return false;
    }
    InstallXErrorHandler();
    // An X server can accept the connection and never answer; nothing is
    // open yet that a stop would have to undo.
    LetStopSignalsEndAtOnce(true);
    bool video = StartVideo();
    for (int attempt = 1; !video && attempt < CONNECT_ATTEMPTS; attempt++) {
        SDL_Delay(CONNECT_RETRY_DELAY);
        video = StartVideo();
    }
    LetStopSignalsEndAtOnce(false);
    if (!video) {
        fprintf(stderr, "%s\n", NO_DISPLAY);
        SDL_Quit();
        return false;
    }
    // The X events SDL itself ignores, among them a window destroyed by
    // another client.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // A machine without joystick support still flies with the keyboard.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    return true;
}
