// The synthesiser: the motor's blade-passing tone, the rush of air and the
// event sounds, made from nothing but the parameters and the state it keeps.
// It runs on the audio thread, so it allocates nothing and calls nothing that
// could wait.
#include <cmath>

#include "sound/sound.h"

static const float TWO_PI = 6.2831853f;

// The motor: a two-blade propeller whose blade-passing frequency is 300 Hz at
// full throttle standing still (9000 rpm). Thrust grows with the square of the
// propeller's speed, so the speed a throttle settles at is its square root; the
// air through a moving propeller unloads it, which adds 0.4 % per ft/s.
static const float MOTOR_FULL_FREQUENCY = 300;  // Hz
static const float MOTOR_UNLOADING = 0.004f;    // share of the frequency per ft/s of airspeed
static const float MOTOR_SPIN_RATE = 4;         // spin per second up or down: off in 0.25 s from full
static const float MOTOR_LEVEL = 0.35f;         // amplitude at full spin, close to the listener
// Harmonics of the blade-passing tone, fundamental first; their sum is 1.
static const int MOTOR_HARMONICS = 5;
static const float MOTOR_HARMONIC_LEVELS[MOTOR_HARMONICS] = {0.45f, 0.25f, 0.15f, 0.09f, 0.06f};

// The listener: within 40 ft of the eye points of views 1 and 2 the sound is
// at its loudest, then falls as 1 / distance down to a fifth of it (200 ft),
// so that a far model is still heard. On the nose it stays at 0.3.
static const float NEAR_DISTANCE = 40; // ft
static const float FAR_FLOOR = 0.2f;
static const float NOSE_VIEW_GAIN = 0.3f;

// The air: silent up to 36 ft/s (just above the 32 ft/s the model flies hands
// off), growing with the square of the excess to its full level at 90 ft/s.
static const float AIR_QUIET_SPEED = 36; // ft/s
static const float AIR_FULL_SPEED = 90;  // ft/s
static const float AIR_LEVEL = 0.3f;
static const float AIR_LOW_CUT = 150;          // Hz, the band's lower edge
static const float AIR_HIGH_CUT_BASE = 600;    // Hz, the band's upper edge at rest ...
static const float AIR_HIGH_CUT_PER_SPEED = 25; // ... and how far it rises per ft/s
static const float AIR_HIGH_CUT_LIMIT = 4000;  // Hz
static const float AIRSPEED_LIMIT = 400;       // ft/s; beyond this the flight has blown up

// Event sounds: how long each lasts, and the ramps at its two ends.
static const float EVENT_SECONDS[SOUND_EVENT_COUNT] = {0.35f, 1.2f, 0.12f, 0.6f, 0.3f};
static const float EVENT_ATTACK = 0.003f;  // s
static const float EVENT_RELEASE = 0.02f;  // s

// Above this the mix is bent smoothly towards 1, never past it.
static const float LIMITER_KNEE = 0.8f;

static float Clamp(float value, float low, float high) { return value < low ? low : value > high ? high : value; }
// Non-numbers (a flight that has blown up) count as `fallback`.
static float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

float SettledMotorSpin(float throttle) { return std::sqrt(Clamp(Finite(throttle, 0), 0, 1)); }

float MotorFrequency(float spin, float airspeed)
{
    return MOTOR_FULL_FREQUENCY * spin * (1 + MOTOR_UNLOADING * airspeed);
}

float ListenerGain(int view, float distance)
{
    if (view == 3)
        return NOSE_VIEW_GAIN;
    if (!(distance > NEAR_DISTANCE))
        return 1;
    return Clamp(NEAR_DISTANCE / distance, FAR_FLOOR, 1);
}

static float AirShare(float airspeed)
{
    float excess = Clamp((airspeed - AIR_QUIET_SPEED) / (AIR_FULL_SPEED - AIR_QUIET_SPEED), 0, 1);
    return excess * excess;
}

