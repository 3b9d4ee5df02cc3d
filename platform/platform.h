// The one boundary between Zephyr and the operating system: every service the
// program uses from outside itself is declared here. Two backends implement it:
// the real one (SDL2 for windows, events, keys, joystick and message boxes,
// FreeType + fontconfig for glyphs) and a scripted one that tests drive.
// platform/sdl/ and platform/scripted/ hold one each; the glyphs
// (platform/freetype/), the data files (platform/posix/) and the input tape
// (platform/tape/, over each backend's devices.h) serve both.
// Handles are opaque; the core never looks inside them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PlatformWindow;
struct PlatformContext;
typedef PlatformWindow* WindowHandle;         // none is nullptr
typedef PlatformWindow* DeviceContextHandle;  // a window's drawing surface
typedef PlatformContext* RenderContextHandle; // an OpenGL context
typedef void* InstanceHandle;                 // the program's module; unused by the backends

// ---- Window messages ----------------------------------------------------
// Message numbers the window procedure sees. wParam and lParam carry what
// their Win32 namesakes carry, packed the same way.
enum : uint32_t {
    MSG_DESTROY = 0x0002,     // the window went away (default handling of MSG_CLOSE)
    MSG_SIZE = 0x0005,        // lParam: client width in the low 16 bits, height in the high 16
    MSG_PAINT = 0x000F,       // the window needs painting
    MSG_CLOSE = 0x0010,       // the user asked to close the window
    MSG_QUIT = 0x0012,        // never dispatched; wParam is the exit code
    MSG_KEYDOWN = 0x0100,     // wParam: virtual-key code; lParam: KEY_WAS_DOWN when the key repeats
    MSG_LBUTTONDOWN = 0x0201, // left mouse button pressed in the client area
    MSG_JOY1MOVE = 0x03A0,    // lParam: joystick 1 x (low 16 bits), y (high 16), each 0..65535
    MSG_JOY1ZMOVE = 0x03A2,   // lParam: joystick 1 throttle, 0 idle to 65535 full (low 16 bits)
    MSG_JOY1LOST = 0x0401,    // the joystick that steered went away (Win32 has none: its user range)
    MSG_PADTHROTTLE = 0x0402, // lParam: a game pad's throttle stick, 0 pulled fully down, 32768 let go,
                              // 65535 pushed fully up (low 16 bits), PAD_THROTTLE_ON_RIGHT in mode 1
    MSG_PADBUTTON = 0x0403,   // wParam: the PadButton a game pad that flies had pressed (never taped)
};
// The buttons of a game pad the menu answers to, as SDL's game-pad mapping
// names them: the d-pad, A to choose, B to go back, Start for the menu.
enum PadButton { PAD_BUTTON_UP, PAD_BUTTON_DOWN, PAD_BUTTON_LEFT, PAD_BUTTON_RIGHT, PAD_BUTTON_CHOOSE,
                 PAD_BUTTON_BACK, PAD_BUTTON_MENU };
// A game pad's throttle stick is the right one (mode 1), not the left.
const intptr_t PAD_THROTTLE_ON_RIGHT = (intptr_t)1 << 16;
const int PAD_THROTTLE_LET_GO = 32768; // the position of a pad's throttle stick at rest

// Bit 30 of a key message's lParam, as on Win32: the key was already down,
// so the message is the keyboard's repeat, not a new press.
const intptr_t KEY_WAS_DOWN = (intptr_t)1 << 30;

struct WindowMessage {
    WindowHandle window;
    uint32_t id;
    uintptr_t wParam;
    intptr_t lParam;
};

typedef intptr_t (*WindowProcedure)(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);

// ---- Virtual-key codes polled by the controls ----------------------------
enum : int {
    VKEY_BACK = 0x08, // Backspace
    VKEY_TAB = 0x09,
    VKEY_RETURN = 0x0D, // Return of the main keyboard, or Enter of the keypad
    VKEY_ESCAPE = 0x1B,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    // Digits of the main keyboard are their characters '0'..'9', letters 'A'..'Z'.
    VKEY_F1 = 0x70,
    VKEY_F2 = 0x71,
    VKEY_F3 = 0x72,
    VKEY_PLUS = 0x6B,  // the = and + key of the main keyboard, or + of the keypad
    VKEY_MINUS = 0x6D, // the - key of the main keyboard, or - of the keypad
};

