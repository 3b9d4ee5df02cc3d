// Flight recordings: every flight kept as what the platform handed its frames
// (the keys as the controls polled them, the clock readings, the joystick
// positions) and the state it started from, so that feeding the same inputs
// to the same frame flies the same flight again, to the last bit. The file
// format is described in doc/flight-recording.md.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "course/course.h"
#include "game/frame.h"
#include "replay/flight_file.h"
#include "replay/flight_folder.h"

// ---- Recording, called by the main loop around every live frame ---------
void StartRecordingFrame(); // before the frame: the state it starts from
// After it, with what it found: the frame kept; a flight that ended saved.
void FinishRecordingFrame(const FrameFindings& findings);
void FinishRecording();      // the program ends: a flight in progress is saved as FLIGHT_QUIT
bool RecordingFlight();      // a flight is in progress and being recorded
// A new flight chosen between frames (the menu's mode): the flight being
// recorded is saved as R would end it, and the next L records the new one.
void EndRecordedFlight();
// The pilot's name that every flight recorded from now on carries (start-up, from zephyr.conf).
void SetRecordedPilot(const std::string& name);
const std::string& RecordedPilot();
// The flight that ended last, kept for W; null before any has.
const FlightRecording* LastFlight();
// The verdict a recording keeps for the frame that ended its flight: the one
// the screen showed, or in the course the lesson's result.
std::string FlightVerdict(const FrameFindings& findings);

// ---- Replaying -------------------------------------------------------------
// From the flight's start state, after saving the state now to come back to.
// False, with nothing changed, when this build cannot fly it.
bool StartReplay(const FlightRecording& flight, std::string* problem);
bool ReplayShowing();
// A recording of the flights folder watched as W watches the last flight
// (the menu's list): false, with nothing changed and *problem saying why in
// a few words, when it cannot be read or was flown over other ground.
bool WatchFlightFile(const std::string& path, std::string* problem);
// Main loop, after a live frame: W once a flight is over replays it.
void PollReplayKey();
// Main loop, instead of a live frame while a replay shows: its keys, then
// the frames whose time has come at its speed, or the one on screen again.
// True, with what the drawn frame found, when one was drawn; false when
// R or L ended the replay instead.
bool ShowReplayFrame(FrameFindings* shown);
// The frame's owner, after a replay's frame and before the swap: "REPLAY"
// and the speed.
void DrawReplayBanner();
// One recorded frame through RunFrame: the tape answering from it (the keys
// that only see from the keyboard), its joystick messages applied first,
// then drawn, or only advanced.
FrameFindings PlayRecordedFrame(const RecordedFrame& frame, bool draw);
// zephyr --replay FILE: read before the window opens (false, with the
// problem on standard error, when it cannot be flown), shown once start-up is done.
bool LoadFlightToShow(const char* path);
const FlightRecording* FlightToShow(); // null when none was asked for
void ShowFlightToShow();
// Back to a program that has recorded and replayed nothing, for tests;
// ForgetReplays is the replays' part of it.
void ForgetFlights();
void ForgetReplays();
// zephyr --replay FILE --check; returns the exit code.
int CheckFlightFile(const char* path);
// What a recording flown again without a window came to.
struct ReFlight {
    std::string verdict; // as --check names it: the verdict reached, "no verdict", or the recorded end
    float position[3];   // ft, the aircraft's after the last frame
    size_t departure;    // the first frame whose aircraft differs, counted from 1; 0 for none
    bool matches;        // verdict, final position and every frame as recorded
    float raceTime;      // s, the race clock as the flight left it
    float laps;          // laps counted
    float splits[(int)RACE_LAPS]; // s on the race clock as each of the first laps was counted
    // The race as the frame timer counts it: each frame the clock ran, its
    // step over the clock rate. The race clock reads the card's own clock
    // readings, which can be moved without changing a step; the steps are
    // the flight, so these cannot be moved without flying differently.
    float countedTime;
    float countedSplits[(int)RACE_LAPS];
    bool trainerFlew;    // the trainer was on in some frame
};
// The working folder's Terrain.raw loaded and the recording's start state
// restored; false, with *problem saying why in one line, when it cannot be
// flown here (no terrain, other ground, another build's state).
bool PrepareReFlight(const char* path, const FlightRecording& flight, std::string* problem);
// Every frame of a prepared recording, undrawn.
ReFlight ReFly(const FlightRecording& flight);
// zephyr --card FILE: what the recording holds, in words, and whether it
// re-flies to its result; returns the exit code (0 it does, 1 not, 2 unreadable).
int ShowFlightCard(const char* path);

