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

// The level of a tone that wanders a little about `frequency`: its strongest
// line within 2 % of it in each tenth of a second, on the mean.
static float WanderingToneLevel(const float* samples, int count, float frequency)
{
    int window = RATE / 10, windows = 0;
    float sum = 0;
    for (int at = 0; at + window <= count; at += window, windows++) {
        float strongest = 0;
        for (float f = 0.98f * frequency; f <= 1.02f * frequency; f += 2)
            strongest = std::fmax(strongest, ToneLevel(samples + at, window, RATE, f));
        sum += strongest;
    }
    return sum / (float)windows;
}

// A buzz, not a drone: the blade tone's harmonics fall off slowly (the fifth
// within 12 dB of the fundamental), the once-a-turn tone at half the blade
// rate and the windings' whine at 3.5 times it stand above the noise between
// them, and the whine grows with the throttle faster than the blade tone.
TEST(Synthesiser, MotorIsABuzzWithHalfBladeRateAndWhine)
{
    auto levels = [](float throttle) {
        Synth synth;
        synth.Play(Flying(throttle, 0), 1.5);
        int count = RATE;
        const float* last = synth.played.data() + synth.played.size() - count;
        float blade = MotorFrequency(std::sqrt(throttle), 0);
        struct Levels {
            float blade, fifth, half, whine, between;
        } l;
        l.blade = WanderingToneLevel(last, count, blade);
        l.fifth = WanderingToneLevel(last, count, 5 * blade);
        l.half = WanderingToneLevel(last, count, blade / 2);
        l.whine = WanderingToneLevel(last, count, 3.5f * blade);
        l.between = WanderingToneLevel(last, count, 3.25f * blade);
        return l;
    };
    auto full = levels(1), low = levels(0.4f);
    EXPECT_GT(full.fifth, full.blade / 4) << "the fifth harmonic within 12 dB";
    EXPECT_LT(full.half, full.blade / 2);
    EXPECT_GT(full.half, 3 * full.between);
    EXPECT_GT(full.whine, 3 * full.between);
    EXPECT_GT(full.whine / low.whine, 1.3f * full.blade / low.blade) << "the whine follows the current";
}

// The rasp: above the tone's top (6 kHz) there is only noise, and its
// loudness pulses at the blade rate.
TEST(Synthesiser, PropellerRaspPulsesAtTheBladeRate)
{
    Synth synth;
    synth.Play(Flying(1, 0), 1.0);
    int count = RATE / 2;
    std::vector<float> high(synth.played.end() - count, synth.played.end());
    // Four one-pole high-passes at 6.5 kHz, then the power's envelope.
    float coefficient = 1 - std::exp(-2 * (float)M_PI * 6500 / RATE);
    for (int pass = 0; pass < 4; pass++) {
        float low = 0;
        for (float& sample : high) {
            low += coefficient * (sample - low);
            sample -= low;
        }
    }
    for (float& sample : high)
        sample *= sample;
    EXPECT_NEAR(DominantFrequency(high.data(), count, RATE, 100, 800), MotorFrequency(1, 0), 6);
    EXPECT_GT(BandShare(synth.played.data() + synth.played.size() - count, count, RATE, 6500, 24000), 0.002f);
}

