// The weather's laws on their own: calm is nothing at all, the mean wind's
// bearings, the turbulence's statistics against the Dryden form it follows,
// and the thermals' shape, life and drift.
#include <cmath>
#include <limits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "weather/weather.h"

static const float FEET_PER_SECOND_PER_MPH = 5280.0f / 3600;

static Weather Windy(float mph, float from)
{
    Weather weather = {};
    weather.windSpeed = mph;
    weather.windFrom = from;
    return weather;
}

TEST(Calm, IsTheZeroVectorToTheLastBit)
{
    Weather calm = {};
    ASSERT_TRUE(IsCalm(calm));
    AirState air = {};
    const Vector3 zero;
    const Vector3 points[] = {Vector3(300, 35, 240), Vector3(-5, 900, 2000), Vector3(450, 2, 241)};
    for (int step = 0; step < 600; ++step) {
        for (const Vector3& point : points) {
            Vector3 velocity = AirVelocity(calm, air, point, point.y - 2);
            ASSERT_EQ(0, std::memcmp(&zero, &velocity, sizeof zero)) << step; // +0, not -0
        }
        AdvanceAir(calm, air, 1.0f / 60, 30, 35);
    }
    EXPECT_EQ(0u, air.draws);
    EXPECT_FALSE(IsCalm(Windy(1, 0)));
    Weather gusty = {};
    gusty.gusts = 1;
    EXPECT_FALSE(IsCalm(gusty));
    Weather thermals = {};
    thermals.thermals = true;
    EXPECT_FALSE(IsCalm(thermals));
}

struct BearingCase {
    const char* name;
    float mph, from;
    Vector3 toward; // unit, the way it blows
};

// North is -z, east +x: a wind from a bearing blows toward the opposite one.
TEST(MeanWind, BlowsFromItsBearing)
{
    const float half = std::sqrt(0.5f);
    const BearingCase cases[] = {
        {"from the north, toward the south (+z)", 10, 0, Vector3(0, 0, 1)},
        {"from the east, against the launch", 10, 90, Vector3(-1, 0, 0)},
        {"from the south", 25, 180, Vector3(0, 0, -1)},
        {"from the west, behind the launch", 10, 270, Vector3(1, 0, 0)},
        {"from the north-east", 5, 45, Vector3(-half, 0, half)},
        {"a full turn is the same bearing", 10, 360, Vector3(0, 0, 1)},
    };
    for (const BearingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 wind = MeanWind(Windy(c.mph, c.from));
        float speed = c.mph * FEET_PER_SECOND_PER_MPH;
        EXPECT_NEAR(c.toward.x * speed, wind.x, 1e-4f);
        EXPECT_EQ(0.0f, wind.y);
        EXPECT_NEAR(c.toward.z * speed, wind.z, 1e-4f);
        // The same everywhere and at every height.
        AirState air = {};
        Vector3 high = AirVelocity(Windy(c.mph, c.from), air, Vector3(900, 600, 50), 500);
        EXPECT_EQ(wind.x, high.x);
        EXPECT_EQ(wind.z, high.z);
    }
}

// The low-altitude form: L_w = h, L_u = L_v = h / (0.177 + 0.000823 h)^1.2,
// spread_u = spread_w / (0.177 + 0.000823 h)^0.4, worked by hand.
struct ScaleCase {
    float height;
    float horizontalSpread, verticalSpread, horizontalLength, verticalLength;
};

TEST(Turbulence, ScalesGrowWithHeightAsTheFormSays)
{
    Weather weather = {};
    weather.gusts = 100;
    const ScaleCase cases[] = {
        {0, 3 / 0.5094f, 3, 10 / 0.1322f, 10},   // below 10 ft, as at 10 ft
        {20, 3 / 0.5184f, 3, 20 / 0.1393f, 20},
        {100, 3 / 0.5828f, 3, 100 / 0.1980f, 100},
        {400, 3 / 0.7616f, 3, 400 / 0.4418f, 400},
        {5000, 3 / 1.0f, 3, 1000 / 1.0f, 1000}, // the form's top, 1000 ft
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.height);
        GustScales scales = TurbulenceScales(weather, c.height);
        EXPECT_NEAR(c.horizontalSpread, scales.horizontalSpread, 0.01f);
        EXPECT_NEAR(c.verticalSpread, scales.verticalSpread, 1e-6f);
        EXPECT_NEAR(c.horizontalLength, scales.horizontalLength, 0.005f * c.horizontalLength);
        EXPECT_NEAR(c.verticalLength, scales.verticalLength, 1e-3f);
    }
    weather.gusts = 40;
    EXPECT_NEAR(1.2f, TurbulenceScales(weather, 20).verticalSpread, 1e-6f);
}

