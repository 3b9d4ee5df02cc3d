// OpenGL on the real platform: the one context, made with the window, and
// the presenting of frames, paced while nobody can see the window.
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_shared.h"

struct PlatformContext {
    SDL_GLContext gl;
};

static PlatformContext s_context; // made with the window, handed out once by CreateGlContext
static bool s_contextHandedOut;
// When the last frame was presented, for pacing frames while hidden.
static Uint32 s_lastFrameTicks;
// On Wayland a hidden window gets no frame callbacks from the compositor,
// and SDL's swap then waits 200 ms for each; under XWayland a hidden window's
// swap waits for nothing, and SDL is not told it is hidden. There frames are
// spaced here, never closer than a display refresh, hidden or not (natively
// the swap itself then waits for nothing); 0 on other displays, where the
// swap waits for the refresh and hidden frames are paced as SDL reports them.
static Uint32 s_ownFramePeriod;
static const int ASSUMED_REFRESH_RATE = 60; // Hz, where the display does not say

const char* const WHAT_TO_CHECK_FOR_GL =
    "run it in a desktop session or on an X server with OpenGL, and check that Mesa's drivers are installed "
    "(package libgl1-mesa-dri)";

// A window nothing can be drawn in is of no use: the context is made with
// the window, and held until CreateGlContext asks for it, so that a display
// without OpenGL fails here, with a reason, rather than later without one.
// No context stays current meanwhile, as before CreateGlContext.
bool MakeGlContextEarly(SDL_Window* window, const SDL_Point* scaledPicture)
{
    s_context.gl = SDL_GL_CreateContext(window);
    if (!s_context.gl || LastXError()[0]) {
        fprintf(stderr, "zephyr: no OpenGL context could be made (%s); %s\n",
                LastXError()[0] ? LastXError() : SDL_GetError(), WHAT_TO_CHECK_FOR_GL);
        if (s_context.gl)
            SDL_GL_DeleteContext(s_context.gl);
        s_context.gl = nullptr;
        return false;
    }
    // Wait for the display refresh where the driver can, rather than spinning
    // at thousands of frames a second; without vsync frames run unpaced.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool native = driver && strcmp(driver, "wayland") == 0;
    SDL_DisplayMode mode;
    int refreshRate = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : ASSUMED_REFRESH_RATE;
    s_ownFramePeriod = OnWayland() ? (Uint32)(1000 / refreshRate) : 0;
    SDL_GL_SetSwapInterval(native ? 0 : 1);
    if (scaledPicture && !StartScaledPicture(scaledPicture->x, scaledPicture->y))
        fprintf(stderr, "zephyr: the picture cannot be scaled to the screen (%s); it stays %dx%d\n",
                "no OpenGL framebuffer objects", scaledPicture->x, scaledPicture->y);
    SDL_GL_MakeCurrent(window, nullptr);
    s_contextHandedOut = false;
    return true;
}

DeviceContextHandle GetDeviceContext(WindowHandle window) { return window; }
void ReleaseDeviceContext(WindowHandle, DeviceContextHandle) {}

// The only format there is: the visual the window was made with.
int ChoosePixelFormat(DeviceContextHandle deviceContext, const PixelFormatRequest& request)
{
    if (!IsLiveWindow(deviceContext) || !request.doubleBuffered)
        return 0;
    return (SDL_GetWindowFlags(g_sdlWindow.sdl) & SDL_WINDOW_OPENGL) ? 1 : 0;
}

// Nothing left to set: the attributes went in before the window was made,
// which is when SDL and X11 fix the visual.
bool SetPixelFormat(DeviceContextHandle deviceContext, int format, const PixelFormatRequest&)
{
    return IsLiveWindow(deviceContext) && format == 1;
}

// The context CreateAppWindow made, made current as a new one would be.
RenderContextHandle CreateGlContext(DeviceContextHandle deviceContext)
{
    if (!IsLiveWindow(deviceContext) || !s_context.gl || s_contextHandedOut)
        return nullptr;
    s_contextHandedOut = true;
    SDL_GL_MakeCurrent(g_sdlWindow.sdl, s_context.gl);
    return &s_context;
}

bool MakeGlContextCurrent(DeviceContextHandle deviceContext, RenderContextHandle context)
{
    if (!context)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    if (context != &s_context || !IsLiveWindow(deviceContext))
        return false;
    return SDL_GL_MakeCurrent(g_sdlWindow.sdl, s_context.gl) == 0;
}

void DeleteGlContext(RenderContextHandle context)
{
    if (context == &s_context && s_context.gl) {
        StopScaledPicture();
        SDL_GL_DeleteContext(s_context.gl);
        s_context.gl = nullptr;
    }
}

// Minimised or hidden, the window waits for no display refresh; frames are
// then spaced out here, and the simulation runs on at the slower rate.
void SwapFrameBuffers(DeviceContextHandle deviceContext)
{
    if (!IsLiveWindow(deviceContext))
        return;
    PresentScaledPicture(g_sdlWindow.sdl);
    SDL_GL_SwapWindow(g_sdlWindow.sdl);
    BindScaledPicture();
    if (s_ownFramePeriod)
        SDL_Delay(FrameWait(SDL_GetTicks(), s_lastFrameTicks, s_ownFramePeriod));
    else if (SDL_GetWindowFlags(g_sdlWindow.sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
        SDL_Delay(HiddenFrameWait(SDL_GetTicks(), s_lastFrameTicks));
    s_lastFrameTicks = SDL_GetTicks();
}
