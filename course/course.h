// The flight school: seven lessons from straight and level to a race lap,
// each with its own start and one line of goal, watched frame by frame by a
// judge that ends it "PASSED" or "FAILED: " and why, and the pilot's
// progress through them kept in the state folder. The judge sees only what
// the frame hands it, and its memory is part of the flight state, so a
// replay of an attempt is judged as the attempt was. The frame (game/)
// starts the lessons, feeds the judge and ends the flight on its word.
#pragma once

#include <string>

struct Aircraft;

// The game mode value of the course, beside 0 free flight and 1 the race:
// g_raceMode holds it while a lesson is flown, and a recording's mode byte.
const int GAME_MODE_COURSE = 2;

// ---- The lessons -------------------------------------------------------------
const int LESSON_COUNT = 7;
enum LessonNumber {
    LESSON_NONE,
    LESSON_STRAIGHT_AND_LEVEL,
    LESSON_TURNS,
    LESSON_CIRCUIT,
    LESSON_FIGURE_OF_EIGHT,
    LESSON_SPOT_LANDING,
    LESSON_DEADSTICK,
    LESSON_RACE_LAP,
};
// Where a lesson begins: the model waits there for L, and R puts it back.
struct LessonStart {
    float x, y, z;      // ft; y is the altitude readout's height
    float speed;        // ft/s along the nose
    bool towardsWest;   // nose to -x (the race's way); else to +x, down the runway
    float throttle;     // of full thrust, 0 to 1, as keys 1 to 5 set it
    int view;           // 1, 2 or 3
};
struct Lesson {
    const char* name;   // "Straight and level"
    const char* goal;   // the one line on screen while it is flown
    LessonStart start;
};
// Lesson n (1 to LESSON_COUNT) is LESSONS[n - 1].
extern const Lesson LESSONS[LESSON_COUNT];
// Whether lesson n flies by the race's rules (pylons, clock, lap gate).
bool LessonRaces(int lesson);
// ft the site's Site.txt moves the lessons' places by, over the ground (x
// and z; y 0): where it moves the free-flight launch, for every lesson but
// the race lap, which starts where the site's race does. The heights stay
// those of the altitude readout's bands.
struct Vector3 LessonPlacesOffset(int lesson);

// ---- The tolerances, in the units the screen shows ---------------------------
// 1, straight and level: the altitude readout in a band, the nose along the
// field, for a time.
const float LEVEL_LOWEST = 30;          // ft
const float LEVEL_HIGHEST = 50;         // ft
const float LEVEL_HOLD_TIME = 8;        // s
const float LEVEL_MOST_OFF_LINE = 30;   // degrees from the runway's line
// 2, turns: a full turn left, then a full turn right, each within a band.
const float TURN_LOWEST = 25;           // ft
const float TURN_HIGHEST = 70;          // ft
const float FULL_TURN = 360;            // degrees of heading
const float WRONG_WAY_TURN = 90;        // degrees turned the other way: the wrong turn
const float TURNS_TIME = 60;            // s for both
// 3, the circuit: once round the field's middle within a band, then down
// with a landing the judge calls nice. The band is let go for the last leg.
const float CIRCUIT_MIDDLE_X = 450;     // ft, the field's middle
const float CIRCUIT_MIDDLE_Z = 325;
const float CIRCUIT_ROUND = 300;        // degrees round the middle before the landing
const float CIRCUIT_FINAL_LEG = 240;    // degrees round from which the band is let go
const float CIRCUIT_LOWEST = 20;        // ft; a launch at full power dips to 25
const float CIRCUIT_HIGHEST = 70;       // ft
const float CIRCUIT_TIME = 120;         // s
// 4, the figure of eight: through the gate in front of the pilot, a full
// circle one way, through the gate, a full circle the other way, through the
// gate, all within a band.
const float EIGHT_GATE_X = 420;         // ft, the gate's middle
const float EIGHT_GATE_Z = 260;
const float EIGHT_GATE_RADIUS = 60;     // ft across the ground from its middle
const float EIGHT_CIRCLE = 300;         // degrees of heading that make a circle
const float EIGHT_MISSED = 480;         // degrees turned in a circle without meeting the gate again
const float EIGHT_LOWEST = 25;          // ft
const float EIGHT_HIGHEST = 70;         // ft
const float EIGHT_TIME = 120;           // s
// 5, the spot landing: a nice landing with the touchdown inside the box.
const float SPOT_BOX_NEAR_X = 270;      // ft, the box's ends along the runway
const float SPOT_BOX_FAR_X = 330;
const float SPOT_BOX_NORTH_Z = 226;     // ft, its side on the pilots' side (north, -z)
const float SPOT_BOX_SOUTH_Z = 256;     // and its far side
// 6, the deadstick: from about 200 ft with the motor stopped, a nice landing
// on the field with the motor never run.
const float DEADSTICK_HEIGHT = 200;     // ft
// 7, the race lap: one lap round both pylons within a time.
const float RACE_LAP_TIME = 45;         // s on the race clock

