// The one OpenGL context: pixel format and creation.
#include "app/shell.h"
#include "render/scene.h"

static const PixelFormatRequest PIXEL_FORMAT = {16, 16, true};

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
