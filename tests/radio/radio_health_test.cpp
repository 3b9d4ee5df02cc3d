// The radio's health from reports of known rate, spacing, noise and travel,
// handed over a frame at a time as the controls page hands them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "radio/radio.h"

namespace {

const uint64_t FRAME = 16667; // microseconds: 60 frames a second
const uint64_t DRAWING = 12000; // from a frame's start to its presentation

// A transmitter flown by the defaults: axes 0 and 1 over SDL's full range.
WatchedSetup Transmitter()
{
    // Holds the setup and dead zone that JudgeHealth measures against; the watch itself is fed raw
    // readings and knows nothing of them.
    return {DefaultJoystickSetup(), STICK_DEAD_ZONE};
}

// Reports at the given moments (microseconds from the watch's start), each of
// `axis` with the reading `at` gives it, handed over frame by frame for
// `seconds`; each frame presented DRAWING after it starts.
struct Feed {
    RadioWatch watch;
    // Carries over from one Run to the next, so that a second call continues where the first
    // ended; tests also pass it to JudgeHealth as the moment of judging.
    uint64_t now = 0;
    explicit Feed() { StartRadioWatch(&watch, {0, 0, 0, 0}, 0); }
    void Run(double seconds, const std::vector<uint64_t>& moments, int axis, const std::function<int(uint64_t)>& at,
             uint64_t drawing = DRAWING)
    {
        uint64_t end = now + (uint64_t)(seconds * 1e6);
        size_t next = 0;
        // Moments before this run's start are passed over, not handed in late.
        while (next < moments.size() && moments[next] < now)
            next++;
        // The first frame of a run has no frame before it to have been presented, hence 0.
        uint64_t presented = 0;
        for (uint64_t frame = now; frame < end; frame += FRAME) {
            std::vector<JoystickReport> reports;
            // A report goes to the first frame that starts strictly after it, and next never moves
            // back, so none is handed over twice. Reports after the run's last frame start are
            // left out: a run of 1 s from 0 has its last frame at 983353.
            for (; next < moments.size() && moments[next] < frame; next++)
                reports.push_back({moments[next], axis, at(moments[next])});
            NoteReports(watch, reports, presented);
            // Stored for the next call: with 12000 of drawing, the frame at 16667 is handed 12000,
            // the presentation of the frame at 0.
            presented = frame + drawing;
        }
        now = end;
    }
};

std::vector<uint64_t> Every(uint64_t start, double seconds, const std::vector<uint64_t>& spacings)
{
    std::vector<uint64_t> moments;
    uint64_t end = start + (uint64_t)(seconds * 1e6);
    // Spacings are used in turn and then repeated: {3000, 5000} from 0 gives 0, 3000, 8000, 11000.
    // The end itself is excluded, and the list of spacings must not be empty.
    for (uint64_t moment = start, index = 0; moment < end; moment += spacings[index++ % spacings.size()])
        moments.push_back(moment);
    return moments;
}

// A stick swept steadily from one end to the other and back, once a second.
int Sweep(uint64_t moment)
{
    double phase = std::fmod(moment / 1e6, 1.0);
    // A triangle wave: phase 0 gives -32767, 0.25 gives 0, 0.5 gives 32767 and 0.75 gives 0 again.
    // Both halves give 1 at phase 0.5, so there is no jump for the watch to take for a wrap.
    return (int)std::lround(32767 * (phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase));
}

struct RateCase {
    const char* name;
    std::vector<uint64_t> spacings; // microseconds between reports, repeated
    HealthState rate, jitter;
    const char* rateText;
    const char* jitterText;
};

// The rate follows from the mean gap and the jitter from how far gaps lie from it. Bunched has
// gaps of 2 and 14 ms: a mean of 8 ms, or 125 a second, with each gap 6 ms off. Link50 shows that
// a slow rate can still be perfectly even.
const RateCase RATE_CASES[] = {
    {"Usb250", {4000}, HEALTH_FINE, HEALTH_FINE, "Reports 250 times a second: fine",
     "Reports 4.0 ms apart, give or take 0.0 ms: fine"},
    {"Link50", {20000}, HEALTH_FAULT, HEALTH_FINE,
     "Reports only 50 times a second: its USB mode or its link is slow",
     "Reports 20.0 ms apart, give or take 0.0 ms: fine"},
    {"Bunched", {2000, 14000}, HEALTH_FINE, HEALTH_FAULT, "Reports 125 times a second: fine",
     "Reports 8.0 ms apart, give or take 6.0 ms: uneven; a wireless link or a busy USB hub holds some back"},
    {"SmallJitter", {3000, 5000}, HEALTH_FINE, HEALTH_FINE, "Reports 250 times a second: fine",
     "Reports 4.0 ms apart, give or take 1.0 ms: fine"},
};

struct RateAndSpacing : ::testing::TestWithParam<RateCase> {};

TEST_P(RateAndSpacing, AreMeasuredFromAMovingStick)
{
    const RateCase& test = GetParam();
    Feed feed;
    // The sweep gives neighbouring reports different readings, so the stick counts as moving
    // throughout.
    feed.Run(2, Every(0, 2, test.spacings), 0, Sweep);
    RadioHealth health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.rate.state, test.rate);
    EXPECT_EQ(health.rate.text, test.rateText);
    EXPECT_EQ(health.jitter.state, test.jitter);
    EXPECT_EQ(health.jitter.text, test.jitterText);
}

