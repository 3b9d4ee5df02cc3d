// The synthesiser as a pure function: parameter records in, samples out,
// listened to with the measures a pilot's ear makes (pitch, loudness, clicks).
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "sound/sound.h"
#include "sound_measures.h"

static const int RATE = 48000;
static const int BUFFER = 1024; // what the SDL backend asks for

// Full-throttle flight close to the eye of view 1: the motor at its loudest.
static SoundParameters Flying(float throttle, float airspeed)
{
    SoundParameters parameters = SoundParameters();
    parameters.on = true;
    parameters.flying = true;
    parameters.throttle = throttle;
    parameters.airspeed = airspeed;
    parameters.distance = 10;
    parameters.view = 1;
    return parameters;
}

// A synthesiser and what it has played, buffer by buffer.
struct Synth {
    SynthesiserState state;
    std::vector<float> played;

    // Plays `seconds` of whole buffers and returns where they start in `played`.
    size_t Play(const SoundParameters& parameters, double seconds, int bufferSize = BUFFER)
    {
        size_t start = played.size();
        int buffers = (int)std::ceil(seconds * RATE / bufferSize);
        for (int i = 0; i < buffers; i++) {
            played.resize(played.size() + bufferSize);
            Synthesise(state, parameters, played.data() + played.size() - bufferSize, bufferSize, RATE);
        }
        return start;
    }
    // The pitch of the last 0.2 s played.
    float Pitch(float low = 40, float high = 800) const
    {
        int count = RATE / 5;
        return DominantFrequency(played.data() + played.size() - count, count, RATE, low, high);
    }
    float LastRms(double seconds) const
    {
        int count = (int)(seconds * RATE);
        return RootMeanSquare(played.data() + played.size() - count, count);
    }
    float LargestSince(size_t start) const { return LargestMagnitude(played.data() + start, (int)(played.size() - start)); }
};

TEST(Synthesiser, MotorPitchRisesWithThrottleAndFollowsItsLaw)
{
    const float throttles[] = {0.4f, 0.6f, 0.8f, 1.0f}; // keys 2 to 5
    float lastPitch = 0;
    for (float throttle : throttles) {
        Synth synth;
        synth.Play(Flying(throttle, 30), 1.0);
        float pitch = synth.Pitch();
        EXPECT_GT(pitch, lastPitch + 15) << "throttle " << throttle;
        EXPECT_NEAR(pitch, MotorFrequency(std::sqrt(throttle), 30), 3) << "throttle " << throttle;
        lastPitch = pitch;
    }
}

TEST(Synthesiser, MotorPitchRisesWithAirspeed)
{
    const float airspeeds[] = {10, 30, 50, 70};
    float lastPitch = 0;
    for (float airspeed : airspeeds) {
        Synth synth;
        synth.Play(Flying(0.6f, airspeed), 1.0);
        float pitch = synth.Pitch();
        EXPECT_GT(pitch, lastPitch + 5) << airspeed << " ft/s";
        lastPitch = pitch;
    }
}

// The tone is a propeller's, with harmonics, not a sine: the second harmonic
// carries a fair share of the fundamental's level.
TEST(Synthesiser, MotorToneHasHarmonics)
{
    Synth synth;
    synth.Play(Flying(1, 0), 1.0);
    float fundamental = synth.Pitch(100, 400);
    float above = synth.Pitch(fundamental + 50, 3 * fundamental - 50);
    EXPECT_NEAR(above, 2 * fundamental, 3);
}

// Silence is exact: nothing of the motor or the air is left once it has died away.
TEST(Synthesiser, SilentWhenNothingSounds)
{
    struct Case {
        const char* name;
        SoundParameters parameters;
    } cases[] = {
        {"motor off, slow air", Flying(0, 25)},
        {"paused at full throttle in a dive", Flying(1, 80)},
        {"sound switched off", Flying(1, 80)},
        {"before the first launch", SoundParameters()},
    };
    cases[1].parameters.flying = false;
    cases[2].parameters.on = false;
    for (const Case& c : cases) {
        Synth synth;
        synth.Play(Flying(1, 80), 0.5);
        size_t quiet = synth.Play(c.parameters, 1.0) + RATE / 2; // the motor stops within 0.25 s
        EXPECT_EQ(synth.LargestSince(quiet), 0.0f) << c.name;
    }
}

