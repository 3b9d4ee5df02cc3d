// The settings search's flying, shared with the test that holds it to the
// real frame: a candidate configured, the program started, frames stepped.
#pragma once

struct Settings {
    float balance, weight, thrust, trim, aileron, elevator;
};

extern float g_frameSeconds; // s, the frame time every flight is flown at

// Writes the candidate's settings file into the working folder and reads it
// through the program's own reader; raceMode 1 configures the race.
void Configure(const Settings& settings, int raceMode);
// The state start-up leaves for the configured candidate: the aircraft
// waiting at its launch point, the clock well past its first second.
void StartProgram();

struct Keys {
    int held[6];
    int count = 0;
    void Hold(int key) { held[count++] = key; }
};

// One frame of the frame driver with these keys held, without the drawing;
// returns the verdict the frame would show (a pylon hit over a ground
// verdict), or nullptr.
const char* StepFrame(const Keys& keys);
