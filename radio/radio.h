// The radio: the controls page, where the pilot sees the attached devices and
// which one flies, sets one up by moving its sticks, sets rates, expo and a
// pad's mode, and reads how healthy the flying one is. The menu opens it and
// hands it each frame's input; the main loop tells it when a frame was shown.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "joystick_setup/joystick_setup.h"
#include "platform/platform.h"

// ---- The radio's health: figures measured from the flown joystick's
// reports (platform.h), each with a plain verdict.
enum HealthState {
    HEALTH_WAITING, // not measured yet: the text says what the pilot should do
    HEALTH_FINE,
    HEALTH_FAULT, // the text says what is wrong and its likely cause
};
struct HealthLine {
    HealthState state;
    std::string text; // "250 reports a second: fine"
};
// What a watch of the flown joystick keeps: recent reports, each stick's
// extremes and wraps, and how long its reports take to reach the screen.
const int WATCHED_AXES = 16; // axes beyond these are not measured
struct RadioWatch {
    uint64_t startedAt;                // ReadMicroseconds
    std::deque<JoystickReport> recent; // the last HEALTH_WINDOW of reports
    bool seen[WATCHED_AXES];           // a reading of the axis has come
    int last[WATCHED_AXES];            // its latest reading
    int lowest[WATCHED_AXES];          // since the watch began
    int highest[WATCHED_AXES];
    bool wrapped[WATCHED_AXES]; // it jumped from one end to the other
    std::vector<uint64_t> unseen; // arrival of reports the next presented frame shows
    std::deque<double> delays;    // ms, arrival to the presented frame, the most recent
    std::deque<uint64_t> presented; // microseconds, the last frames' presentation
};
// How the flown device is set up, which decides what its sticks' figures mean.
struct WatchedSetup {
    JoystickSetup setup; // as it flies: the file's or the defaults
    double deadZone;     // STICK_DEAD_ZONE, or PAD_STICK_DEAD_ZONE for a pad
};
// A fresh watch from `now` on; the readings of `axes` (none when unknown) as it starts.
void StartRadioWatch(RadioWatch* watch, const std::vector<int>& axes, uint64_t now);
// The reports since the last call (oldest first), then that the frame drawn
// after the last call was presented at `presentedAt` (ReadMicroseconds; 0
// when no frame has been).
void NoteReports(RadioWatch& watch, const std::vector<JoystickReport>& reports, uint64_t presentedAt);
struct RadioHealth {
    HealthLine rate;        // reports a second
    HealthLine jitter;      // how evenly they come
    HealthLine noise[2];    // aileron, elevator: a centred stick against the dead zone
    HealthLine travel[2];   // aileron, elevator: reaches both ends, does not wrap
    HealthLine delay;       // from a report's coming to the frame that shows it
};
// The figures as the watch has them now (at `now`, ReadMicroseconds).
RadioHealth JudgeHealth(const RadioWatch& watch, const WatchedSetup& setup, uint64_t now);

// ---- The controls page. The menu opens it and, while it is open, hands it
// the pilot's steps each frame and draws it in place of its own page.
struct ControlsPageInput {
    bool up, down;    // to the entry above or below
    bool left, right; // on a rate, an expo or a pad's mode, down or up; elsewhere back and choose
    bool choose;      // take the chosen entry
    bool back;        // the screen before; from the first, out of the page
};
// On its first screen, the flown joystick's reports watched; `window` is the
// one whose joystick is captured again when a setup is saved, so that the
// new setup flies at once.
void OpenControlsPage(WindowHandle window);
// Once a frame while open, before DrawControlsPage: the devices as they are
// now, the reports since the last frame, then the pilot's step.
void UpdateControlsPage(const ControlsPageInput& input);
// Over the scene, laid out for an 800 by 600 window; the GL state is left as
// it was found.
void DrawControlsPage();
// Closed, its reports no longer watched, nothing saved that was not.
void CloseControlsPage();
bool ControlsPageOpen();
// The sticks are being moved for the page (a set-up, the rates' curves, the
// health): the menu must not step by them meanwhile.
bool ControlsPageTakesSticks();
// The main loop, just after each swap: the moment a frame reached the
// screen, for the stick-to-screen delay.
void NoteFramePresented();