// No motor holds its speed: the pitch wanders a little from one tenth of a
// second to the next, never by much.
TEST(Synthesiser, MotorPitchWandersALittle)
{
    Synth synth;
    size_t start = synth.Play(Flying(1, 0), 3.0) + RATE / 2;
    int window = RATE / 10;
    float lowest = 1e9f, highest = 0;
    for (size_t at = start; at + window <= synth.played.size(); at += window) {
        float pitch = DominantFrequency(synth.played.data() + at, window, RATE, 280, 320);
        lowest = std::fmin(lowest, pitch);
        highest = std::fmax(highest, pitch);
    }
    EXPECT_GE(highest - lowest, 1) << "a steady drone";
    EXPECT_LE(highest - lowest, 0.03f * 300) << "more than a wander";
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

// The level is the blade tone's: the air's dulling takes little off it out to
// 80 ft, and beyond the floor's distance nothing changes.
TEST(Synthesiser, LoudnessFallsWithDistanceToAFloorAndIsSteadyOnTheNose)
{
    auto motorLevel = [](int view, float distance) {
        Synth synth;
        SoundParameters parameters = Flying(1, 30);
        parameters.view = view;
        parameters.distance = distance;
        synth.Play(parameters, 1.0);
        int count = RATE / 2;
        return ToneLevel(synth.played.data() + synth.played.size() - count, count, RATE, MotorFrequency(1, 30));
    };
    float near = motorLevel(1, 20), middle = motorLevel(1, 80), far = motorLevel(2, 400), farther = motorLevel(2, 4000);
    EXPECT_NEAR(middle / near, 0.5f, 0.03f) << "1 / distance beyond 40 ft";
    EXPECT_GT(far, 0.0f);
    EXPECT_NEAR(far / near, 0.2f * 0.77f, 0.02f) << "the floor, through 600 Hz of dulling";
    EXPECT_NEAR(farther / far, 1, 0.03f);
    float nose = motorLevel(3, 2);
    EXPECT_NEAR(nose / near, 0.3f, 0.02f);
    EXPECT_NEAR(motorLevel(3, 300) / nose, 1, 0.03f) << "the nose view does not follow the distance";
}

// Far off, the highs go first: past 40 ft the share of the sound above 2 kHz
// falls with the distance while the level still follows its own law; on the
// nose nothing dulls.
TEST(Synthesiser, HighsFallAwayWithDistance)
{
    auto brightness = [](int view, float distance) {
        Synth synth;
        SoundParameters parameters = Flying(1, 60);
        parameters.view = view;
        parameters.distance = distance;
        synth.Play(parameters, 1.0);
        int count = RATE / 2;
        return BandShare(synth.played.data() + synth.played.size() - count, count, RATE, 2000, 24000);
    };
    const float distances[] = {40, 80, 160, 320};
    float last = 1;
    for (float distance : distances) {
        float share = brightness(1, distance);
        EXPECT_LT(share, 0.7f * last) << distance << " ft";
        last = share;
    }
    EXPECT_LT(last, 0.02f) << "a far model is a muffled hum";
    EXPECT_NEAR(brightness(3, 320) / brightness(3, 2), 1, 0.1f);
}

// The pitch is the blade tone's times c / (c - closing speed), c = 1125 ft/s:
// up as the model comes, down as it goes; on the nose no shift.
TEST(Synthesiser, DopplerShiftsThePitchWithTheClosingSpeed)
{
    const struct {
        int view;
        float closing;
        float factor;
    } cases[] = {
        {1, 0, 1}, {1, 60, 1125.0f / 1065}, {2, -60, 1125.0f / 1185}, {1, 90, 1125.0f / 1035}, {3, 60, 1},
    };
    for (const auto& c : cases) {
        Synth synth;
        SoundParameters parameters = Flying(1, 30);
        parameters.view = c.view;
        parameters.closingSpeed = c.closing;
        synth.Play(parameters, 1.0);
        EXPECT_NEAR(DopplerFactor(c.view, c.closing), c.factor, 1e-5) << c.closing;
        EXPECT_NEAR(synth.Pitch(), MotorFrequency(1, 30) * c.factor, 3) << "view " << c.view << ", " << c.closing << " ft/s";
    }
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

// The air's rush stays in its band: little of its power above the band's
// nominal top, whatever the speed.
TEST(Synthesiser, AirStaysBelowItsBandTop)
{
    const float airspeeds[] = {50, 70, 90, 150};
    for (float airspeed : airspeeds) {
        Synth synth;
        synth.Play(Flying(0, airspeed), 1.0);
        int count = RATE / 2;
        const float* last = synth.played.data() + synth.played.size() - count;
        EXPECT_LT(BandShare(last, count, RATE, AirBandTop(airspeed), 24000), 0.1f) << airspeed << " ft/s";
    }
}

// A laptop's speakers play little below 150 Hz: the landing's thump and the
// crash carry their weight above 100 Hz, the crash with a good share from 100
// to 200 Hz and a crackle above 1 kHz.
TEST(Synthesiser, ImpactsAreHeardOnSmallSpeakers)
{
    const struct {
        const char* name;
        uint32_t SoundParameters::*count;
        float seconds;
        float below100, from100To200, above1000; // least or most shares of the power
    } cases[] = {
        {"touchdown", &SoundParameters::touchdowns, 0.35f, 0.1f, 0.2f, 0.05f},
        {"crash", &SoundParameters::crashes, 1.2f, 0.1f, 0.15f, 0.2f},
    };
    for (const auto& c : cases) {
        SoundParameters parameters = SoundParameters();
        parameters.on = true;
        Synth synth;
        synth.Play(parameters, 0.1);
        parameters.*c.count += 1;
        size_t start = synth.Play(parameters, c.seconds);
        int count = (int)(c.seconds * RATE);
        const float* sound = synth.played.data() + start;
        EXPECT_LT(BandShare(sound, count, RATE, 0, 100), c.below100) << c.name;
        EXPECT_GT(BandShare(sound, count, RATE, 100, 200), c.from100To200) << c.name;
        EXPECT_GT(BandShare(sound, count, RATE, 1000, 24000), c.above1000) << c.name;
    }
}

// An event counted again while its sound plays is faded out over a few
// milliseconds and starts again: no sample jumps further than the sound moves
// by itself, and the restarted sound plays out its whole length.
TEST(Synthesiser, AnEventCountedWhileItPlaysRestartsWithoutACut)
{
    const struct {
        const char* name;
        uint32_t SoundParameters::*count;
        float seconds, again;
    } cases[] = {
        {"lap", &SoundParameters::laps, 0.12f, 0.06f},
        {"race complete", &SoundParameters::raceCompletions, 0.6f, 0.1f},
        {"flare cue", &SoundParameters::flareCues, 0.3f, 0.05f},
        {"touchdown", &SoundParameters::touchdowns, 0.35f, 0.02f},
    };
    for (const auto& c : cases) {
        SoundParameters parameters = SoundParameters();
        parameters.on = true;
        Synth synth;
        synth.Play(parameters, 0.1, 256);
        parameters.*c.count += 1;
        size_t start = synth.Play(parameters, c.again, 256);
        parameters.*c.count += 1;
        size_t again = synth.Play(parameters, 1.0, 256);
        // The fade and the restart's first millisecond, against the rest of both sounds.
        size_t restarted = again + (size_t)(0.006f * RATE);
        float within = 0, across = 0;
        for (size_t i = start + 1; i < synth.played.size(); i++) {
            float step = std::fabs(synth.played[i] - synth.played[i - 1]);
            if (i >= again && i < restarted + RATE / 1000)
                across = std::fmax(across, step);
            else
                within = std::fmax(within, step);
        }
        EXPECT_LE(across, within) << c.name;
        EXPECT_GT(synth.LargestSince(restarted + (size_t)((c.seconds - 0.03f) * RATE)), 0.0f) << c.name << " cut short";
        EXPECT_EQ(synth.LargestSince(restarted + (size_t)(c.seconds * RATE) + 256), 0.0f) << c.name << " sounds on";
    }
}

// A crash under way when M switches the sound off is over when it comes back
// on, however soon.
TEST(Synthesiser, NothingFromBeforeMIsHeardAfterIt)
{
    SoundParameters parameters = SoundParameters();
    parameters.on = true;
    Synth synth;
    synth.Play(parameters, 0.1);
    parameters.crashes = 1;
    synth.Play(parameters, 0.2);
    parameters.on = false;
    synth.Play(parameters, 0.05);
    parameters.on = true;
    size_t back = synth.Play(parameters, 1.0);
    EXPECT_EQ(synth.LargestSince(back), 0.0f);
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
