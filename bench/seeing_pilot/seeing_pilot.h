// The README's recipes flown by a pilot that sees only what the screen shows,
// so that a rate measured here is a rate a person could reach.
//
// The program is the real one, as in readme_pilot.cpp: its start-up in the
// data folder, then the main loop's frame through the scripted platform with
// real OpenGL, at 60 frames a second or uncapped (105 to 380). What the pilot
// knows comes from the pixels of the frames a 60 Hz display shows:
// - the readouts and the texts are read off the picture by matching the
//   program's own font, glyph by glyph, at the places the screen keeps them
//   (font_reading.cpp);
// - the model's bank, heading and distance are judged from its drawn shape:
//   the shape of the model (which the pilot knows, as an owner knows his
//   model) is fitted to the silhouette on the screen (shape_fit.cpp), and
//   the judgement is blurred the smaller the silhouette is; the distance is
//   judged from the size with an error of 8 % (one standard deviation,
//   drifting slowly) (judgement.cpp);
// - where the model is over the field is kept in mind as a pilot keeps it
//   (tracking.cpp): flown on from the last judgement along the heading at
//   the airspeed readout's speed, turned by the bank, and corrected by the
//   direction the eye looks (the view's own, as a person standing at the eye
//   point knows where he looks, with a degree of error), the distance from
//   the size, and the heading and bank from the shape, each by how far it can
//   be trusted at the silhouette's size; a silhouette that suddenly grows
//   (the scenery run into it behind a low model) is not believed, and the
//   shape's pitch is taken near the path the climb readout gives (level when
//   it reads near 0), so a nearer, nose-down fit is refused.
// The silhouette is told from the scenery behind it by the depth of its
// pixels, as a person tells it by its colour and motion; no depth is used as
// a distance. Keys come 150 to 350 ms after what the pilot reacts to, taps
// are held 100 to 150 ms, holds within 20 % of what the pilot means
// (hands.cpp); each try is seeded, so a run repeats.
//
//   cmake --build build -j4 --target zephyr_seeing_pilot zephyr_data
//   build/bench/zephyr_seeing_pilot build/data                 # every recipe, 20 tries at each rate
//   build/bench/zephyr_seeing_pilot build/data circuit 30
//   build/bench/zephyr_seeing_pilot build/data trainer-circuit 20 rate=0
// NAME=VALUE arguments after the tries: rate=0 only 60 frames a second,
// rate=1 only uncapped; require=N exit status 1 unless N tries pass (land, or
// pass the lesson) at each; first=N the tries numbered from N (their seeds);
// workers=N tries at once (6).
// ZEPHYR_PILOT_TRACE set: what the pilot judged against the truth, twice a
// second, on standard error (the truth is printed, never used).
#pragma once

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "flight/vector_math.h"

const int WIDTH = 800, HEIGHT = 600;
const Vector3 EYE(280, 35, 225); // view 1's eye point, where the pilot stands

// ---- The program, frame by frame, at the pilot's wall time (frames.cpp).
enum FrameRate { SIXTY, UNCAPPED };
// The program started in its data folder with a newcomer's answers, its
// window up and the font learnt; the try's randomness seeded.
void StartProgram(const char* folder, FrameRate rate, unsigned seed);
// One frame at the next moment of wall time, with the keys held then; when
// a display would show it, drawn whole, read back and seen.
void FlyFrame();
extern double g_wallMs;
extern bool g_looked; // the last frame was one the pilot saw
extern bool g_trace;
extern std::vector<unsigned char> g_picture; // RGB, bottom row first
extern std::mt19937 g_fitRandom;
double Uniform(double low, double high);
double Normal();
// The direction the eye looks as the frame is drawn: where the view, which
// follows the model, has turned to; the model may lie a frame's flight from it.
Vector3 LookDirection();

// ---- Reading text off the picture with the program's own font (font_reading.cpp).
void LearnFont();
// The text drawn at a text position as DrawScreenText takes it, "" when none.
std::string ReadText(int textX, int textY);
double Reading(int x, int y); // NAN when no number shows there

