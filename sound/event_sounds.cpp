// The events' sounds: a landing's thump and scuff, a crash's crunch and the
// crackle of its parts, the race's beeps and the trainer's pips. The thump and
// the crash carry their weight from 100 Hz up, where a laptop's speakers
// still play, not in the lows below that they cannot.
#include <algorithm>

#include "sound/synthesiser_local.h"

// How long each lasts, and the ramps at its two ends.
static const float EVENT_SECONDS[SOUND_EVENT_COUNT] = {0.35f, 1.2f, 0.12f, 0.6f, 0.3f};
static const float EVENT_ATTACK = 0.003f;  // s
static const float EVENT_RELEASE = 0.02f;  // s
// An event counted again while its sound plays fades that sound out over
// this long and starts it again.
static const float RESTART_FADE = 0.005f;  // s

// A two-pole resonance: its frequency, Q, and the memories it keeps in a voice.
struct Resonance {
    float frequency, q;
    int memory; // first of its two places in EventVoice::memory
};
struct ResonanceCoefficients {
    float input, feedback, damping;
};

// The landing: a thump falling from 240 to 130 Hz with its octave, over the
// scuff of the skid on the grass, a wide band around 1 kHz.
static const float THUMP_START = 240, THUMP_END = 130; // Hz
static const float THUMP_GLIDE = 0.03f;                // s the pitch takes to fall most of the way
static const float THUMP_DECAY = 0.06f;                // s
static const float THUMP_OCTAVE = 0.4f;                // level of its second harmonic
static const Resonance SCUFF = {1000, 0.7f, 0};
static const float SCUFF_DECAY = 0.09f;                // s

// The crash: a crunch (noise in a band around 200 Hz and a hiss from 1 to 7 kHz),
// the crackle of parts breaking and settling (clicks at a rate falling from
// 900 a second, each ringing at 180 Hz, 700 Hz and 2.3 kHz) and a thud
// falling from 160 to 115 Hz.
static const Resonance CRUNCH = {200, 2, 0};
static const float CRUNCH_DECAY = 0.15f;      // s
static const float HISS_CUT = 1000;           // Hz, where the hiss starts
static const float HISS_TOP = 7000;           // Hz, and where it ends
static const int HISS_MEMORY = 2;
static const int HISS_TOP_MEMORY = 9;
static const float HISS_DECAY = 0.05f;        // s
static const Resonance CRACKLE[] = {{180, 5, 3}, {700, 6, 5}, {2300, 5, 7}};
static const float CRACKLE_LEVELS[] = {1.2f, 1.0f, 1.2f};
static const float CRACKLE_RATE = 900;        // clicks a second at the start
static const float CRACKLE_RATE_DECAY = 0.3f; // s
static const float CRACKLE_DECAY = 0.4f;      // s, of the clicks' size
static const float THUD_START = 160, THUD_END = 115; // Hz
static const float THUD_GLIDE = 0.04f, THUD_DECAY = 0.08f; // s

static ResonanceCoefficients Coefficients(const Resonance& resonance, int sampleRate)
{
    float angle = TWO_PI * resonance.frequency / (float)sampleRate;
    float radius = std::exp(-0.5f * angle / resonance.q);
    // The input's share makes the peak's gain 1.
    return {(1 - radius) * 2 * std::sin(angle), 2 * radius * std::cos(angle), radius * radius};
}

static float Resonate(float* memory, const ResonanceCoefficients& c, float input)
{
    float out = c.input * input + c.feedback * memory[0] - c.damping * memory[1];
    memory[1] = memory[0];
    memory[0] = out;
    return out;
}

// A tone whose frequency glides from `start` to `end` Hz, most of the way in
// `glide` s: its phase in cycles at `t`.
static float GlidingPhase(float t, float start, float end, float glide)
{
    return end * t + (start - end) * glide * (1 - std::exp(-t / glide));
}

// A beep of one pitch between two moments of an event, with soft edges.
static float Beep(float t, float from, float to, float frequency)
{
    if (t < from || t >= to)
        return 0;
    float edge = Clamp(std::fmin(t - from, to - t) / EVENT_RELEASE, 0, 1);
    return edge * std::sin(TWO_PI * frequency * (t - from));
}

// What a buffer's event sounds need that does not change within it.
struct EventCoefficients {
    ResonanceCoefficients scuff, crunch, crackle[3];
    float hiss, hissTop;
    float clickChance; // a click's chance in a sample at the start of a crash
};

static float Touchdown(EventVoice& voice, const EventCoefficients& c, uint32_t& noise, float t)
{
    float phase = TWO_PI * GlidingPhase(t, THUMP_START, THUMP_END, THUMP_GLIDE);
    float thump = (std::sin(phase) + THUMP_OCTAVE * std::sin(2 * phase)) * std::exp(-t / THUMP_DECAY);
    float scuff = Resonate(voice.memory + SCUFF.memory, c.scuff, Noise(noise)) * std::exp(-t / SCUFF_DECAY);
    return 0.4f * thump + 0.6f * scuff;
}

