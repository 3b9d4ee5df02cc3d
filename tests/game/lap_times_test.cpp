// The race's lap times: read off the race clock in the frame that counts each
// lap, the best lap of the race, the race against the pilot's best race, the
// bests once the race is over, and the same texts when a recorded race is
// flown again.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "game_fixture.h"
#include "replay/replay.h"

namespace {

const int LAP_ROW = 460;
const int BESTS_ROW = 440;

std::string Hundredths(float seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%+.2f", seconds);
    return text;
}

struct LapTimes : GameFrames {
    bool recorded = false; // the frames go through the recorder, as the main loop's do

    void SetUp() override
    {
        GameFrames::SetUp();
        StartRace();
        Fly(); // waiting at the start: the clock shows 0
        Fly({'L'});
    }
    void Fly(std::initializer_list<int> keys = {}, uint32_t milliseconds = 16)
    {
        if (recorded)
            StartRecordingFrame();
        Frame(keys, milliseconds);
        if (recorded)
            FinishRecordingFrame(findings);
    }
    // The clock moves on by `milliseconds`, the last frame of them in the gate
    // with both pylons rounded: the race clock as the lap was counted.
    float FlyLap(uint32_t milliseconds)
    {
        Fly({}, milliseconds - 16);
        g_aircraft.position = Vector3(415, 30, 300);
        g_pylons[0].rounded = g_pylons[1].rounded = true;
        float laps = g_laps;
        Fly();
        EXPECT_EQ(g_laps, laps + 1);
        return g_raceElapsed;
    }
    // A whole race of laps of this length; the splits it counted.
    std::vector<float> FlyRace(uint32_t lapMilliseconds)
    {
        std::vector<float> splits;
        for (int lap = 0; lap < RACE_LAPS; ++lap)
            splits.push_back(FlyLap(lapMilliseconds));
        Fly();
        EXPECT_TRUE(Shows("RACE COMPLETE"));
        return splits;
    }
    // The model put under the ground: the flight's verdict.
    void Crash()
    {
        g_aircraft.position.y = -20;
        Fly();
        EXPECT_TRUE(g_flightOver);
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
    Fly({}, 700); // the last lap's time stays up between the gates
    EXPECT_TRUE(ShowsAt(FormatReading(times.back(), 4), 160, LAP_ROW));
}

TEST_F(LapTimes, TheLastLapOfARaceIsTheRaceTimeAndARelaunchForgetsTheLaps)
{
    std::vector<float> splits;
    for (int lap = 0; lap < RACE_LAPS; ++lap)
        splits.push_back(FlyLap(1500));
    Fly({}, 900);
    EXPECT_TRUE(Shows("RACE COMPLETE"));
    EXPECT_EQ(g_raceElapsed, splits.back());
    EXPECT_TRUE(ShowsAt("Lap 10 (sec):", 50, LAP_ROW));
    Fly({'R'});
    EXPECT_FALSE(Shows("Lap 10 (sec):"));
    EXPECT_FALSE(Shows("Best lap:"));
    FlyLap(1800);
    EXPECT_TRUE(ShowsAt("Lap 1 (sec):", 50, LAP_ROW));
    EXPECT_TRUE(ShowsAt(FormatReading(g_raceElapsed, 4), 160, LAP_ROW));
}

// Each lap's split against the best race's at the same lap.
TEST_F(LapTimes, TheRaceIsShownAgainstThePilotsBestRaceAtEachLap)
{
    PilotBests bests;
    bests.hasRace = true;
    for (int lap = 0; lap < RACE_LAPS; ++lap)
        bests.raceSplits[lap] = 1.9f * (lap + 1);
    SetPilotBests(bests);
    for (int lap = 0; lap < 3; ++lap) {
        float split = FlyLap(lap == 1 ? 1500 : 2100); // behind, ahead, behind
        std::string against = Hundredths(split - bests.raceSplits[lap]);
        EXPECT_TRUE(ShowsAt("Vs best (sec):", 440, LAP_ROW));
        EXPECT_TRUE(ShowsAt(against, 560, LAP_ROW)) << against;
        EXPECT_EQ(split < bests.raceSplits[lap] ? '-' : '+', against[0]);
    }
}

// Once the race is over the bests show under their row, with what the race
// that just ended set; not while it is flown.
TEST_F(LapTimes, TheBestsShowOnceTheRaceIsOver)
{
    struct {
        bool newRace, newLap;
        const char* news; // null: none
    } cases[] = {{false, false, nullptr},
                 {true, false, "New best race!"},
                 {false, true, "New best lap!"},
                 {true, true, "New best race and lap!"}};
    for (const auto& c : cases) {
        PilotBests bests;
        bests.hasRace = bests.hasLap = true;
        for (int lap = 0; lap < RACE_LAPS; ++lap)
            bests.raceSplits[lap] = 30.0f * (lap + 1);
        bests.lap = 28.5f;
        bests.newRace = c.newRace;
        bests.newLap = c.newLap;
        SetPilotBests(bests);
        Fly({'R'});
        FlyLap(2000);
        EXPECT_FALSE(Shows("Best race:"));
        Crash();
        EXPECT_TRUE(ShowsAt("Best race:", 50, BESTS_ROW));
        EXPECT_TRUE(ShowsAt(FormatReading(300, 4), 160, BESTS_ROW));
        EXPECT_TRUE(ShowsAt("Best lap ever:", 260, BESTS_ROW));
        EXPECT_TRUE(ShowsAt(FormatReading(28.5f, 4), 370, BESTS_ROW));
        for (const char* news : {"New best race!", "New best lap!", "New best race and lap!"})
            EXPECT_EQ(c.news && std::string(news) == c.news, ShowsAt(news, 440, BESTS_ROW)) << news;
    }
}

// Flown through the recorder as the main loop flies: at the flight's end
// its race goes to the kept bests, with the race clock's splits, and the
// window says what it set; a slower race ended by R sets nothing and shows
// no news in the race that follows.
TEST_F(LapTimes, ARaceEndsInThePilotsKeptBests)
{
    char state[] = "/tmp/zephyr-lap-bests.XXXXXX";
    ASSERT_TRUE(mkdtemp(state));
    const char* before = getenv("XDG_STATE_HOME");
    std::string saved = before ? before : "";
    setenv("XDG_STATE_HOME", state, 1);
    recorded = true;
    Fly({'R'});
    std::vector<float> splits = FlyRace(2000);
    EXPECT_FALSE(CurrentPilotBests().hasRace) << "kept when the flight ends";
    Crash();
    const PilotBests& shown = CurrentPilotBests();
    ASSERT_TRUE(shown.hasRace && shown.newRace && shown.newLap);
    for (int lap = 0; lap < RACE_LAPS; ++lap)
        EXPECT_EQ(splits[lap], shown.raceSplits[lap]) << lap;
    Fly();
    EXPECT_TRUE(ShowsAt("New best race and lap!", 440, BESTS_ROW));
    PersonalBests kept;
    std::string problem;
    ASSERT_TRUE(ReadPersonalBests(std::string(state) + "/zephyr/bests", &kept, &problem)) << problem;
    EXPECT_EQ(0, memcmp(kept.times.raceSplits, shown.raceSplits, sizeof kept.times.raceSplits));

    Fly({'R'});
    FlyRace(2100);
    Fly({'R'});
    EXPECT_FALSE(CurrentPilotBests().newRace || CurrentPilotBests().newLap);
    EXPECT_EQ(splits.back(), CurrentPilotBests().raceSplits[(int)RACE_LAPS - 1]);
    FlyLap(1000);
    Crash();
    EXPECT_TRUE(CurrentPilotBests().newLap) << "one fast lap of an unfinished race";
    EXPECT_FALSE(CurrentPilotBests().newRace);
    recorded = false;
    FinishRecording();
    ForgetFlights();
    before ? setenv("XDG_STATE_HOME", saved.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    std::string remove = std::string("rm -rf ") + state;
    EXPECT_EQ(0, system(remove.c_str()));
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
