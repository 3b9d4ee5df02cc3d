// What each backend's devices answer, beneath the input tape
// (platform/tape/input_tape.cpp), which gives the program these answers,
// keeps them frame by frame, and during a replay answers in their place.
// Only the backends and the tape include this header.
#pragma once

#include "platform/platform.h"

bool IsDeviceKeyDown(int virtualKey);            // IsKeyDown's answer from the keyboard
uint32_t ReadDeviceMilliseconds();               // ReadMilliseconds's answer from the clock
bool TakeDeviceMessage(WindowMessage* message);  // TakeMessage's answer from the queue
