// What the real platform's files share with each other; never included by
// the core. Each SDL-side file keeps the rest of its state to itself.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "platform/platform.h"

bool WindowAlive();                   // our one window exists
bool IsLiveWindow(WindowHandle window); // the handle is our window, and it exists
// lParam of size and mouse messages: low 16 bits x or width, high 16 bits y or height.
intptr_t PackWords(int low, int high);
void Enqueue(uint32_t id, uintptr_t wParam, intptr_t lParam); // a message for our window

// Joystick, called by the message queue.
void TrackJoystickDevice(const SDL_JoyDeviceEvent& event); // plugged in or pulled out
void PostJoystickPosition();     // queues a position when one is due
void NoteJoystickMessageTaken(); // the waiting position message left the queue

// Stop signals (SIGINT, SIGTERM, SIGHUP), caught from OpenPlatform on.
void CatchStopSignals();
void LetStopSignalsEndAtOnce(bool atOnce); // while nothing needs undoing: a signal ends the process
bool StopRequested();                      // a stop signal has come
int StopWakeDescriptor();                  // readable once a stop signal has come; for poll()
void DefaultStopSignals();                 // in a child process: the signals end it

// Frames while the window is minimised or hidden: milliseconds to wait before
// the next one, given the clock now and when the last one was presented.
uint32_t HiddenFrameWait(uint32_t now, uint32_t lastFrame);

// The program's icon, made from its SVG icon at build time: RGBA bytes, top row first.
extern const int WINDOW_ICON_SIDE;
extern const unsigned char WINDOW_ICON_RGBA[];
