// A real OpenGL context without any display: Mesa's surfaceless EGL platform
// with a framebuffer object to draw into, so tests run the program's GL code.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/scripted/scripted.h"

// The display outlives the contexts: once opened it is reused by later calls, while a failed
// attempt leaves it at EGL_NO_DISPLAY, so the next OpenHeadlessGl tries again.
static EGLDisplay s_display = EGL_NO_DISPLAY;
static EGLContext s_context = EGL_NO_CONTEXT;
static GLuint s_framebuffer;
static GLuint s_colourBuffer;
static GLuint s_depthBuffer;

// The entry point belongs to an EGL extension, so it is looked up at run time. A display is
// returned only once initialised, so s_display never holds a half-opened one.
static EGLDisplay OpenSurfacelessDisplay()
{
    auto getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

// The first config offered may be 10-10-10-2, which shifts read-back values;
// insist on 8 bits of red.
static bool ChooseEightBitConfig(EGLDisplay display, EGLConfig* chosen)
{
    // EGL takes the colour sizes as minimums, so a config with 10 bits of red also matches; the
    // loop below needs the exact size.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                                 EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, configs, 64, &count))
        return false;
    for (EGLint i = 0; i < count; i++) {
        EGLint red = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        if (red == 8) {
            *chosen = configs[i];
            return true;
        }
    }
    return false;
}

bool OpenHeadlessGl(int width, int height)
{
    // An earlier context and its buffers go first, so a second open replaces them instead of
    // leaking them.
    CloseHeadlessGl();
    if (s_display == EGL_NO_DISPLAY)
        s_display = OpenSurfacelessDisplay();
    if (s_display == EGL_NO_DISPLAY)
        return false;
    EGLConfig config;
    // EGL's default API is OpenGL ES, so desktop OpenGL must be bound before eglCreateContext.
    if (!ChooseEightBitConfig(s_display, &config) || !eglBindAPI(EGL_OPENGL_API))
        return false;
    s_context = eglCreateContext(s_display, config, EGL_NO_CONTEXT, nullptr);
    // Without a surface there is no default framebuffer, so all drawing depends on the framebuffer
    // object made below.
    if (s_context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(s_display, EGL_NO_SURFACE, EGL_NO_SURFACE, s_context))
        return false;

    glGenFramebuffers(1, &s_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s_framebuffer);
    glGenRenderbuffers(1, &s_colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, s_colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_colourBuffer);
    glGenRenderbuffers(1, &s_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, s_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s_depthBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // A context first made current without a surface starts with an empty viewport, so nothing
    // would show until this is set.
    glViewport(0, 0, width, height);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void CloseHeadlessGl()
{
    // The GL names are deleted while their context is still current, and the context is released
    // before eglDestroyContext, since EGL puts off destroying a current one.
    if (s_context != EGL_NO_CONTEXT) {
        glDeleteFramebuffers(1, &s_framebuffer);
        glDeleteRenderbuffers(1, &s_colourBuffer);
        glDeleteRenderbuffers(1, &s_depthBuffer);
        eglMakeCurrent(s_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(s_display, s_context);
        s_context = EGL_NO_CONTEXT;
    }
    // The display stays initialised for the process: terminating it unloads the
    // driver, whose remaining allocations could then not be told from ours.
    s_framebuffer = s_colourBuffer = s_depthBuffer = 0;
}