// When a recording was flown: from the recorder's name ("2026-05-17_14-03-09_..."),
// else when its file was written; false when neither can be had.
bool FlightWhen(const char* path, time_t* when, bool* fromName);
// The same in words, saying which: "2026-05-17 14:03:09 (from its name)".
std::string FlightDate(const char* path);

// ---- Personal bests ----------------------------------------------------------
// bests in the user's state folder, beside flights; empty when there is none.
std::string BestsFolder();
// A lesson's best attempt: better is passed over passed with the trainer
// over failed, and for the race lap, of the same result, the shorter lap.
struct LessonBestKept {
    LessonBest result = BEST_NOT_FLOWN; // BEST_NOT_FLOWN: none kept
    float lap = 0;                      // s, the race lap's lap when passed; 0 for the other lessons
    std::string file;                   // the name in the bests folder of its recording
    bool isNew = false;                 // set by the attempt that set it
};
struct PersonalBests {
    PilotBests times;
    std::string raceFile, lapFile; // names in the bests folder of their recordings
    LessonBestKept lessons[LESSON_COUNT]; // lesson n is lessons[n - 1]
};
// The bests file of the folder, each best with a recording there that reads
// as a race (a lesson's: as a lesson). No file is no bests: true. False,
// with *problem in a line, for a damaged file (then nothing is taken from
// it) or a best whose recording is gone or damaged (that best alone is left out).
bool ReadPersonalBests(const std::string& folder, PersonalBests* bests, std::string* problem);
// What a race or a lesson's ended attempt came to, as the recorder offers
// it at the flight's end.
struct FlightOffer {
    int laps;                           // counted, up to RACE_LAPS
    float splits[(int)RACE_LAPS];       // s on the race clock at each counted lap
    const std::vector<uint8_t>* file;   // the flight's recording
    time_t when;                        // its end, for the recording's name
    std::string verdict;
    int lesson = LESSON_NONE;           // the lesson flown; LESSON_NONE for a race
    LessonBest result = BEST_NOT_FLOWN; // the lesson's result
};
// Taking turns with any other program at the folder: the bests there read
// again, the race's (or the lesson's) better ones kept with its recording
// (marked new in *bests), the file written whole, and the recordings no best
// names any more removed. False, with *problem naming the file, when
// something could not be written: the bests there stay as they were. A
// damaged bests file (or one naming a recording that is gone) is kept aside
// as bests-damaged.txt and said on standard error, and the bests still whole
// written again.
bool OfferToBests(const std::string& folder, const FlightOffer& offer, PersonalBests* bests, std::string* problem);
// The recorder, at a race's end or a lesson's result: offered to the user's
// bests folder, and the race's bests handed to the lap times; `onScreen` when the flight's end is what the
// window shows (not after R), so that its news is shown. A best that cannot
// be written is shown all the same, for this run, and said on standard error.
void OfferFlightToBests(const FlightOffer& offer, bool onScreen);
// Start-up: the user's bests handed to the lap times; a damaged file said.
void TakePersonalBests();
// zephyr --bests: the bests in words; 0, or 1 when the file is damaged.
int ShowPersonalBests();

// ---- The ghost -----------------------------------------------------------------
// The best race's recording flown again, undrawn, the model's place after
// each frame kept with the race clock; the flight in progress, the mode and
// the full thrust put back after it, the lap times not hearing of it. False
// (an empty track) for a recording that is no race of this build's state.
bool MakeGhostTrack(const FlightRecording& race, std::vector<GhostPose>* track);
// The ghost the race shows from now on: this race's, or none.
void TakeGhostOf(const FlightRecording* race);