// ---- The judge ---------------------------------------------------------------
enum LessonOutcome { LESSON_FLYING, LESSON_PASSED, LESSON_FAILED };
// How a touchdown went, as the ground's judge found it.
enum Touchdown {
    TOUCHDOWN_NONE,
    TOUCHDOWN_LANDED,
    TOUCHDOWN_OFF_FIELD,
    TOUCHDOWN_TOO_FAST,
    TOUCHDOWN_TOO_STEEP,
    TOUCHDOWN_WING_DOWN,
    TOUCHDOWN_NOSE_HIGH,
    TOUCHDOWN_NOSE_LOW,
    TOUCHDOWN_MOTOR_ON,
    TOUCHDOWN_COUNT
};
enum LessonReason {
    REASON_NONE,
    REASON_TOO_LOW,        // figure: the height it fell to
    REASON_TOO_HIGH,       // figure: the height it rose to
    REASON_OFF_LINE,       // figure: degrees off the runway's line
    REASON_TOUCHED_DOWN,   // down before the lesson's end; the touchdown says how
    REASON_CRASHED,        // a landing lesson's touchdown that was no landing
    REASON_WRONG_WAY,      // the turn went the other way
    REASON_OUT_OF_TIME,    // figure: the seconds flown
    REASON_NOT_ROUND,      // landed before going round; figure: degrees round
    REASON_MISSED_GATE,    // the circle did not come back through the gate
    REASON_SAME_WAY,       // the figure of eight's second circle turned as the first
    REASON_OUTSIDE_BOX,    // landed, not in the box; figure: ft short (<0), past, or beside
    REASON_MOTOR_RUN,      // the deadstick's motor was run
    REASON_HIT_PYLON,
    REASON_COUNT
};
// What the judge remembers from frame to frame: a part of the flight state,
// all whole words. Zero is no lesson.
struct LessonState {
    int lesson;       // LessonNumber; LESSON_NONE outside the course
    int stage;        // where in the lesson, from 0; each lesson numbers its own
    int outcome;      // LessonOutcome
    int reason;       // LessonReason, when failed
    int touchdown;    // Touchdown, once down
    float figure;     // the number the reason gives (ft, degrees, s)
    float clock;      // s flown in the lesson
    float stageClock; // s flown in this stage
    float turned;     // degrees of heading turned in this stage, positive to the left
    float round;      // degrees round the circuit's middle, either way
    float lastHeading;  // radians, the heading's bearing last frame
    float lastBearing;  // radians, the bearing from the circuit's middle last frame
    int firstCircle;  // +1 left, -1 right: which way the eight's first circle went
    int trainerUsed;  // the trainer was on in a frame of the attempt
    int seen;         // the judge has seen a frame of this flight (its last values are set)
    float touchX, touchZ; // ft, where it touched down
};
extern LessonState g_lesson; // written by the judge and the lesson's start

// What the frame shows the judge after its own steps.
struct LessonSight {
    const Aircraft* aircraft;
    bool flying;         // g_flying as the frame's judgement left it
    Touchdown touchdown; // the ground's verdict in words; TOUCHDOWN_NONE above the ground
    bool hitPylon;
    float laps;          // racing: laps counted
    float raceTime;      // racing: s on the race clock
    bool trainer;        // T is on
    float step;          // s, this frame's physics step
};
// A fresh attempt at lesson n, its judge's memory cleared.
void BeginLessonAttempt(int lesson);
// One frame: true in the frame the lesson ends (passed or failed), which
// ends the flight. Nothing happens outside a lesson, before the launch or
// after the end.
bool JudgeLesson(const LessonSight& sight);
// "PASSED", "PASSED with the trainer (T)", "FAILED: height fell to 18 ft in
// the left turn (min 25)"; empty while the lesson is flown.
std::string LessonResultText(const LessonState& state);
// What stage the lesson is in, in a few words for the screen ("the left
// turn: 140 of 360 deg"); empty when there is nothing to count.
std::string LessonStageText(const LessonState& state);

// ---- On screen -----------------------------------------------------------------
// The lesson's line, its stage and, once ended, its result with how to go on.
void DrawLessonTexts(const LessonState& state, bool flying);
// The spot landing's box on the runway, in the 3D scene; nothing in other lessons.
void DrawLessonMarks(const LessonState& state);
// The table of lessons and results in the window (while the model waits).
void DrawLessonTable();

// ---- Progress ----------------------------------------------------------------
// Each lesson's best result and its attempts, in
// $XDG_STATE_HOME/zephyr/lessons (a short text file, written whole).
enum LessonBest { BEST_NOT_FLOWN, BEST_FAILED, BEST_PASSED_WITH_TRAINER, BEST_PASSED };
struct LessonProgress {
    LessonBest best[LESSON_COUNT];
    int attempts[LESSON_COUNT];
};
// The file's path; empty when there is no state folder.
std::string LessonProgressPath();
// A missing file is no progress; a damaged one is named in one line on
// standard error and read as no progress.
LessonProgress ReadLessonProgress();
// The progress as last read or written here, read at the first ask: what the
// window's table shows without reading the file every frame.
const LessonProgress& KnownLessonProgress();
// One ended attempt added to the file: read, counted and written back
// whole under a lock, so two programs at once lose neither's attempt. A
// failure is one line on standard error.
void RecordLessonAttempt(int lesson, LessonOutcome outcome, bool trainerUsed);
// The file's text and its reading: every good line taken into *progress;
// false, with *problem naming the first bad line, when any is damaged.
std::string LessonProgressText(const LessonProgress& progress);
bool ParseLessonProgress(const std::string& text, LessonProgress* progress, std::string* problem);
// Solo: every lesson passed without the trainer.
bool CourseFlownSolo(const LessonProgress& progress);
// "passed", "passed with the trainer (T)", "failed", "not flown".
const char* LessonBestText(LessonBest best);
// The word the files keep for it: "passed", "trainer", "failed", "none";
// and back, false for a word that is none of them.
const char* LessonBestWord(LessonBest best);
bool ReadLessonBestWord(const std::string& word, LessonBest* best);
// What an ended attempt comes to.
LessonBest LessonAttemptResult(LessonOutcome outcome, bool trainerUsed);
// The table zephyr --lessons prints and the window shows, a lesson a line
// and the course's standing last.
std::string LessonTableText(const LessonProgress& progress);
