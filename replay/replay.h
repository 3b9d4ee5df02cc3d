// Flight recordings: every flight kept as what the platform handed its frames
// (the keys as the controls polled them, the clock readings, the joystick
// positions) and the state it started from, so that feeding the same inputs
// to the same frame flies the same flight again, to the last bit. The file
// format is described in doc/flight-recording.md.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "game/frame.h"
#include "platform/platform.h"
#include "platform/tape/tape.h"

struct RecordedFrame {
    FrameInput input;
    uint32_t stateCheck; // AircraftCheck of the aircraft after the frame
};

struct FlightRecording {
    std::string programVersion;       // ZEPHYR_VERSION of the recording program
    int raceMode;                     // 0 free flight, 1 pylon race
    float fullThrust;                 // lb, from the settings file
    uint32_t terrainCheck;            // Fnv1a of the height map flown over
    std::vector<uint32_t> startState; // the flight state words before the first frame
    std::string verdict;              // as the screen showed it, or FLIGHT_RELAUNCHED / FLIGHT_QUIT
    float finalPosition[3];           // ft, the aircraft's position after the last frame
    std::vector<RecordedFrame> frames;
};

// The end of a flight that reached no verdict.
extern const char* const FLIGHT_RELAUNCHED; // the pilot pressed R
extern const char* const FLIGHT_QUIT;       // the program ended

// Limits a reader holds every file to; nothing beyond them is allocated.
const int MAX_STATE_WORDS = 4096;
const int MAX_VERDICT_LENGTH = 63;
const int MAX_VERSION_LENGTH = 32;

std::vector<uint8_t> EncodeFlightRecording(const FlightRecording& recording);
// Any bytes at all: true with *recording filled, or false with *problem
// saying in a few words what is wrong with them (and *recording unspecified).
bool DecodeFlightRecording(const uint8_t* data, size_t size, FlightRecording* recording, std::string* problem);

// FNV-1a, 32 bits: the per-frame state check and the terrain check.
uint32_t Fnv1a(const void* data, size_t size);
// CRC-32 (the polynomial of zlib and PNG): the file's closing checksum.
uint32_t Crc32(const uint8_t* data, size_t size);

// ---- Recording, called by the main loop around every live frame ---------
void StartRecordingFrame(); // before the frame: the state it starts from
// After it, with what it found: the frame kept; a flight that ended saved.
void FinishRecordingFrame(const FrameFindings& findings);
void FinishRecording();      // the program ends: a flight in progress is saved as FLIGHT_QUIT
// The flight that ended last, kept for W; null before any has.
const FlightRecording* LastFlight();
// The verdict a recording keeps for the frame that ended its flight: the one
// the screen showed.
const char* FlightVerdict(const FrameFindings& findings);

// ---- Replaying -------------------------------------------------------------
// From the flight's start state, after saving the state now to come back to.
// False, with nothing changed, when this build cannot fly it.
bool StartReplay(const FlightRecording& flight, std::string* problem);
bool ReplayShowing();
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

// Fnv1a of the aircraft record: the per-frame check of a recording.
uint32_t AircraftCheck();

// ---- The flights folder ----------------------------------------------------
const int FLIGHTS_KEPT = 20;
extern const char* const FLIGHT_FILE_SUFFIX; // ".zflight"

// flights in the user's state folder (UserFolder): $XDG_STATE_HOME/zephyr/flights,
// else $HOME/.local/state/zephyr/flights; empty when there is none.
std::string FlightFolder();
// "2026-05-17_14-03-09_crash-nose-too-low.zflight": local date and time, then
// the verdict in lower-case words joined by hyphens.
std::string FlightFileName(time_t when, const std::string& verdict);
// Writes the recording into the folder (made when missing) under its name,
// or with "-2", "-3", ... when that is taken, whole or not at all
// (SaveWholeFile), then removes the oldest recordings beyond FLIGHTS_KEPT. A failure costs only this recording: one
// line on standard error, false. The path written is put in *path.
bool SaveFlightRecording(const FlightRecording& recording, time_t when, std::string* path);
// Removes the oldest recordings of the folder (by name, which starts with the
// date) until at most `keep` are left; other files are never touched.
void KeepNewestFlights(const std::string& folder, int keep);
// The newest recording in the folder; empty when there is none.
std::string NewestFlightPath(const std::string& folder);
// Reads and decodes a file; false with *problem naming what is wrong.
bool LoadFlightRecording(const char* path, FlightRecording* recording, std::string* problem);
