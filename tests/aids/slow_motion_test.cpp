// Slow motion through the frame timer and the frame: the clock runs at half
// speed, the model's steps per simulated second stay as they are, and a race
// is never flown slowed.
#include "aids_fixture.h"

namespace {

const int FPS = 60;

struct SlowMotion : AidFrames {
    void SetUp() override
    {
        AidFrames::SetUp();
        UseSmallFramebuffer();
    }
    // One main-loop pass at 60 frames a second: keys, the frame timer, the frame.
    void Step(std::initializer_list<int> keys = {})
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        clock += frames % 3 == 0 ? 16 : 17; // 16.67 ms on average
        frames++;
        SetClockMilliseconds(clock);
        RunFrame({nullptr, true, false});
    }
    int frames = 0;
    // Flies in until the frame timer has closed its first seconds, then
    // launches; `slow` switches slow motion on in the launch frame.
    void Launch(bool slow)
    {
        g_frameTime = 0;
        for (int frame = 0; frame < 2 * FPS + 5; frame++)
            Step();
        ASSERT_NEAR(g_frameTime, 1.0f / FPS, 0.0005f);
        if (slow)
            Step({'G', 'L'});
        else
            Step({'L'});
    }
};

TEST_F(SlowMotion, HalfSpeedReachesTheSameStateAfterTwiceTheFrames)
{
    const int FLIGHT_FRAMES = 4 * FPS;
    Launch(false);
    float step = g_frameTime;
    for (int frame = 0; frame < FLIGHT_FRAMES; frame++)
        Step();
    Aircraft fullSpeed = g_aircraft;

    SetUp();
    Launch(true);
    EXPECT_EQ(g_frameTime, step / 2) << "the step halves in the frame G goes down";
    for (int frame = 0; frame < 2 * FLIGHT_FRAMES; frame++)
        Step();
    EXPECT_NEAR(g_frameTime, step / 2, 0.0003f) << "and stays halved through the timer's seconds";
    // Within what a halved step does to the integration of four seconds.
    EXPECT_NEAR(g_aircraft.position.x, fullSpeed.position.x, 1.0f);
    EXPECT_NEAR(g_aircraft.position.y, fullSpeed.position.y, 0.5f);
    EXPECT_NEAR(g_aircraft.speed, fullSpeed.speed, 0.3f);
    EXPECT_GT(g_aircraft.position.x, 300 + 60) << "the flight went somewhere";

    Step({'G'});
    EXPECT_NEAR(g_frameTime, step, 0.0003f);
}

TEST_F(SlowMotion, IsShownWhileOn)
{
    Frame({'G'});
    EXPECT_TRUE(ShowsAt("Slow motion: half speed", 260, 520));
    Frame();
    EXPECT_TRUE(Shows("Slow motion: half speed"));
    Frame({'G'});
    EXPECT_FALSE(Shows("Slow motion: half speed"));
}

TEST_F(SlowMotion, IsRefusedInARace)
{
    StartRace();
    Press('G');
    EXPECT_FALSE(g_aids.slowMotion);
    EXPECT_EQ(ClockRate(), 1.0f);
}

} // namespace
