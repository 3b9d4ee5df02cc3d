// One frame of the game: the controls and the frame timer, the frame driver
// and its views, the instrument readouts, the ground-contact judgement and the
// pylon race, and the flight state they leave from frame to frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flight/aircraft.h"
#include "flight/vector_math.h"

struct Aircraft;
struct SiteLayout;
struct FrameInput;
struct HeldKeys;

// Race state.
extern float g_laps;            // laps counted
extern float g_raceStartTime;   // s, origin of the race clock
extern float g_raceElapsed;     // s, the race time shown
constexpr float RACE_LAPS = 10; // laps that complete a race; constexpr, so (int)RACE_LAPS sizes arrays

struct Pylon {
    Vector3 position; // corner of the column with the lowest x and z; only x and z count
    bool armed;       // entered the arming quadrant and not moved 30 ft away since
    bool rounded;     // rounded since the last counted lap
    int kind;         // quadrant rule, 1 to 4
    Pylon();
};
const int PYLON_COUNT = 2;
extern Pylon g_pylons[PYLON_COUNT];

// ---- Game flags: all false at program start, set and cleared by the
// controls and by the judgement of a flight.
extern bool g_flying;           // a flight is in progress; motion is integrated only while set
extern bool g_launched;         // the aircraft has been launched at least once; never cleared
extern bool g_flightOver;       // the flight ended in a judged crash or landing
extern bool g_hudVisible;       // the instrument readouts are shown
extern bool g_joystickEnabled;  // joystick steering; keyboard stick keys ignored
extern bool g_raceClockRunning; // the race clock runs
extern int g_viewMode;          // 1 and 2: fixed eye points that follow the aircraft; 3: nose view
extern bool g_joystickLost;     // the steering joystick went away and paused the flight; L clears it
extern bool g_throttleCheck;    // L came with the throttle stick above idle: the launch waits for idle

// ---- Verdicts: how a flight ended, with the texts the screen shows.
enum Verdict {
    VERDICT_NONE,
    VERDICT_NICE_LANDING,
    VERDICT_NOT_IN_LANDING_FIELD,
    VERDICT_AIRSPEED_TOO_HIGH,
    VERDICT_DESCENT_RATE_TOO_GREAT,
    VERDICT_CAUGHT_A_WINGTIP,
    VERDICT_NOSE_TOO_HIGH,
    VERDICT_NOSE_TOO_LOW,
    VERDICT_PROP_STRIKE,
    VERDICT_HIT_A_PYLON,
    VERDICT_COUNT
};
const char* VerdictText(Verdict verdict); // "CRASH! -- Nose too low"; null for VERDICT_NONE
bool IsCrash(Verdict verdict);
// The verdict whose text this is; VERDICT_NONE for any other text.
Verdict VerdictOfText(const char* text);

// ---- The key table: every key the program answers to, read by the
// controls, the aids' keys, the replay, the recorder and --help.
enum KeyAction {
    KEY_LAUNCH, KEY_PAUSE, KEY_RELAUNCH,
    KEY_NOSE_DOWN, KEY_NOSE_UP, KEY_ROLL_LEFT, KEY_ROLL_RIGHT,
    KEY_THROTTLE_OFF, KEY_THROTTLE_40, KEY_THROTTLE_60, KEY_THROTTLE_80, KEY_THROTTLE_FULL,
    KEY_TRIM_NOSE_UP, KEY_TRIM_NOSE_DOWN,
    KEY_VIEW_1, KEY_VIEW_2, KEY_VIEW_3,
    KEY_SHOW_READOUTS, KEY_HIDE_READOUTS,
    KEY_JOYSTICK_STEERING, KEY_KEYBOARD_STEERING,
    KEY_AUTO_ZOOM, KEY_NARROWER, KEY_WIDER, KEY_CLOSE_UP, KEY_SHADOW, KEY_TRAINER, KEY_SLOW_MOTION,
    KEY_SOUND, KEY_WATCH_AGAIN, KEY_MENU, KEY_QUIT, KEY_GHOST,
    KEY_ACTION_COUNT
};
enum KeyUse {
    KEY_FLIES,   // part of the flight: recorded, and in a replay played from the recording
    KEY_WATCHES, // changes only what is seen or heard: in a replay it is the watcher's
    KEY_PROGRAM, // the program's own, between frames or after them, never recorded as flying
};
struct KeyBinding {
    int code;   // virtual-key code
    KeyUse use;
};
extern const KeyBinding KEY_TABLE[KEY_ACTION_COUNT];
inline int KeyCode(KeyAction action) { return KEY_TABLE[action].code; }
bool KeyHeld(KeyAction action); // IsKeyDown of its code
// True in the frame `down` first holds, not in the frames it stays held;
// *held remembers it for the next look.
bool PressedNow(bool down, bool* held);
// PressedNow of a table key, remembered in g_keyHeld. The trainer's and slow
// motion's memories are part of the flight state; the others only see.
bool KeyPressed(KeyAction action);
extern bool g_keyHeld[KEY_ACTION_COUNT];
void ForgetHeldKeys(); // as at program start
// The keys as --help and the manual page list them, a row a line.
struct KeyHelpRow {
    KeyAction first, last; // the actions of the row, in table order
    const char* keys;      // as the pilot names them: "Up / Down arrows"
    const char* help;      // --help's words; a newline continues the row under itself
    const char* manual;    // the manual page's words (roff)
};
extern const KeyHelpRow KEY_HELP[];
extern const int KEY_HELP_ROWS;
// --help's "Flying keys" lines, and the manual page's KEYS section.
std::string KeyHelpText();
std::string KeyManualText();

