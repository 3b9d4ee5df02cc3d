// The model in moving air, through the one flight step: calm is the flight
// without air to the last bit; in a steady wind the model flies the calm
// flight through the air and drifts with it over the ground; into the wind
// it touches down slower; in a thermal's core it sinks less.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "flight/aircraft.h"
#include "weather/weather.h"

static const float FRAME_TIME = 1.0f / 60; // s
static const float FEET_PER_SECOND_PER_MPH = 5280.0f / 3600;
static const float RUNWAY_HEIGHT = 2;      // ft, a flat ground for the touchdowns

class MovingAir : public testing::Test {
protected:
    void SetUp() override { g_frameTime = FRAME_TIME; }
    void TearDown() override { g_frameTime = 0; }

    // One frame as the game flies it: the air at the model, the step, the air moved on.
    void Fly(Aircraft& aircraft, const Weather& weather, AirState& air)
    {
        float height = aircraft.position.y - RUNWAY_HEIGHT;
        StepFlightModel(aircraft, true, true, AirVelocity(weather, air, aircraft.position, height));
        AdvanceAir(weather, air, g_frameTime, aircraft.speed, height);
    }
};

static Weather Wind(float mph, float from)
{
    Weather weather = {};
    weather.windSpeed = mph;
    weather.windFrom = from;
    return weather;
}

TEST_F(MovingAir, CalmIsTheFlightWithoutAirToTheLastBit)
{
    // 60 s: hands off the flight turns chaotic, so any difference would grow.
    Aircraft without, calm;
    PlaceAtStartPoint(without);
    PlaceAtStartPoint(calm);
    Weather weather = {};
    AirState air = {};
    LaunchThroughAir(calm, AirVelocity(weather, air, calm.position, 34));
    for (int frame = 0; frame < 3600; ++frame) {
        StepFlightModel(without, true, true);
        Fly(calm, weather, air);
        ASSERT_EQ(0, std::memcmp(&without, &calm, sizeof calm)) << "frame " << frame;
    }
}

struct DriftCase {
    const char* name;
    float mph, from;
};

// Hands off at full power: in a steady wind the flight through the air is
// the calm one, so over the ground it is the calm one carried along.
TEST_F(MovingAir, HandsOffTheModelDriftsDownwindAtTheWindsSpeed)
{
    const DriftCase cases[] = {
        {"10 mph from the west, behind the launch", 10, 270},
        {"10 mph from the east, into the launch", 10, 90},
        {"10 mph from the north, across", 10, 0},
        {"25 mph from the south-west", 25, 225},
    };
    const float seconds = 10;
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Weather weather = Wind(c.mph, c.from);
        Aircraft calm, windy;
        PlaceAtStartPoint(calm);
        PlaceAtStartPoint(windy);
        AirState air = {};
        LaunchThroughAir(windy, AirVelocity(weather, air, windy.position, 34));
        for (int frame = 0; frame < seconds / FRAME_TIME; ++frame) {
            StepFlightModel(calm, true, true);
            Fly(windy, weather, air);
        }
        Vector3 wind = MeanWind(weather);
        Vector3 drift = (windy.position - calm.position) / seconds;
        float windSpeed = c.mph * FEET_PER_SECOND_PER_MPH;
        EXPECT_NEAR(wind.x, drift.x, 0.02f * windSpeed);
        EXPECT_NEAR(0, drift.y, 0.02f * windSpeed);
        EXPECT_NEAR(wind.z, drift.z, 0.02f * windSpeed);
        // The airspeed readout is the calm flight's.
        EXPECT_NEAR(calm.speed, windy.speed, 0.2f);
    }
}

// The launch is at its speed through the air: with 25 mph behind it the
// model does not leave the hand flying backwards through the air and stall.
TEST_F(MovingAir, TheLaunchIsAtItsAirspeedWhateverTheWind)
{
    for (float from : {0.0f, 90.0f, 270.0f}) {
        SCOPED_TRACE(from);
        Weather weather = Wind(WIND_SPEED_MAX, from);
        Aircraft aircraft;
        PlaceAtStartPoint(aircraft);
        AirState air = {};
        LaunchThroughAir(aircraft, AirVelocity(weather, air, aircraft.position, 34));
        Fly(aircraft, weather, air);
        EXPECT_NEAR(20, aircraft.speed, 1e-4f);
        EXPECT_NEAR(0, aircraft.angleOfAttack, 1e-3f);
    }
}

struct Touchdown {
    float groundSpeed; // ft/s, level: how fast the runway passes under the model
    float airspeed;    // ft/s
};

