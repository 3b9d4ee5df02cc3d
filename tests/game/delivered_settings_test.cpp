// The delivered settings files flown through whole frames (the real keys,
// flight model and judgement) on the generated terrain, with keys timed to the
// frame: hands off the model keeps flying, and the landing technique ends in
// "Nice landing!", from the launch and from a straight approach, at a slow and
// at a fast display. The README's recipes as a person times them are flown by
// bench/readme_pilot.cpp.
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "working_folder.h"

namespace {

// The landing technique: engine off, then Down held from a height.
const float APPROACH_THRESHOLD_X = 250;   // ft, the near end of the runway: key 1 there
const float APPROACH_DOWN_ALTITUDE = 20.5f; // ft on the altitude readout: Down from there
const float HANDS_OFF_SECONDS = 20;

struct Delivered {
    const char* name;
    const char* fileName;
    int framesPerSecond;
};

void PrintTo(const Delivered& delivered, std::ostream* out)
{
    *out << delivered.name;
}

std::string ReadSourceFile(const std::string& path)
{
    std::ifstream in(std::string(ZEPHYR_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

struct DeliveredFlight : GameFrames, ::testing::WithParamInterface<Delivered> {
    void SetUp() override
    {
        GameFrames::SetUp();
        // A small framebuffer: the work is the program's, not the rasteriser's.
        CloseHeadlessGl();
        ASSERT_TRUE(OpenHeadlessGl(64, 48));
        ResizeViewport(64, 48);
        InstallRecordingFont();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);

        LoadHeightMap(ZEPHYR_DATA_DIR "/Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
        std::string settings = ReadSourceFile(std::string("data-src/") + GetParam().fileName);
        ASSERT_FALSE(settings.empty()) << GetParam().fileName;
        {
            TemporaryWorkingFolder folder;
            folder.Write("Zephyr.ini", settings);
            ReadSettingsFile();
        }
        ASSERT_TRUE(ShownMessageBoxes().empty()) << ShownMessageBoxes()[0].text;
        if (g_raceMode == 1)
            StartRace();
        g_frameTime = 1.0f / GetParam().framesPerSecond;
        frameMilliseconds = 1000 / GetParam().framesPerSecond;
    }

    uint32_t frameMilliseconds = 16;
    int frames = 0;

    // One frame, the texts not read back; frames() counts the frames flown.
    void Step(std::initializer_list<int> keys = {})
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        clock += frameMilliseconds;
        SetClockMilliseconds(clock);
        RunFrame({nullptr, true, true});
        frames++;
    }
    float Seconds() const { return frames * g_frameTime; }

    // Flies until the flight is judged or `seconds` have passed, holding Down
    // from the moment the altitude readout is at or below `downAltitude`.
    void FlyHoldingDownFrom(float downAltitude, float seconds)
    {
        bool holding = false;
        float until = Seconds() + seconds;
        while (!g_flightOver && Seconds() < until) {
            holding = holding || g_aircraft.position.y <= downAltitude;
            if (holding)
                Step({VKEY_DOWN});
            else
                Step();
        }
    }

    // The verdict on screen once the flight is over: one more frame, read back.
    std::string Verdict()
    {
        Frame();
        for (const DrawnText& drawn : texts)
            if (drawn.text.rfind("CRASH!", 0) == 0 || drawn.text == "Nice landing!")
                return drawn.text;
        return "no verdict";
    }
};

TEST_P(DeliveredFlight, FliesHandsOffFromTheLaunchForTwentySeconds)
{
    Step({'L'});
    float lowest = 1e9f;
    while (Seconds() < HANDS_OFF_SECONDS && !g_flightOver) {
        Step();
        int ground = TerrainHeightAt(g_heightMap, (int)g_aircraft.position.x, (int)g_aircraft.position.z);
        lowest = std::min(lowest, g_aircraft.position.y - ground);
    }
    EXPECT_FALSE(g_flightOver) << Verdict() << " after " << Seconds() << " s";
    EXPECT_TRUE(g_flying);
    EXPECT_GT(lowest, 5.0f) << "skims the ground";
}

// The first landing: engine off at once after the launch, then Down held.
using DeliveredLanding = DeliveredFlight;

TEST_P(DeliveredLanding, FromTheLaunchWithTheEngineOffAndDownHeld)
{
    Step({'L'});
    Step({'1'});
    FlyHoldingDownFrom(1e9f, 30);
    ASSERT_TRUE(g_flightOver) << "still flying at " << g_aircraft.position.y << " ft";
    EXPECT_EQ(Verdict(), "Nice landing!");
}

// A straight final as a circuit ends it: the model comes in along the runway
// line in settled flight at 60 percent power. Settled by flying straight out
// from the launch, then set back to the west end of the field, keeping its
// height and motion. Key 1 over the near end of the runway, then Down from
// the documented height.
TEST_P(DeliveredLanding, FromAStraightApproach)
{
    Step({'L'});
    Step({'3'});
    while (Seconds() < 12 && !g_flightOver)
        Step();
    ASSERT_FALSE(g_flightOver) << Verdict();
    g_aircraft.position.x = 200;
    while (g_aircraft.position.x < APPROACH_THRESHOLD_X && !g_flightOver)
        Step();
    ASSERT_FALSE(g_flightOver) << Verdict() << " before the runway";
    ASSERT_GT(g_aircraft.position.y, APPROACH_DOWN_ALTITUDE) << "too low on the approach";
    Step({'1'});
    FlyHoldingDownFrom(APPROACH_DOWN_ALTITUDE, 30);
    ASSERT_TRUE(g_flightOver) << "still flying at " << g_aircraft.position.y << " ft";
    EXPECT_EQ(Verdict(), "Nice landing!");
}

std::string CaseName(const ::testing::TestParamInfo<Delivered>& info)
{
    return info.param.name;
}

const Delivered BOTH_FILES[] = {
    {"FreeFlightAt60", "Zephyr.ini", 60},
    {"FreeFlightAt144", "Zephyr.ini", 144},
    {"RaceAt60", "Zephyr-race.ini", 60},
    {"RaceAt144", "Zephyr-race.ini", 144},
};
INSTANTIATE_TEST_SUITE_P(Files, DeliveredFlight, ::testing::ValuesIn(BOTH_FILES), CaseName);

// The race is flown round pylons, not landed.
const Delivered FREE_FLIGHT_FILE[] = {
    {"At60", "Zephyr.ini", 60},
    {"At144", "Zephyr.ini", 144},
};
INSTANTIATE_TEST_SUITE_P(FreeFlight, DeliveredLanding, ::testing::ValuesIn(FREE_FLIGHT_FILE), CaseName);

} // namespace
