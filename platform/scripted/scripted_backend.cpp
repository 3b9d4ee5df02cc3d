// The scripted platform: everything a test needs to drive the program without
// a display. One window at most, one thread, one message queue.
#include <deque>
#include <set>
#include <string>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include "platform/devices.h"
#include "platform/scripted/scripted.h"

// Keeps the window, keyboard, clock, message queue and failure switches in file-level variables,
// which test controls set and the platform functions read or change. RegisterWindowClass must come
// before CreateAppWindow, which calls the registered procedure before it returns; queued messages
// reach that procedure through TakeDeviceMessage and then DispatchMessageToWindow. CreateGlContext
// takes its size from the window. ResetScriptedPlatform puts all of this back to its start, sound
// and joysticks included.
struct PlatformWindow {
    bool borderless;
    bool destroyed;
    int width;
    int height;
};
struct PlatformContext {
    int unused;
};

// The window handle is this object's address, so it can still be read after the window is
// destroyed, and a second CreateAppWindow gives the same handle with new contents.
static PlatformWindow s_window;
static bool s_windowMade;
static PlatformContext s_context;
static bool s_contextMade;

static std::string s_className;
static WindowProcedure s_procedure;

static std::vector<MessageBoxAnswer> s_answers;
static size_t s_nextAnswer;
static std::vector<ShownMessageBox> s_boxes;
static std::function<void(const ShownMessageBox&)> s_boxHook;
static std::function<void()> s_swapHook;

static std::set<int> s_heldKeys;
static bool s_textWatched;
static std::string s_typed;
static uint32_t s_clock;
static std::deque<WindowMessage> s_queue;
static ScriptedFailures s_failures;
static std::vector<std::string> s_titles;
static bool s_displaySwitched;
static int s_cursorCount;
static int s_swapCount;
static bool s_joystickCaptured;

void ResetScriptedPlatform()
{
    // Done before the flag is cleared below, since the flag is what tells that CreateGlContext
    // opened a context. DeleteGlContext clears it too, so a context already deleted is not closed
    // again here.
    if (s_contextMade)
        CloseHeadlessGl();
    s_window = PlatformWindow();
    s_windowMade = false;
    s_contextMade = false;
    s_className.clear();
    s_procedure = nullptr;
    s_answers.clear();
    s_nextAnswer = 0;
    s_boxes.clear();
    s_boxHook = nullptr;
    s_swapHook = nullptr;
    s_heldKeys.clear();
    s_textWatched = false;
    s_typed.clear();
    s_clock = 0;
    s_queue.clear();
    s_failures = ScriptedFailures();
    s_titles.clear();
    s_displaySwitched = false;
    s_cursorCount = 0;
    s_swapCount = 0;
    s_joystickCaptured = false;
    ResetScriptedSound();
    ResetScriptedJoysticks();
}

void ScriptMessageBoxAnswers(const std::vector<MessageBoxAnswer>& answers)
{
    s_answers = answers;
    // A new script replaces the old one, unused answers included, and starts from its first
    // answer.
    s_nextAnswer = 0;
}
const std::vector<ShownMessageBox>& ShownMessageBoxes() { return s_boxes; }
void OnMessageBoxShown(std::function<void(const ShownMessageBox&)> hook) { s_boxHook = hook; }
void OnFrameSwapped(std::function<void()> hook) { s_swapHook = hook; }
void HoldKey(int virtualKey, bool held)
{
    if (held)
        s_heldKeys.insert(virtualKey);
    else
        s_heldKeys.erase(virtualKey);
}
void ReleaseAllKeys() { s_heldKeys.clear(); }
void TypeText(const std::string& text)
{
    if (s_textWatched)
        s_typed += text;
}
bool ScriptedTextWatched() { return s_textWatched; }
void SetClockMilliseconds(uint32_t milliseconds) { s_clock = milliseconds; }
void InjectMessage(const WindowMessage& message) { s_queue.push_back(message); }
int PendingMessageCount() { return (int)s_queue.size(); }
// Handed out by reference, so a test sets a switch in place; it holds until changed or reset.
// OpenSoundOutput reads its switch through here as well.
ScriptedFailures& ScriptedFailureSwitches() { return s_failures; }
const std::vector<std::string>& RecordedTitles() { return s_titles; }
// Still the handle after the window is destroyed; only a reset makes it null again.
WindowHandle ScriptedWindow() { return s_windowMade ? &s_window : nullptr; }
bool ScriptedWindowDestroyed() { return s_window.destroyed; }
bool ScriptedWindowBorderless() { return s_window.borderless; }
void ScriptedWindowClientSize(int* width, int* height)
{
    *width = s_window.width;
    *height = s_window.height;
}
bool ScriptedDisplaySwitched() { return s_displaySwitched; }
int ScriptedCursorShowCount() { return s_cursorCount; }
int ScriptedSwapCount() { return s_swapCount; }
bool ScriptedJoystickCaptured() { return s_joystickCaptured; }

// ---- platform.h ---------------------------------------------------------

bool OpenPlatform() { return true; }

void RunPlatformHelper(int, char**) {} // boxes answer from the script

// The box is recorded first, then the hook runs, and only then is the answer looked up, so a hook
// can script the answer to the very box it is called for.
MessageBoxAnswer ShowMessageBox(WindowHandle owner, const char* text, const char* caption, MessageBoxKind kind)
{
    s_boxes.push_back({text ? text : "", caption ? caption : "", owner, kind});
    if (s_boxHook)
        s_boxHook(s_boxes.back());
    // With one answer scripted, the first box takes it and the second gets the default below.
    if (s_nextAnswer < s_answers.size())
        return s_answers[s_nextAnswer++];
    return kind == BOX_YES_NO_QUESTION ? ANSWER_NO : ANSWER_OK;
}

