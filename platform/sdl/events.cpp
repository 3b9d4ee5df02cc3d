// The message queue of the real platform: SDL's events turned into window
// messages, posted messages, the stop signal as a close, and the keys and
// clock the controls poll.
#include <deque>

#include "platform/sdl/sdl_shared.h"

static std::deque<WindowMessage> s_queue; // SDL events as messages, and posted ones

// Whether the stop signal has been turned into a close of the window yet.
static bool s_stopDelivered;

static bool s_textWatched;
static std::string s_typed; // text typed since the last TakeTypedText

// The keys the program uses besides the letters, which follow the keyboard
// layout as Win32's do. Key events are matched by key, the polled state by
// place: digits are those of the main keyboard; + and - are down on the main
// keyboard or on the keypad.
struct KeyPlace {
    int virtualKey;
    SDL_Keycode key;
    SDL_Scancode scancode;
};
static const KeyPlace KEYS[] = {
    {VKEY_BACK, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {VKEY_TAB, SDLK_TAB, SDL_SCANCODE_TAB},
    {VKEY_RETURN, SDLK_RETURN, SDL_SCANCODE_RETURN},
    {VKEY_RETURN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
    {VKEY_ESCAPE, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {VKEY_LEFT, SDLK_LEFT, SDL_SCANCODE_LEFT},
    {VKEY_UP, SDLK_UP, SDL_SCANCODE_UP},
    {VKEY_RIGHT, SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    {VKEY_DOWN, SDLK_DOWN, SDL_SCANCODE_DOWN},
    {VKEY_F1, SDLK_F1, SDL_SCANCODE_F1},
    {VKEY_F2, SDLK_F2, SDL_SCANCODE_F2},
    {VKEY_F3, SDLK_F3, SDL_SCANCODE_F3},
    {'0', SDLK_0, SDL_SCANCODE_0},
    {'1', SDLK_1, SDL_SCANCODE_1},
    {'2', SDLK_2, SDL_SCANCODE_2},
    {'3', SDLK_3, SDL_SCANCODE_3},
    {'4', SDLK_4, SDL_SCANCODE_4},
    {'5', SDLK_5, SDL_SCANCODE_5},
    {'6', SDLK_6, SDL_SCANCODE_6},
    {'7', SDLK_7, SDL_SCANCODE_7},
    {'8', SDLK_8, SDL_SCANCODE_8},
    {'9', SDLK_9, SDL_SCANCODE_9},
    {VKEY_PLUS, SDLK_EQUALS, SDL_SCANCODE_EQUALS},
    {VKEY_PLUS, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},
    {VKEY_MINUS, SDLK_MINUS, SDL_SCANCODE_MINUS},
    {VKEY_MINUS, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
};

// Win32 virtual-key code of an SDL key, or 0 for keys the program has no use for.
static int VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (int)(key - SDLK_a);
    for (const KeyPlace& place : KEYS)
        if (place.key == key)
            return place.virtualKey;
    return 0;
}


void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    s_queue.push_back({&g_sdlWindow, id, wParam, lParam});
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
    Uint32 ourId = ours ? SDL_GetWindowID(g_sdlWindow.sdl) : 0;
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
                Enqueue(MSG_KEYDOWN, (uintptr_t)virtualKey, event.key.repeat ? KEY_WAS_DOWN : 0);
        }
        break;
    case SDL_TEXTINPUT:
        if (ours && event.text.windowID == ourId && s_textWatched)
            s_typed += event.text.text;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ours && event.button.windowID == ourId && event.button.button == SDL_BUTTON_LEFT)
        {
            int x = event.button.x, y = event.button.y;
            WindowToPicture(g_sdlWindow.sdl, &x, &y);
            Enqueue(MSG_LBUTTONDOWN, 0, PackWords(x, y));
        }
        break;
    // A window another client destroyed ends the program as closing it does;
    // nothing could be drawn or typed into it any more.
    case SDL_SYSWMEVENT:
        if (ours && IsX11WindowDestroyed(*event.syswm.msg, g_sdlWindow.sdl))
            Enqueue(MSG_CLOSE, 0, 0);
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        TrackJoystickDevice(event.jdevice);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        PostPadButton(event.cbutton);
        break;
    case SDL_AUDIODEVICEREMOVED:
        NoteSoundDeviceRemoved(event.adevice);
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

bool TakeDeviceMessage(WindowMessage* message)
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
    if (!IsLiveWindow(message.window))
        return 0;
    return SendToWindow(message.id, message.wParam, message.lParam);
}

void PostQuit(int exitCode) { s_queue.push_back({nullptr, MSG_QUIT, (uintptr_t)exitCode, 0}); }

intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t id, uintptr_t, intptr_t)
{
    if (id == MSG_CLOSE && IsLiveWindow(window)) {
        SDL_DestroyWindow(g_sdlWindow.sdl);
        g_sdlWindow.sdl = nullptr;
        SendToWindow(MSG_DESTROY, 0, 0);
    }
    return 0;
}

// The state is as fresh as the last SDL_PumpEvents, which TakeMessage runs
// just before every frame.
bool IsDeviceKeyDown(int virtualKey)
{
    if (!WindowAlive() || SDL_GetKeyboardFocus() != g_sdlWindow.sdl)
        return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return state[SDL_GetScancodeFromKey(SDLK_a + (virtualKey - 'A'))] != 0;
    for (const KeyPlace& place : KEYS)
        if (place.virtualKey == virtualKey && state[place.scancode])
            return true;
    return false;
}

uint32_t ReadDeviceMilliseconds() { return SDL_GetTicks(); }

// SDL sends text only between these, which also show an input method's
// window where the desktop has one.
void WatchTypedText(bool watch)
{
    if (watch && !s_textWatched)
        SDL_StartTextInput();
    if (!watch && s_textWatched)
        SDL_StopTextInput();
    s_textWatched = watch;
    s_typed.clear();
}

std::string TakeTypedText()
{
    std::string typed;
    typed.swap(s_typed);
    return typed;
}
