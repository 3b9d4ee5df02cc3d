// The frame flies the model in the weather: a re-launch leaves the hand at
// its airspeed through the air, the model drifts with the wind, the air
// moves on only while it flies, and the windsock stands only in a wind.
#include "game_fixture.h"
#include "gl_capture.h"
#include "weather/weather.h"

namespace {

const float FEET_PER_SECOND_PER_MPH = 5280.0f / 3600;

struct WeatherFrames : GameFrames {
    // R, then hands off at full power for `frames` frames; where it got to.
    Vector3 FlyHandsOff(int frames)
    {
        Frame({'R'});
        for (int i = 0; i < frames && !g_flightOver; ++i)
            Frame();
        return g_aircraft.position;
    }
};

TEST_F(WeatherFrames, TheModelDriftsWithTheWindAndKeepsItsAirspeed)
{
    // 1.5 s: the constructed airframe meets the ground soon after.
    Vector3 calm = FlyHandsOff(90);
    float calmSpeed = g_aircraft.speed;

    ResetProgramState();
    SetUp();
    g_weather.windSpeed = 10;
    g_weather.windFrom = 0; // from the north: across the launch, toward +z
    Frame({'R'});
    EXPECT_NEAR(20, g_aircraft.speed, 0.5f) << "the launch is at its speed through the air";
    for (int i = 0; i < 90 && !g_flightOver; ++i)
        Frame();
    ASSERT_FALSE(g_flightOver);
    Vector3 windy = g_aircraft.position;
    // 91 frames of 1/60 s from the launch, at 10 mph toward +z.
    float carried = 10 * FEET_PER_SECOND_PER_MPH * 91 / 60;
    EXPECT_NEAR(carried, windy.z - calm.z, 0.03f * carried);
    EXPECT_NEAR(calm.x, windy.x, 0.03f * carried);
    EXPECT_NEAR(calmSpeed, g_aircraft.speed, 0.5f);
}

TEST_F(WeatherFrames, TheAirMovesOnOnlyWhileTheModelFlies)
{
    g_weather.gusts = 50;
    g_weather.seed = 3;
    Frame();
    Frame();
    EXPECT_EQ(0.0, g_air.time) << "waiting to launch";
    Frame({'L'});
    Frame();
    EXPECT_GT(g_air.time, 0.0);
    Frame({'P'});
    double paused = g_air.time;
    Frame();
    Frame();
    EXPECT_EQ(paused, g_air.time) << "paused";
}

TEST_F(WeatherFrames, TheWindsockStandsOnlyInAWind)
{
    // The sock's orange, as view 1 sees the field while the model waits (the
    // frame drawn straight, the recording font aside).
    auto orangePixels = [] {
        RunFrame({nullptr, true, true});
        int orange = 0;
        for (const Rgba& p : ReadRgbaPixels(0, 0, 800, 600))
            orange += p.r > 200 && p.g > 70 && p.g < 150 && p.b < 50;
        return orange;
    };
    EXPECT_EQ(0, orangePixels());
    g_weather.windSpeed = 15;
    g_weather.windFrom = 270;
    EXPECT_GT(orangePixels(), 30);
}

} // namespace
