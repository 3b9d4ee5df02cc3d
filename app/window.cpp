// The program's one window: its class, its creation in either mode and the
// switch of the display to 800 by 600 for full screen.
#include "app/shell.h"

bool g_fullScreen = true;
bool g_fillPolygons = true;
WindowHandle g_window;
InstanceHandle g_appInstance;
DeviceContextHandle g_deviceContext;
RenderContextHandle g_renderContext;
ClientRect g_clientRect;

static const char* const WINDOW_CLASS_NAME = "Wrenfield";
static const int FULL_SCREEN_WIDTH = 800;
static const int FULL_SCREEN_HEIGHT = 600;

WindowHandle OpenMainWindow(const char* title, int width, int height, bool fullScreen, InstanceHandle instance)
{
    RegisterWindowClass(WINDOW_CLASS_NAME, MainWindowProc, instance);
    ShowMouseCursor(false);
    if (fullScreen) {
        ShowMouseCursor(false);
        EnterFullScreenMode();
    }
    g_appInstance = instance;

    // The window's outer top-left corner sits at the screen's top-left; the
    // backend sizes the frame around the asked-for client area.
    WindowHandle window = CreateAppWindow(WINDOW_CLASS_NAME, title, fullScreen, 0, 0, width, height);
    if (!window)
        return nullptr;
    ShowAppWindow(window);
    return window;
}

// The mode stays at 800 by 600 whatever client size the window asks for.
void EnterFullScreenMode()
{
    int bitsPerPixel = 0;
    if (!ReadDisplayMode(&bitsPerPixel)) {
        ShowMessageBox(nullptr, "Could Not Enum Display Settings", "Error", BOX_OK_ERROR);
        return;
    }
    if (!SwitchDisplayMode(FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT, bitsPerPixel)) {
        ShowMessageBox(nullptr, "Display Mode Not Compatible", "Error", BOX_OK_ERROR);
        PostQuit(0);
    }
}