TEST(Synthesiser, MotorFallsSilentWithinAFractionOfASecondOfThrottleOff)
{
    Synth synth;
    synth.Play(Flying(1, 30), 0.5);
    size_t off = synth.Play(Flying(0, 30), 0.5);
    EXPECT_GT(LargestMagnitude(synth.played.data() + off, RATE / 20), 0.05f) << "it spins down, it does not stop dead";
    EXPECT_EQ(synth.LargestSince(off + (size_t)(0.3 * RATE)), 0.0f);
}

TEST(Synthesiser, AirRushGrowsWithAirspeedAndIsSilentWhenSlow)
{
    const float airspeeds[] = {20, 35, 50, 70, 90};
    float lastRms = -1;
    for (float airspeed : airspeeds) {
        Synth synth;
        synth.Play(Flying(0, airspeed), 1.0);
        float rms = synth.LastRms(0.5);
        if (airspeed < 36)
            EXPECT_EQ(rms, 0.0f) << airspeed << " ft/s";
        else
            EXPECT_GT(rms, lastRms * 1.5f + 0.001f) << airspeed << " ft/s";
        lastRms = rms;
    }
}

TEST(Synthesiser, LoudnessFallsWithDistanceToAFloorAndIsSteadyOnTheNose)
{
    auto motorRms = [](int view, float distance) {
        Synth synth;
        SoundParameters parameters = Flying(1, 30);
        parameters.view = view;
        parameters.distance = distance;
        synth.Play(parameters, 1.0);
        return synth.LastRms(0.5);
    };
    float near = motorRms(1, 20), middle = motorRms(1, 80), far = motorRms(2, 400), farther = motorRms(2, 4000);
    EXPECT_NEAR(middle / near, 0.5f, 0.02f) << "1 / distance beyond 40 ft";
    EXPECT_GT(far, 0.0f);
    EXPECT_NEAR(far / near, 0.2f, 0.01f) << "the floor";
    EXPECT_NEAR(farther, far, 0.001f);
    float nose = motorRms(3, 2);
    EXPECT_NEAR(nose / near, 0.3f, 0.01f);
    EXPECT_NEAR(motorRms(3, 300), nose, 0.001f) << "the nose view does not follow the distance";
}

// A change ramps across a buffer: where two buffers meet, the signal moves
// no more than it does anywhere inside them.
TEST(Synthesiser, NoClicksAtBufferEdgesWhenParametersJump)
{
    SoundParameters nose = Flying(1, 40);
    nose.view = 3;
    SoundParameters off = Flying(1, 40);
    off.on = false;
    struct Case {
        const char* name;
        SoundParameters before, after;
    } cases[] = {
        {"throttle 1 to 5", Flying(0, 30), Flying(1, 30)},
        {"throttle 5 to 1", Flying(1, 30), Flying(0, 30)},
        {"dive to slow", Flying(0.6f, 90), Flying(0.6f, 20)},
        {"nose view to view 1", nose, Flying(1, 40)},
        {"sound off", Flying(1, 40), off},
        {"sound on", off, Flying(1, 40)},
    };
    for (const Case& c : cases) {
        Synth synth;
        synth.Play(c.before, 0.5);
        size_t jump = synth.Play(c.after, 0.5);
        const std::vector<float>& s = synth.played;
        float withinLargest = 0, acrossLargest = 0;
        for (size_t i = jump - 4 * BUFFER + 1; i < s.size(); i++) {
            float step = std::fabs(s[i] - s[i - 1]);
            if (i % BUFFER == 0)
                acrossLargest = std::fmax(acrossLargest, step);
            else
                withinLargest = std::fmax(withinLargest, step);
        }
        EXPECT_LE(acrossLargest, withinLargest) << c.name;
    }
}