// White noise in [-1, 1] (xorshift).
static float Noise(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float)(int32_t)state * (1.0f / 2147483648.0f);
}

// One-pole low-pass coefficient for a cut-off frequency.
static float LowPassCoefficient(float cutoff, int sampleRate)
{
    return 1 - std::exp(-TWO_PI * cutoff / (float)sampleRate);
}

// Starts the sound of every event counted since the last buffer.
static void StartNewEvents(SynthesiserState& state, const SoundParameters& parameters)
{
    const uint32_t counts[SOUND_EVENT_COUNT] = {parameters.touchdowns, parameters.crashes, parameters.laps,
                                                parameters.raceCompletions, parameters.flareCues};
    for (int event = 0; event < SOUND_EVENT_COUNT; event++) {
        if (counts[event] == state.heard[event])
            continue;
        state.heard[event] = counts[event];
        state.eventAge[event] = 0;
    }
}

// A beep of one pitch between two moments of an event, with soft edges.
static float Beep(float t, float from, float to, float frequency)
{
    if (t < from || t >= to)
        return 0;
    float edge = Clamp(std::fmin(t - from, to - t) / EVENT_RELEASE, 0, 1);
    return edge * std::sin(TWO_PI * frequency * (t - from));
}

// One sample of an event's sound, `t` seconds after it began.
static float EventSample(SynthesiserState& state, int event, float t, int sampleRate)
{
    switch (event) {
    case EVENT_TOUCHDOWN: {
        // A thump of the wing on the grass and the scuff of its skid.
        state.eventLow += LowPassCoefficient(900, sampleRate) * (Noise(state.noise) - state.eventLow);
        return 0.45f * std::sin(TWO_PI * 70 * t) * std::exp(-t / 0.08f) +
               0.5f * state.eventLow * std::exp(-t / 0.05f);
    }
    case EVENT_CRASH: {
        // A crunch of foam and plastic over a low thud, rattling as the parts settle.
        float rattle = 0.65f + 0.35f * std::sin(TWO_PI * 17 * t);
        return 0.5f * Noise(state.noise) * rattle * std::exp(-t / 0.3f) +
               0.4f * std::sin(TWO_PI * 45 * t) * std::exp(-t / 0.15f);
    }
    case EVENT_LAP:
        return 0.3f * Beep(t, 0, EVENT_SECONDS[EVENT_LAP], 1320);
    case EVENT_RACE_COMPLETE: // a rising pair
        return 0.3f * (Beep(t, 0, 0.18f, 880) + Beep(t, 0.2f, EVENT_SECONDS[EVENT_RACE_COMPLETE], 1320));
    default: // EVENT_FLARE_CUE: two low pips, unlike the race's beeps, heard while the eyes stay on the model
        return 0.3f * (Beep(t, 0, 0.12f, 660) + Beep(t, 0.18f, EVENT_SECONDS[EVENT_FLARE_CUE], 660));
    }
}

// All event sounds under way, for the next sample; each ends when its time is up.
static float EventsSample(SynthesiserState& state, int sampleRate)
{
    float sum = 0;
    for (int event = 0; event < SOUND_EVENT_COUNT; event++) {
        if (state.eventAge[event] < 0)
            continue;
        float t = (float)state.eventAge[event] / (float)sampleRate;
        float length = EVENT_SECONDS[event];
        if (t >= length) {
            state.eventAge[event] = -1;
            continue;
        }
        float envelope = Clamp(std::fmin(t / EVENT_ATTACK, (length - t) / EVENT_RELEASE), 0, 1);
        sum += envelope * EventSample(state, event, t, sampleRate);
        state.eventAge[event]++;
    }
    return sum;
}

static float Limit(float value)
{
    float size = std::fabs(value);
    if (size <= LIMITER_KNEE)
        return value;
    float bent = LIMITER_KNEE + (1 - LIMITER_KNEE) * std::tanh((size - LIMITER_KNEE) / (1 - LIMITER_KNEE));
    return value < 0 ? -bent : bent;
}

