// Controls of the scripted platform backend, for tests only. The backend
// implements platform.h without a display: message boxes answer from a script
// and are recorded, keys are held by the test, the clock is set by the test,
// messages are injected, titles are recorded, and the OpenGL context is a real
// headless Mesa context rendering into a framebuffer object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/joystick_reading.h"
#include "platform/platform.h"

struct ShownMessageBox {
    std::string text;
    std::string caption;
    WindowHandle owner;
    MessageBoxKind kind;
};

struct ScriptedFailures {
    bool createWindow = false;
    bool readDisplayMode = false;
    bool switchDisplayMode = false;
    bool choosePixelFormat = false;
    bool setPixelFormat = false;
    bool openSound = false;
};

// Back to a fresh state: no window, no boxes, no keys, clock at 0, empty queue.
// Tears down the headless context too.
void ResetScriptedPlatform();

// Answers given to the next boxes, in order; when the script runs out every
// box is answered with OK (Yes/No boxes with No).
void ScriptMessageBoxAnswers(const std::vector<MessageBoxAnswer>& answers);
const std::vector<ShownMessageBox>& ShownMessageBoxes();
// Called inside each box, as the modal loop would be, before it is answered.
void OnMessageBoxShown(std::function<void(const ShownMessageBox&)> hook);
// Called after each presented frame, with the frame still readable.
void OnFrameSwapped(std::function<void()> hook);

void HoldKey(int virtualKey, bool held);
void ReleaseAllKeys();
// Text typed at the keyboard, as any bytes: kept for TakeTypedText only while watched.
void TypeText(const std::string& text);
bool ScriptedTextWatched();
void SetClockMilliseconds(uint32_t milliseconds);

void InjectMessage(const WindowMessage& message); // appended to the queue
int PendingMessageCount();

ScriptedFailures& ScriptedFailureSwitches();

// Sound: whether a device is open, the procedure it was opened with, and every
// record handed over since the last reset, open or not.
bool ScriptedSoundOpen();
SoundProcedure ScriptedSoundProcedure();
const std::vector<std::vector<uint8_t>>& HandedSoundRecords();
void ResetScriptedSound(); // part of ResetScriptedPlatform
const std::vector<std::string>& RecordedTitles();

// The one window the backend has made (none before CreateAppWindow).
WindowHandle ScriptedWindow();
bool ScriptedWindowDestroyed();
bool ScriptedWindowBorderless();
void ScriptedWindowClientSize(int* width, int* height);
bool ScriptedDisplaySwitched(); // a full-screen mode is in force
int ScriptedCursorShowCount();  // Win32-style display count: starts at 0, below 0 is hidden
int ScriptedSwapCount();
bool ScriptedJoystickCaptured();

// Joysticks: the devices ReadJoystick and CountJoystickDevices find, which
// of them FlownJoystick names, the reports a watch keeps (each handed in is
// kept only while watched) and the microsecond clock.
void ScriptJoysticks(const std::vector<JoystickReading>& devices);
void SetFlownJoystick(int index);
void AddJoystickReport(const JoystickReport& report);
bool ScriptedReportsWatched();
void SetMicroseconds(uint64_t microseconds);
void ResetScriptedJoysticks(); // part of ResetScriptedPlatform

// A headless OpenGL context with an RGBA8 + 16-bit depth framebuffer of the
// given size, made current; for tests that draw without a window.
bool OpenHeadlessGl(int width, int height);
void CloseHeadlessGl();
