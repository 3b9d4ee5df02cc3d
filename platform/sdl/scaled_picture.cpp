// Full screen where the display's mode cannot change: on Wayland, natively or
// through XWayland, the compositor keeps the screen at its own size and only
// pretends to switch, each one differently. There the window covers the
// screen as it is, the program draws its 800 by 600 picture into a buffer of
// that size, and each frame the buffer is scaled up into the middle of the
// screen at its own shape, black bars around it; the program sees an 800 by
// 600 window, so its readouts stay where the picture is.
#include <cstring>

#include <SDL_opengl.h>

#include "platform/sdl/sdl_shared.h"

static const char* const XWAYLAND_OUTPUT = "XWAYLAND"; // how XWayland names its outputs to RandR

static bool s_scaling;
static int s_width, s_height; // the picture's
static GLuint s_framebuffer, s_colour, s_depth;

static PFNGLGENFRAMEBUFFERSPROC s_genFramebuffers;
static PFNGLBINDFRAMEBUFFERPROC s_bindFramebuffer;
static PFNGLDELETEFRAMEBUFFERSPROC s_deleteFramebuffers;
static PFNGLGENRENDERBUFFERSPROC s_genRenderbuffers;
static PFNGLBINDRENDERBUFFERPROC s_bindRenderbuffer;
static PFNGLDELETERENDERBUFFERSPROC s_deleteRenderbuffers;
static PFNGLRENDERBUFFERSTORAGEPROC s_renderbufferStorage;
static PFNGLFRAMEBUFFERRENDERBUFFERPROC s_framebufferRenderbuffer;
static PFNGLCHECKFRAMEBUFFERSTATUSPROC s_checkFramebufferStatus;
static PFNGLBLITFRAMEBUFFERPROC s_blitFramebuffer;

bool OnWayland()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "wayland") == 0)
        return true;
    const char* output = SDL_GetDisplayName(0);
    if (output && strncmp(output, XWAYLAND_OUTPUT, strlen(XWAYLAND_OUTPUT)) == 0)
        return true;
    return driver && strcmp(driver, "x11") == 0 && XServerIsXWayland();
}

template <typename Function> static bool Find(Function* function, const char* name)
{
    *function = (Function)SDL_GL_GetProcAddress(name);
    return *function != nullptr;
}

static bool FindFramebufferFunctions()
{
    return Find(&s_genFramebuffers, "glGenFramebuffers") && Find(&s_bindFramebuffer, "glBindFramebuffer") &&
           Find(&s_deleteFramebuffers, "glDeleteFramebuffers") && Find(&s_genRenderbuffers, "glGenRenderbuffers") &&
           Find(&s_bindRenderbuffer, "glBindRenderbuffer") &&
           Find(&s_deleteRenderbuffers, "glDeleteRenderbuffers") &&
           Find(&s_renderbufferStorage, "glRenderbufferStorage") &&
           Find(&s_framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Find(&s_checkFramebufferStatus, "glCheckFramebufferStatus") &&
           Find(&s_blitFramebuffer, "glBlitFramebuffer");
}

// With the window's context current. The buffer's depth is the window's own.
bool StartScaledPicture(int width, int height)
{
    if (!FindFramebufferFunctions())
        return false;
    s_genFramebuffers(1, &s_framebuffer);
    s_bindFramebuffer(GL_FRAMEBUFFER, s_framebuffer);
    s_genRenderbuffers(1, &s_colour);
    s_bindRenderbuffer(GL_RENDERBUFFER, s_colour);
    s_renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    s_framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_colour);
    s_genRenderbuffers(1, &s_depth);
    s_bindRenderbuffer(GL_RENDERBUFFER, s_depth);
    s_renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    s_framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s_depth);
    s_bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (s_checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        StopScaledPicture();
        return false;
    }
    s_scaling = true;
    s_width = width;
    s_height = height;
    return true;
}

void StopScaledPicture()
{
    if (!s_framebuffer)
        return;
    s_bindFramebuffer(GL_FRAMEBUFFER, 0);
    s_deleteRenderbuffers(1, &s_colour);
    s_deleteRenderbuffers(1, &s_depth);
    s_deleteFramebuffers(1, &s_framebuffer);
    s_framebuffer = s_colour = s_depth = 0;
    s_scaling = false;
}

bool ScalingPicture() { return s_scaling; }

void BindScaledPicture()
{
    if (s_scaling)
        s_bindFramebuffer(GL_FRAMEBUFFER, s_framebuffer);
}

void ScaledPictureSize(int* width, int* height)
{
    *width = s_width;
    *height = s_height;
}

// The picture's place on the screen: as large as fits at its own shape, centred.
static SDL_Rect PicturePlace(SDL_Window* window)
{
    int screenWidth = 0, screenHeight = 0;
    SDL_GL_GetDrawableSize(window, &screenWidth, &screenHeight);
    SDL_Rect place;
    if ((long)screenWidth * s_height <= (long)screenHeight * s_width) {
        place.w = screenWidth;
        place.h = (int)((long)screenWidth * s_height / s_width);
    } else {
        place.h = screenHeight;
        place.w = (int)((long)screenHeight * s_width / s_height);
    }
    place.x = (screenWidth - place.w) / 2;
    place.y = (screenHeight - place.h) / 2;
    return place;
}

// The bars are cleared and the picture scaled in on the window's own buffer;
// the program's scissor and clear colour are left as they were.
void PresentScaledPicture(SDL_Window* window)
{
    if (!s_scaling)
        return;
    SDL_Rect place = PicturePlace(window);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glDisable(GL_SCISSOR_TEST);
    s_bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    s_bindFramebuffer(GL_READ_FRAMEBUFFER, s_framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    s_blitFramebuffer(0, 0, s_width, s_height, place.x, place.y, place.x + place.w, place.y + place.h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

// A point of the window (pixels from its top-left) as a point of the picture.
void WindowToPicture(SDL_Window* window, int* x, int* y)
{
    if (!s_scaling)
        return;
    SDL_Rect place = PicturePlace(window);
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // Window points in drawable pixels, as a scaled output has more of them.
    long px = windowWidth > 0 ? (long)*x * drawableWidth / windowWidth : *x;
    long py = windowHeight > 0 ? (long)*y * drawableHeight / windowHeight : *y;
    *x = place.w > 0 ? (int)((px - place.x) * s_width / place.w) : 0;
    *y = place.h > 0 ? (int)((py - place.y) * s_height / place.h) : 0;
}
