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

const int MAX_CLOCK_READINGS = 7;  // per frame: three bits of the frame's flags byte
const int MAX_JOYSTICK_MOVES = 15; // per frame: four bits of the flags byte
const int KEY_WORDS = 2;           // 128 virtual-key codes, one bit each

// What the platform handed one frame.
struct FrameInput {
    uint64_t keysDown[KEY_WORDS];          // bit n % 64 of word n / 64: IsKeyDown(n) answered true
    int clockCount;                        // ReadMilliseconds calls answered during the frame
    uint32_t clock[MAX_CLOCK_READINGS];    // their answers, in order
    int joystickCount;                     // MSG_JOY1MOVE messages dispatched since the frame before
    uint32_t joystick[MAX_JOYSTICK_MOVES]; // their lParams, in order
};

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

// ---- The flights folder ----------------------------------------------------
const int FLIGHTS_KEPT = 20;
extern const char* const FLIGHT_FILE_SUFFIX; // ".zflight"

// $XDG_STATE_HOME/zephyr/flights when that is an absolute path, else
// $HOME/.local/state/zephyr/flights; empty when neither can be had.
std::string FlightFolder();
// "2026-05-17_14-03-09_crash-nose-too-low.zflight": local date and time, then
// the verdict in lower-case words joined by hyphens.
std::string FlightFileName(time_t when, const std::string& verdict);
// Writes the recording into the folder (made when missing) under its name,
// through a temporary file renamed into place, then removes the oldest
// recordings beyond FLIGHTS_KEPT. A failure costs only this recording: one
// line on standard error, false. The path written is put in *path.
bool SaveFlightRecording(const FlightRecording& recording, time_t when, std::string* path);
// Every byte of `bytes` written and flushed; false on any failure (a full disk).
bool WriteWhole(FILE* file, const std::vector<uint8_t>& bytes);
// Removes the oldest recordings of the folder (by name, which starts with the
// date) until at most `keep` are left; other files are never touched.
void KeepNewestFlights(const std::string& folder, int keep);
// The newest recording in the folder; empty when there is none.
std::string NewestFlightPath(const std::string& folder);
// Reads and decodes a file; false with *problem naming what is wrong.
bool LoadFlightRecording(const char* path, FlightRecording* recording, std::string* problem);