// The blade-passing tone at the phase, its harmonics by the recurrence
// sin((k + 1) x) = 2 cos x sin(k x) - sin((k - 1) x).
static float MotorTone(double phase)
{
    float angle = TWO_PI * (float)phase;
    float cosine2 = 2 * std::cos(angle);
    float previous = 0, current = std::sin(angle), sum = 0;
    for (int harmonic = 0; harmonic < MOTOR_HARMONICS; harmonic++) {
        sum += MOTOR_HARMONIC_LEVELS[harmonic] * current;
        float next = cosine2 * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

void Synthesise(SynthesiserState& state, const SoundParameters& parameters, float* samples, int count,
                int sampleRate)
{
    if (count <= 0 || sampleRate <= 0)
        return;
    StartNewEvents(state, parameters);

    // Targets for the end of this buffer; every one is ramped to from where the last buffer ended.
    float listener = ListenerGain(parameters.view, Finite(parameters.distance, 0));
    float airspeed = Clamp(Finite(parameters.airspeed, 0), 0, AIRSPEED_LIMIT);
    float spinTarget = parameters.flying ? SettledMotorSpin(parameters.throttle) : 0;
    // A stopped flight keeps the listener's share while the motor winds down.
    float motorGainTarget = parameters.flying ? MOTOR_LEVEL * listener : state.motorGain;
    float airGainTarget = parameters.flying ? AIR_LEVEL * AirShare(airspeed) * listener : 0;
    float masterTarget = parameters.on ? 1.0f : 0.0f;

    float step = 1.0f / (float)count;
    float motorGainStep = (motorGainTarget - state.motorGain) * step;
    float airGainStep = (airGainTarget - state.airGain) * step;
    float masterStep = (masterTarget - state.masterGain) * step;
    float airspeedStep = (airspeed - state.airspeed) * step;
    float maximumSpinStep = MOTOR_SPIN_RATE / (float)sampleRate;
    float highCut = std::fmin(AIR_HIGH_CUT_BASE + AIR_HIGH_CUT_PER_SPEED * airspeed, AIR_HIGH_CUT_LIMIT);
    float highCoefficient = LowPassCoefficient(highCut, sampleRate);
    float lowCoefficient = LowPassCoefficient(AIR_LOW_CUT, sampleRate);

    for (int i = 0; i < count; i++) {
        state.motorGain += motorGainStep;
        state.airGain += airGainStep;
        state.masterGain += masterStep;
        state.airspeed += airspeedStep;
        state.motorSpin += Clamp(spinTarget - state.motorSpin, -maximumSpinStep, maximumSpinStep);

        state.motorPhase += MotorFrequency(state.motorSpin, state.airspeed) / (float)sampleRate;
        state.motorPhase -= std::floor(state.motorPhase);
        float motor = state.motorGain * state.motorSpin * MotorTone(state.motorPhase);

        float noise = Noise(state.noise);
        state.airHigh += highCoefficient * (noise - state.airHigh);
        state.airLow += lowCoefficient * (noise - state.airLow);
        float air = state.airGain * (state.airHigh - state.airLow);

        samples[i] = Limit(state.masterGain * (motor + air + EventsSample(state, sampleRate)));
    }
    // The ramps end exactly on their targets, whatever rounding did on the way.
    state.motorGain = motorGainTarget;
    state.airGain = airGainTarget;
    state.masterGain = masterTarget;
    state.airspeed = airspeed;
}

// Touched only by the audio thread, through the one procedure it runs.
static SynthesiserState s_audioThreadState;

void FillSoundBuffer(const SoundParameters& parameters, float* samples, int count, int sampleRate)
{
    Synthesise(s_audioThreadState, parameters, samples, count, sampleRate);
}
