// The real platform: platform.h on SDL2 for the window, the OpenGL context,
// the message queue, keys, clock, display modes and message boxes. The
// joystick lives in sdl_joystick.cpp, the stop signals in stop_signals.cpp,
// the pacing of hidden frames in frame_pacing.cpp; the window icon is made at
// build time by make_window_icon.sh.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/platform.h"
#include "platform/sdl_shared.h"

// The one window. Its record outlives the SDL window, so a handle the program
// still holds after the window was destroyed stays safe to pass back.
struct PlatformWindow {
    SDL_Window* sdl; // none once destroyed
    int x, y;        // screen pixels: where the outer top-left corner was asked to be
    bool fullScreen; // made with SDL_WINDOW_FULLSCREEN over a switched mode
};
struct PlatformContext {
    SDL_GLContext gl;
};

static PlatformWindow s_window;
static PlatformContext s_context; // made with the window, handed out once by CreateGlContext
static bool s_contextHandedOut;

static std::string s_className;
static WindowProcedure s_procedure;

static std::deque<WindowMessage> s_queue; // SDL events as messages, and posted ones

// Win32's cursor display count: starts at 0, the cursor shows while it is >= 0.
static int s_cursorCount;

// The full-screen mode SwitchDisplayMode found; applied when the borderless window is made.
static bool s_modeSwitchPending;
static SDL_DisplayMode s_fullScreenMode;

static const int DISPLAY_INDEX = 0;         // the primary display
// An X server now and then refuses a connection opened just after another
// client closed one; connecting is tried this often, this far apart.
static const int CONNECT_ATTEMPTS = 3;
static const Uint32 CONNECT_RETRY_DELAY = 50; // ms
static const char* const NO_DISPLAY = "zephyr: no display found; set DISPLAY to an X server or run under a desktop session";
static const char* const WHAT_TO_CHECK_FOR_GL =
    "run it in a desktop session or on an X server with OpenGL, and check that Mesa's drivers are installed "
    "(package libgl1-mesa-dri)";

// The last X protocol error, kept by our handler instead of letting Xlib end
// the process; empty while none has come.
static char s_xError[256];
static const char* const X11_LIBRARY = "libX11.so.6"; // the one SDL's X11 driver loads

// Whether the stop signal has been turned into a close of the window yet.
static bool s_stopDelivered;
// When the last frame was presented, for pacing frames while hidden.
static Uint32 s_lastFrameTicks;

bool WindowAlive() { return s_window.sdl != nullptr; }
bool IsLiveWindow(WindowHandle window) { return window == &s_window && WindowAlive(); }

intptr_t PackWords(int low, int high)
{
    return (intptr_t)((uint32_t)(high & 0xFFFF) << 16 | (uint32_t)(low & 0xFFFF));
}

static intptr_t SendToWindow(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    return s_procedure ? s_procedure(&s_window, id, wParam, lParam) : 0;
}

void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    s_queue.push_back({&s_window, id, wParam, lParam});
}

static intptr_t PackedDrawableSize()
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(s_window.sdl, &width, &height);
    return PackWords(width, height);
}

// ---- Start and message boxes ---------------------------------------------

// True when SDL's video runs on a driver that shows windows on a screen.
static bool StartVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // With DISPLAY unset SDL quietly falls back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// A function of libX11, the library SDL's X11 driver loads; null where
// there is none. The library stays loaded for the life of the process, as
// the error handler below lives inside it.
static void* FindX11Function(const char* name)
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
static void InstallXErrorHandler()
{
    typedef XErrorHandler (*SetErrorHandlerFunction)(XErrorHandler);
    SetErrorHandlerFunction setErrorHandler = (SetErrorHandlerFunction)FindX11Function("XSetErrorHandler");
    if (setErrorHandler)
        setErrorHandler(KeepXError);
}