// The case names are plain letters and digits, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Radios, RateAndSpacing, ::testing::ValuesIn(RATE_CASES),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST(RadioHealth, AStillStickLeavesTheRateUnmeasuredAndPausesDoNotCount)
{
    Feed feed;
    // Two seconds of frames pass without a single report, which must leave the rate waiting, not
    // at fault.
    feed.Run(2, {}, 0, Sweep);
    RadioHealth health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.rate.state, HEALTH_WAITING);
    EXPECT_EQ(health.rate.text, "Reports: move a stick about briskly to measure");
    // Moved in bursts at 250 a second with still half-seconds between.
    std::vector<uint64_t> bursts;
    // Four bursts of 25 reports, each 100 ms long and followed by 400 ms of silence. Counted over
    // the whole two seconds, 100 reports would make 50 a second, a fault; 250 comes out only if
    // the silences are left out.
    for (uint64_t burst = feed.now; burst < feed.now + 2000000; burst += 500000)
        for (uint64_t moment : Every(burst, 0.1, {4000}))
            bursts.push_back(moment);
    feed.Run(2, bursts, 0, Sweep);
    health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.rate.text, "Reports 250 times a second: fine");
}

struct NoiseCase {
    const char* name;
    std::function<int(uint64_t)> reading; // of the let-go aileron stick, at a moment
    HealthState state;
    const char* text;
};

// Readings alternate every 4 ms, in step with the reports. Against a full range of 32767, 160 is
// 0.5 % and 1638 is 5.0 %. Swinging to both sides is wander; staying between 1638 and 1640 is a
// moved centre; 16000, nearly half the travel, is taken for a stick still held.
const NoiseCase NOISE_CASES[] = {
    {"Quiet", [](uint64_t moment) { return (moment / 4000) % 2 ? 160 : -160; }, HEALTH_FINE,
     "Aileron at rest: within 0.5 % of its centre, inside the 3 % dead zone: fine"},
    {"Noisy", [](uint64_t moment) { return (moment / 4000) % 2 ? 1638 : -1638; }, HEALTH_FAULT,
     "Aileron at rest wanders 5.0 % from its centre, past the 3 % dead zone: a worn stick or a noisy link"},
    {"Offset", [](uint64_t moment) { return (moment / 4000) % 2 ? 1638 : 1640; }, HEALTH_FAULT,
     "Aileron rests 5.0 % off its centre, past the 3 % dead zone: its centre moved; set it up again"},
    {"Held", [](uint64_t moment) { return (moment / 4000) % 2 ? 16000 : 16010; }, HEALTH_WAITING,
     "Aileron at rest: let go of it to measure"},
};

struct CentredNoise : ::testing::TestWithParam<NoiseCase> {};

TEST_P(CentredNoise, IsJudgedAgainstTheDeadZone)
{
    const NoiseCase& test = GetParam();
    Feed feed;
    feed.Run(1.5, Every(0, 1.5, {4000}), 0, test.reading);
    RadioHealth health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.noise[0].state, test.state);
    EXPECT_EQ(health.noise[0].text, test.text);
}

INSTANTIATE_TEST_SUITE_P(Sticks, CentredNoise, ::testing::ValuesIn(NOISE_CASES),
                         [](const ::testing::TestParamInfo<NoiseCase>& info) { return info.param.name; });

TEST(RadioHealth, AStickLetGoJustNowIsNotYetMeasured)
{
    Feed feed;
    feed.Run(1, Every(0, 0.8, {4000}), 0, Sweep);
    // The empty run adds frames without reports and moves feed.now on to 1.5 s, so the judging
    // comes after a silence too short to count as rest.
    feed.Run(0.5, {}, 0, Sweep); // reports stopped 0.7 s ago, last at about a quarter of the travel
    RadioHealth health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.noise[0].state, HEALTH_WAITING);
}

struct TravelCase {
    const char* name;
    std::vector<int> readings; // of the aileron stick, in turn
    HealthState state;
    const char* text;
};