// ---- The controls: held keys polled once a frame, joystick positions as
// they arrive between frames.
void PollKeyboard();
// A device message between frames (joystick, throttle stick, pad throttle,
// a lost joystick); false for any other message.
bool ApplyDeviceMessage(uint32_t id, intptr_t lParam);
void ApplyJoystickPosition(intptr_t packedPosition);
// A throttle stick's position, 0 idle to 65535 full. With joystick steering
// on it sets the throttle, unless keys 1 to 5 set it since the stick last
// moved by more than its dead zone.
void ApplyThrottlePosition(intptr_t position);
// A game pad's throttle stick (MSG_PADTHROTTLE's lParam). Held away from
// its rest with joystick steering on, it moves the throttle once a frame, and
// the throttle stays where it leaves it.
void ApplyPadThrottle(intptr_t position);
// Which stick of a game pad moves the throttle, for the screen's note on it;
// none until a pad's throttle position has come.
enum PadThrottle { PAD_THROTTLE_NONE, PAD_THROTTLE_LEFT_STICK, PAD_THROTTLE_RIGHT_STICK };
PadThrottle ReadPadThrottle();
// No throttle stick until its next position: the keys alone set the throttle.
void ForgetThrottleStick();
// The steering joystick went away: with joystick steering on, both stick
// inputs go back to rest and a flight in progress pauses, as P pauses it.
void LoseJoystick();
// The re-launch key: a new flight from the launch point of the game mode.
void Relaunch();
// The aid keys, last of PollKeyboard: each acts once when it goes down; a
// remembered choice that changes is written to the preferences file. In a
// race G does nothing.
void PollAidKeys();
// ---- The frame timer: the frame rate once a second, and the physics step.
// Counts the frame; once a second sets g_frameTime, and returns the window
// title's new text then ("Current Frames Per Second: %d"), else null.
const char* TickFrameTimer();
// The frame timer's own count, for a replay to start from the recorded one.
struct FrameTimerState {
    float framesThisSecond;
    float lastSecondMark;   // s
    float appliedClockRate; // the rate g_frameTime was last scaled for
};
FrameTimerState ReadFrameTimer();
void SetFrameTimer(const FrameTimerState& state);
// What the controls keep of the throttle stick from frame to frame, for the
// flight state.
struct ThrottleStickState {
    bool seen;     // a throttle position has come
    int position;  // the last one, 0 idle
    bool keysHold; // the keys, not the stick, set the throttle now
    int heldAt;    // the stick's position when the keys took it
    int pad;       // a game pad's throttle stick as MSG_PADTHROTTLE gave it; -1 before one came
};
ThrottleStickState ReadThrottleStick();
void SetThrottleStick(const ThrottleStickState& state);

// Camera record of the program's start; the frame driver sets the views that
// are actually drawn.
struct Camera {
    Vector3 eye;
    Vector3 target;
    Vector3 up;
    Camera();
    void Place(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
               float upX, float upY, float upZ);
    // Per frame: poll the keyboard, then tick the frame timer; the title's
    // new text when a second closed, else null.
    const char* StepFrame();
};
extern Camera g_camera;