bool OpenPlatform()
{
    // Without this SDL drops joystick input while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A message box taking the focus would otherwise minimise the full-screen
    // window and hand the desktop its own mode back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Our own handlers, which also end a message box or a hung connection.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchStopSignals();
    // SDL_GetTicks counts from here on a monotonic clock: our program start.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "zephyr: SDL cannot start: %s\n", SDL_GetError());
        return false;
    }
    InstallXErrorHandler();
    // An X server can accept the connection and never answer; nothing is
    // open yet that a stop would have to undo.
    LetStopSignalsEndAtOnce(true);
    bool video = StartVideo();
    for (int attempt = 1; !video && attempt < CONNECT_ATTEMPTS; attempt++) {
        SDL_Delay(CONNECT_RETRY_DELAY);
        video = StartVideo();
    }
    LetStopSignalsEndAtOnce(false);
    if (!video) {
        fprintf(stderr, "%s\n", NO_DISPLAY);
        SDL_Quit();
        return false;
    }
    // A machine without joystick support still flies with the keyboard.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    return true;
}

// What a box in a child process sends back through its pipe.
struct BoxOutcome {
    int shown;     // 1 when the box was up and answered
    int pressed;   // the button's id, or -1 when closed from the window manager
    char why[200]; // SDL's reason when it could not be shown
};
enum BoxRun { BOX_ANSWERED, BOX_NOT_SHOWN, BOX_STOPPED };

// The child shares every connection of ours; what SDL sends on them around
// the box (cursor, raise) must not reach them, so each inherited socket is
// swapped for one end of a socket pair whose other end nobody reads; it does
// not block, so a look for replies finds none at once. The box opens its own
// connection afterwards.
static void LetGoOfInheritedSockets()
{
    int sink[2];
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sink) != 0)
        return;
    int listing = dirfd(descriptors);
    while (struct dirent* entry = readdir(descriptors)) {
        int descriptor = atoi(entry->d_name);
        struct stat status;
        if (descriptor != listing && descriptor != sink[0] && descriptor != sink[1] &&
            fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode))
            dup2(sink[0], descriptor);
    }
    closedir(descriptors);
}