// ---- Race cards ----------------------------------------------------------------
// Where the working folder's Site.txt puts the race: what every race card's
// start is held to.
struct RacePlaces {
    SiteLayout layout;
    Pylon pylons[PYLON_COUNT];
};
RacePlaces WorkingRacePlaces();
// Why a race card, its start state restored, cannot be believed although it
// may re-fly to its result: its race began otherwise than every race does
// (a lap counted, the clock started late, pylons moved or rounded), or its
// clock goes back. Empty when neither.
std::string RaceRecordProblem(const FlightRecording& flight, const RacePlaces& places);

// ---- The ladder --------------------------------------------------------------
// A card that verifies, with what its re-flight counted.
struct LadderCard {
    std::string path;
    std::string pilot; // the recording's, any bytes
    time_t when;   // flown (FlightWhen); 0 when not known
    int laps;      // counted, up to RACE_LAPS
    float raceTime; // s, the race clock at the last lap: ranked by only when laps is RACE_LAPS
    bool hasLap;
    float bestLap; // s
    bool trainer;  // the trainer flew some of it: shown beside the times
};
struct RefusedCard {
    std::string path;
    std::string reason; // "damaged: ...", "another terrain: ...", "duplicate: ..."
};
struct Ladder {
    std::vector<LadderCard> ranked; // in SortLadder's order
    std::vector<RefusedCard> refused; // in the order given
};
// Every card of the paths (a folder gives its *.zflight files, by name) held
// to the working folder's Terrain.raw and Zephyr.ini and to this program, and
// flown again; the ranking is what the re-flights counted. Empty, with
// *problem, when the folder has no ground or settings to hold them to.
Ladder RankCards(const std::vector<std::string>& paths, std::string* problem);
// The ladder's order: whole races by race time, then the unfinished ones;
// within the same time, the faster best lap (none last); then the earlier
// date; then the path, so that the order is the same on every run.
void SortLadder(std::vector<LadderCard>* cards);
// The ladder as one self-contained HTML page, every name escaped.
std::string LadderPage(const Ladder& ladder);
// zephyr --ladder PATH... [--html FILE]: returns the exit code (0 every card
// ranked, 1 some refused, 2 nothing to hold them to or the page unwritten).
int ShowLadder(const std::vector<std::string>& paths, const char* htmlPath);
// The ladder's words for a card, shared by the terminal and the page.
std::string LadderDate(time_t when);           // "2026-05-17 14:03", "not known"
std::string LadderRace(const LadderCard& card); // "401.23", or "3 laps" for an unfinished race
std::string LadderLap(const LadderCard& card);  // "38.20", or "-"
std::string LadderAids(const LadderCard& card); // "trainer", or "-"
std::string LadderPilot(const LadderCard& card); // the name, printable, or "-"
// Names from outside, any bytes, as text: UTF-8 characters kept, every
// byte that is no character and every control character replaced, for a
// terminal ('?') and for a web page (U+FFFD, and & < > " ' as entities).
std::string PrintableName(const std::string& name);
std::string HtmlText(const std::string& text);
// The length of the UTF-8 character at `at`, 1 to 4; 0 when the bytes are
// none, or a C1 control.
size_t Utf8Length(const unsigned char* at, size_t left);

// ---- The site ----------------------------------------------------------------
// The name in the working folder's Site.txt; DELIVERED_SITE without one.
std::string WorkingSiteName();
// Fnv1a of the working folder's Terrain.raw as the program loads it; false
// when there is none to read.
bool WorkingTerrainCheck(uint32_t* check);
// A flight flown over other ground than this terrain check's is refused in
// one line on standard error that names its site: true.
bool RefuseOtherGround(const char* path, const FlightRecording& flight, uint32_t terrainCheck);
// That refusal's words, without "zephyr: ".
std::string OtherGroundProblem(const char* path, const FlightRecording& flight);

// Fnv1a of the aircraft record: the per-frame check of a recording.
uint32_t AircraftCheck();
