// What SDL does not do for us on X11: an error handler that keeps errors
// instead of ending the process, and the window's class. libX11's functions
// are looked up in the library SDL's X11 driver loads, so the program needs
// no X11 library of its own at link time.
#include <cstdio>
#include <cstdlib>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/sdl/sdl_shared.h"

static const char* const X11_LIBRARY = "libX11.so.6"; // the one SDL's X11 driver loads

// The last X protocol error, kept by our handler instead of letting Xlib end
// the process; empty while none has come.
static char s_xError[256];

// The library stays loaded for the life of the process, as the error
// handler below lives inside it.
void* FindX11Function(const char* name)
{
    static void* library = SDL_LoadObject(X11_LIBRARY);
    return library ? SDL_LoadFunction(library, name) : nullptr;
}

// Xlib's own handler ends the process on any protocol error, such as the
// BadValue a GLX context creation gets on a screen without OpenGL; ours keeps
// the error so that the call that met it fails with a reason instead.
static int KeepXError(Display* display, XErrorEvent* event)
{
    typedef int (*GetErrorTextFunction)(Display*, int, char*, int);
    GetErrorTextFunction getErrorText = (GetErrorTextFunction)FindX11Function("XGetErrorText");
    char text[160] = "";
    if (getErrorText)
        getErrorText(display, event->error_code, text, sizeof text);
    snprintf(s_xError, sizeof s_xError, "X error %d (%s), request %d", event->error_code, text,
             event->request_code);
    return 0;
}

// Stays in force for the life of the process; SDL's X11 driver puts back
// whatever handler it found after each of its own temporary ones.
void InstallXErrorHandler()
{
    typedef XErrorHandler (*SetErrorHandlerFunction)(XErrorHandler);
    SetErrorHandlerFunction setErrorHandler = (SetErrorHandlerFunction)FindX11Function("XSetErrorHandler");
    if (setErrorHandler)
        setErrorHandler(KeepXError);
}

void ForgetXError() { s_xError[0] = '\0'; }

const char* LastXError() { return s_xError; }

unsigned long X11WindowId(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// Asked of the server, not of SDL, whose view waits for the focus events
// that only the message loop reads.
bool X11HasFocus(SDL_Window* window)
{
    typedef int (*GetInputFocusFunction)(Display*, Window*, int*);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return SDL_GetKeyboardFocus() == window;
    GetInputFocusFunction getInputFocus = (GetInputFocusFunction)FindX11Function("XGetInputFocus");
    Window focus = 0;
    int revertTo = 0;
    return getInputFocus && getInputFocus(info.info.x11.display, &focus, &revertTo) && focus == info.info.x11.window;
}

// SDL's X11 driver passes a DestroyNotify by without a word.
bool IsX11WindowDestroyed(const SDL_SysWMmsg& message, SDL_Window* window)
{
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify)
        return false;
    unsigned long id = X11WindowId(window);
    return id != 0 && message.msg.x11.event.xdestroywindow.window == id;
}

// SDL takes its X11 class from the environment once, when its video starts,
// and restarting video to change it means a new X connection, which a busy
// server can refuse for a moment. So the class goes straight onto the X window,
// before it is mapped.
void SetX11WindowClass(SDL_Window* window, const std::string& className)
{
    typedef int (*SetClassHintFunction)(Display*, Window, XClassHint*);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    SetClassHintFunction setClassHint = (SetClassHintFunction)FindX11Function("XSetClassHint");
    if (setClassHint) {
        XClassHint hint = {const_cast<char*>(className.c_str()), const_cast<char*>(className.c_str())};
        setClassHint(info.info.x11.display, info.info.x11.window, &hint);
    }
}

// X11's DISPLAY names one screen of the server, and SDL puts a window on
// its first display whatever that is. The name of the screen the window with
// ID is on, as DISPLAY takes it; empty where that cannot be found.
std::string X11ScreenOfWindow(unsigned long id)
{
    typedef Display* (*OpenDisplayFunction)(const char*);
    typedef int (*GetWindowAttributesFunction)(Display*, Window, XWindowAttributes*);
    typedef int (*ScreenNumberFunction)(Screen*);
    typedef int (*CloseDisplayFunction)(Display*);
    OpenDisplayFunction openDisplay = (OpenDisplayFunction)FindX11Function("XOpenDisplay");
    GetWindowAttributesFunction getAttributes = (GetWindowAttributesFunction)FindX11Function("XGetWindowAttributes");
    ScreenNumberFunction screenNumber = (ScreenNumberFunction)FindX11Function("XScreenNumberOfScreen");
    CloseDisplayFunction closeDisplay = (CloseDisplayFunction)FindX11Function("XCloseDisplay");
    const char* name = getenv("DISPLAY");
    if (!openDisplay || !getAttributes || !screenNumber || !closeDisplay || !name)
        return "";
    Display* display = openDisplay(nullptr);
    if (!display)
        return "";
    XWindowAttributes attributes;
    std::string screen;
    if (getAttributes(display, id, &attributes) && attributes.screen) {
        // DISPLAY is [host]:number[.screen]; the screen part is replaced.
        std::string server = name;
        size_t colon = server.rfind(':');
        size_t dot = server.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos)
            screen = server.substr(0, dot) + "." + std::to_string(screenNumber(attributes.screen));
    }
    closeDisplay(display);
    return screen;
}

// Xwayland 22.1 names its RandR outputs XWAYLANDn and has no XWAYLAND
// extension; 24.1 has the extension and names its outputs after the
// compositor's, so each tells one of them.
bool XServerIsXWayland()
{
    typedef Display* (*OpenDisplayFunction)(const char*);
    typedef Bool (*QueryExtensionFunction)(Display*, const char*, int*, int*, int*);
    typedef int (*CloseDisplayFunction)(Display*);
    static int known = -1;
    if (known >= 0)
        return known == 1;
    OpenDisplayFunction openDisplay = (OpenDisplayFunction)FindX11Function("XOpenDisplay");
    QueryExtensionFunction queryExtension = (QueryExtensionFunction)FindX11Function("XQueryExtension");
    CloseDisplayFunction closeDisplay = (CloseDisplayFunction)FindX11Function("XCloseDisplay");
    Display* display = openDisplay && queryExtension && closeDisplay ? openDisplay(nullptr) : nullptr;
    int opcode = 0, event = 0, error = 0;
    known = display && queryExtension(display, "XWAYLAND", &opcode, &event, &error) ? 1 : 0;
    if (display)
        closeDisplay(display);
    return known == 1;
}
