// Does to a window what another X client, or the window manager, may do to
// it; xdotool has no command for either.
//   x_window_tool close ID    asks it to close, as a window manager's close button does
//   x_window_tool destroy ID  destroys it
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static int Usage()
{
    fprintf(stderr, "usage: x_window_tool close|destroy WINDOW_ID\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "x_window_tool: no display\n");
        return 1;
    }
    Window window = strtoul(argv[2], nullptr, 0);
    if (strcmp(argv[1], "close") == 0) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    } else if (strcmp(argv[1], "destroy") == 0) {
        XDestroyWindow(display, window);
    } else {
        XCloseDisplay(display);
        return Usage();
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
