// zephyr --ladder over a folder of real race recordings beside tampered,
// truncated, foreign and duplicate cards: the ones that re-fly ranked by
// what their re-flights counted, every other one refused with its reason,
// and no edit that ranks a card higher getting through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "program_state.h"
#include "regression_flight_files.h"
#include "replay/replay.h"
#include "weather/weather.h"
#include "working_folder.h"

namespace {

std::vector<uint8_t> Edited(const char* name, const std::function<void(FlightRecording&)>& edit)
{
    FlightRecording flight = Decoded(name);
    edit(flight);
    return EncodeFlightRecording(flight);
}

// The start state with the flight state changed as `change` does.
void EditStart(FlightRecording& flight, const std::function<void()>& change)
{
    ASSERT_TRUE(RestoreFlightState(flight.startState));
    change();
    SaveFlightState(&flight.startState);
}

// The race lap quit after `frames` frames, ending where the re-flight is
// then: a shorter flight of its own that re-flies to its result.
std::vector<uint8_t> Quit(size_t frames, const char* version = ZEPHYR_VERSION, const char* pilot = "")
{
    FlightRecording flight = Decoded("race-lap.zflight");
    std::string problem;
    EXPECT_TRUE(PrepareReFlight("race-lap", flight, &problem)) << problem;
    flight.frames.resize(frames);
    for (const RecordedFrame& frame : flight.frames)
        PlayRecordedFrame(frame, false);
    flight.verdict = FLIGHT_QUIT;
    flight.programVersion = version;
    flight.pilot = pilot;
    flight.finalPosition[0] = g_aircraft.position.x;
    flight.finalPosition[1] = g_aircraft.position.y;
    flight.finalPosition[2] = g_aircraft.position.z;
    return EncodeFlightRecording(flight);
}

// Every second the frame timer counts squeezed to just past a second of the
// clock, each keeping its frames: the timer's steps, and so the flight, stay
// as they were, but the race clock reads up to a frame a second less.
std::vector<uint8_t> ClockSqueezed(const char* name)
{
    FlightRecording flight = Decoded(name);
    EXPECT_TRUE(RestoreFlightState(flight.startState));
    const uint32_t JUST_PAST_A_SECOND = 1001, WITHIN_THE_SECOND = 990; // ms
    float mark = ReadFrameTimer().lastSecondMark;
    bool first = true; // the second the card starts in is left as it is
    uint32_t newMark = 0;
    std::vector<FrameInput*> second; // the frames of the second being counted
    for (RecordedFrame& frame : flight.frames) {
        FrameInput& input = frame.input;
        if (input.clockCount == 0)
            continue;
        float now = (float)(input.clock[0] * 0.001f);
        if (!(now - mark > 1.0f)) {
            second.push_back(&input);
            continue;
        }
        mark = now;
        if (!first) {
            for (size_t j = 0; j < second.size(); ++j)
                std::fill(second[j]->clock, second[j]->clock + second[j]->clockCount,
                          newMark + (uint32_t)((j + 1) * WITHIN_THE_SECOND / (second.size() + 1)));
        }
        newMark = first ? input.clock[0] : newMark + JUST_PAST_A_SECOND;
        std::fill(input.clock, input.clock + input.clockCount, newMark);
        first = false;
        second.clear();
    }
    // The last second's frames keep their times within it.
    uint32_t lastMark = (uint32_t)std::lround(mark * 1000);
    for (FrameInput* input : second)
        std::fill(input->clock, input->clock + input->clockCount, newMark + (input->clock[0] - lastMark));
    return EncodeFlightRecording(flight);
}

struct FlightLadder : ::testing::Test {
    TemporaryWorkingFolder folder; // the race's ground and settings
    std::string cards;
    void SetUp() override
    {
        ResetProgramState();
        WriteBytes(folder.path + "/Terrain.raw", ReadBytes(ZEPHYR_DATA_DIR "/race/Terrain.raw"));
        WriteBytes(folder.path + "/Zephyr.ini", ReadBytes(ZEPHYR_DATA_DIR "/race/Zephyr.ini"));
        cards = folder.path + "/cards";
        mkdir(cards.c_str(), 0700);
    }
};

TEST_F(FlightLadder, RanksWhatReFliesAndRefusesEveryOtherCardWithItsReason)
{
    int throttleOff = KeyCode(KEY_THROTTLE_OFF);
    std::vector<uint8_t> lap = ReadBytes(Flight("race-lap.zflight"));
    std::vector<uint8_t> truncated(lap.begin(), lap.begin() + (long)lap.size() / 2);
    std::vector<uint8_t> flipped = lap;
    flipped[flipped.size() / 3] ^= 0x10;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* refused; // in the reason; null: ranked
    } given[] = {
        {"2026-05-17_14-03-09_lap.zflight", lap, nullptr},
        {"2026-05-18_09-00-00_pylon.zflight", ReadBytes(Flight("race-crash-hit-a-pylon.zflight")), nullptr},
        {"2026-05-16_08-00-00_quit.zflight", Quit(900, ZEPHYR_VERSION, "<b>Ann</b> \x1b[2J"), nullptr},
        {"a-copy-of-the-lap.zflight", lap, "duplicate: the same flight as "},
        {"b-truncated.zflight", truncated, "damaged: ends inside"},
        {"c-one-bit.zflight", flipped, "damaged: its checksum does not match"},
        {"d-motor-off.zflight", Edited("race-lap.zflight", [&](FlightRecording& f) {
             f.frames[600].input.keysDown[throttleOff / 64] |= 1ull << (throttleOff % 64);
         }), "does not re-fly to its recorded result: it leaves the recording at frame "},
        {"e-further.zflight", Edited("race-lap.zflight", [](FlightRecording& f) { f.finalPosition[0] -= 1; }),
         "does not re-fly to its recorded result: it ends elsewhere than recorded"},
        {"f-other-ground.zflight", Edited("race-lap.zflight", [](FlightRecording& f) { f.terrainCheck ^= 1; }),
         "another terrain: flown at the field"},
        // The full thrust a flight never throttles with re-flies the same: only the settings catch it.
        {"g-more-thrust.zflight", Edited("race-lap.zflight", [](FlightRecording& f) { f.fullThrust = 0.75f; }),
         "another settings file: full thrust 0.75 lb, here 0.625 lb"},
        {"h-lighter.zflight", Edited("race-lap.zflight", [](FlightRecording& f) {
             EditStart(f, [] { g_aircraft.mass *= 0.9f; });
         }), "another settings file: weight"},
        // (A flight of its own: the same flight under another version is a duplicate.)
        {"i-older-program.zflight", Quit(1200, "0.9.0"),
         "another program version: recorded by Zephyr 0.9.0"},
        // The race's own state, which no aircraft check sees.
        {"j-pylons-closer.zflight", Edited("race-lap.zflight", [](FlightRecording& f) {
             EditStart(f, [] { g_pylons[1].position.x -= 100; });
         }), "its pylons are not where every race has them"},
        {"k-in-the-wind.zflight", Edited("race-lap.zflight", [](FlightRecording& f) {
             EditStart(f, [] { g_weather.windSpeed = 5; });
         }), "flown in the weather"},
        {"l-free-flight.zflight", ReadBytes(Flight("crash-nose-too-low.zflight")), "not a race: a free flight"},
        {"m-notes.zflight", std::vector<uint8_t>{'h', 'i', '\n'}, "damaged: not a Zephyr flight recording"},
        // The race clock's readings held back half a second from mid-race on:
        // the frame timer's are left, so the flight re-flies the same, faster.
        {"n-clock-held-back.zflight", Edited("race-lap.zflight", [](FlightRecording& f) {
             for (size_t i = f.frames.size() / 2; i < f.frames.size(); ++i)
                 if (f.frames[i].input.clockCount >= 2)
                     f.frames[i].input.clock[1] -= 500;
         }), "its clock goes back in frame "},
    };
    for (const auto& card : given)
        WriteBytes(cards + "/" + card.name, card.bytes);

