// The synthesiser: the motor and propeller, the rush of air and the event
// sounds, made from nothing but the parameters and the state it keeps, and
// heard from where the eye is: louder and brighter near, duller far, and
// higher while the model comes closer than while it goes away. It runs on the
// audio thread, so it allocates nothing and calls nothing that could wait.
#include "sound/synthesiser_local.h"

// The listener: within 40 ft of the eye points of views 1 and 2 the sound is
// at its loudest, then falls as 1 / distance down to a fifth of it (200 ft),
// so that a far model is still heard. On the nose it stays at 0.3.
static const float NEAR_DISTANCE = 40; // ft
static const float FAR_FLOOR = 0.2f;
static const float NOSE_VIEW_GAIN = 0.3f;

// The air between the model and the eye dulls its sound before it quietens
// it: the model's sounds pass two one-pole low-passes whose cut-off is 12 kHz
// out to 20 ft, then falls as 1 / distance (6 kHz at 40 ft, 1.2 kHz at 200)
// down to 600 Hz from 400 ft on. On the nose the cut-off stays at 12 kHz.
static const float OPEN_CUTOFF = 12000;   // Hz
static const float OPEN_DISTANCE = 20;    // ft
static const float FAR_CUTOFF = 600;      // Hz

// The model's speed towards the eye raises what is heard by the factor
// c / (c - speed), the speed of sound c being 1125 ft/s; a pass at 50 ft/s
// sweeps from 4.7 % sharp to 4.3 % flat. Closing speeds are held within half
// of c. On the nose the eye moves with the model: no shift.
static const float SPEED_OF_SOUND = 1125; // ft/s

// The air: silent up to 36 ft/s (just above the 32 ft/s the model flies hands
// off), growing with the square of the excess to its full level at 90 ft/s.
// Its band is 150 Hz to a top of 600 Hz plus 25 Hz per ft/s, 4 kHz at most,
// the top made of four one-pole low-passes so that little is heard above it.
static const float AIR_QUIET_SPEED = 36; // ft/s
static const float AIR_FULL_SPEED = 90;  // ft/s
static const float AIR_LEVEL = 0.3f;
static const float AIR_LOW_CUT = 150;          // Hz, the band's lower edge
static const float AIR_HIGH_CUT_BASE = 600;    // Hz, the band's top at rest ...
static const float AIR_HIGH_CUT_PER_SPEED = 25; // ... and how far it rises per ft/s
static const float AIR_HIGH_CUT_LIMIT = 4000;  // Hz
static const int AIR_TOP_POLES = 4;
static const float AIR_POLES_GAIN = 1.8f;      // makes up for the power the four poles take
static const float AIRSPEED_LIMIT = 400;       // ft/s; beyond this the flight has blown up

// The motor's amplitude at full spin, close to the listener.
static const float MOTOR_LEVEL = 0.6f;

// Above this the mix is bent smoothly towards 1, never past it.
static const float LIMITER_KNEE = 0.8f;

float ListenerGain(int view, float distance)
{
    if (view == 3)
        return NOSE_VIEW_GAIN;
    if (!(distance > NEAR_DISTANCE))
        return 1;
    return Clamp(NEAR_DISTANCE / distance, FAR_FLOOR, 1);
}

float DistanceCutoff(int view, float distance)
{
    if (view == 3 || !(distance > OPEN_DISTANCE))
        return OPEN_CUTOFF;
    return Clamp(OPEN_CUTOFF * OPEN_DISTANCE / distance, FAR_CUTOFF, OPEN_CUTOFF);
}

float DopplerFactor(int view, float closingSpeed)
{
    if (view == 3)
        return 1;
    float speed = Clamp(Finite(closingSpeed, 0), -SPEED_OF_SOUND / 2, SPEED_OF_SOUND / 2);
    return SPEED_OF_SOUND / (SPEED_OF_SOUND - speed);
}

float AirBandTop(float airspeed)
{
    return std::fmin(AIR_HIGH_CUT_BASE + AIR_HIGH_CUT_PER_SPEED * airspeed, AIR_HIGH_CUT_LIMIT);
}