// 26214 is 80 % of full travel and 29490 is 90 %. BothEnds passes through 0 between its ends,
// while Wraps goes from 32767 straight to -32768. A side never visited leaves the check waiting,
// since nothing shows yet that it falls short.
const TravelCase TRAVEL_CASES[] = {
    {"BothEnds", {0, -32768, 0, 32767, 0}, HEALTH_FINE, "Aileron reaches both ends: fine"},
    {"ShortLeft", {0, -26214, 0, 32767, 0}, HEALTH_FAULT,
     "Aileron reaches only 80 % of its travel left: if that was its end, set it up again"},
    {"ShortRight", {0, -32768, 0, 29490, 0}, HEALTH_FAULT,
     "Aileron reaches only 90 % of its travel right: if that was its end, set it up again"},
    {"Wraps", {0, 20000, 30000, 32767, -32768, -30000, 0}, HEALTH_FAULT,
     "Aileron wraps at its end, jumping to the other: lower its end points on the transmitter below 100 %"},
    {"OneSideOnly", {0, 32767, 0}, HEALTH_WAITING, "Aileron travel: move it to both ends to check"},
};

struct StickTravel : ::testing::TestWithParam<TravelCase> {};

TEST_P(StickTravel, ReachesBothEndsWithoutWrapping)
{
    const TravelCase& test = GetParam();
    Feed feed;
    std::vector<uint64_t> moments;
    // One reading every 50 ms from 1 ms on; the function given to Run turns a moment back into its
    // index, so 101000 gives reading 2. The longest case ends at 301 ms, well inside the run of
    // one second.
    for (size_t index = 0; index < test.readings.size(); index++)
        moments.push_back(1000 + index * 50000);
    const std::vector<int>& readings = test.readings;
    feed.Run(1, moments, 0, [&](uint64_t moment) { return readings[(moment - 1000) / 50000]; });
    RadioHealth health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.travel[0].state, test.state);
    EXPECT_EQ(health.travel[0].text, test.text);
}

INSTANTIATE_TEST_SUITE_P(Sticks, StickTravel, ::testing::ValuesIn(TRAVEL_CASES),
                         [](const ::testing::TestParamInfo<TravelCase>& info) { return info.param.name; });

TEST(RadioHealth, AReversedStickNamesTheSideThatFallsShort)
{
    WatchedSetup reversed = Transmitter();
    // Only the setup used for judging is reversed; the readings are those of ShortLeft, sent on
    // axis 1. The short negative side must therefore be named by what it means after the reversal,
    // here back.
    reversed.setup.elevator.reversed = true;
    Feed feed;
    const int READINGS[] = {0, -26214, 0, 32767, 0};
    std::vector<uint64_t> moments = {1000, 51000, 101000, 151000, 201000};
    feed.Run(1, moments, 1, [&](uint64_t moment) { return READINGS[(moment - 1000) / 50000]; });
    EXPECT_EQ(JudgeHealth(feed.watch, reversed, feed.now).travel[1].text,
              "Elevator reaches only 80 % of its travel back: if that was its end, set it up again");
}

// Reports come evenly through each frame; a frame shows those that came
// before it started, and is presented `drawing` after its start.
struct DelayCase {
    const char* name;
    uint64_t drawing;
    HealthState state;
    const char* text;
};

// Evenly spread reports are on average half a frame, 8.3 ms, old when a frame starts. Adding the
// drawing time gives 20.3 ms, or 1.2 frames of 16.7 ms, for Prompt, and 48.3 ms, or 2.9 frames,
// for HeldBack.
const DelayCase DELAY_CASES[] = {
    {"Prompt", 12000, HEALTH_FINE, "Stick to screen: 1.2 frames, 20 ms at 60 frames a second: fine"},
    {"HeldBack", 40000, HEALTH_FAULT,
     "Stick to screen: 2.9 frames, 48 ms at 60 frames a second: late; the graphics driver holds frames back"},
};

struct StickToScreen : ::testing::TestWithParam<DelayCase> {};

TEST_P(StickToScreen, CountsFramesAndMillisecondsAtTheFrameRate)
{
    const DelayCase& test = GetParam();
    Feed feed;
    // 1 kHz reports, a little off the frames' own beat.
    feed.Run(2, Every(500, 2, {1000}), 0, Sweep, test.drawing);
    RadioHealth health = JudgeHealth(feed.watch, Transmitter(), feed.now);
    EXPECT_EQ(health.delay.state, test.state);
    EXPECT_EQ(health.delay.text, test.text);
}

INSTANTIATE_TEST_SUITE_P(Frames, StickToScreen, ::testing::ValuesIn(DELAY_CASES),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return info.param.name; });

} // namespace