void RegisterWindowClass(const char* className, WindowProcedure procedure, InstanceHandle)
{
    s_className = className;
    s_procedure = procedure;
}

void UnregisterWindowClass(const char* className, InstanceHandle)
{
    // Another class name leaves the registration alone. Once the procedure is gone,
    // DispatchMessageToWindow returns 0 for every message.
    if (s_className == className) {
        s_className.clear();
        s_procedure = nullptr;
    }
}

WindowHandle CreateAppWindow(const char* className, const char*, bool borderless, int, int,
                             int clientWidth, int clientHeight)
{
    if (s_failures.createWindow || !s_procedure || s_className != className)
        return nullptr;
    s_window = {borderless, false, clientWidth, clientHeight};
    s_windowMade = true;
    // The size is packed with the width in the low 16 bits and the height above: 640 by 480 gives
    // 0x01E00280. The window is filled in beforehand because the procedure runs inside this call
    // and may ask for its size.
    s_procedure(&s_window, MSG_SIZE, 0, (intptr_t)((clientHeight & 0xFFFF) << 16 | (clientWidth & 0xFFFF)));
    return &s_window;
}

void ShowAppWindow(WindowHandle window)
{
    // Paints at once by a direct call; nothing goes through the queue.
    if (s_procedure && window)
        s_procedure(window, MSG_PAINT, 0, 0);
}

void SetWindowTitle(WindowHandle, const char* title) { s_titles.push_back(title); }

void GetClientSize(WindowHandle window, int* width, int* height)
{
    *width = window ? window->width : 0;
    *height = window ? window->height : 0;
}

// Calls add up: after two hides it takes two shows to bring the count back to 0.
void ShowMouseCursor(bool visible) { s_cursorCount += visible ? 1 : -1; }

bool ReadDisplayMode(int* bitsPerPixel)
{
    if (s_failures.readDisplayMode)
        return false;
    *bitsPerPixel = 24;
    return true;
}

bool SwitchDisplayMode(int, int, int)
{
    if (s_failures.switchDisplayMode)
        return false;
    s_displaySwitched = true;
    return true;
}

void RestoreDisplayMode() { s_displaySwitched = false; }

bool TakeDeviceMessage(WindowMessage* message)
{
    // An empty queue gives false at once instead of waiting.
    if (s_queue.empty())
        return false;
    *message = s_queue.front();
    s_queue.pop_front();
    return true;
}

intptr_t DispatchMessageToWindow(const WindowMessage& message)
{
    // A message without a window, such as the one PostQuit queues, is not delivered; the caller
    // has to look for MSG_QUIT itself.
    if (!s_procedure || !message.window || message.window->destroyed)
        return 0;
    return s_procedure(message.window, message.id, message.wParam, message.lParam);
}

// Joins the end of the queue, so messages already waiting are taken first. The exit code travels
// in wParam.
void PostQuit(int exitCode) { s_queue.push_back({nullptr, MSG_QUIT, (uintptr_t)exitCode, 0}); }

intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t id, uintptr_t, intptr_t)
{
    if (id == MSG_CLOSE && window && !window->destroyed) {
        // Set before MSG_DESTROY is sent, so a second MSG_CLOSE, even one from inside that call,
        // does nothing. The procedure is called directly because DispatchMessageToWindow refuses a
        // destroyed window.
        window->destroyed = true;
        if (s_procedure)
            s_procedure(window, MSG_DESTROY, 0, 0);
    }
    return 0;
}

// The device context is the window itself, which is how CreateGlContext learns the width and
// height.
DeviceContextHandle GetDeviceContext(WindowHandle window) { return window; }
void ReleaseDeviceContext(WindowHandle, DeviceContextHandle) {}

int ChoosePixelFormat(DeviceContextHandle, const PixelFormatRequest&)
{
    // 0 stands for failure; the request is not looked at.
    return s_failures.choosePixelFormat ? 0 : 1;
}

bool SetPixelFormat(DeviceContextHandle, int, const PixelFormatRequest&)
{
    return !s_failures.setPixelFormat;
}

RenderContextHandle CreateGlContext(DeviceContextHandle deviceContext)
{
    if (!deviceContext || !OpenHeadlessGl(deviceContext->width, deviceContext->height))
        return nullptr;
    s_contextMade = true;
    return &s_context;
}

// The headless context is current from creation until it is deleted.
bool MakeGlContextCurrent(DeviceContextHandle, RenderContextHandle context)
{
    // Null is accepted but releases nothing.
    return context == nullptr || context == &s_context;
}

void DeleteGlContext(RenderContextHandle context)
{
    if (context == &s_context && s_contextMade) {
        CloseHeadlessGl();
        s_contextMade = false;
    }
}

void SwapFrameBuffers(DeviceContextHandle)
{
    // Drawing is finished and the frame counted before the hook runs, so the hook can read the
    // pixels and finds its own frame included in ScriptedSwapCount.
    glFinish();
    s_swapCount++;
    if (s_swapHook)
        s_swapHook();
}

bool IsDeviceKeyDown(int virtualKey) { return s_heldKeys.count(virtualKey) != 0; }

void WatchTypedText(bool watch)
{
    s_textWatched = watch;
    // Text left from an earlier watch is dropped whether the watch starts or stops.
    s_typed.clear();
}

std::string TakeTypedText()
{
    std::string typed;
    // The swap empties s_typed, so typed text is handed over once.
    typed.swap(s_typed);
    return typed;
}
uint32_t ReadDeviceMilliseconds() { return s_clock; }

bool CaptureJoystick(WindowHandle window)
{
    // A null window records a release. A capture is recorded although the result is false.
    s_joystickCaptured = window != nullptr;
    return false; // no joystick flies here; tests inject MSG_JOY1MOVE themselves
}