static float AirShare(float airspeed)
{
    float excess = Clamp((airspeed - AIR_QUIET_SPEED) / (AIR_FULL_SPEED - AIR_QUIET_SPEED), 0, 1);
    return excess * excess;
}

// The rush of air, added to `samples`; its gain ramps across the buffer.
static void AddAir(SynthesiserState& state, float gainTarget, float airspeed, float* samples, int count,
                   int sampleRate)
{
    float gainStep = (gainTarget - state.airGain) / (float)count;
    float top = LowPassCoefficient(AirBandTop(airspeed), sampleRate);
    float bottom = LowPassCoefficient(AIR_LOW_CUT, sampleRate);
    for (int i = 0; i < count; i++) {
        state.airGain += gainStep;
        float noise = Noise(state.airNoise);
        float band = noise - LowPass(state.airBand[0], bottom, noise);
        for (int pole = 1; pole <= AIR_TOP_POLES; pole++)
            band = LowPass(state.airBand[pole], top, band);
        samples[i] += state.airGain * AIR_POLES_GAIN * band;
    }
    state.airGain = gainTarget;
}

static void DullWithDistance(SynthesiserState& state, float cutoff, float* samples, int count, int sampleRate)
{
    float coefficient = LowPassCoefficient(cutoff, sampleRate);
    for (int i = 0; i < count; i++)
        samples[i] = LowPass(state.distanceLow[1], coefficient, LowPass(state.distanceLow[0], coefficient, samples[i]));
}

static float Limit(float value)
{
    float size = std::fabs(value);
    if (size <= LIMITER_KNEE)
        return value;
    float bent = LIMITER_KNEE + (1 - LIMITER_KNEE) * std::tanh((size - LIMITER_KNEE) / (1 - LIMITER_KNEE));
    return value < 0 ? -bent : bent;
}

void Synthesise(SynthesiserState& state, const SoundParameters& parameters, float* samples, int count,
                int sampleRate)
{
    if (count <= 0 || sampleRate <= 0)
        return;
    StartNewEvents(state, parameters, sampleRate);

    // Targets for the end of this buffer; every one is ramped to from where the last buffer ended.
    float distance = Finite(parameters.distance, 0);
    float listener = ListenerGain(parameters.view, distance);
    float airspeed = Clamp(Finite(parameters.airspeed, 0), 0, AIRSPEED_LIMIT);
    MotorTargets motor;
    motor.spin = parameters.flying ? SettledMotorSpin(parameters.throttle) : 0;
    // A stopped flight keeps the listener's share while the motor winds down.
    motor.gain = parameters.flying ? MOTOR_LEVEL * listener : state.motorGain;
    motor.airspeed = airspeed;
    motor.doppler = DopplerFactor(parameters.view, parameters.closingSpeed);
    float airGainTarget = parameters.flying ? AIR_LEVEL * AirShare(airspeed) * listener : 0;

    PlayMotor(state, motor, samples, count, sampleRate);
    AddAir(state, airGainTarget, airspeed, samples, count, sampleRate);
    DullWithDistance(state, DistanceCutoff(parameters.view, distance), samples, count, sampleRate);
    AddEventSounds(state, samples, count, sampleRate);

    float masterTarget = parameters.on ? 1.0f : 0.0f;
    float masterStep = (masterTarget - state.masterGain) / (float)count;
    for (int i = 0; i < count; i++) {
        state.masterGain += masterStep;
        samples[i] = Limit(state.masterGain * samples[i]);
    }
    state.masterGain = masterTarget;
    // Once silent, what was under way is over: none of it is heard when the
    // sound comes back on.
    if (!parameters.on)
        SilenceEvents(state);
}

// Touched only by the audio thread, through the one procedure it runs.
static SynthesiserState s_audioThreadState;

void FillSoundBuffer(const void* record, float* samples, int count, int sampleRate)
{
    Synthesise(s_audioThreadState, *static_cast<const SoundParameters*>(record), samples, count, sampleRate);
}
