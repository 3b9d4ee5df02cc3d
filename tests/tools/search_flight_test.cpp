// The settings search flies what the program flies: one key script through
// the real start-up and frames (scripted backend, headless drawing) and
// through the search's stepping, compared bit for bit after every frame.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "tools/search_flight.h"

namespace {

const Settings DELIVERED = {5.35f, 15, 10, 14, 50, 50};

// What a frame leaves for the next one.
struct FrameState {
    Aircraft aircraft;
    bool flying, launched, flightOver, hudVisible, joystickEnabled, raceClockRunning;
    float laps, raceStartTime, raceElapsed;
    bool armed[PYLON_COUNT], rounded[PYLON_COUNT];
};

FrameState TakeFrameState()
{
    FrameState state;
    std::memcpy(&state.aircraft, &g_aircraft, sizeof state.aircraft);
    state.flying = g_flying;
    state.launched = g_launched;
    state.flightOver = g_flightOver;
    state.hudVisible = g_hudVisible;
    state.joystickEnabled = g_joystickEnabled;
    state.raceClockRunning = g_raceClockRunning;
    state.laps = g_laps;
    state.raceStartTime = g_raceStartTime;
    state.raceElapsed = g_raceElapsed;
    for (int i = 0; i < PYLON_COUNT; i++) {
        state.armed[i] = g_pylons[i].armed;
        state.rounded[i] = g_pylons[i].rounded;
    }
    return state;
}

// Bit for bit: -0 and +0 differ, as would two NaNs of different payloads.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameFrameState(const FrameState& searched, const FrameState& flown, int frame)
{
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_EQ(std::memcmp(&searched.aircraft, &flown.aircraft, sizeof(Aircraft)), 0)
        << "the search has the aircraft at " << searched.aircraft.position.x << ", "
        << searched.aircraft.position.y << ", " << searched.aircraft.position.z << ", the frame at "
        << flown.aircraft.position.x << ", " << flown.aircraft.position.y << ", " << flown.aircraft.position.z;
    EXPECT_EQ(searched.flying, flown.flying);
    EXPECT_EQ(searched.launched, flown.launched);
    EXPECT_EQ(searched.flightOver, flown.flightOver);
    EXPECT_EQ(searched.hudVisible, flown.hudVisible);
    EXPECT_EQ(searched.joystickEnabled, flown.joystickEnabled);
    EXPECT_EQ(searched.raceClockRunning, flown.raceClockRunning);
    EXPECT_TRUE(SameBits(searched.laps, flown.laps));
    EXPECT_TRUE(SameBits(searched.raceStartTime, flown.raceStartTime));
    EXPECT_TRUE(SameBits(searched.raceElapsed, flown.raceElapsed));
    for (int i = 0; i < PYLON_COUNT; i++) {
        EXPECT_EQ(searched.armed[i], flown.armed[i]) << "pylon " << i;
        EXPECT_EQ(searched.rounded[i], flown.rounded[i]) << "pylon " << i;
    }
}

// The keys held in a frame; the pilot may look at the aircraft as the last
// frame left it.
using KeyScript = std::function<void(int frame, Keys& keys)>;

struct SearchFlight : ::testing::Test {
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetScriptedPlatform(); }

    // Each path from a fresh program state, in one folder holding the
    // terrain and the settings file the search writes.
    void ExpectTheSameFlight(int raceMode, int frames, const KeyScript& script)
    {
        char pattern[] = "/tmp/zephyr-search-flight-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        std::filesystem::path folder = pattern, previous = std::filesystem::current_path();
        std::filesystem::copy_file(ZEPHYR_DATA_DIR "/Terrain.raw", folder / "Terrain.raw");
        std::filesystem::current_path(folder);

        // As the search's main and its flights do it.
        LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
        Configure(DELIVERED, raceMode);
        StartProgram();
        std::vector<FrameState> searched;
        for (int frame = 0; frame < frames; frame++) {
            Keys keys;
            script(frame, keys);
            StepFrame(keys);
            searched.push_back(TakeFrameState());
        }
        EXPECT_TRUE(searched.back().launched);

        // As the program does it, in a small window (the drawing is not the
        // point), for a pilot with no remembered aids: the search flies without.
        ResetProgramState();
        const char* config = getenv("XDG_CONFIG_HOME");
        const std::string previousConfig = config ? config : "";
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        StartUp(OpenMainWindow("Zephyr - RC Simulator", 64, 48, false, nullptr));
        if (config)
            setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        g_frameTime = g_frameSeconds;
        uint32_t clock = 10000;
        for (int frame = 0; frame < frames && !HasFailure(); frame++) {
            Keys keys;
            script(frame, keys);
            ReleaseAllKeys();
            for (int i = 0; i < keys.count; i++)
                HoldKey(keys.held[i], true);
            clock += (uint32_t)std::lround(g_frameSeconds * 1000);
            SetClockMilliseconds(clock);
            RunFrame({nullptr, true, true});
            ExpectSameFrameState(searched[frame], TakeFrameState(), frame);
        }
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

TEST_F(SearchFlight, FreeFlightAgreesEveryFrame)
{
    // Waiting, the launch, a climb, a roll, the joystick switch holding the
    // elevator, the readouts, a pause, the motor cut and a landing held off
    // with Down, the throttle on the ground, then a re-launch and trim.
    ExpectTheSameFlight(0, 1500, [](int frame, Keys& keys) {
        const int events[][2] = {{5, 'L'},   {80, 'H'},  {100, 'J'}, {130, 'K'}, {200, 'P'}, {220, 'L'},
                                 {300, '1'}, {1100, '3'}, {1110, '1'}, {1200, 'R'}, {1300, 'A'}, {1301, 'A'},
                                 {1350, 'Q'}, {1400, '4'}};
        for (const auto& event : events)
            if (frame == event[0])
                keys.Hold(event[1]);
        if ((frame > 10 && frame < 40) || (frame >= 100 && frame < 102))
            keys.Hold(VKEY_DOWN);
        if ((frame > 60 && frame < 75) || (frame > 1250 && frame < 1260))
            keys.Hold(VKEY_LEFT);
        if (frame > 320 && frame < 1100 && !g_flightOver && g_aircraft.position.y < 25)
            keys.Hold(VKEY_DOWN);
    });
    EXPECT_TRUE(g_flying);
}

TEST_F(SearchFlight, TheRaceAgreesEveryFrame)
{
    // Waiting, the launch, a turn into pylon 0 (a hit ends the flight),
    // then a re-launch, a pause and a climb out over the course.
    ExpectTheSameFlight(1, 900, [](int frame, Keys& keys) {
        const int events[][2] = {{3, 'L'}, {5, '3'}, {400, 'R'}, {500, 'P'}, {530, 'L'}, {540, 'H'}};
        for (const auto& event : events)
            if (frame == event[0])
                keys.Hold(event[1]);
        if ((frame >= 13 && frame < 19) || (frame >= 600 && frame < 610))
            keys.Hold(VKEY_LEFT);
        if (frame >= 420 && frame < 440)
            keys.Hold(VKEY_DOWN);
    });
}

} // namespace
