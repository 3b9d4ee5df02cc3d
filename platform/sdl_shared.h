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
