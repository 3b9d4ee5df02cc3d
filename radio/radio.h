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
