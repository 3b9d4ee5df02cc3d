// What the files of the terminal tools share: the typed lines they wait on
// while they watch the sticks, the way a dialogue ends, and the steps that
// --calibrate is made of. Nothing outside the tools includes this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "joystick_setup/joystick_setup.h"

// Ctrl-C, SIGTERM or SIGHUP ended the tool, as a shell reports a tool ended by Ctrl-C.
const int EXIT_CODE_ON_STOP = 130;
// A step's answer that the dialogue goes on; any other is the tool's exit code.
const int GO_ON = -1;
extern const char* const NONE_ATTACHED;

// Lines typed by the pilot, read without blocking the watch on the sticks.
struct LineInput {
    int fd;
    std::string pending; // read but not yet taken
    std::string line;    // the last line taken, without its end and outer blanks
    bool ended;          // end of input seen
};
// Calls `sample` every few milliseconds until a whole line is in, or `until`
// (a ReadMilliseconds time, 0 for none) passes. False at the end of input,
// when time ran out or when a stop signal came.
bool ReadLine(LineInput& input, const std::function<void()>& sample, uint32_t until = 0);
// ReadLine with nothing to watch meanwhile.
bool ReadAnswer(LineInput& input);
// "Stopped; nothing saved." after `before` (a line end where the prompt is
// still on its line), and the exit code for the end of input or the stop.
int StopWithNothingSaved(FILE* out, const char* before);

// Each attached joystick's name, in the order of their indexes.
std::vector<std::string> AttachedNames();
// None when the joystick has gone away.
std::vector<int> ReadAxes(int joystick);

// The steps of --calibrate, each GO_ON or the exit code. SetUpPad offers a
// game pad's modes (GO_ON: calibrate it as a transmitter); FindSticks is
// steps 1 to 4, the aileron and elevator sticks; FindThrottle steps 5 and 6.
int SetUpPad(LineInput& input, FILE* out, const std::string& path, const std::string& device, bool canSave);
int FindSticks(LineInput& input, FILE* out, int joystick, JoystickSetup* setup);
int FindThrottle(LineInput& input, FILE* out, int joystick, JoystickSetup* setup);
// The last question: saves `setup` to `path` on a yes, where it can be saved.
int OfferToSave(LineInput& input, FILE* out, const std::string& path, const JoystickSetup& setup, bool canSave);
