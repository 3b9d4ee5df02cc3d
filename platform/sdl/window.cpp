// The real platform's one window: its class and procedure, making it with
// its OpenGL context and icon, showing it where asked, and the full-screen
// display mode it runs over.
#include <cstdio>
#include <string>

#include "platform/sdl/sdl_shared.h"

PlatformWindow g_sdlWindow;

static std::string s_className;
static WindowProcedure s_procedure;

// Win32's cursor display count: starts at 0, the cursor shows while it is >= 0.
static int s_cursorCount;

// The full-screen mode SwitchDisplayMode found; applied when the borderless window is made.
// On a display that only scales, the mode's size is the scaled picture's.
static bool s_modeSwitchPending;
static bool s_scaleInstead;
static SDL_DisplayMode s_fullScreenMode;

static const int DISPLAY_INDEX = 0; // the primary display

bool WindowAlive() { return g_sdlWindow.sdl != nullptr; }
bool IsLiveWindow(WindowHandle window) { return window == &g_sdlWindow && WindowAlive(); }

intptr_t PackWords(int low, int high)
{
    return (intptr_t)((uint32_t)(high & 0xFFFF) << 16 | (uint32_t)(low & 0xFFFF));
}

intptr_t SendToWindow(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    return s_procedure ? s_procedure(&g_sdlWindow, id, wParam, lParam) : 0;
}

// What the program draws on: the window's pixels, or the scaled picture's.
static void DrawableSize(int* width, int* height)
{
    if (ScalingPicture())
        ScaledPictureSize(width, height);
    else
        SDL_GL_GetDrawableSize(g_sdlWindow.sdl, width, height);
}

intptr_t PackedDrawableSize()
{
    int width = 0, height = 0;
    DrawableSize(&width, &height);
    return PackWords(width, height);
}

// ---- Window class and window ---------------------------------------------

void RegisterWindowClass(const char* className, WindowProcedure procedure, InstanceHandle)
{
    s_className = className;
    s_procedure = procedure;
}

void UnregisterWindowClass(const char* className, InstanceHandle)
{
    if (s_className == className) {
        s_className.clear();
        s_procedure = nullptr;
    }
}

// The icon docks and task bars show for the window.
static void SetWindowIcon(SDL_Window* window)
{
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WINDOW_ICON_RGBA),
                                                           WINDOW_ICON_SIDE, WINDOW_ICON_SIDE, 32,
                                                           WINDOW_ICON_SIDE * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Made hidden, as Win32 makes a window without WS_VISIBLE; ShowAppWindow shows it.
WindowHandle CreateAppWindow(const char* className, const char* title, bool borderless, int x, int y,
                             int clientWidth, int clientHeight)
{
    if (!s_procedure || s_className != className || WindowAlive())
        return nullptr;
    // X11 picks the window's visual at creation, from these attributes: this is
    // where the pixel format is really chosen. No profile or version request,
    // so Mesa gives a compatibility context with the fixed-function pipeline.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    bool fullScreen = borderless && s_modeSwitchPending;
    if (fullScreen)
        flags |= s_scaleInstead ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
    else if (borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    ForgetXError();
    SDL_Window* window = SDL_CreateWindow(title, x, y, clientWidth, clientHeight, flags);
    if (!window || LastXError()[0]) {
        fprintf(stderr, "zephyr: no OpenGL window could be opened (%s); %s\n",
                LastXError()[0] ? LastXError() : SDL_GetError(), WHAT_TO_CHECK_FOR_GL);
        if (window)
            SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_Point picture = {s_fullScreenMode.w, s_fullScreenMode.h};
    if (!MakeGlContextEarly(window, fullScreen && s_scaleInstead ? &picture : nullptr)) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SetX11WindowClass(window, s_className);
    SetWindowIcon(window);
    if (fullScreen && !s_scaleInstead)
        SDL_SetWindowDisplayMode(window, &s_fullScreenMode);
    g_sdlWindow = {window, x, y, fullScreen};
    SendToWindow(MSG_SIZE, 0, PackedDrawableSize());
    return &g_sdlWindow;
}

// With a window manager, the frame is known only once the window is mapped:
// then the client moves so that the frame's outer corner sits where asked.
void ShowAppWindow(WindowHandle window)
{
    // A window about to close on a stop signal is not worth showing.
    if (!IsLiveWindow(window) || StopRequested())
        return;
    SDL_ShowWindow(g_sdlWindow.sdl);
    SendToWindow(MSG_PAINT, 0, 0);
    if (!(SDL_GetWindowFlags(g_sdlWindow.sdl) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN))) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(g_sdlWindow.sdl, &top, &left, &bottom, &right);
        int x = 0, y = 0;
        SDL_GetWindowPosition(g_sdlWindow.sdl, &x, &y);
        if (x != g_sdlWindow.x + left || y != g_sdlWindow.y + top)
            SDL_SetWindowPosition(g_sdlWindow.sdl, g_sdlWindow.x + left, g_sdlWindow.y + top);
    }
    if (g_sdlWindow.fullScreen && !s_scaleInstead) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(DISPLAY_INDEX, &mode) != 0 || mode.w != s_fullScreenMode.w ||
            mode.h != s_fullScreenMode.h)
            fprintf(stderr, "zephyr: the display did not switch to %dx%d\n", s_fullScreenMode.w, s_fullScreenMode.h);
    }
    SDL_RaiseWindow(g_sdlWindow.sdl);
    SDL_SetWindowInputFocus(g_sdlWindow.sdl);
}

void SetWindowTitle(WindowHandle window, const char* title)
{
    if (IsLiveWindow(window))
        SDL_SetWindowTitle(g_sdlWindow.sdl, title);
}

void GetClientSize(WindowHandle window, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (IsLiveWindow(window))
        DrawableSize(width, height);
}

void ShowMouseCursor(bool visible)
{
    s_cursorCount += visible ? 1 : -1;
    SDL_ShowCursor(s_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// ---- Display mode ------------------------------------------------------------

bool ReadDisplayMode(int* bitsPerPixel)
{
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(DISPLAY_INDEX, &mode) != 0)
        return false;
    *bitsPerPixel = (int)SDL_BITSPERPIXEL(mode.format);
    return true;
}

// Called before the window exists. SDL would report success for any mode and
// quietly pick the nearest one, so only an exact match of the display's own
// modes counts; the switch itself happens when the full-screen window is made.
bool SwitchDisplayMode(int width, int height, int bitsPerPixel)
{
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(DISPLAY_INDEX, &current) != 0)
        return false;
    // Such a display pretends to switch, each compositor differently.
    if (OnWayland()) {
        s_fullScreenMode = current;
        s_fullScreenMode.w = width;
        s_fullScreenMode.h = height;
        s_modeSwitchPending = s_scaleInstead = true;
        return true;
    }
    SDL_DisplayMode wanted = current;
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(DISPLAY_INDEX, &wanted, &closest))
        return false;
    if (closest.w != width || closest.h != height || (int)SDL_BITSPERPIXEL(closest.format) != bitsPerPixel)
        return false;
    s_fullScreenMode = closest;
    s_modeSwitchPending = true;
    return true;
}

// A destroyed full-screen window has already given the desktop mode back.
void RestoreDisplayMode()
{
    if (g_sdlWindow.fullScreen && WindowAlive())
        SDL_SetWindowFullscreen(g_sdlWindow.sdl, 0);
    g_sdlWindow.fullScreen = false;
    s_modeSwitchPending = s_scaleInstead = false;
}
