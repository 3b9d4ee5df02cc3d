// Y and N in a question box. SDL's X box answers only to Return and Escape,
// and its loop runs in the box's own process where nothing can reach it; so
// the program watches the display on a connection of its own: from before
// the box's process starts, every new top-level window, until one bears the
// box's caption, and then that window's keys.
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/sdl/sdl_shared.h"

static Display* s_display;   // our own connection; none while not watching
static std::string s_caption;
static Window s_box;         // the box's window once found
static KeySym s_keyDown;     // the box's key pressed and not yet let go

// libX11's function NAME, as the type Function; null where there is none.
template <typename Function> static Function X11(const char* name)
{
    return (Function)FindX11Function(name);
}

// The window's title, as SDL sets it (_NET_WM_NAME, or WM_NAME), is the caption.
static bool NamedAsBox(Window window)
{
    auto internAtom = X11<decltype(&XInternAtom)>("XInternAtom");
    auto getProperty = X11<decltype(&XGetWindowProperty)>("XGetWindowProperty");
    auto release = X11<decltype(&XFree)>("XFree");
    if (!internAtom || !getProperty || !release)
        return false;
    Atom names[] = {internAtom(s_display, "_NET_WM_NAME", False), XA_WM_NAME};
    for (Atom name : names) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (getProperty(s_display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                        &value) != Success)
            continue;
        bool same = value && format == 8 && count == s_caption.size() &&
                    memcmp(value, s_caption.data(), count) == 0;
        if (value)
            release(value);
        if (same)
            return true;
    }
    return false;
}

int StartBoxKeyWatch(const char* caption)
{
    auto openDisplay = X11<decltype(&XOpenDisplay)>("XOpenDisplay");
    auto selectInput = X11<decltype(&XSelectInput)>("XSelectInput");
    auto sync = X11<decltype(&XSync)>("XSync");
    if (!openDisplay || !selectInput || !sync || !(s_display = openDisplay(nullptr)))
        return -1;
    s_caption = caption;
    s_box = 0;
    s_keyDown = NoSymbol;
    selectInput(s_display, DefaultRootWindow(s_display), SubstructureNotifyMask);
    sync(s_display, False);
    return ConnectionNumber(s_display);
}

// A window that is gone before we look at it only costs an X error, which
// our handler keeps.
int TakeBoxKeyAnswer()
{
    auto pending = X11<decltype(&XPending)>("XPending");
    auto nextEvent = X11<decltype(&XNextEvent)>("XNextEvent");
    auto selectInput = X11<decltype(&XSelectInput)>("XSelectInput");
    auto lookupKeysym = X11<decltype(&XLookupKeysym)>("XLookupKeysym");
    if (!s_display || !pending || !nextEvent || !selectInput || !lookupKeysym)
        return 0;
    while (pending(s_display) > 0) {
        XEvent event;
        nextEvent(s_display, &event);
        Window window = event.xany.window;
        if (s_box == 0 && event.type == CreateNotify) {
            window = event.xcreatewindow.window;
            selectInput(s_display, window, PropertyChangeMask);
        }
        if (s_box == 0 && (event.type == CreateNotify || event.type == PropertyNotify) && NamedAsBox(window)) {
            s_box = window;
            selectInput(s_display, s_box, KeyPressMask | KeyReleaseMask);
        }
        if (s_box == 0 || window != s_box || (event.type != KeyPress && event.type != KeyRelease))
            continue;
        KeySym key = lookupKeysym(&event.xkey, 0);
        if (event.type == KeyPress)
            s_keyDown = key;
        else if (key == s_keyDown && (key == XK_y || key == XK_n))
            return key == XK_y ? ANSWER_YES : ANSWER_NO;
    }
    return 0;
}

void StopBoxKeyWatch()
{
    auto closeDisplay = X11<decltype(&XCloseDisplay)>("XCloseDisplay");
    if (s_display && closeDisplay)
        closeDisplay(s_display);
    s_display = nullptr;
}
