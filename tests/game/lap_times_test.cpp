// The race's lap times: read off the race clock in the frame that counts each
// lap, the best lap of the race, the race against the fastest whole race
// flown, and the same texts when a recorded race is flown again.
#include <cstdio>

#include "game_fixture.h"
#include "replay/replay.h"

namespace {

const int LAP_ROW = 460;

std::string Hundredths(float seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%+.2f", seconds);
    return text;
}

struct LapTimes : GameFrames {
    void SetUp() override
    {
        GameFrames::SetUp();
        StartRace();
        Frame(); // waiting at the start: the clock shows 0
        Frame({'L'});
    }
    // The clock moves on by `milliseconds`, the last frame of them in the gate
    // with both pylons rounded: the race clock as the lap was counted.
    float FlyLap(uint32_t milliseconds)
    {
        Frame({}, milliseconds - 16);
        g_aircraft.position = Vector3(415, 30, 300);
        g_pylons[0].rounded = g_pylons[1].rounded = true;
        float laps = g_laps;
        Frame();
        EXPECT_EQ(g_laps, laps + 1);
        return g_raceElapsed;
    }
    // A whole race of laps of these lengths, then R; the splits it counted.
    std::vector<float> FlyRace(uint32_t lapMilliseconds)
    {
        std::vector<float> splits;
        for (int lap = 0; lap < RACE_LAPS; ++lap)
            splits.push_back(FlyLap(lapMilliseconds));
        Frame();
        EXPECT_TRUE(Shows("RACE COMPLETE"));
        Frame({'R'});
        return splits;
    }
};

TEST_F(LapTimes, EachLapIsTimedByTheRaceClockAndTheBestLapIsTheShortest)
{
    struct {
        uint32_t milliseconds; // the lap's length on the clock
        int bestLap;           // of the laps so far, counted from 0
    } laps[] = {{3000, 0}, {2500, 1}, {4000, 1}, {2000, 3}, {2000, 3}};
    EXPECT_FALSE(Shows("Best lap:")); // nothing before the first lap
    std::vector<float> times;
    float split = 0;
    for (const auto& lap : laps) {
        float counted = FlyLap(lap.milliseconds);
        times.push_back(counted - split);
        split = counted;
        EXPECT_NEAR(times.back(), lap.milliseconds * 0.001f, 0.017f); // the first has the launch's frame too
        std::string label = "Lap " + std::to_string(times.size()) + " (sec):";
        EXPECT_TRUE(ShowsAt(label, 50, LAP_ROW)) << label;
        EXPECT_TRUE(ShowsAt(FormatReading(times.back(), 4), 160, LAP_ROW)) << label;
        EXPECT_TRUE(ShowsAt("Best lap:", 260, LAP_ROW));
        EXPECT_TRUE(ShowsAt(FormatReading(times[lap.bestLap], 4), 350, LAP_ROW)) << label;
        EXPECT_FALSE(Shows("Vs best (sec):")) << "no whole race flown yet";
        // The race's own row as it always was.
        EXPECT_TRUE(ShowsAt("Time (sec):", 50, 480));
        EXPECT_TRUE(ShowsAt(FormatReading(g_raceElapsed, 4), 160, 480));
        EXPECT_TRUE(ShowsAt(FormatReading(g_laps, 2), 350, 480));
    }
    Frame({}, 700); // the last lap's time stays up between the gates
    EXPECT_TRUE(ShowsAt(FormatReading(times.back(), 4), 160, LAP_ROW));
}

TEST_F(LapTimes, TheLastLapOfARaceIsTheRaceTimeAndARelaunchForgetsTheLaps)
{
    std::vector<float> splits;
    for (int lap = 0; lap < RACE_LAPS; ++lap)
        splits.push_back(FlyLap(1500));
    Frame({}, 900);
    EXPECT_TRUE(Shows("RACE COMPLETE"));
    EXPECT_EQ(g_raceElapsed, splits.back());
    EXPECT_TRUE(ShowsAt("Lap 10 (sec):", 50, LAP_ROW));
    Frame({'R'});
    EXPECT_FALSE(Shows("Lap 10 (sec):"));
    EXPECT_FALSE(Shows("Best lap:"));
    FlyLap(1800);
    EXPECT_TRUE(ShowsAt("Lap 1 (sec):", 50, LAP_ROW));
    EXPECT_TRUE(ShowsAt(FormatReading(g_raceElapsed, 4), 160, LAP_ROW));
}

// Each race's laps are against the fastest whole race before it, lap by lap.
TEST_F(LapTimes, TheRaceIsShownAgainstTheFastestWholeRaceAtEachLap)
{
    std::vector<float> first = FlyRace(2000);
    std::vector<float> second = FlyRace(1900); // ahead of the first
    for (int lap = 0; lap < 3; ++lap) {       // behind the second, which is the best now
        float split = FlyLap(2100);
        EXPECT_TRUE(ShowsAt("Vs best (sec):", 440, LAP_ROW));
        EXPECT_TRUE(ShowsAt(Hundredths(split - second[lap]), 560, LAP_ROW)) << Hundredths(split - second[lap]);
        EXPECT_EQ('+', Hundredths(split - second[lap])[0]);
        EXPECT_FALSE(Shows(Hundredths(split - first[lap])));
    }
}

TEST_F(LapTimes, AnUnfinishedRaceIsNoBest)
{
    for (int lap = 0; lap < RACE_LAPS - 1; ++lap)
        FlyLap(1000);
    Frame({'R'});
    FlyLap(2000);
    EXPECT_FALSE(Shows("Vs best (sec):"));
}

// The recorded race lap flown again: its lap time drawn in the frame the gate
// counts it, read off the race clock, and the same when that frame is shown
// again from the state before it, as a paused replay shows it.
TEST_F(LapTimes, ARecordedRaceShowsItsLapTimeWhenFlownAgain)
{
    LoadHeightMap(ZEPHYR_DATA_DIR "/Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
    FlightRecording flight;
    std::string problem;
    ASSERT_TRUE(LoadFlightRecording(ZEPHYR_SOURCE_DIR "/tests/flights/race-lap.zflight", &flight, &problem)) << problem;
    ASSERT_EQ(1, flight.raceMode);
    g_raceMode = flight.raceMode;
    g_fullThrust = flight.fullThrust;
    ForgetLapTimes();
    ASSERT_TRUE(RestoreFlightState(flight.startState));
    // Undrawn up to the lap, which is quicker; the two states before it kept.
    std::vector<uint32_t> beforePrevious, beforeLap;
    size_t lap = 0; // the frame that counts the first lap, from 0
    for (size_t i = 0; i < flight.frames.size() && !lap; ++i) {
        beforePrevious.swap(beforeLap);
        SaveFlightState(&beforeLap);
        PlayRecordedFrame(flight.frames[i], false);
        ASSERT_EQ(AircraftCheck(), flight.frames[i].stateCheck) << "frame " << i + 1 << " left the recording";
        if (g_laps > 0)
            lap = i;
    }
    ASSERT_GT(lap, 0u) << "the recording counts no lap";
    float split = g_raceElapsed;
    EXPECT_GT(split, 5.0f);

    ASSERT_TRUE(RestoreFlightState(beforePrevious));
    std::vector<DrawnText> previous = CaptureDrawnText([&] { PlayRecordedFrame(flight.frames[lap - 1], true); });
    EXPECT_FALSE(ShowsText(previous, "Lap 1 (sec):"));
    for (int showing = 0; showing < 2; ++showing) {
        if (showing) {
            ASSERT_TRUE(RestoreFlightState(beforeLap));
        }
        std::vector<DrawnText> drawn = CaptureDrawnText([&] { PlayRecordedFrame(flight.frames[lap], true); });
        EXPECT_EQ(split, g_raceElapsed);
        EXPECT_TRUE(ShowsTextAt(drawn, "Lap 1 (sec):", 50, LAP_ROW)) << showing;
        EXPECT_TRUE(ShowsTextAt(drawn, FormatReading(split, 4), 160, LAP_ROW)) << showing;
        EXPECT_TRUE(ShowsTextAt(drawn, FormatReading(split, 4), 350, LAP_ROW)) << showing;
        EXPECT_FALSE(ShowsText(drawn, "Vs best (sec):"));
    }
}

} // namespace