    testing::internal::CaptureStdout();
    int exitCode = ShowLadder({cards}, nullptr);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, exitCode) << printed;

    std::string problem;
    Ladder ladder = RankCards({cards + "/"}, &problem);
    ASSERT_EQ("", problem);
    // One lap first; the two without a lap by date, the quit one flown first.
    std::vector<std::string> ranked;
    for (const LadderCard& card : ladder.ranked)
        ranked.push_back(card.path.substr(cards.size() + 1));
    EXPECT_EQ((std::vector<std::string>{"2026-05-17_14-03-09_lap.zflight", "2026-05-16_08-00-00_quit.zflight",
                                        "2026-05-18_09-00-00_pylon.zflight"}),
              ranked);
    ASSERT_EQ(3u, ladder.ranked.size());
    EXPECT_EQ(1, ladder.ranked[0].laps);
    EXPECT_TRUE(ladder.ranked[0].hasLap);
    EXPECT_TRUE(ladder.ranked[0].trainer) << "the regression race flights are flown with the trainer";
    EXPECT_EQ(0, ladder.ranked[1].laps);
    // The pilot's name, from the card, shown as text in both.
    EXPECT_EQ("<b>Ann</b> \x1b[2J", ladder.ranked[1].pilot);
    EXPECT_NE(std::string::npos, printed.find("  <b>Ann</b> ?[2J  ")) << printed;
    std::string page = LadderPage(ladder);
    EXPECT_NE(std::string::npos, page.find("<td>&lt;b&gt;Ann&lt;/b&gt; &#xFFFD;[2J</td>")) << page;
    EXPECT_EQ(std::string::npos, page.find("<b>Ann")) << page;

    // The re-flight's own lap time, as --card has it.
    FlightRecording flight = Decoded("race-lap.zflight");
    ASSERT_TRUE(PrepareReFlight("race-lap", flight, &problem)) << problem;
    ReFlight flown = ReFly(flight);
    EXPECT_EQ(flown.countedSplits[0], ladder.ranked[0].bestLap);
    EXPECT_NE(std::string::npos, printed.find("1     1 lap      " + LadderLap(ladder.ranked[0]))) << printed;

    size_t refused = 0;
    for (const auto& card : given) {
        if (!card.refused)
            continue;
        SCOPED_TRACE(card.name);
        auto found = std::find_if(ladder.refused.begin(), ladder.refused.end(),
                                  [&](const RefusedCard& r) { return r.path == cards + "/" + card.name; });
        ASSERT_NE(ladder.refused.end(), found);
        EXPECT_NE(std::string::npos, found->reason.find(card.refused)) << found->reason;
        EXPECT_NE(std::string::npos, printed.find("  " + cards + "/" + card.name + ": " + found->reason)) << printed;
        refused++;
    }
    EXPECT_EQ(refused, ladder.refused.size());
}

