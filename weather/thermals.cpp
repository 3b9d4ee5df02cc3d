// Thermals: a few columns of rising air, each ringed by sinking air, that
// rise, stand and fade over a life of three minutes and drift with the mean
// wind; each new life rises somewhere else over the field or its edges.
#include <cmath>

#include "weather/weather.h"

static const double THERMAL_LIFE = 180;    // s from rising to gone
static const double FADE_SHARE = 0.2;      // of a life spent rising, and as much fading
// Where a thermal stands half way through its life: the field and its edges.
static const float AREA_X0 = 120, AREA_X1 = 780; // ft
static const float AREA_Z0 = 120, AREA_Z1 = 530; // ft
// From nothing at the ground to full lift at 30 ft; faded out by the top.
static const float GROUND_RAMP = 30;             // ft
static const float TOP = 1000, TOP_FADE = 200;   // ft
// The lift falls to nothing at the core radius and, outside it, the air
// sinks, most (a quarter of the core's lift) at 1.41 radii, to nothing at
// twice the radius: (1 - s)(1 - s/4)^2 with s the squared distance in radii,
// which carries as much air down as up, and meets still air smoothly.
static const float SINK_RING_END = 4;            // s at twice the radius
static const uint32_t THERMAL_STREAM = 0x7468;
static const double UNIFORM_STEP = 1.0 / (1 << 24);

// 0 below 0, 1 above 1, and smooth between.
static double SmoothStep(double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    return x * x * (3 - 2 * x);
}

// The number of a life, as the noise is drawn for it: every life of a real
// flight, and any time a damaged recording may hold (before the weather began,
// or no number at all), counts round the 32 bits without leaving them.
static uint32_t LifeNumber(double life)
{
    if (!std::isfinite(life))
        return 0;
    return (uint32_t)(int64_t)std::fmod(life, 4294967296.0);
}

// Lives are staggered by a third, so the thermals do not all fade at once.
Thermal ThermalNow(const Weather& weather, double time, int index)
{
    double age = time / THERMAL_LIFE + (double)index / THERMAL_COUNT; // in lives
    double life = std::floor(age);
    double phase = age - life;
    uint64_t bits = SeededBits(weather.seed, THERMAL_STREAM + index, LifeNumber(life));
    double across = (double)(bits >> 40) * UNIFORM_STEP;
    double down = (double)((bits >> 8) & 0xffffff) * UNIFORM_STEP;
    Vector3 drift = MeanWind(weather) * (float)((phase - 0.5) * THERMAL_LIFE);
    Thermal thermal;
    thermal.x = (float)(AREA_X0 + across * (AREA_X1 - AREA_X0)) + drift.x;
    thermal.z = (float)(AREA_Z0 + down * (AREA_Z1 - AREA_Z0)) + drift.z;
    thermal.strength = (float)(SmoothStep(phase / FADE_SHARE) * SmoothStep((1 - phase) / FADE_SHARE));
    return thermal;
}

float ThermalLift(const Weather& weather, double time, float x, float z, float height)
{
    if (!weather.thermals)
        return 0;
    double heightShare = SmoothStep(height / GROUND_RAMP) * SmoothStep((TOP - height) / TOP_FADE);
    if (heightShare == 0)
        return 0;
    double lift = 0;
    for (int index = 0; index < THERMAL_COUNT; ++index) {
        Thermal thermal = ThermalNow(weather, time, index);
        double dx = x - thermal.x, dz = z - thermal.z;
        double s = (dx * dx + dz * dz) / ((double)THERMAL_CORE_RADIUS * THERMAL_CORE_RADIUS);
        if (s < SINK_RING_END) {
            double outside = 1 - s / SINK_RING_END;
            lift += thermal.strength * (1 - s) * outside * outside;
        }
    }
    return (float)(lift * THERMAL_CORE_LIFT * heightShare);
}
