// The pilot's joystick setup: which axes steer, their travel and rest, and
// the joystick.ini file that keeps them; or, for a game pad, which of its
// sticks fly which controls. Shared by the real backend and the terminal
// tools; never included by the core.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Readings as SDL gives them: -32768 (left, forward) to 32767 (right, back).
static const int AXIS_READING_MIN = -32768;
static const int AXIS_READING_MAX = 32767;
// Each side of a stick must travel at least this far from its rest; less is
// a stick that never moved during calibration, or a typing slip.
static const int MIN_SIDE_TRAVEL = 4096;

// The longest joystick name a setup keeps, in bytes; SDL's are far shorter.
static const size_t MAX_DEVICE_NAME = 1024;

// A stick's rate and expo, in percent: the share of the full input that the
// full stick gives, and the blend towards the cube of the deflection that
// softens the centre and keeps the ends.
static const int RATE_MIN = 25, RATE_MAX = 100;
static const int EXPO_MIN = 0, EXPO_MAX = 100;

// Readings this close to the rest, as a share of the travel on that side,
// count as the rest: a transmitter's gimbal comes back to within a percent or
// two of its centre, and its reading jitters by a few counts. That is under
// two of the aileron's 64 steps each way and one of the elevator's 32, so the
// stick keeps its feel.
static const double STICK_DEAD_ZONE = 0.03;
// A game pad's sticks come back less exactly and drift with wear: a tenth of
// the travel either way.
static const double PAD_STICK_DEAD_ZONE = 0.10;

// A game pad's axes as its mapping names them, in SDL's order.
static const int PAD_LEFT_X = 0, PAD_LEFT_Y = 1, PAD_RIGHT_X = 2, PAD_RIGHT_Y = 3;
// Mode 2, the one most pilots fly: the right stick steers and the left stick's
// up and down is the throttle. Mode 1: the left stick's up and down is the
// elevator and the right stick's the throttle.
static const int PAD_MODE_DEFAULT = 2;

struct JoystickAxis {
    int axis;      // SDL axis index, from 0; a game pad's PAD_ axis
    int minimum;   // reading at one end of the travel
    int rest;      // reading with the stick let go; the throttle has none
    int maximum;   // reading at the other end
    bool reversed; // stick right (aileron), back (elevator) or up (throttle) reads lower
    int rate;      // percent, RATE_MIN to RATE_MAX; the throttle's is always RATE_MAX
    int expo;      // percent, EXPO_MIN to EXPO_MAX; the throttle's is always EXPO_MIN
};

struct JoystickSetup {
    std::string device; // joystick name as SDL reports it; empty for the defaults
    // 1 or 2: a game pad flown by its mapping in that mode, its axes PAD_ axes
    // values and its throttle a spring-loaded stick that moves the throttle;
    // its file keeps only the mode and the rates and expo. 0: axes by number,
    // as calibrated.
    int padMode;
    JoystickAxis aileron;
    JoystickAxis elevator;
    bool hasThrottle;   // a throttle stick is set up; the keys alone set the throttle otherwise
    JoystickAxis throttle;
};

// Axes 0 and 1, not reversed, SDL's full range, resting at 0, rate 100 and
// expo 0; no throttle stick.
JoystickSetup DefaultJoystickSetup();

// A game pad in this mode, rate 100 and expo 0.
JoystickSetup PadSetup(int mode);

// joystick.ini in the user's configuration folder (UserFolder); empty when
// there is none.
std::string JoystickSetupPath();
// The pilot's own game-controller mappings, in SDL's gamecontrollerdb.txt
// format, beside joystick.ini.
std::string PadMappingsPath();

enum SetupReadResult { SETUP_READ, SETUP_MISSING, SETUP_DAMAGED };
// Fills *setup only on SETUP_READ; on SETUP_DAMAGED *problem names the line
// and what is wrong with it.
SetupReadResult ReadJoystickSetup(const std::string& path, JoystickSetup* setup, std::string* problem);
// Writes the commented file whole or not at all, making its folders; false
// when it cannot, the old file then left as it was.
bool WriteJoystickSetup(const std::string& path, const JoystickSetup& setup);


// Which of the attached joysticks (their names, in SDL's order) Zephyr flies
// with: the one the setup names, the first of them when several have its
// name; else the first attached. -1 when none is attached.
int ChooseFlownJoystick(const std::vector<std::string>& attached, const std::string& setupDevice, bool haveSetup);

// How the device `name` flies: by the file's setup when the file (null when
// there is none) is for it, unless that sets up a game pad and SDL does not
// know the device as one; else as a game pad in mode 2 when SDL knows it as
// one; else by axes 0 and 1. *note says why the file was passed over, and is
// empty when it was not.
JoystickSetup SetupForDevice(const std::string& name, bool gamePad, const JoystickSetup* file, std::string* note);

// What a set-up found, a line a control: "aileron  axis 2, from -21000 to
// 23000, rest 1000, reversed", "throttle axis 3, idle -32768, full 32767", or
// "no throttle stick: keys 1 to 5 set the throttle".
std::vector<std::string> DescribeFound(const JoystickSetup& setup);

// Whether each axis a transmitter's setup names is one of a device's `axes`;
// a device that lacks one flies by the defaults instead.
bool SetupFitsAxes(const JoystickSetup& setup, int axes);

// "right stick aileron and elevator, left stick throttle", or for a joystick
// flown by axis numbers "aileron on axis 0, elevator on axis 1, throttle on
// keys 1 to 5".
std::string DescribeControls(const JoystickSetup& setup);

// How far a reading moves a steering stick's control, from -1 (left,
// forward) to 1 (right, back), as the model is flown with it: 0 from the rest
// to the edge of the dead zone (a share of the travel on that side), then
// linearly to rate / 100 at the end at expo 0, softened towards the cube of
// the deflection by the expo. Readings past the ends count as the ends.
double StickDeflection(const JoystickAxis& axis, int reading, double deadZone);

// What a set-up found from the pilot's moves, whether in the terminal or in
// the window: the moves are the readings of every axis. The sticks: the
// lowest and highest reading of each axis while the pilot moved both sticks
// round their ends, the readings let go, then with the aileron stick held
// right, then the elevator stick held back.
struct StickMoves {
    std::vector<int> low, high, rest, aileronHeld, elevatorHeld;
};
enum StickFinding {
    STICKS_FOUND,
    STICK_HARDLY_MOVED,  // the held stick moved no axis far: not on this joystick
    STICK_NOT_BOTH_WAYS, // it did not go far both ways while the sticks went round
};
// Fills the aileron and elevator of *setup (rate 100, expo 0): the axis the
// aileron hold moved furthest, then of the others the elevator hold's, and
// each reversed when its hold read below the rest. Anything but STICKS_FOUND
// names in *control ("aileron" or "elevator") the stick that failed, the
// aileron looked at first.
StickFinding FindStickAxes(const StickMoves& moves, JoystickSetup* setup, const char** control);
// The throttle: the axis, besides the sticks', that moved furthest from the
// idle readings to the full ones; false when none moved far enough.
bool FindThrottleAxis(const std::vector<int>& idle, const std::vector<int>& full, const JoystickSetup& sticks,
                      JoystickAxis* throttle);
// The axis that moved furthest between `from` and `to`, other than those in
// `skip`, and how far; -1 when none moved.
int FurthestAxis(const std::vector<int>& to, const std::vector<int>& from, const std::vector<int>& skip,
                 int* distance);