static float Crash(EventVoice& voice, const EventCoefficients& c, uint32_t& noise, float t)
{
    float white = Noise(noise);
    float hiss = LowPass(voice.memory[HISS_TOP_MEMORY], c.hissTop, white - LowPass(voice.memory[HISS_MEMORY], c.hiss, white));
    float crunch = Resonate(voice.memory + CRUNCH.memory, c.crunch, white) * std::exp(-t / CRUNCH_DECAY) +
                   0.5f * hiss * std::exp(-t / HISS_DECAY);
    float chance = c.clickChance * std::exp(-t / CRACKLE_RATE_DECAY);
    float draw = Noise(noise);
    float click = 0.5f * (draw + 1) < chance ? Noise(noise) * std::exp(-t / CRACKLE_DECAY) : 0;
    float crackle = 0;
    for (int i = 0; i < 3; i++)
        crackle += CRACKLE_LEVELS[i] * Resonate(voice.memory + CRACKLE[i].memory, c.crackle[i], click);
    float thud = std::sin(TWO_PI * GlidingPhase(t, THUD_START, THUD_END, THUD_GLIDE)) * std::exp(-t / THUD_DECAY);
    return 0.9f * crunch + 2.5f * crackle + 0.3f * thud;
}

// One sample of an event's sound, `t` seconds after it began.
static float EventSample(EventVoice& voice, int event, const EventCoefficients& c, uint32_t& noise, float t)
{
    switch (event) {
    case EVENT_TOUCHDOWN:
        return Touchdown(voice, c, noise, t);
    case EVENT_CRASH:
        return Crash(voice, c, noise, t);
    case EVENT_LAP:
        return 0.3f * Beep(t, 0, EVENT_SECONDS[EVENT_LAP], 1320);
    case EVENT_RACE_COMPLETE: // a rising pair
        return 0.3f * (Beep(t, 0, 0.18f, 880) + Beep(t, 0.2f, EVENT_SECONDS[EVENT_RACE_COMPLETE], 1320));
    default: // EVENT_FLARE_CUE: two low pips, unlike the race's beeps, heard while the eyes stay on the model
        return 0.3f * (Beep(t, 0, 0.12f, 660) + Beep(t, 0.18f, EVENT_SECONDS[EVENT_FLARE_CUE], 660));
    }
}

static void Begin(EventVoice& voice)
{
    voice = EventVoice();
    voice.age = 0;
}

void StartNewEvents(SynthesiserState& state, const SoundParameters& parameters, int sampleRate)
{
    const uint32_t counts[SOUND_EVENT_COUNT] = {parameters.touchdowns, parameters.crashes, parameters.laps,
                                                parameters.raceCompletions, parameters.flareCues};
    for (int event = 0; event < SOUND_EVENT_COUNT; event++) {
        if (counts[event] == state.heard[event])
            continue;
        state.heard[event] = counts[event];
        EventVoice& voice = state.events[event];
        if (!parameters.on)
            continue;
        if (voice.age < 0)
            Begin(voice);
        else if (voice.fading == 0)
            voice.fading = std::max(1, (int)(RESTART_FADE * (float)sampleRate));
    }
}

void AddEventSounds(SynthesiserState& state, float* samples, int count, int sampleRate)
{
    EventCoefficients c;
    c.scuff = Coefficients(SCUFF, sampleRate);
    c.crunch = Coefficients(CRUNCH, sampleRate);
    for (int i = 0; i < 3; i++)
        c.crackle[i] = Coefficients(CRACKLE[i], sampleRate);
    c.hiss = LowPassCoefficient(HISS_CUT, sampleRate);
    c.hissTop = LowPassCoefficient(HISS_TOP, sampleRate);
    c.clickChance = CRACKLE_RATE / (float)sampleRate;
    float fadeLength = std::max(1.0f, RESTART_FADE * (float)sampleRate);

    for (int event = 0; event < SOUND_EVENT_COUNT; event++) {
        EventVoice& voice = state.events[event];
        float length = EVENT_SECONDS[event];
        for (int i = 0; i < count && voice.age >= 0; i++) {
            float t = (float)voice.age / (float)sampleRate;
            float envelope = Clamp(std::fmin(t / EVENT_ATTACK, (length - t) / EVENT_RELEASE), 0, 1);
            if (voice.fading > 0)
                envelope *= (float)voice.fading / fadeLength;
            samples[i] += envelope * EventSample(voice, event, c, state.eventNoise, t);
            voice.age++;
            bool over = (float)voice.age / (float)sampleRate >= length;
            if (voice.fading > 0 && (--voice.fading == 0 || over))
                Begin(voice);
            else if (over)
                voice.age = -1;
        }
    }
}

void SilenceEvents(SynthesiserState& state)
{
    for (EventVoice& voice : state.events)
        voice = EventVoice();
}