struct Statistics {
    double spread; // ft/s
    double length; // ft, where the correlation falls to 1/e
};

// One component's spread, and the distance over which its correlation falls
// to 1/e, read from the correlation at the lag nearest the expected length.
static Statistics Measure(const std::vector<float>& samples, double stepDistance, double expectedLength)
{
    double mean = 0;
    for (float s : samples)
        mean += s;
    mean /= samples.size();
    double variance = 0;
    for (float s : samples)
        variance += (s - mean) * (s - mean);
    variance /= samples.size();
    size_t lag = (size_t)std::lround(expectedLength / stepDistance);
    double sum = 0;
    for (size_t i = 0; i + lag < samples.size(); ++i)
        sum += (samples[i] - mean) * (samples[i + lag] - mean);
    double correlation = sum / (samples.size() - lag) / variance;
    return {std::sqrt(variance), -(lag * stepDistance) / std::log(correlation)};
}

struct FlownCase {
    int gusts;
    float height, airspeed, framesPerSecond;
};

TEST(Turbulence, SpreadAndLengthAreThoseOfTheForm)
{
    const FlownCase cases[] = {
        {100, 20, 30, 30},
        {50, 100, 40, 10}, // a slow display: long steps keep the statistics
        {100, 60, 40, 20},
        {70, 15, 20, 60},
    };
    for (const FlownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "gusts " << c.gusts << " at " << c.height << " ft, "
                                        << c.framesPerSecond << " frames a second");
        Weather weather = {};
        weather.gusts = c.gusts;
        weather.seed = 1234;
        GustScales scales = TurbulenceScales(weather, c.height);
        float dt = 1 / c.framesPerSecond;
        double stepDistance = c.airspeed * dt;
        // 2000 of the longer length scale.
        size_t steps = (size_t)(2000 * scales.horizontalLength / stepDistance);
        AirState air = {};
        std::vector<float> components[3];
        for (size_t i = 0; i < steps; ++i) {
            AdvanceAir(weather, air, dt, c.airspeed, c.height);
            for (int k = 0; k < 3; ++k)
                components[k].push_back(air.gust[k]);
        }
        const float spreads[3] = {scales.horizontalSpread, scales.horizontalSpread, scales.verticalSpread};
        const float lengths[3] = {scales.horizontalLength, scales.horizontalLength, scales.verticalLength};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            Statistics flown = Measure(components[k], stepDistance, lengths[k]);
            EXPECT_NEAR(spreads[k], flown.spread, 0.06 * spreads[k]);
            EXPECT_NEAR(lengths[k], flown.length, 0.1 * lengths[k]);
        }
    }
}

TEST(Turbulence, NeverJumpsAndReplaysFromItsSeed)
{
    Weather weather = {};
    weather.gusts = 100;
    weather.seed = 77;
    AirState first = {}, again = {}, other = {};
    Weather otherSeed = weather;
    otherSeed.seed = 78;
    float biggestStep = 0;
    for (int i = 0; i < 6000; ++i) {
        float before = first.gust[2];
        AdvanceAir(weather, first, 1.0f / 60, 30, 40);
        AdvanceAir(weather, again, 1.0f / 60, 30, 40);
        AdvanceAir(otherSeed, other, 1.0f / 60, 30, 40);
        ASSERT_EQ(0, std::memcmp(&first, &again, sizeof first)) << i;
        biggestStep = std::fmax(biggestStep, std::fabs(first.gust[2] - before));
    }
    EXPECT_NE(first.gust[0], other.gust[0]);
    // 0.5 ft of flight at 40 ft up: no step above a tenth of the 3 ft/s spread
    // as a rule, and never one of the spread itself.
    EXPECT_LT(biggestStep, 3.0f);
    // Standing still nothing is flown through, and nothing changes.
    AirState still = first;
    AdvanceAir(weather, still, 1.0f / 60, 0, 40);
    EXPECT_EQ(first.gust[0], still.gust[0]);
    EXPECT_EQ(first.gust[2], still.gust[2]);
}

static Weather Thermals(float mph, uint32_t seed)
{
    Weather weather = Windy(mph, 90);
    weather.thermals = true;
    weather.seed = seed;
    return weather;
}

// Half way through the first thermal's life it stands at full strength.
static const double MID_LIFE = 90; // s

