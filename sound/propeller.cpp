// The motor and its propeller as a model's are heard: the buzz of a two-blade
// propeller (its blade-passing tone with a long row of harmonics, a little of
// the once-a-turn tone of two blades never quite alike, and the rasp of the
// air the blades cut, pulsing at the blade rate), the whine of the motor's
// windings, and the small wandering of pitch and level of a motor that never
// holds its speed exactly.
#include "sound/synthesiser_local.h"

// The blade-passing frequency is 300 Hz at full throttle standing still (9000
// rpm). Thrust grows with the square of the propeller's speed, so the speed a
// throttle settles at is its square root; the air through a moving propeller
// unloads it, which adds 0.4 % per ft/s.
static const float MOTOR_FULL_FREQUENCY = 300;  // Hz
static const float MOTOR_UNLOADING = 0.004f;    // share of the frequency per ft/s of airspeed
static const float MOTOR_SPIN_RATE = 4;         // spin per second up or down: off in 0.25 s from full
static const float BLADES = 2;

// The tone, as harmonics of the turning rate (the blade tone is every second
// one). The blade tone's nth harmonic is at n^-0.7 of its fundamental (-4.2 dB
// for the second, -9.8 dB for the fifth, -15 dB for the twelfth); harmonics
// fade out between 4.5 and 6 kHz. The once-a-turn tone and its odd
// harmonics are at these shares of the blade tone's fundamental.
static const int TURN_HARMONICS = 24;
static const float BLADE_HARMONIC_FALL = 0.7f;
static const float TONE_TOP = 6000;             // Hz
static const float TONE_FADE = 1500;            // Hz below the top where the fade begins
static const float ONCE_A_TURN_LEVELS[] = {0.35f, 0, 0.12f, 0, 0.05f}; // turn harmonics 1 to 5, the odd ones
// A 14-pole outrunner: its windings' current alternates 7 times a turn, 1050 Hz
// at full throttle standing still, and whines with the current, as the square
// of the spin.
static const int POLE_PAIRS = 7;
static const float WHINE_LEVEL = 0.35f;         // share of the blade tone's fundamental at full spin

// The rasp: noise in a band from 500 Hz to 4 kHz, loudest as each blade passes
// (a pulse at the blade rate, the cosine of the turn to the fourth) and a
// fifth of that between the passes; one blade a little louder than the other.
static const float RASP_LOW_CUT = 500;          // Hz
static const float RASP_HIGH_CUT = 4000;        // Hz
static const float RASP_BETWEEN_BLADES = 0.2f;
static const float RASP_BLADE_DIFFERENCE = 0.3f;

// Shares of the motor's amplitude: the tone at full spin (it grows with the
// spin), and the rasp and whine (they grow with its square).
static const float TONE_SHARE = 0.6f;
static const float RASP_SHARE = 1.1f;

// The wandering: slow noise under 3 Hz, a standard deviation of 0.3 % on the
// pitch and 7 % on the level.
static const float WANDER_CUTOFF = 3;            // Hz
static const float PITCH_WANDER = 0.003f;
static const float LEVEL_WANDER = 0.07f;

float SettledMotorSpin(float throttle) { return std::sqrt(Clamp(Finite(throttle, 0), 0, 1)); }

float MotorFrequency(float spin, float airspeed)
{
    return MOTOR_FULL_FREQUENCY * spin * (1 + MOTOR_UNLOADING * airspeed);
}

// The level of each harmonic of the turning rate but the whine's, for a
// turning rate, and the whine's as the result: they sum to 1 below the fade.
static float ToneLevels(float turnFrequency, float levels[TURN_HARMONICS])
{
    float sum = WHINE_LEVEL;
    for (int k = 1; k <= TURN_HARMONICS; k++) {
        float level = k % 2 == 0 ? std::pow((float)(k / 2), -BLADE_HARMONIC_FALL)
                      : k <= 5    ? ONCE_A_TURN_LEVELS[k - 1]
                                  : 0;
        levels[k - 1] = level;
        sum += level;
    }
    for (int k = 1; k <= TURN_HARMONICS; k++) {
        float fade = Clamp((TONE_TOP - k * turnFrequency) / TONE_FADE, 0, 1);
        levels[k - 1] *= fade / sum;
    }
    return WHINE_LEVEL / sum;
}

