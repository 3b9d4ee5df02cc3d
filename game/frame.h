// One frame of the game: the frame driver and its views, the instrument
// readouts, the ground-contact judgement and the pylon race.
#pragma once

#include <string>

#include "flight/vector_math.h"

struct Aircraft;

// Race state.
extern float g_laps;            // laps counted
extern float g_raceStartTime;   // s, origin of the race clock
extern float g_raceElapsed;     // s, the race time shown
const float RACE_LAPS = 10;     // laps that complete a race

struct Pylon {
    Vector3 position; // corner of the column with the lowest x and z; only x and z count
    bool armed;       // entered the arming quadrant and not moved 30 ft away since
    bool rounded;     // rounded since the last counted lap
    int kind;         // quadrant rule, 1 to 4
    Pylon();
};
const int PYLON_COUNT = 2;
extern Pylon g_pylons[PYLON_COUNT];

// What the state-changing steps of a frame found, for the drawing that follows them.
struct Judgement {
    const char* verdict;  // the ground contact's verdict; nullptr above the ground
    const char* pylonHit; // racing, "CRASH! -- Hit a pylon" inside a pylon's hit box; else nullptr
};
enum PylonLight { PYLON_UNARMED, PYLON_ARMING, PYLON_ROUNDING }; // this frame's conditions
struct FrameFindings {
    Judgement judgement;
    PylonLight pylonLights[PYLON_COUNT]; // racing
    bool raceComplete;                   // racing, ten laps were counted before this frame
};

// One frame: the view, then AdvanceFrame, then the drawing of what it left.
void DrawFrame();
// ft from the eye of the current view to the aircraft's reference point,
// worked out from the views' eye points alone, so callable anywhere in a frame.
float ViewerDistance(const Aircraft& aircraft);
// ft/s at which the aircraft nears the eye of view 1 or 2, negative going
// away; 0 in view 3, whose eye rides with it.
float ViewerClosingSpeed(const Aircraft& aircraft);
// Every step of a frame that changes the program's state, in the frame's
// order: the judgement, the trainer and the flight model, the stick keys'
// release and the race. The settings search flies through this alone, so it cannot drift
// from the program.
FrameFindings AdvanceFrame();

// Readouts: airspeed, altitude, vertical speed and trim.
void DrawInstruments();
// A number as the screen shows it, with `digits` significant digits: the
// decimal point is kept after whole numbers and exponents have three digits.
std::string FormatReading(double value, int digits);

// The judge's limits at touchdown, shared by the verdict and its debrief.
const float LANDING_FIELD_ALTITUDE = 12.0f; // ft; higher at contact is off the field
const double LANDING_SPEED_LIMIT = 26.4;    // ft/s (18 mph)
const double DESCENT_RATE_LIMIT = -8.3;     // ft/s (-498 ft/min)
const double BANK_LIMIT = 15;               // degrees either way
const float NOSE_HIGH_LIMIT = 20.0f;        // degrees of the pitch measure
const float NOSE_LOW_LIMIT = -15.0f;

// Ends the flight when the aircraft is below the ground (or, racing, in a pylon);
// DrawJudgement shows what it found.
Judgement JudgeGroundContact(const Aircraft& aircraft);
void DrawJudgement(const Judgement& judgement);
// The verdict the pilot reads: a pylon hit is drawn over a ground verdict of
// the same frame. Null when there is none.
const char* ShownVerdict(const Judgement& judgement);
// The verdict the judgement would draw for the aircraft as it is: nullptr
// while it is not below the ground, else the message of the first row that
// holds. Draws nothing, so flights can be judged without a screen.
const char* GroundContactVerdict(const Aircraft& aircraft);

// The line under a verdict: the figures the judge looked at, against their
// limits, e.g. "18.9 mph (max 18), 352 ft/min (max 498), bank 3 deg, nose 5
// deg up, engine off"; for a pylon hit, where and how fast. Drawn while the
// flight is over and the readouts are shown.
std::string DebriefLine(const Aircraft& aircraft);
void DrawDebrief(const Aircraft& aircraft);

// The rounding rule of one pylon for the aircraft where it is.
PylonLight UpdatePylon(Pylon& pylon, const Aircraft& aircraft);
void DrawPylon(const Pylon& pylon, PylonLight light);
// The race clock and the lap gate; returns whether the race was complete
// before this frame's gate, which is what the frame shows.
bool UpdateRace();
void DrawRace(bool complete);

// What the transmitter has to tell the pilot: that the joystick was lost and
// how to go on, or that the launch waits for the throttle stick at idle.
void DrawTransmitterNotices();