// The box runs in a child process: SDL's box has its own event loop that
// nothing can break into, and a child can be ended the moment a stop signal
// comes.
static BoxRun RunBoxInChild(const SDL_MessageBoxData& box, BoxOutcome* outcome)
{
    *outcome = {};
    int results[2];
    if (pipe2(results, O_CLOEXEC) != 0)
        return BOX_NOT_SHOWN;
    pid_t child = fork();
    if (child == 0) {
        // Its own process group: SDL shows the box from a process of its own
        // too, and the whole group goes when the box is ended.
        setpgid(0, 0);
        DefaultStopSignals();
        close(results[0]);
        LetGoOfInheritedSockets();
        BoxOutcome found = {};
        found.shown = SDL_ShowMessageBox(&box, &found.pressed) == 0;
        if (!found.shown)
            snprintf(found.why, sizeof found.why, "%s", SDL_GetError());
        ssize_t written = write(results[1], &found, sizeof found);
        _exit(written == (ssize_t)sizeof found ? 0 : 1);
    }
    close(results[1]);
    if (child < 0) {
        close(results[0]);
        return BOX_NOT_SHOWN;
    }
    setpgid(child, child); // as the child does: whichever runs first
    pollfd waits[2] = {{results[0], POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
    // Either the answer comes or a stop signal wakes us; other signals only interrupt the wait.
    while (!StopRequested() && poll(waits, waits[1].fd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR)
        continue;
    BoxRun run = BOX_STOPPED;
    if (StopRequested() && !(waits[0].revents & POLLIN)) {
        kill(-child, SIGKILL);
    } else {
        ssize_t got = read(results[0], outcome, sizeof *outcome);
        run = got == (ssize_t)sizeof *outcome && outcome->shown ? BOX_ANSWERED : BOX_NOT_SHOWN;
        if (got != (ssize_t)sizeof *outcome)
            snprintf(outcome->why, sizeof outcome->why, "the box's process ended without an answer");
    }
    close(results[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        continue;
    return run;
}

// SDL has no question-mark icon; the information icon is the nearest.
// Works before any window exists. A box that cannot be shown, or that a stop
// signal ends, is answered with its Escape button: the question with No,
// which keeps the desktop as it is.
MessageBoxAnswer ShowMessageBox(WindowHandle owner, const char* text, const char* caption, MessageBoxKind kind)
{
    static const SDL_MessageBoxButtonData YES_NO[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_NO, "No"},
    };
    static const SDL_MessageBoxButtonData OK[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_OK, "OK"},
    };
    bool question = kind == BOX_YES_NO_QUESTION;
    MessageBoxAnswer escape = question ? ANSWER_NO : ANSWER_OK;
    if (StopRequested())
        return escape;
    SDL_MessageBoxData box = {};
    box.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
    box.window = owner == &s_window ? s_window.sdl : nullptr;
    box.title = caption;
    box.message = text;
    box.numbuttons = question ? 2 : 1;
    box.buttons = question ? YES_NO : OK;
    bool hadFocus = WindowAlive() && SDL_GetKeyboardFocus() == s_window.sdl;
    BoxOutcome outcome;
    BoxRun run = RunBoxInChild(box, &outcome);
    for (int attempt = 1; run == BOX_NOT_SHOWN && attempt < CONNECT_ATTEMPTS; attempt++) {
        SDL_Delay(CONNECT_RETRY_DELAY);
        run = RunBoxInChild(box, &outcome);
    }
    if (hadFocus && WindowAlive())
        SDL_RaiseWindow(s_window.sdl);
    if (run == BOX_STOPPED)
        return escape;
    if (run == BOX_NOT_SHOWN) {
        fprintf(stderr, "zephyr: %s: %s (no message box could be shown: %s; taken as %s)\n", caption, text,
                outcome.why, question ? "No" : "OK");
        return escape;
    }
    // Closed from the window manager: taken as the Escape button.
    if (outcome.pressed < 0)
        return escape;
    return (MessageBoxAnswer)outcome.pressed;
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

// SDL takes its X11 class from the environment once, when its video starts,
// and restarting video to change it means a new X connection, which a busy
// server can refuse for a moment. So the class goes straight onto the X window,
// before it is mapped.
static void SetX11WindowClass(SDL_Window* window, const std::string& className)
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

// A window nothing can be drawn in is of no use: the context is made with
// the window, and held until CreateGlContext asks for it, so that a display
// without OpenGL fails here, with a reason, rather than later without one.
// No context stays current meanwhile, as before CreateGlContext.
static bool MakeGlContextEarly(SDL_Window* window)
{
    s_context.gl = SDL_GL_CreateContext(window);
    if (!s_context.gl || s_xError[0]) {
        fprintf(stderr, "zephyr: no OpenGL context could be made (%s); %s\n", s_xError[0] ? s_xError : SDL_GetError(),
                WHAT_TO_CHECK_FOR_GL);
        if (s_context.gl)
            SDL_GL_DeleteContext(s_context.gl);
        s_context.gl = nullptr;
        return false;
    }
    // Wait for the display refresh where the driver can, rather than spinning
    // at thousands of frames a second; without vsync frames run unpaced.
    SDL_GL_SetSwapInterval(1);
    SDL_GL_MakeCurrent(window, nullptr);
    s_contextHandedOut = false;
    return true;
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
        flags |= SDL_WINDOW_FULLSCREEN;
    else if (borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    s_xError[0] = '\0';
    SDL_Window* window = SDL_CreateWindow(title, x, y, clientWidth, clientHeight, flags);
    if (!window || s_xError[0]) {
        fprintf(stderr, "zephyr: no OpenGL window could be opened (%s); %s\n", s_xError[0] ? s_xError : SDL_GetError(),
                WHAT_TO_CHECK_FOR_GL);
        if (window)
            SDL_DestroyWindow(window);
        return nullptr;
    }
    if (!MakeGlContextEarly(window)) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SetX11WindowClass(window, s_className);
    SetWindowIcon(window);
    if (fullScreen)
        SDL_SetWindowDisplayMode(window, &s_fullScreenMode);
    s_window = {window, x, y, fullScreen};
    SendToWindow(MSG_SIZE, 0, PackedDrawableSize());
    return &s_window;
}

// With a window manager, the frame is known only once the window is mapped:
// then the client moves so that the frame's outer corner sits where asked.
void ShowAppWindow(WindowHandle window)
{
    // A window about to close on a stop signal is not worth showing.
    if (window != &s_window || !WindowAlive() || StopRequested())
        return;
    SDL_ShowWindow(s_window.sdl);
    SendToWindow(MSG_PAINT, 0, 0);
    if (!(SDL_GetWindowFlags(s_window.sdl) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN))) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(s_window.sdl, &top, &left, &bottom, &right);
        int x = 0, y = 0;
        SDL_GetWindowPosition(s_window.sdl, &x, &y);
        if (x != s_window.x + left || y != s_window.y + top)
            SDL_SetWindowPosition(s_window.sdl, s_window.x + left, s_window.y + top);
    }
    if (s_window.fullScreen) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(DISPLAY_INDEX, &mode) != 0 || mode.w != s_fullScreenMode.w ||
            mode.h != s_fullScreenMode.h)
            fprintf(stderr, "zephyr: the display did not switch to %dx%d\n", s_fullScreenMode.w, s_fullScreenMode.h);
    }
    SDL_RaiseWindow(s_window.sdl);
    SDL_SetWindowInputFocus(s_window.sdl);
}

void SetWindowTitle(WindowHandle window, const char* title)
{
    if (window == &s_window && WindowAlive())
        SDL_SetWindowTitle(s_window.sdl, title);
}

void GetClientSize(WindowHandle window, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (window == &s_window && WindowAlive())
        SDL_GL_GetDrawableSize(s_window.sdl, width, height);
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
    if (s_window.fullScreen && WindowAlive())
        SDL_SetWindowFullscreen(s_window.sdl, 0);
    s_window.fullScreen = false;
    s_modeSwitchPending = false;
}

// ---- Message queue -------------------------------------------------------------

// Win32 virtual-key code of an SDL key, or 0 for keys the program has no use for.
static int VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (int)(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (int)(key - SDLK_0);
    switch (key) {
    case SDLK_ESCAPE: return VKEY_ESCAPE;
    case SDLK_LEFT: return VKEY_LEFT;
    case SDLK_UP: return VKEY_UP;
    case SDLK_RIGHT: return VKEY_RIGHT;
    case SDLK_DOWN: return VKEY_DOWN;
    case SDLK_F1: return VKEY_F1;
    case SDLK_F2: return VKEY_F2;
    case SDLK_F3: return VKEY_F3;
    default: return 0;
    }
}

static void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        Enqueue(MSG_SIZE, 0, PackedDrawableSize());
        break;
    case SDL_WINDOWEVENT_MINIMIZED: // as on Win32, a minimised client area is 0 by 0
        Enqueue(MSG_SIZE, 0, PackWords(0, 0));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Enqueue(MSG_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Enqueue(MSG_CLOSE, 0, 0);
        break;
    }
}

