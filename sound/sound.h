// Sound: the record the frame hands over, and the synthesiser, which the
// audio thread runs as a pure function of that record and of its own state.
// Nothing here reads the game's globals.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The record the frame hands the sound once a frame, through the platform's
// opaque block. Events are counted from the start of the program rather than
// flagged, so one that comes and goes between two buffers of the audio thread
// is still heard.
struct SoundParameters {
    bool on;                   // false: everything silent (M, --no-sound)
    bool flying;               // the motor and the air sound only while a flight is in progress
    float throttle;            // 0 off to 1 full, as the throttle keys or the stick left it
    float airspeed;            // ft/s
    float distance;            // ft from the eye of the view to the model
    float closingSpeed;        // ft/s at which the model nears the eye, negative going away
    int view;                  // 1 and 2 fixed eye points, 3 on the nose
    uint32_t touchdowns;       // "Nice landing!" verdicts so far
    uint32_t crashes;          // "CRASH! -- ..." verdicts so far, pylon hits among them
    uint32_t laps;             // laps counted so far, the one that completes a race aside
    uint32_t raceCompletions;  // races completed so far
    uint32_t flareCues;        // times the trainer's flare cue has come up
};
static_assert(sizeof(SoundParameters) <= SOUND_RECORD_BYTES, "the record fits the platform's block");

// ---- The synthesiser -----------------------------------------------------

enum SoundEvent { EVENT_TOUCHDOWN, EVENT_CRASH, EVENT_LAP, EVENT_RACE_COMPLETE, EVENT_FLARE_CUE, SOUND_EVENT_COUNT };

// One event's sound under way. A count that moves while it plays fades it
// out over a few milliseconds and then starts it again, so nothing is cut.
struct EventVoice {
    int age = -1;          // samples since the sound began; -1 silent
    int fading = 0;        // samples left of the fade before the restart; 0 none
    float memory[10] = {};  // its filters' memories
};

// Everything the synthesiser carries from one buffer to the next. Gains, the
// airspeed and the Doppler factor are the values reached at the end of the
// last buffer: the next buffer ramps from them to its own, so no change clicks.
struct SynthesiserState {
    double shaftPhase = 0;  // revolutions of the propeller, in [0, 1)
    float motorSpin = 0;    // motor speed, 0 stopped to 1 at full throttle; slewed
    float airspeed = 0;     // ft/s
    float doppler = 1;      // heard over made frequency
    float motorGain = 0;    // listener's share of the motor, before the spin
    float airGain = 0;
    float masterGain = 0;   // 1 on, 0 off
    float propellerBand[3] = {}; // memories of the propeller noise's band-pass
    float airBand[5] = {};       // memories of the air's band-pass
    float distanceLow[2] = {};   // memories of the distance low-pass
    float wander[4] = {};        // two slow random wanderings (pitch, level), two poles each
    // Noise generators' states, never 0: one for each voice, so that a buffer's
    // size changes nothing but the ramps.
    uint32_t motorNoise = 0x9E3779B9u;
    uint32_t airNoise = 0x7F4A7C15u;
    uint32_t eventNoise = 0x85EBCA6Bu;
    uint32_t heard[SOUND_EVENT_COUNT] = {};  // event counts whose sounds have been started
    EventVoice events[SOUND_EVENT_COUNT];
};

// Fills `count` samples in [-1, 1] at `sampleRate` Hz and advances the state.
void Synthesise(SynthesiserState& state, const SoundParameters& parameters, float* samples, int count,
                int sampleRate);
// The program's SoundProcedure: Synthesise on the one state the audio thread
// owns, from the record handed over last (a SoundParameters).
void FillSoundBuffer(const void* record, float* samples, int count, int sampleRate);

// The sound's laws, in the units of SoundParameters: the blade-passing
// frequency for a motor speed and airspeed, the spin a throttle settles at,
// the listener's share of the sound and the distance low-pass's cut-off for a
// view and distance, and the Doppler factor for a closing speed.
float MotorFrequency(float spin, float airspeed); // Hz
float SettledMotorSpin(float throttle);
float ListenerGain(int view, float distance);
float DistanceCutoff(int view, float distance);    // Hz
float DopplerFactor(int view, float closingSpeed); // heard over made frequency
// The air's band for an airspeed: its lower edge is fixed, its nominal top
// rises with the speed.
float AirBandTop(float airspeed); // Hz