// A seed whose other two thermals stand far from the first at its mid-life,
// so the first can be measured alone.
static Weather LoneThermal()
{
    for (uint32_t seed = 1;; ++seed) {
        Weather weather = Thermals(0, seed);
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

TEST(Thermals, CoreRingAndStillAirBeyond)
{
    Weather weather = LoneThermal();
    Thermal core = ThermalNow(weather, MID_LIFE, 0);
    ASSERT_FLOAT_EQ(1, core.strength);
    auto lift = [&](float distance, float height) {
        return ThermalLift(weather, MID_LIFE, core.x + distance, core.z, height);
    };
    const struct {
        float distance, height, lift;
    } cases[] = {
        {0, 100, THERMAL_CORE_LIFT},
        {0, 30, THERMAL_CORE_LIFT},                 // full from 30 ft up
        {0, 15, THERMAL_CORE_LIFT * 0.5f},          // half way up the ramp from the ground
        {0, 0, 0},
        {THERMAL_CORE_RADIUS, 100, 0},              // the core's edge
        {THERMAL_CORE_RADIUS * std::sqrt(2.0f), 100, -THERMAL_CORE_LIFT / 4}, // the strongest sink
        {2 * THERMAL_CORE_RADIUS, 100, 0},          // still air beyond the ring
        {0, 1100, 0},                               // above the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " ft out, " << c.height << " ft up");
        EXPECT_NEAR(c.lift, lift(c.distance, c.height), 0.01f);
    }
    // As much air goes down round it as comes up in it.
    double flux = 0, up = 0;
    const float cell = 2;
    for (float dx = -2 * THERMAL_CORE_RADIUS; dx <= 2 * THERMAL_CORE_RADIUS; dx += cell)
        for (float dz = -2 * THERMAL_CORE_RADIUS; dz <= 2 * THERMAL_CORE_RADIUS; dz += cell) {
            float w = ThermalLift(weather, MID_LIFE, core.x + dx, core.z + dz, 100);
            flux += w;
            up += w > 0 ? w : 0;
        }
    EXPECT_LT(std::fabs(flux), 0.02 * up);
}

TEST(Thermals, RiseFadeWithoutAJumpAndDriftWithTheWind)
{
    Weather weather = Thermals(10, 9);
    const float wind = 10 * FEET_PER_SECOND_PER_MPH;
    Thermal early = ThermalNow(weather, 60, 0), late = ThermalNow(weather, 120, 0);
    EXPECT_NEAR(-wind * 60, late.x - early.x, 0.01f); // from the east, toward -x
    EXPECT_NEAR(0, late.z - early.z, 0.01f);
    // Across the end of a life the strength is nothing on both sides, so the
    // thermal can rise somewhere else without a jump in the air.
    const double end = 180;
    EXPECT_NEAR(0, ThermalNow(weather, end - 1e-3, 0).strength, 1e-6f);
    EXPECT_NEAR(0, ThermalNow(weather, end + 1e-3, 0).strength, 1e-6f);
    EXPECT_NE(ThermalNow(weather, end - 1, 0).x, ThermalNow(weather, end + 1, 0).x);
    // Along a line through a standing core the lift changes smoothly.
    Thermal core = ThermalNow(weather, MID_LIFE, 0);
    float last = ThermalLift(weather, MID_LIFE, core.x - 300, core.z, 100);
    for (float dx = -300; dx <= 300; dx += 1) {
        float w = ThermalLift(weather, MID_LIFE, core.x + dx, core.z, 100);
        ASSERT_LT(std::fabs(w - last), 0.5f) << dx;
        last = w;
    }
}

// A damaged recording's air may hold any time at all; the thermals stay
// defined for it (the sanitizer build checks every conversion), and a
// real flight's lives are numbered as before.
TEST(Thermals, AnyTimeARecordingHoldsGivesThermalsWithoutOverflow)
{
    Weather weather = Thermals(10, 9);
    for (double time : {-1e9, -5000.0, -1e-3, 1e15, std::nan(""), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(testing::Message() << "time " << time);
        float lift = ThermalLift(weather, time, 400, 300, 100);
        EXPECT_FALSE(std::isinf(lift));
    }
}

TEST(WeatherReading, NamesTheWindAndWhatElseBlows)
{
    const struct {
        Weather weather;
        const char* reading;
    } cases[] = {
        {{}, ""},
        {{10, 270, 0, false, 0}, "Wind 10 mph from W"},
        {{25, 0, 0, false, 0}, "Wind 25 mph from N"},
        {{5, 112, 0, false, 0}, "Wind 5 mph from E"},   // nearer east than south-east
        {{5, 113, 0, false, 0}, "Wind 5 mph from SE"},
        {{8, 350, 0, false, 0}, "Wind 8 mph from N"},
        {{12, 225, 40, true, 0}, "Wind 12 mph from SW, gusts 40, thermals"},
        {{0, 90, 30, false, 0}, "Wind calm, gusts 30"},
        {{0, 0, 0, true, 0}, "Wind calm, thermals"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reading, WeatherReading(c.weather));
}
