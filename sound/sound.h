// Sound: the synthesiser, which the audio thread runs as a pure function of
// the parameters the frame hands over and of its own state, and the frame's
// side, which works those parameters out from the game once a frame. Nothing
// here reads the game's globals from the audio thread.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct Aircraft;
struct Judgement;

// ---- The frame's side -------------------------------------------------------

// Sound on or off in this run: true at program start; --no-sound clears it
// before start-up, a preferences file that says "sound = off" at start-up,
// and M switches it.
extern bool g_soundOn;
// The pilot's standing choice, which the preferences file remembers: true at
// program start, read from the file at start-up, set by M. --no-sound
// leaves it alone, so one silent run is not remembered.
extern bool g_soundChosen;

// What the frame side remembers from one frame to the next to count the events;
// written only by FeedSound.
struct SoundFeed {
    SoundParameters parameters = SoundParameters(); // the record handed over last
    const char* lastVerdict = nullptr;              // the verdict the last frame showed, if any
    float lastLaps = 0;                             // g_laps in the last frame
    bool lastCue = false;                           // the flare cue showed in the last frame
};
extern SoundFeed g_soundFeed;

// Once a frame, by the frame driver after the drawing: works out the record
// from the game as this frame left it and from the frame's judgement, and
// hands it to the sound output.
void FeedSound(const Aircraft& aircraft, const Judgement& judgement);
void ToggleSound(); // the M key: switches the sound and remembers the choice

// ---- The synthesiser -----------------------------------------------------

enum SoundEvent { EVENT_TOUCHDOWN, EVENT_CRASH, EVENT_LAP, EVENT_RACE_COMPLETE, EVENT_FLARE_CUE, SOUND_EVENT_COUNT };

// One event's sound under way. A count that moves while it plays fades it
// out over a few milliseconds and then starts it again, so nothing is cut.
struct EventVoice {
    int age = -1;          // samples since the sound began; -1 silent
    int fading = 0;        // samples left of the fade before the restart; 0 none
    float memory[9] = {};  // its filters' memories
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
// The program's SoundProcedure: Synthesise on the one state the audio thread owns.
void FillSoundBuffer(const SoundParameters& parameters, float* samples, int count, int sampleRate);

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
