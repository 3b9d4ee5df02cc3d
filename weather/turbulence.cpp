// Gusts: the low-altitude Dryden form of flight simulators (MIL-F-8785C),
// each component white noise through a first-order filter over the distance
// flown, so it has the spread and the exponential correlation of that form's
// along-the-path spectrum; its length scales grow with height.
#include <cmath>

#include "weather/weather.h"

// Below 10 ft the scales stay those of 10 ft; the form holds to 1000 ft.
static const double LOWEST_HEIGHT = 10, HIGHEST_HEIGHT = 1000; // ft
// L_w = h, L_u = L_v = h / (0.177 + 0.000823 h)^1.2, and the horizontal
// spread is the vertical one over (0.177 + 0.000823 h)^0.4.
static const double SCALE_BASE = 0.177, SCALE_PER_FOOT = 0.000823;
static const double LENGTH_POWER = 1.2, SPREAD_POWER = 0.4;

// Twelve uniforms from 0 to 1 less six: mean 0, variance 1, out to six
// spreads; sums only, so every machine draws the same numbers.
static const int UNIFORMS_PER_NORMAL = 12;
static const uint32_t TURBULENCE_STREAM = 0x7475;
static const double UNIFORM_STEP = 1.0 / (1 << 24); // 24 bits: exact in a float

static double NormalNoise(uint32_t seed, uint32_t draw)
{
    double sum = 0;
    for (int pair = 0; pair < UNIFORMS_PER_NORMAL / 2; ++pair) {
        uint64_t bits = SeededBits(seed, TURBULENCE_STREAM + pair, draw);
        sum += (double)(bits >> 40) * UNIFORM_STEP;
        sum += (double)((bits >> 8) & 0xffffff) * UNIFORM_STEP;
    }
    return sum - UNIFORMS_PER_NORMAL / 2;
}

GustScales TurbulenceScales(const Weather& weather, float height)
{
    double h = height < LOWEST_HEIGHT ? LOWEST_HEIGHT : height > HIGHEST_HEIGHT ? HIGHEST_HEIGHT : height;
    double base = SCALE_BASE + SCALE_PER_FOOT * h;
    GustScales scales;
    scales.verticalSpread = weather.gusts * 0.01f * GUST_VERTICAL_SPREAD_FULL;
    scales.horizontalSpread = (float)(scales.verticalSpread / std::pow(base, SPREAD_POWER));
    scales.verticalLength = (float)h;
    scales.horizontalLength = (float)(h / std::pow(base, LENGTH_POWER));
    return scales;
}

// Each filter keeps its spread over any step: the kick it gets is the
// spread less what the step remembers, so no step, long or short, jumps.
void AdvanceAir(const Weather& weather, AirState& air, float dt, float airspeed, float height)
{
    air.time += dt;
    if (weather.gusts <= 0)
        return;
    GustScales scales = TurbulenceScales(weather, height);
    const float spreads[3] = {scales.horizontalSpread, scales.horizontalSpread, scales.verticalSpread};
    const float lengths[3] = {scales.horizontalLength, scales.horizontalLength, scales.verticalLength};
    double distance = airspeed > 0 ? (double)airspeed * dt : 0;
    for (int i = 0; i < 3; ++i) {
        double kept = std::exp(-distance / lengths[i]);
        double kick = spreads[i] * std::sqrt(1 - kept * kept);
        air.gust[i] = (float)(kept * air.gust[i] + kick * NormalNoise(weather.seed, air.draws));
        air.draws++;
    }
}