// ---- Judging the model from its drawn shape (shape_fit.cpp).
struct Attitude {
    double heading, pitch, bank; // degrees: heading from +x towards +z, nose up, right wing down
    double distance;             // ft from the eye
    double offsetX = 0, offsetY = 0; // pixels of the reference point from the middle of the screen
};
struct Camera2D {
    Vector3 forward, side, up;
    double scale; // pixels per unit of tangent
};
Camera2D CameraAlong(const Vector3& direction);
// The silhouette on a grid of cells over the screen, fractions of each cell covered.
struct Grid {
    int x0, y0, cell, columns, rows;
    std::vector<float> covered;
};
// The model's pixels on a grid: false when no model shows in the middle.
bool FindSilhouette(Grid* grid, double* spanPixels);
// The fit's pitch is taken to lie near `expectedPitch` (degrees), within
// about `pitchSpread`: the nose sits near the flight's path, which the
// climb and airspeed readouts give.
Attitude FitShape(const Grid& grid, const Camera2D& camera, const Attitude& last, bool lookAround,
                  double expectedPitch, double pitchSpread);

// ---- Where the model is and goes: dead reckoning corrected by sight (tracking.cpp).
struct Sighting {
    double seconds;                  // since the last sighting
    double speed;                    // ft/s over the ground, from the readouts
    double bearing, bearingSigma;    // radians from +x towards +z, where the eye looks
    double groundRange, rangeSigma;  // ft over the ground from the eye, from the size
    double heading, headingSigma;    // radians, from the shape
    double bank, bankSigma;          // radians, from the shape
};
struct Track {
    double x, z;          // ft
    double heading;       // radians from +x towards +z
    double turnRate;      // radians/s
    double bank;          // radians, that turn's bank
    double groundRange;   // ft from the eye over the ground
};
void TrackModel(const Sighting& sight, Track* track);

// ---- What the pilot makes of a frame it looks at (judgement.cpp).
struct Seen {
    bool model;          // a silhouette was found
    double spanPixels;   // its largest extent on the screen
    Attitude fitted;     // the shape's best fit
    double bank, heading, distance; // as judged: the fit with a person's blur
    double x, z;         // ft, where that puts it over the field
    double rollRate;     // degrees/s, from the bank judged over the last looks
    double groundSpeed, track; // ft/s and degrees, from the places judged over the last half second
    double airspeed, altitude, climb; // the readouts, NAN while not shown
    std::string verdict, cue;         // the texts at the verdict's and the cue's places
    std::string lesson;               // a lesson's result, where the course shows it
};
extern Seen g_seen;
void See();
// What the pilot knows before the first look, as a person knows where a
// lesson's model waits: which way its nose points and how far it is.
void ExpectModel(double heading, double distance);
// With the trace: the judgement's errors against the truth by silhouette size, on standard error.
void PrintJudgementErrors();

// ---- The pilot's hands (hands.cpp). Times are ms of wall time.
double Reaction();
double TapMs();
double Held(double meantMs);
double Now();
void RunUntil(double wallMs);
// Runs frames until `seen` holds for a frame the pilot saw, or `seconds`
// pass; the wall time it held, or -1.
double WaitFor(const std::function<bool()>& seen, double seconds);
double Tap(int key, double at); // when the tap ends
double Hold(int key, double at, double meantMs);
void Press(int key, double at);
void Release(int key, double at);
// The keys the pilot holds at wall time `ms`, held for the frame polled then.
void HoldKeysDue(double ms);
// The window is up and the first frame-rate title has come: a person looks
// at it for a moment before the first key. The wall time of the first key.
double Settle();
// What the pilot knows of its own hands: seconds the right arrow was held
// between two moments less the left's; whether a key is held at a moment;
// whether it pressed T an odd number of times.
double ArrowSeconds(double fromMs, double toMs);
bool ArrowHeld(int key, double ms);
bool TrainerOn();
bool VerdictShown();

