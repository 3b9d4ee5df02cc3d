// The scripted platform has no joystick for the terminal tools to read, and
// no stop signal comes to it.
#include "platform/joystick_reading.h"
#include "platform/platform.h"

bool StartJoystickReading() { return true; }

bool ReadJoystick(int, JoystickReading*) { return false; }

void StopJoystickReading() {}

bool StopRequested() { return false; }

int StopWakeDescriptor() { return -1; }
