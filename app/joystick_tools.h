// The terminal tools of the --joysticks and --calibrate options, for setting
// up a transmitter; they need no display.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The options' entry points; each returns the program's exit code.
int ShowJoysticks();     // lists the joysticks, then joystick 0's axes live
int CalibrateJoystick(); // asks the pilot to move the sticks, then writes joystick.ini

// The same, on a joystick subsystem already started. Input is read from a
// file descriptor so that the sticks can be watched while waiting for Enter.
int WatchJoysticks(int inputFd, FILE* out, uint32_t watchMilliseconds);
int RunCalibration(int inputFd, FILE* out, const std::string& path);