static void TranslateEvent(const SDL_Event& event)
{
    bool ours = WindowAlive();
    Uint32 ourId = ours ? SDL_GetWindowID(s_window.sdl) : 0;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (ours && event.window.windowID == ourId)
            TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT: // the session ending: the window is asked to close
        if (ours)
            Enqueue(MSG_CLOSE, 0, 0);
        break;
    case SDL_KEYDOWN:
        if (ours && event.key.windowID == ourId) {
            int virtualKey = VirtualKeyOf(event.key.keysym.sym);
            if (virtualKey)
                Enqueue(MSG_KEYDOWN, (uintptr_t)virtualKey, 0);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ours && event.button.windowID == ourId && event.button.button == SDL_BUTTON_LEFT)
            Enqueue(MSG_LBUTTONDOWN, 0, PackWords(event.button.x, event.button.y));
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        TrackJoystickDevice(event.jdevice);
        break;
    }
}

// A stop signal closes the window as the user would; with no window left
// the loop is simply asked to end.
static void DeliverStop()
{
    if (s_stopDelivered || !StopRequested())
        return;
    s_stopDelivered = true;
    if (WindowAlive())
        Enqueue(MSG_CLOSE, 0, 0);
    else
        PostQuit(0);
}

bool TakeMessage(WindowMessage* message)
{
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        TranslateEvent(event);
    DeliverStop();
    PostJoystickPosition();
    if (s_queue.empty())
        return false;
    *message = s_queue.front();
    s_queue.pop_front();
    if (message->id == MSG_JOY1MOVE)
        NoteJoystickMessageTaken();
    return true;
}

// Messages still queued for a window that has gone are dropped, as Win32 drops them.
intptr_t DispatchMessageToWindow(const WindowMessage& message)
{
    if (message.window != &s_window || !WindowAlive())
        return 0;
    return SendToWindow(message.id, message.wParam, message.lParam);
}

void PostQuit(int exitCode) { s_queue.push_back({nullptr, MSG_QUIT, (uintptr_t)exitCode, 0}); }

intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t id, uintptr_t, intptr_t)
{
    if (id == MSG_CLOSE && window == &s_window && WindowAlive()) {
        SDL_DestroyWindow(s_window.sdl);
        s_window.sdl = nullptr;
        SendToWindow(MSG_DESTROY, 0, 0);
    }
    return 0;
}

// ---- OpenGL --------------------------------------------------------------------

DeviceContextHandle GetDeviceContext(WindowHandle window) { return window; }
void ReleaseDeviceContext(WindowHandle, DeviceContextHandle) {}

// The only format there is: the visual the window was made with.
int ChoosePixelFormat(DeviceContextHandle deviceContext, const PixelFormatRequest& request)
{
    if (deviceContext != &s_window || !WindowAlive() || !request.doubleBuffered)
        return 0;
    return (SDL_GetWindowFlags(s_window.sdl) & SDL_WINDOW_OPENGL) ? 1 : 0;
}

// Nothing left to set: the attributes went in before the window was made,
// which is when SDL and X11 fix the visual.
bool SetPixelFormat(DeviceContextHandle deviceContext, int format, const PixelFormatRequest&)
{
    return deviceContext == &s_window && WindowAlive() && format == 1;
}

// The context CreateAppWindow made, made current as a new one would be.
RenderContextHandle CreateGlContext(DeviceContextHandle deviceContext)
{
    if (deviceContext != &s_window || !WindowAlive() || !s_context.gl || s_contextHandedOut)
        return nullptr;
    s_contextHandedOut = true;
    SDL_GL_MakeCurrent(s_window.sdl, s_context.gl);
    return &s_context;
}

bool MakeGlContextCurrent(DeviceContextHandle deviceContext, RenderContextHandle context)
{
    if (!context)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    if (context != &s_context || deviceContext != &s_window || !WindowAlive())
        return false;
    return SDL_GL_MakeCurrent(s_window.sdl, s_context.gl) == 0;
}

void DeleteGlContext(RenderContextHandle context)
{
    if (context == &s_context && s_context.gl) {
        SDL_GL_DeleteContext(s_context.gl);
        s_context.gl = nullptr;
    }
}

// Minimised or hidden, the window waits for no display refresh; frames are
// then spaced out here, and the simulation runs on at the slower rate.
void SwapFrameBuffers(DeviceContextHandle deviceContext)
{
    if (deviceContext != &s_window || !WindowAlive())
        return;
    SDL_GL_SwapWindow(s_window.sdl);
    if (SDL_GetWindowFlags(s_window.sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
        SDL_Delay(HiddenFrameWait(SDL_GetTicks(), s_lastFrameTicks));
    s_lastFrameTicks = SDL_GetTicks();
}

// ---- Keys and clock ----------------------------------------------------

// Letters follow the keyboard layout, as Win32's do; digits are those of the
// main keyboard, and the other keys sit at fixed places.
static SDL_Scancode ScancodeOf(int virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return SDL_GetScancodeFromKey(SDLK_a + (virtualKey - 'A'));
    if (virtualKey == '0')
        return SDL_SCANCODE_0;
    if (virtualKey >= '1' && virtualKey <= '9')
        return (SDL_Scancode)(SDL_SCANCODE_1 + (virtualKey - '1'));
    switch (virtualKey) {
    case VKEY_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case VKEY_LEFT: return SDL_SCANCODE_LEFT;
    case VKEY_UP: return SDL_SCANCODE_UP;
    case VKEY_RIGHT: return SDL_SCANCODE_RIGHT;
    case VKEY_DOWN: return SDL_SCANCODE_DOWN;
    case VKEY_F1: return SDL_SCANCODE_F1;
    case VKEY_F2: return SDL_SCANCODE_F2;
    case VKEY_F3: return SDL_SCANCODE_F3;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

// The state is as fresh as the last SDL_PumpEvents, which TakeMessage runs
// just before every frame.
bool IsKeyDown(int virtualKey)
{
    if (!WindowAlive() || SDL_GetKeyboardFocus() != s_window.sdl)
        return false;
    SDL_Scancode scancode = ScancodeOf(virtualKey);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    return SDL_GetKeyboardState(nullptr)[scancode] != 0;
}

uint32_t ReadMilliseconds() { return SDL_GetTicks(); }
