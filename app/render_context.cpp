// The one OpenGL context: pixel format, creation, and the viewport with its
// 45-degree perspective.
#include <GL/gl.h>
#include <GL/glu.h>

#include "app/shell.h"

static const PixelFormatRequest PIXEL_FORMAT = {16, 16, true};
static const double FIELD_OF_VIEW = 45.0; // degrees, vertical
static const double NEAR_PLANE = 4.0;     // ft
static const double FAR_PLANE = 4000.0;   // ft

bool ApplyPixelFormat(DeviceContextHandle deviceContext)
{
    int format = ChoosePixelFormat(deviceContext, PIXEL_FORMAT);
    if (format == 0) {
        ShowMessageBox(nullptr, "ChoosePixelFormat failed", "Error", BOX_OK_ERROR);
        return false;
    }
    if (!SetPixelFormat(deviceContext, format, PIXEL_FORMAT)) {
        ShowMessageBox(nullptr, "SetPixelFormat failed", "Error", BOX_OK_ERROR);
        return false;
    }
    return true;
}

// A refused pixel format ends the program before its first frame, but the
// context is still attempted so start-up can run to its end.
void CreateRenderContext(int width, int height)
{
    g_deviceContext = GetDeviceContext(g_window);
    if (!ApplyPixelFormat(g_deviceContext))
        PostQuit(0);
    g_renderContext = CreateGlContext(g_deviceContext);
    MakeGlContextCurrent(g_deviceContext, g_renderContext);
    ResizeViewport(width, height);
}

static float s_aspect = 1; // width / height of the last viewport

// Leaves the modelview matrix selected, as every drawing operation expects.
void ResizeViewport(int width, int height)
{
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    s_aspect = (float)width / (float)height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, (double)s_aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void LoadPerspective(float fieldOfView)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective((double)fieldOfView, (double)s_aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
}