// ---- One try.
struct Try {
    char verdict[48] = "";
    double value[8] = {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};
void SetVerdict(Try& result, const std::string& verdict);
// Holds Down from `at` until a verdict is read, then lets go.
void HoldDownToTheGround(Try& result, double at, double seconds = 40);

// ---- Steering from what the pilot judges (steering.cpp).
const double RUNWAY_LINE_Z = 241;
struct Hands {
    double arrowsFreeAt = 0, throttleFreeAt = 0, elevatorFreeAt = 0, trimFreeAt = 0;
    int throttle = 0;
    int holding = 0; // the arrow held through a turn (with the trainer)
};
// The bank that turns the track towards the line z = lineZ flown along
// `heading`: gently, since what the pilot sees of the heading is blurred.
double BankToFollow(double lineZ, double heading);
// A tap towards the bank wanted, unless near enough or still rolling that way.
void SteerForBank(Hands& hands, double wanted);
// With the trainer a tap asks for a bank and the wings come back: a tap
// towards the line when the track is off it.
void SteerWithTrainer(Hands& hands, double wanted);
// The throttle key that keeps the altitude readout between low and high.
void KeepHeight(Hands& hands, double low, double high, int cruiseKey);
extern const double BANK_DEADBAND; // degrees a pilot lets be

// ---- The recipes (landing_recipes.cpp, lesson_recipes.cpp).
// NAME=VALUE given after the tries, else `fallback`.
double Argument(const char* name, double fallback);
Try FirstLanding();
Try RelaunchHoldingOne();
struct Plan {
    bool trainer;
    int throttleKey = '3';
    double low = 30, high = 40; // ft on the altitude readout; no band when low is 0
    double cue = 25;            // ft on the readout: Down held from there (without the trainer)
    bool cutOnCue = false;      // the trainer's cue says when to cut
    bool flareOnCue = true;     // with the trainer Down at "FLARE" (else from `cue` too)
    double glideTrim = 0;       // the trim readout tapped to after the cut (0: left)
    int cutLeg = 4;             // 4 on the runway line, 3 as the last turn begins
    double fullPowerTo = 0;     // ft on the readout the launch's full power is kept to (0: none)
    double downwindZ = 400, turnOutX = 560, turnInX = 330;
    double turnBank = 30;
    int lesson = 0; // the course's lesson flown (3, the circuit), or free flight
};
Plan PlanFromArguments(bool trainer);
Try Circuit(const Plan& plan);
// The lessons from their starts, as the README's course section tells them
// (lesson_recipes.cpp, turn_recipes.cpp). Lesson 6: L, the wings kept level
// on the runway's line, Down held from a reading (or, with the trainer, from
// the cue).
struct LessonPlan {
    int lesson;
    bool trainer;
    double downAt;              // ft on the readout, the landings' Down (0: none)
    double low = 35, high = 45; // the band kept on the readout with the throttle
    int throttleKey = '3';      // the throttle kept in the middle of the band
    double bank = 30;           // degrees held through a turn without the trainer
    double wait = 0;            // s before the first turn
};
LessonPlan LessonFromArguments(int lesson, double downAt);
// Lessons 3 and 6 as the README tells them, their plans from the arguments
// (landing_lessons.cpp).
Try CircuitLesson();
Try DeadstickLesson();
Try StraightAndLevel(const LessonPlan& plan);
Try Turns(const LessonPlan& plan);
Try FigureOfEight(const LessonPlan& plan);
Try SpotLanding(const LessonPlan& plan);
Try RaceLap(const LessonPlan& plan);
// Keys pressed at random at a person's pace from the lesson's launch on.
Try RandomKeys(int lesson);
// Shared by the lessons: the lesson started, H (and T with the trainer) and L
// pressed; the wall time of L. The throttle key tapped after L, when given.
double LaunchLesson(const LessonPlan& plan, Hands& hands, int throttleKey);
bool LessonOver();
// The lesson's result as the try's verdict.
void EndLesson(Try& result);
// The lesson's stage at its place on the screen ("left turn: 140 of 360 deg").
std::string StageText();
// Holds the arrow of `way` (-1 left, +1 right, 0 none) through a turn with
// the trainer, letting go of the other.
void HoldTurn(Hands& hands, int way);