// The part of start-up that decides the flight, and all the settings search
// repeats: the site's places read, the aircraft at its launch point, the
// pylons placed, the settings file read and, racing, the race view and
// launch state.
void PrepareFlight(const char* settingsFile = "Zephyr.ini");
// A new flight from another settings file, as the program would start with
// it: the aircraft as constructed, PrepareFlight, the game flags as at
// program start (the model waits for L), the trainer's memory and the race
// forgotten. The menu's choice of mode, between frames.
void StartFlightFrom(const char* settingsFile);
// Reads the site's places (g_siteLayout) from the working folder's Site.txt:
// none without one; a missing or damaged line gives the delivered field's
// places for its part, said in one line on standard error.
void ReadSiteLayout();
// Whether every place a layout moves stays on the map, no lower than the
// delivered field's: what Site.txt and a recording's start may hold.
bool IsSiteLayout(const SiteLayout& layout);
// The pylons where every race at the site's places (g_siteLayout) has them:
// their positions and kinds.
void PlacePylons();
// ft from the ground under `position` up to it: the weather's height.
float HeightAboveGround(const Vector3& position);
// After a launch state is written: the launch's speed is through the air,
// so the weather's air at the launch point is added to it (nothing in calm).
void LaunchIntoTheWeather(Aircraft& aircraft);

// ---- One frame.
// What the state-changing steps of a frame found, for the drawing that follows them.
struct Judgement {
    Verdict ground; // the ground contact's verdict; VERDICT_NONE above the ground
    Verdict pylon;  // racing, VERDICT_HIT_A_PYLON inside a pylon's hit box; else VERDICT_NONE
};
enum PylonLight { PYLON_UNARMED, PYLON_ARMING, PYLON_ROUNDING }; // this frame's conditions
struct FrameFindings {
    Judgement judgement;
    Verdict shown;                       // the verdict the pilot reads: a pylon hit over the ground's
    PylonLight pylonLights[PYLON_COUNT]; // racing
    bool raceComplete;                   // racing, ten laps were counted before this frame
    bool launched;                       // L was held in this frame before any launch
    bool relaunched;                     // R was held: the model is back at the launch
    bool lessonEnded;                    // in the course, the lesson's judge ended it in this frame
    const char* title;                   // the window title's new text, or null
    const FrameInput* input;             // every answer the devices gave the frame
};
// How a frame is run by its owner.
struct FrameRequest {
    const FrameInput* played;        // a recorded frame's inputs, its joystick messages
                                     // applied first; null: the devices answer
    bool draw;                       // false: the state advanced, nothing drawn (--check, the search)
    bool fixedStep;                  // the step stays as g_frameTime holds it: the frame
                                     // timer does not count (the search and flights at a set rate)
    const HeldKeys* keys = nullptr;  // live, the keys the frame sees instead of the keyboard's
                                     // (the open menu's); null: the keyboard's
};
// The one frame of the program: the controls, the frame timer, then every
// step that changes the state and, when asked, the drawing of what they
// left. The owner swaps the buffers, and hands on the sound and the title.
FrameFindings RunFrame(const FrameRequest& request);
// ft from the eye of the current view to the aircraft's reference point,
// worked out from the views' eye points alone, so callable anywhere in a frame.
float ViewerDistance(const Aircraft& aircraft);
// ft/s at which the aircraft nears the eye of view 1 or 2, negative going
// away; 0 in view 3, whose eye rides with it.
float ViewerClosingSpeed(const Aircraft& aircraft);

// ---- The course (course/): a lesson's start, its restart and its judge in the frame.
// Lesson n (1 to LESSON_COUNT) in the course's mode, the model at its start
// waiting for L: zephyr --lesson N and the menu call it between frames.
void StartLesson(int lesson);
// Relaunch's part in the course: the lesson's start and a fresh attempt.
void RestartLesson();
// Back to the mode the course was entered from, the model at its launch point.
void LeaveCourse();
// Whether the race's rules run: the race, or the course's race lap.
bool RaceRulesApply();
// After the frame's other steps: the lesson judged on what they found; true,
// the flight ended, in the frame the lesson ends.
bool JudgeLessonFrame(const Judgement& judgement);
// The lesson ended above the ground, on the judge's word, with no verdict of
// the ground's to draw: nothing to debrief.
bool LessonEndedInTheAir();
// The lesson's result as the screen shows it ("PASSED", "FAILED: ..."); empty
// outside the course or while a lesson is flown.
std::string LessonVerdict();