// Engine off from the launch and a little up elevator held, to the runway.
static Touchdown GlideToTheRunway(const Weather& weather)
{
    Aircraft aircraft;
    PlaceAtStartPoint(aircraft);
    aircraft.thrust = 0;
    AirState air = {};
    LaunchThroughAir(aircraft, AirVelocity(weather, air, aircraft.position, 34));
    for (int frame = 0; frame < 6000 && aircraft.position.y > RUNWAY_HEIGHT; ++frame) {
        aircraft.elevatorInput = 10;
        float height = aircraft.position.y - RUNWAY_HEIGHT;
        StepFlightModel(aircraft, true, true, AirVelocity(weather, air, aircraft.position, height));
        AdvanceAir(weather, air, FRAME_TIME, aircraft.speed, height);
    }
    return {std::hypot(aircraft.velocity.x, aircraft.velocity.z), aircraft.speed};
}

TEST_F(MovingAir, IntoTheWindTheTouchdownIsSlowerOverTheGroundByTheWind)
{
    Touchdown calm = GlideToTheRunway(Weather());
    Touchdown into = GlideToTheRunway(Wind(10, 90)); // from the east, against the launch
    Touchdown behind = GlideToTheRunway(Wind(10, 270));
    const float wind = 10 * FEET_PER_SECOND_PER_MPH;
    EXPECT_NEAR(calm.groundSpeed - wind, into.groundSpeed, 0.15f * wind);
    EXPECT_NEAR(calm.groundSpeed + wind, behind.groundSpeed, 0.15f * wind);
    // Through the air it is the same landing.
    EXPECT_NEAR(calm.airspeed, into.airspeed, 1.0f);
    EXPECT_NEAR(calm.airspeed, behind.airspeed, 1.0f);
}

// Half way through the first thermal's life: a seed whose first thermal
// stands alone then.
static const double MID_LIFE = 90; // s

static Weather LoneThermal()
{
    for (uint32_t seed = 1;; ++seed) {
        Weather weather = {};
        weather.thermals = true;
        weather.seed = seed;
        Thermal first = ThermalNow(weather, MID_LIFE, 0);
        bool alone = true;
        for (int other = 1; other < THERMAL_COUNT; ++other) {
            Thermal t = ThermalNow(weather, MID_LIFE, other);
            alone = alone && std::hypot(t.x - first.x, t.z - first.z) > 6 * THERMAL_CORE_RADIUS;
        }
        if (alone)
            return weather;
    }
}

struct Glide {
    float sinkInCore;  // ft/s, the mean sink while within half a radius of the centre
    float heightLost;  // ft over the whole glide
};

// Engine off, a slow glide straight through where the core stands, from
// 1.5 radii before it to 1.5 beyond, 200 ft up.
static Glide GlideThrough(const Weather& weather, const Thermal& core)
{
    Aircraft aircraft;
    aircraft.position = Vector3(core.x - 1.5f * THERMAL_CORE_RADIUS, 200, core.z);
    aircraft.thrust = 0;
    AirState air = {};
    air.time = MID_LIFE;
    LaunchThroughAir(aircraft, AirVelocity(weather, air, aircraft.position, 200));
    double sink = 0;
    int inCore = 0;
    for (int frame = 0; frame < 6000 && aircraft.position.x < core.x + 1.5f * THERMAL_CORE_RADIUS; ++frame) {
        aircraft.elevatorInput = 10;
        StepFlightModel(aircraft, true, true, AirVelocity(weather, air, aircraft.position, aircraft.position.y));
        AdvanceAir(weather, air, FRAME_TIME, aircraft.speed, aircraft.position.y);
        if (std::fabs(aircraft.position.x - core.x) < THERMAL_CORE_RADIUS / 2) {
            sink -= aircraft.velocity.y;
            inCore++;
        }
    }
    EXPECT_GT(inCore, 30) << "the glide missed the core";
    return {(float)(sink / inCore), 200 - aircraft.position.y};
}

TEST_F(MovingAir, AGlideInAThermalsCoreSinksLessThanInStillAir)
{
    Weather weather = LoneThermal();
    Thermal core = ThermalNow(weather, MID_LIFE, 0);
    Glide still = GlideThrough(Weather(), core);
    Glide thermal = GlideThrough(weather, core);
    EXPECT_GT(still.sinkInCore, 5.0f);           // the model glides as a brick does
    EXPECT_LT(thermal.sinkInCore, 0.0f);         // in the core it climbs
    EXPECT_GT(still.sinkInCore - thermal.sinkInCore, THERMAL_CORE_LIFT / 2);
    EXPECT_LT(thermal.heightLost, still.heightLost - 10);
}
