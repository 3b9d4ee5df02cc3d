// The joysticks as the terminal tools read them, with no window, and as the
// controls page reads them in it (ReadJoystick alone), and the stop
// signals those tools wait on. Implemented by each backend beside platform.h.
#pragma once

#include <string>
#include <vector>

// The joysticks as --joysticks and --calibrate read them. StartJoystickReading catches the stop signals in place of
// the window's handling of them; false when joysticks cannot be read, and the
// backend has said why on standard error. ReadJoystick gives device `index`
// (0 is the first attached) as it is now: false when there is none to open;
// in the window it needs no start.
struct JoystickReading {
    std::string name;      // as the device calls itself; empty when it does not
    std::vector<int> axes; // each -32768..32767
    bool gamePad;          // a mapping says which of its axes are which sticks
};
bool StartJoystickReading();
bool ReadJoystick(int index, JoystickReading* reading);
void StopJoystickReading();
// A stop signal (SIGINT, SIGTERM, SIGHUP) has come; the descriptor turns
// readable when one does, for poll(), and is -1 while none is caught.
bool StopRequested();
int StopWakeDescriptor();