// ---- The flight state: every value a frame reads that an earlier frame
// wrote, as words: the aircraft record, the physics step and the frame
// timer's count, the game flags (the view and the readouts excepted), the
// throttle stick's memory, the race and the pylons, and the trainer and slow
// motion with what they carry from frame to frame, the weather and the site's places.
void SaveFlightState(std::vector<uint32_t>* words);
// False, with nothing changed, when the words are not this build's count.
bool RestoreFlightState(const std::vector<uint32_t>& words);
size_t FlightStateWords();
// The count of a recording's start state from before the course, which
// lacked the lesson's words (their zeros are no lesson), as its reader gives
// it: with the zeros of the site's places after them, which it lacked too.
size_t FlightStateWordsBeforeCourse();
// Whether words from outside (a recording's start state) can be flown: this
// build's count, and every number in them finite and within what a flight
// holds. Nothing is changed.
bool IsFlightState(const std::vector<uint32_t>& words);
// Whether a frame that found the flight state BEFORE and left it AFTER
// changed nothing of the flight but the physics step and the frame timer's
// count and mark: a frame of a pause, which a recording need not keep.
bool OnlyFrameTimerMoved(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after);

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
// the same frame. VERDICT_NONE when there is none.
Verdict ShownVerdict(const Judgement& judgement);
// The verdict the judgement would draw for the aircraft as it is:
// VERDICT_NONE while it is not below the ground, else the first row that
// holds. Draws nothing, so flights can be judged without a screen.
Verdict GroundContactVerdict(const Aircraft& aircraft);

// The line under a verdict: the figures the judge looked at, against their
// limits, e.g. "18.9 mph (max 18), 352 ft/min (max 498), bank 3 deg, nose 5
// deg up, engine off"; for a pylon hit, where and how fast. Drawn whenever the
// flight is over, readouts or not: in rows where one would run off an
// 800-pixel window.
std::string DebriefLine(const Aircraft& aircraft);
void DrawDebrief(const Aircraft& aircraft);

// The rounding rule of one pylon for the aircraft where it is.
PylonLight UpdatePylon(Pylon& pylon, const Aircraft& aircraft);
void DrawPylon(const Pylon& pylon, PylonLight light);
// The race clock and the lap gate; returns whether the race was complete
// before this frame's gate, which is what the frame shows.
bool UpdateRace();
void DrawRace(bool complete);
// The lap times, after the race's step with the laps it found: the lap a
// frame counted is timed by the race clock of that frame. Drawn by DrawRace
// above the race's row once a lap is counted, each lap's split against the
// pilot's best race; once the race is over, the pilot's bests under them.
void NoteLapTimes(float lapsBefore);
void DrawLapTimes();
void ForgetLapTimes(); // no laps and no bests, as at program start
// The pilot's bests as the race shows them. They are kept with their
// recordings by the flights' memory (replay/), which hands them here at
// start-up and whenever a flight changes them.
struct PilotBests {
    bool hasRace = false;
    float raceSplits[(int)RACE_LAPS] = {}; // s on the race clock as each lap of the best race was counted
    bool hasLap = false;
    float lap = 0;                         // s, the fastest lap of any race
    bool newRace = false, newLap = false;  // set by the flight whose end is on screen
};
void SetPilotBests(const PilotBests& bests);
const PilotBests& CurrentPilotBests();

// The ghost: racing with B on, a second model, translucent and of another
// colour, flies the pilot's best race in step with the race clock: at each
// frame it is where the best race's model was when its clock showed the
// same time. It only shows: nothing of the flight, the judge, the sound or
// the recording reads it. Its track is handed in by the flights' memory
// (replay/), which flies the best race's recording again to make it.
struct GhostPose {
    float raceTime;                          // s, the best race's clock after the frame
    Vector3 position;                        // ft, its model's reference point
    Vector3 rotatedPoints[BODY_POINT_COUNT]; // its body points as the model is drawn from them
};
void SetGhostTrack(std::vector<GhostPose> track); // empty: no ghost
// The pose the ghost is in at this race time: the first of the track's
// frames whose clock shows it, else the last before it; null with no track.
const GhostPose* GhostPoseAt(float raceTime);
// What this frame shows of the ghost: null when it is not shown (not
// racing, B off, no best race, before the launch or once the flight is over).
const GhostPose* ShownGhost();
void DrawGhost();
// While held, the lap times do not hear of the frames flown (the ghost's
// track is made by flying frames between the live ones).
void HoldLapTimes(bool held);

// What the transmitter has to tell the pilot: that the joystick was lost and
// how to go on, or that the launch waits for the throttle stick at idle.
void DrawTransmitterNotices();