// A lap already counted, or a clock started later, at a card's first L:
// the aircraft flies the same and re-flies to its result, so only the start
// itself can give it away.
TEST_F(FlightLadder, AnEditedRaceStartIsRefused)
{
    FlightRecording lap = Decoded("race-lap.zflight");
    ASSERT_TRUE(RestoreFlightState(lap.startState));
    ASSERT_FALSE(g_launched) << "the race lap starts with its first L";
    const struct {
        const char* name;
        std::function<void()> change;
    } edits[] = {
        {"nine-laps", [] { g_laps = 9; }},
        {"clock-started-late", [] { g_raceStartTime += 5; }},
        {"clock-elapsed", [] { g_raceElapsed = -30; }},
        {"pylon-rounded", [] { g_pylons[0].rounded = true; }},
    };
    std::vector<std::string> paths;
    for (const auto& edit : edits) {
        std::string path = cards + "/" + edit.name + ".zflight";
        WriteBytes(path, Edited("race-lap.zflight", [&](FlightRecording& f) { EditStart(f, edit.change); }));
        paths.push_back(path);
        // Each still re-flies to its recorded result.
        FlightRecording flight;
        std::string problem;
        ASSERT_TRUE(LoadFlightRecording(path.c_str(), &flight, &problem)) << problem;
        ASSERT_TRUE(PrepareReFlight(path.c_str(), flight, &problem)) << problem;
        EXPECT_TRUE(ReFly(flight).matches) << edit.name;
    }
    std::string problem;
    Ladder ladder = RankCards(paths, &problem);
    EXPECT_TRUE(ladder.ranked.empty());
    ASSERT_EQ(paths.size(), ladder.refused.size());
    for (const RefusedCard& card : ladder.refused)
        EXPECT_NE(std::string::npos, card.reason.find("its race does not start as a race does")) << card.path;
}