// Each event sounds once when its count moves, even by two between buffers,
// starts in the first buffer after it and dies away.
TEST(Synthesiser, EventsSoundOnceWhenCountedAndEnd)
{
    struct Case {
        const char* name;
        uint32_t SoundParameters::*count;
        float seconds;     // how long it lasts at most
        float pitchLow, pitchHigh, pitch; // a beep's pitch in the band, 0 for a noise
    } cases[] = {
        {"touchdown", &SoundParameters::touchdowns, 0.35f, 0, 0, 0},
        {"crash", &SoundParameters::crashes, 1.2f, 0, 0, 0},
        {"lap", &SoundParameters::laps, 0.12f, 500, 2000, 1320},
        {"race complete", &SoundParameters::raceCompletions, 0.6f, 500, 1000, 880},
        {"flare cue", &SoundParameters::flareCues, 0.3f, 400, 1000, 660},
    };
    for (const Case& c : cases) {
        SoundParameters parameters = SoundParameters();
        parameters.on = true;
        Synth synth;
        synth.Play(parameters, 0.1);
        parameters.*c.count += 2;
        size_t start = synth.Play(parameters, 2.0);
        EXPECT_GT(LargestMagnitude(synth.played.data() + start, BUFFER), 0.05f) << c.name;
        EXPECT_EQ(synth.LargestSince(start + (size_t)(c.seconds * RATE)), 0.0f) << c.name << " sounds on";
        if (c.pitch > 0) {
            int count = RATE / 10;
            EXPECT_NEAR(DominantFrequency(synth.played.data() + start, count, RATE, c.pitchLow, c.pitchHigh), c.pitch, 12)
                << c.name;
        }
    }
}

TEST(Synthesiser, EventsAreSilentWhileSoundIsOff)
{
    SoundParameters parameters = SoundParameters();
    Synth synth;
    synth.Play(parameters, 0.1);
    parameters.crashes = 1;
    parameters.touchdowns = 1;
    size_t start = synth.Play(parameters, 1.5);
    EXPECT_EQ(synth.LargestSince(start), 0.0f);
}

// Whatever the record holds, even from a flight that has blown up, every
// sample is a number in [-1, 1] and the state recovers.
TEST(Synthesiser, SamplesStayInRangeForAnyRecord)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    SoundParameters everything = Flying(1, 400);
    everything.touchdowns = everything.crashes = everything.laps = everything.raceCompletions = everything.flareCues = 1;
    SoundParameters records[] = {
        Flying(nan, nan), Flying(inf, -inf), Flying(-3, -50), Flying(7, 1e9f), everything, Flying(1, 90),
    };
    records[1].distance = nan;
    records[2].distance = -5;
    records[3].view = 0;
    records[5].distance = inf;
    for (const SoundParameters& record : records) {
        Synth synth;
        synth.Play(record, 0.3);
        synth.Play(Flying(1, 30), 0.3);
        for (size_t i = 0; i < synth.played.size(); i++) {
            float sample = synth.played[i];
            ASSERT_TRUE(std::isfinite(sample) && sample >= -1 && sample <= 1) << "sample " << i << " = " << sample;
        }
        EXPECT_GT(synth.LastRms(0.1), 0.01f) << "the motor came back";
    }
}

// Buffers of any size play the same sound: 512 frames twice is 1024 once.
TEST(Synthesiser, BufferSizeChangesNothingButTheRamps)
{
    Synth large, small;
    large.Play(Flying(1, 30), 1.0, 1024);
    small.Play(Flying(1, 30), 1.0, 512);
    EXPECT_NEAR(large.Pitch(), small.Pitch(), 1);
    EXPECT_NEAR(large.LastRms(0.5), small.LastRms(0.5), 0.002f);
}
