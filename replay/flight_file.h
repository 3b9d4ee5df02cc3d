// The flight recording format: what a recording holds, and its bytes both
// ways. The format is described in doc/flight-recording.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tape/tape.h"

// The frames of a pause that changed nothing of the flight but the frame
// timer, left out of a recording: the frame after them stands for them all,
// with the timer as they left it, so a pause of any length costs one frame.
struct PausedStretch {
    uint32_t framesLeftOut; // 0: the frame follows the one before it
    float frameTime;        // s, the physics step as they left it
    float framesThisSecond; // the frame timer's count and mark as they left them
    float lastSecondMark;   // s
};
struct RecordedFrame {
    FrameInput input;
    uint32_t stateCheck;        // AircraftCheck of the aircraft after the frame
    PausedStretch stretch = {}; // the paused frames before it that were left out
};

// The delivered field's name, the site of a folder without a Site.txt.
extern const char* const DELIVERED_SITE;

struct FlightRecording {
    std::string programVersion;       // ZEPHYR_VERSION of the recording program
    int raceMode;                     // 0 free flight, 1 pylon race
    float fullThrust;                 // lb, from the settings file
    uint32_t terrainCheck;            // Fnv1a of the height map flown over
    std::string site = DELIVERED_SITE; // the site flown at; DELIVERED_SITE in a recording of format 1
    std::string pilot;                // the pilot's name (zephyr.conf), any bytes; empty before format 6
    bool ghostShown = false;          // the best race's ghost was drawn in some frame; not known before format 7
    std::vector<uint32_t> startState; // the flight state words before the first frame
    std::string verdict;              // as the screen showed it, or FLIGHT_RELAUNCHED / FLIGHT_QUIT
    float finalPosition[3];           // ft, the aircraft's position after the last frame
    std::vector<RecordedFrame> frames;
};
// The frames a recording's flight took, the ones its paused stretches left out included.
size_t FramesFlown(const FlightRecording& recording);

// The end of a flight that reached no verdict.
extern const char* const FLIGHT_RELAUNCHED; // the pilot pressed R
extern const char* const FLIGHT_QUIT;       // the program ended
extern const char* const FLIGHT_CUT;        // the recording was full; the flight went on unrecorded
// The largest file a reader takes, and the frames a recording keeps within it
// (as file bytes, about 9 to 14 a frame): a day of flying at 60 frames a
// second, or ten hours paused at 200. Its start state and header fit in what
// is left.
const size_t LARGEST_FLIGHT_FILE = (size_t)64 << 20;
const size_t LONGEST_RECORDING_BYTES = LARGEST_FLIGHT_FILE - ((size_t)1 << 20);

// The bytes every recording starts with.
extern const char FLIGHT_FILE_MAGIC[8];

// Limits a reader holds every file to; nothing beyond them is allocated.
const int MAX_STATE_WORDS = 4096;
const int MAX_VERDICT_LENGTH = 63;
const int MAX_VERSION_LENGTH = 32;
const int MAX_SITE_LENGTH = 32;
const int MAX_PILOT_LENGTH = 32; // bytes

std::vector<uint8_t> EncodeFlightRecording(const FlightRecording& recording);
// Frames as a file holds them, appended one by one as they are flown: a few
// bytes a frame, where the frames of a FlightRecording take a couple of hundred.
struct EncodedFrames {
    std::vector<uint8_t> bytes;
    uint32_t count = 0;
    uint64_t keys[TAPE_KEY_WORDS] = {0, 0};   // the key set of the last frame appended
    size_t lastAt = 0;                         // where the last frame's bytes start
    uint64_t keysBefore[TAPE_KEY_WORDS] = {0, 0}; // the key set of the frame before it
};
void AppendFrame(EncodedFrames* frames, const RecordedFrame& frame);
// The last frame appended taken back and FRAME put in its place: how a
// paused stretch grows without growing the recording.
void ReplaceLastFrame(EncodedFrames* frames, const RecordedFrame& frame);
// The file of a recording whose frames were appended as flown; its own
// frames are not read.
std::vector<uint8_t> EncodeFlightRecording(const FlightRecording& recording, const EncodedFrames& frames);
// Any bytes at all: true with *recording filled, or false with *problem
// saying in a few words what is wrong with them (and *recording unspecified).
bool DecodeFlightRecording(const uint8_t* data, size_t size, FlightRecording* recording, std::string* problem);

// FNV-1a, 32 bits: the per-frame state check and the terrain check.
uint32_t Fnv1a(const void* data, size_t size);
// CRC-32 (the polynomial of zlib and PNG): the file's closing checksum.
uint32_t Crc32(const uint8_t* data, size_t size);
// Reads and decodes a file; false with *problem naming what is wrong.
bool LoadFlightRecording(const char* path, FlightRecording* recording, std::string* problem);
// Whether a recording's start (its thrust and its flight state) holds only
// numbers a flight can hold; false with *problem saying why not. Loading a
// recording asks it.
bool CanStartFlight(const FlightRecording& recording, std::string* problem);