// ---- Message boxes --------------------------------------------------------
enum MessageBoxKind { BOX_YES_NO_QUESTION, BOX_OK_ERROR };
enum MessageBoxAnswer { ANSWER_OK = 1, ANSWER_YES = 6, ANSWER_NO = 7 };

// ---- Sound -------------------------------------------------------------------
// The sound's record crosses the platform as an opaque block of at most
// SOUND_RECORD_BYTES: the frame hands one over, the procedure reads the last.
const int SOUND_RECORD_BYTES = 256;
// Fills `count` mono samples at `sampleRate` Hz from the last record handed
// over. Runs on the audio thread: it must not allocate, block or read
// anything but its arguments and its own state.
typedef void (*SoundProcedure)(const void* record, float* samples, int count, int sampleRate);

// ---- Services -------------------------------------------------------------

// Called by main before anything else. False when there is no display to open
// windows on; the backend has already said so on standard error. From here on
// SIGINT, SIGTERM and SIGHUP close the window (exit code 0 through the loop),
// each but when the program was started with it ignored (nohup).
bool OpenPlatform();

// Called by main first of all. When the backend started this process itself
// to do one job of its own (a message box is shown by a process of its own),
// does the job and ends the process; otherwise returns at once.
void RunPlatformHelper(int argc, char** argv);

// Modal box; owner may be none. Yes is the Return default, No the Escape default;
// a question also answers to Y and N.
// A box that cannot be shown puts its caption and text on standard error; it,
// and a box a stop signal ends, gives the Escape button's answer.
MessageBoxAnswer ShowMessageBox(WindowHandle owner, const char* text, const char* caption, MessageBoxKind kind);

// Window class: the procedure that every window of the class sends its messages to.
// The class name becomes the X11 window class where the platform has one.
void RegisterWindowClass(const char* className, WindowProcedure procedure, InstanceHandle instance);
void UnregisterWindowClass(const char* className, InstanceHandle instance);

// A window at (x, y) on the screen with a client area of the given size:
// resizable and captioned, or borderless for full screen. None on failure,
// also when no OpenGL context can be had for it; the backend then says why on
// standard error. Size and paint messages sent during creation reach the
// procedure at once.
WindowHandle CreateAppWindow(const char* className, const char* title, bool borderless,
                             int x, int y, int clientWidth, int clientHeight);
void ShowAppWindow(WindowHandle window); // show, paint and give the keyboard focus
void SetWindowTitle(WindowHandle window, const char* title);
void GetClientSize(WindowHandle window, int* width, int* height); // drawable pixels
void ShowMouseCursor(bool visible); // counted as Win32 counts: each hide needs a show

// Full-screen display mode. ReadDisplayMode gives the current depth in bits per
// pixel; SwitchDisplayMode succeeds only if the display really runs at the size
// afterwards. RestoreDisplayMode goes back to the mode the user had.
bool ReadDisplayMode(int* bitsPerPixel);
bool SwitchDisplayMode(int width, int height, int bitsPerPixel);
void RestoreDisplayMode();

// Message queue of the one thread. TakeMessage removes the oldest message, or
// returns false when none is pending; DispatchMessageToWindow runs the window
// procedure of the message's window. PostQuit queues MSG_QUIT with the code.
bool TakeMessage(WindowMessage* message);
intptr_t DispatchMessageToWindow(const WindowMessage& message);
void PostQuit(int exitCode);
// What every message gets after the program's own handling: MSG_CLOSE destroys the window.
intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);

