// Staying power: whole frames with random keys at random steps, re-launching
// after every verdict and switching the game mode between flights. Every
// value of the aircraft record and of the race must stay a finite number, and
// the flights leave no texture or display list behind.
#include <cmath>
#include <random>

#include "app/shell.h"
#include "game_fixture.h"

namespace {

// About nine minutes of flying and 170 flights: long enough for a number to
// drift off and for a per-flight leak to show, short enough to stay a small
// part of the unit tests on two cores (a frame takes up to 2 ms there). Under the sanitizers a frame costs several times as much, so
// that build flies a quarter of the frames.
#if defined(__SANITIZE_ADDRESS__)
const int SOAK_FRAMES = 5000;
#else
const int SOAK_FRAMES = 20000;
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

// Live OpenGL objects: the names below the next free one that still name a
// texture or a display list.
int LiveGlObjects()
{
    GLuint nextTexture, nextList = glGenLists(1);
    glGenTextures(1, &nextTexture);
    glDeleteTextures(1, &nextTexture);
    glDeleteLists(nextList, 1);
    int live = 0;
    for (GLuint name = 1; name < nextTexture; name++)
        live += glIsTexture(name);
    for (GLuint name = 1; name < nextList; name++)
        live += glIsList(name);
    return live;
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
    int flights = 0, raceFlights = 0, objectsAtStart = 0;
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
        RunFrame({nullptr, true, true});
        if (frame == 0)
            objectsAtStart = LiveGlObjects();

        int field = FirstNonFiniteField(g_aircraft);
        ASSERT_EQ(field, -1) << "frame " << frame << ": float number " << field << " of the record";
        ASSERT_TRUE(std::isfinite(g_laps) && std::isfinite(g_raceStartTime) && std::isfinite(g_raceElapsed))
            << "frame " << frame;
    }
    EXPECT_GT(flights, 20); // the flights really ended and began again, in both modes
    EXPECT_GT(raceFlights, 10);
    EXPECT_EQ(LiveGlObjects(), objectsAtStart);
}

} // namespace