// A card's clock readings squeezed so that its race clock reads less while
// every step of its flight stays: it re-flies to its result, and ranks with
// the times its flight took, not faster.
TEST_F(FlightLadder, AClockSqueezedBetweenItsStepsRanksNoFaster)
{
    std::string original = cards + "/2026-05-17_14-03-09_lap.zflight";
    std::string squeezed = cards + "/2026-05-18_10-00-00_lap.zflight";
    WriteBytes(original, ReadBytes(Flight("race-lap.zflight")));
    WriteBytes(squeezed, ClockSqueezed("race-lap.zflight"));
    ReFlight flown[2];
    for (int i = 0; i < 2; ++i) {
        FlightRecording flight;
        std::string problem;
        ASSERT_TRUE(LoadFlightRecording((i ? squeezed : original).c_str(), &flight, &problem)) << problem;
        ASSERT_TRUE(PrepareReFlight("card", flight, &problem)) << problem;
        flown[i] = ReFly(flight);
        ASSERT_TRUE(flown[i].matches) << i;
        ASSERT_EQ(1, flown[i].laps);
    }
    EXPECT_LT(flown[1].splits[0], flown[0].splits[0] - 0.2f) << "the squeeze shortens the race clock's lap";
    EXPECT_EQ(flown[0].countedSplits[0], flown[1].countedSplits[0]) << "and leaves the flight's own";
    EXPECT_NEAR(flown[0].splits[0], flown[0].countedSplits[0], 0.02f * flown[0].splits[0]);

    std::string problem;
    Ladder ladder = RankCards({cards}, &problem);
    ASSERT_EQ("", problem);
    ASSERT_EQ(2u, ladder.ranked.size());
    EXPECT_EQ(original, ladder.ranked[0].path) << "the same lap: the earlier card first";
    EXPECT_EQ(ladder.ranked[0].bestLap, ladder.ranked[1].bestLap);
    EXPECT_EQ(flown[0].countedSplits[0], ladder.ranked[0].bestLap);
}

TEST_F(FlightLadder, WholeRacesRankByTimeThenLapThenDate)
{
    auto card = [](const char* path, int laps, float race, bool hasLap, float lap, time_t when) {
        LadderCard c = {};
        c.path = path;
        c.laps = laps;
        c.raceTime = race;
        c.hasLap = hasLap;
        c.bestLap = lap;
        c.when = when;
        return c;
    };
    std::vector<LadderCard> cards = {
        card("unfinished-fast-lap", 3, 100, true, 30, 1),
        card("slow", 10, 420, true, 40, 1),
        card("fast", 10, 401, true, 39, 5),
        card("fast-better-lap", 10, 401, true, 38, 9),
        card("fast-later", 10, 401, true, 39, 7),
        card("no-lap", 0, 20, false, 0, 0),
        card("unfinished-slow-lap", 9, 380, true, 41, 2),
    };
    SortLadder(&cards);
    std::vector<std::string> order;
    for (const LadderCard& c : cards)
        order.push_back(c.path);
    EXPECT_EQ((std::vector<std::string>{"fast-better-lap", "fast", "fast-later", "slow", "unfinished-fast-lap",
                                        "unfinished-slow-lap", "no-lap"}),
              order);
}

TEST_F(FlightLadder, NoGroundOrSettingsIsNothingToRank)
{
    unlink((folder.path + "/Zephyr.ini").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(2, ShowLadder({cards}, nullptr));
    EXPECT_EQ("zephyr: --ladder: no Zephyr.ini in the working folder to hold the cards to\n",
              testing::internal::GetCapturedStderr());
    unlink((folder.path + "/Terrain.raw").c_str());
    std::string problem;
    RankCards({cards}, &problem);
    EXPECT_EQ("no Terrain.raw in the working folder to fly the cards over", problem);
}

} // namespace
