// Staying power: whole frames with random keys at random steps, re-launching
// after every verdict and switching the game mode between flights. Every
// value of the aircraft record and of the race must stay a finite number.
#include <cmath>
#include <random>

#include "game_fixture.h"

namespace {

// Sized to finish within five minutes; under the sanitizers a frame costs
// several times as much, so that build flies a quarter of the frames.
#if defined(__SANITIZE_ADDRESS__)
const int SOAK_FRAMES = 25000;
#else
const int SOAK_FRAMES = 100000;
#endif

const int KEYS[] = {VKEY_UP, VKEY_DOWN, VKEY_LEFT, VKEY_RIGHT, '1', '2', '3', '4', '5', 'H', 'N',
                    'L', 'P', VKEY_F1, VKEY_F2, VKEY_F3, 'A', 'Q', 'J', 'K'};

// The record holds nothing but single-precision numbers.
static_assert(sizeof(Aircraft) % sizeof(float) == 0, "the aircraft record is all floats");

int FirstNonFiniteField(const Aircraft& aircraft)
{
    const float* values = reinterpret_cast<const float*>(&aircraft);
    for (size_t i = 0; i < sizeof(Aircraft) / sizeof(float); i++)
        if (!std::isfinite(values[i]))
            return (int)i;
    return -1;
}

struct Soak : GameFrames {
    void SetUp() override
    {
        GameFrames::SetUp();
        // A small framebuffer: the work is the program's, not the rasteriser's.
        CloseHeadlessGl();
        ASSERT_TRUE(OpenHeadlessGl(64, 48));
        ResizeViewport(64, 48);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        for (int i = 0; i < HEIGHT_MAP_BYTES; i++) // gentle rolling ground
            g_heightMap[i] = (unsigned char)(3 + 3 * std::sin(i % 1024 * 0.02) * std::cos(i / 1024 * 0.03));
    }
};

TEST_F(Soak, RandomFlyingStaysFinite)
{
    std::mt19937 random(20261221);
    std::uniform_real_distribution<float> step(1.0f / 240, 1.0f / 20);
    std::bernoulli_distribution held(0.08);
    int flights = 0, raceFlights = 0;
    for (int frame = 0; frame < SOAK_FRAMES; frame++) {
        g_frameTime = step(random);
        ReleaseAllKeys();
        for (int key : KEYS)
            HoldKey(key, held(random));
        if (g_flightOver || frame == 0) {
            g_raceMode = flights % 2;
            raceFlights += g_raceMode;
            flights++;
            HoldKey('R', true);
        }
        if (random() % 64 == 0)
            MainWindowProc(nullptr, MSG_JOY1MOVE, 0, (intptr_t)(random() & 0xFFFFFFFFu));
        clock += (uint32_t)(g_frameTime * 1000);
        SetClockMilliseconds(clock);
        PollKeyboard();
        DrawFrame();

        int field = FirstNonFiniteField(g_aircraft);
        ASSERT_EQ(field, -1) << "frame " << frame << ": float number " << field << " of the record";
        ASSERT_TRUE(std::isfinite(g_laps) && std::isfinite(g_raceStartTime) && std::isfinite(g_raceElapsed))
            << "frame " << frame;
    }
    EXPECT_GT(flights, 20); // the flights really ended and began again, in both modes
    EXPECT_GT(raceFlights, 10);
}

} // namespace