// OpenGL. The pixel format asks for double-buffered RGBA with the given colour
// and depth bits; ChoosePixelFormat returns 0 when nothing matches.
struct PixelFormatRequest {
    int colourBits;
    int depthBits;
    bool doubleBuffered;
};
DeviceContextHandle GetDeviceContext(WindowHandle window);
void ReleaseDeviceContext(WindowHandle window, DeviceContextHandle deviceContext);
int ChoosePixelFormat(DeviceContextHandle deviceContext, const PixelFormatRequest& request);
bool SetPixelFormat(DeviceContextHandle deviceContext, int format, const PixelFormatRequest& request);
RenderContextHandle CreateGlContext(DeviceContextHandle deviceContext);
bool MakeGlContextCurrent(DeviceContextHandle deviceContext, RenderContextHandle context); // both none: release
void DeleteGlContext(RenderContextHandle context);
// Presents the frame; waits for the display refresh where the driver offers it,
// and while the window is minimised or hidden spaces frames about 1/60 s apart.
void SwapFrameBuffers(DeviceContextHandle deviceContext);

// Builds `count` display lists from `listBase` on, one per character code
// from `firstChar` (Windows-1252), each drawing the glyph with glBitmap at the
// raster position and moving it by the advance. Cell height in pixels (ascent
// plus descent); weight 700 is bold. False, with no list touched, when no font
// is found.
bool BuildGlyphLists(const char* faceName, int cellHeight, int weight, int firstChar, int count, unsigned listBase);

// Sound output. OpenSoundOutput (called by StartUp) opens the default device
// and from then on the procedure fills its buffers, starting from an all-zero
// record (silence); false when no device opens, and the backend has said
// why in one line on standard error. HandSoundRecord (once a frame, by the
// frame's owner) takes a copy of `size` bytes (at most SOUND_RECORD_BYTES) and
// never waits longer than one buffer's filling; it does nothing while no
// device is open. A device that goes away later goes silent and nothing else
// changes. CloseSoundOutput is called by CloseDown.
bool OpenSoundOutput(SoundProcedure procedure);
void HandSoundRecord(const void* record, int size);
void CloseSoundOutput();

// Keys, polled: true while the key is down and our window has the keyboard focus.
bool IsKeyDown(int virtualKey);
// Typed text: while watched, the characters our window is typed (UTF-8, as the
// keyboard's layout and any input method make them) are kept for TakeTypedText.
void WatchTypedText(bool watch);
std::string TakeTypedText(); // those kept since the last call, in order; none while not watched

// Milliseconds since the program started, on a monotonic clock; wraps after 49.7 days.
uint32_t ReadMilliseconds();

// Joystick 1. Once captured for a window, MSG_JOY1MOVE messages arrive about
// every 10 ms while a joystick is attached (one plugged in later is picked up),
// each after a MSG_JOY1ZMOVE when the setup has a throttle stick, or after a
// MSG_PADTHROTTLE when a game pad flies; pulling the device out sends
// MSG_JOY1LOST. Capturing reads the pilot's joystick.ini and game-pad
// mappings. A stick at rest commands nothing.
int CountJoystickDevices();
bool CaptureJoystick(WindowHandle window);
// The attached joystick that flies, as CountJoystickDevices numbers them; -1 for none.
int FlownJoystick();

// The flown joystick's own reports, for the controls page's measures of the
// radio. While watched, every axis change it reports is kept with the moment
// it reached the program (looked for about every millisecond); a game pad's
// axes are its PAD_ sticks, a transmitter's its own numbers. They never pass
// the input tape: no flight reads them.
struct JoystickReport {
    uint64_t microseconds; // ReadMicroseconds time of its coming
    int axis;
    int reading; // -32768..32767
};
const size_t JOYSTICK_REPORTS_KEPT = 8192; // the oldest beyond these are dropped
void WatchJoystickReports(bool watch);
// Those kept since the last call, oldest first; none while not watched.
void TakeJoystickReports(std::vector<JoystickReport>* reports);
// Microseconds on a monotonic clock from an arbitrary start, read past the
// input tape: for measuring the program, never for flying.
uint64_t ReadMicroseconds();

// A data file of the working directory, opened for reading with fopen's mode
// ("rb", "rt"). Only a regular file (or a link to one) opens, and opening never
// waits; when no file has the exact name, one whose name differs only in
// letter case is taken (the first regular one in byte order of the names).
// Null when there is none to read.
FILE* OpenDataFile(const char* fileName, const char* mode);

