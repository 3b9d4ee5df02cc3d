// What the controls page's files share: its one record, its screens and
// their entries. Nothing outside radio/ includes this but its tests.
#pragma once

#include <string>
#include <vector>

#include "radio/radio.h"

enum ControlsScreen {
    SCREEN_DEVICES,  // the attached devices, which one flies, and the ways on
    SCREEN_PAD_MODE, // a game pad's set-up: its mode, or calibrated as a transmitter
    SCREEN_STEP,     // a transmitter's set-up, one step at a time
    SCREEN_FOUND,    // what the set-up found, to save, or why it cannot be
    SCREEN_RATES,    // rates, expo and a pad's mode, with their curves
    SCREEN_HEALTH,   // the flown device's health
};

// The steps of a transmitter's set-up, as --calibrate asks them.
enum SetUpStep {
    STEP_TRAVEL,         // both sticks round every end
    STEP_REST,           // let go
    STEP_AILERON_RIGHT,  // aileron held right
    STEP_ELEVATOR_BACK,  // elevator held back
    STEP_THROTTLE_IDLE,  // only with an axis to spare
    STEP_THROTTLE_FULL,
};

enum ControlsAction {
    ENTRY_SET_UP,      // device `value`
    ENTRY_RATES,
    ENTRY_HEALTH,
    ENTRY_NEXT,        // the set-up's next step, the sticks read as they are
    ENTRY_NO_THROTTLE, // there is no throttle stick
    ENTRY_MODE,        // a pad in mode `value`
    ENTRY_CALIBRATE,   // a pad calibrated as a transmitter
    ENTRY_SAVE,
    ENTRY_AGAIN,       // the set-up from its first step
    ENTRY_ADJUST,      // left and right change setting `value` of the rates screen
    ENTRY_BACK,
};
struct ControlsPageEntry {
    std::string label;
    ControlsAction action;
    int value;
};

// The settings of the rates screen, in its order.
enum RateSetting { AILERON_RATE, AILERON_EXPO, ELEVATOR_RATE, ELEVATOR_EXPO, PAD_MODE, RATE_SETTING_COUNT };
const int RATE_STEP = 5; // percent a press of left or right moves a rate or an expo

struct AttachedDevice {
    std::string name;
    bool gamePad;
    std::vector<int> axes; // as they read now
};

struct SetUp {
    int device;       // index among the attached, at the set-up's start
    std::string name; // gone when the device at that index no longer has it
    bool gamePad;
    SetUpStep step;
    StickMoves moves;
    std::vector<int> idle, full;
    JoystickSetup found;
    std::string problem; // why nothing was found; empty when it was
};

struct ControlsPage {
    bool open;
    WindowHandle window; // captured again once a setup is saved
    ControlsScreen screen;
    int selected; // entry of the screen
    std::vector<AttachedDevice> devices;
    int flown;                 // of devices; -1 for none
    WatchedSetup flownSetup;   // how it flies
    std::string notice;        // a line under the entries; empty for none
    SetUp setUp;
    JoystickSetup rates; // the rates screen's settings, for the flown device
    bool ratesChanged;
    RadioWatch watch;   // of the flown device, while the page is open
    RadioHealth health; // as judged this frame
};
extern ControlsPage g_controlsPage;

// The set-up, in set_up_steps.cpp: of device `device` (a game pad's mode
// first); a transmitter's steps from the first; the step taken, with the
// sticks as they read now (or, at the throttle's idle, no throttle stick);
// and once a frame meanwhile, the travel widened and a device gone noticed.
void StartSetUp(ControlsPage& page, int device);
void StartSticks(ControlsPage& page);
void TakeStep(ControlsPage& page, bool noThrottle);
void FollowSetUp(ControlsPage& page);

// The entries of the screen the page is on.
std::vector<ControlsPageEntry> ControlsPageEntries(const ControlsPage& page);
// The set-up's instruction for its step.
const char* StepInstruction(SetUpStep step);
// A text cut into lines of at most `characters`, at spaces.
std::vector<std::string> WrapText(const std::string& text, size_t characters);