// One step of the two-pole wanderings; each comes out with a standard deviation of 1.
static float Wander(float* poles, float noise, float coefficient, float scale)
{
    LowPass(poles[0], coefficient, noise);
    return scale * LowPass(poles[1], coefficient, poles[0]);
}

void PlayMotor(SynthesiserState& state, const MotorTargets& targets, float* samples, int count, int sampleRate)
{
    float step = 1.0f / (float)count;
    float gainStep = (targets.gain - state.motorGain) * step;
    float airspeedStep = (targets.airspeed - state.airspeed) * step;
    float dopplerStep = (targets.doppler - state.doppler) * step;
    float maximumSpinStep = MOTOR_SPIN_RATE / (float)sampleRate;

    float levels[TURN_HARMONICS];
    float turnFrequency = MotorFrequency(std::fmax(state.motorSpin, targets.spin), targets.airspeed) *
                          targets.doppler / BLADES;
    float whineLevel = ToneLevels(turnFrequency, levels);
    float lowRasp = LowPassCoefficient(RASP_LOW_CUT, sampleRate);
    float highRasp = LowPassCoefficient(RASP_HIGH_CUT, sampleRate);
    float wanderCoefficient = LowPassCoefficient(WANDER_CUTOFF, sampleRate);
    // Two equal poles pass a quarter of the coefficient's share of white noise's power, which is 1/3.
    float wanderScale = 1 / std::sqrt(wanderCoefficient / 12);

    for (int i = 0; i < count; i++) {
        state.motorGain += gainStep;
        state.airspeed += airspeedStep;
        state.doppler += dopplerStep;
        state.motorSpin += Clamp(targets.spin - state.motorSpin, -maximumSpinStep, maximumSpinStep);

        float pitch = 1 + PITCH_WANDER * Wander(state.wander, Noise(state.motorNoise), wanderCoefficient, wanderScale);
        float level = 1 + LEVEL_WANDER * Wander(state.wander + 2, Noise(state.motorNoise), wanderCoefficient, wanderScale);
        float frequency = MotorFrequency(state.motorSpin, state.airspeed) * state.doppler * pitch / BLADES;
        state.shaftPhase += frequency / (float)sampleRate;
        state.shaftPhase -= std::floor(state.shaftPhase);

        // The harmonics by the recurrence sin((k + 1) x) = 2 cos x sin(k x) - sin((k - 1) x).
        float angle = TWO_PI * (float)state.shaftPhase;
        float cosine = std::cos(angle);
        float previous = 0, current = std::sin(angle), tone = 0, windings = 0;
        for (int k = 0; k < TURN_HARMONICS; k++) {
            tone += levels[k] * current;
            if (k + 1 == POLE_PAIRS)
                windings = current;
            float next = 2 * cosine * current - previous;
            previous = current;
            current = next;
        }

        float noise = Noise(state.motorNoise);
        float band = noise - LowPass(state.propellerBand[0], lowRasp, noise);
        band = LowPass(state.propellerBand[2], highRasp, LowPass(state.propellerBand[1], highRasp, band));
        float square = cosine * cosine; // peaks as each blade passes, twice a turn
        float pulse = RASP_BETWEEN_BLADES +
                      (1 - RASP_BETWEEN_BLADES) * square * square * (1 + RASP_BLADE_DIFFERENCE * cosine);

        float spin = state.motorSpin;
        samples[i] = state.motorGain * level *
                     (spin * TONE_SHARE * tone + spin * spin * (RASP_SHARE * pulse * band + TONE_SHARE * whineLevel * windings));
    }
    state.motorGain = targets.gain;
    state.airspeed = targets.airspeed;
    state.doppler = targets.doppler;
}
