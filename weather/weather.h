// The air the model flies in: a mean wind, gusts and thermals, as the pilot
// chooses them, given as the air's own velocity at a point. The flight model
// subtracts it from the model's velocity, so calm is the zero vector exactly
// and a calm flight is bit for bit the flight without weather.
//
// Bearings are compass degrees, clockwise seen from above. North is -z, the
// pilots' side of the runway; east is +x, along the runway the way the
// launch flies; so south is +z and west -x.
#pragma once

#include <cstdint>
#include <string>

#include "flight/vector_math.h"

// The pilot's choice. Value-initialised it is calm.
struct Weather {
    float windSpeed;  // mph, 0 to WIND_SPEED_MAX: the mean wind, the same at every height
    float windFrom;   // degrees, the bearing it blows from: 270 blows from the west, toward the east
    int gusts;        // 0 to GUSTS_MAX: the turbulence's strength in percent
    bool thermals;    // rising columns of air that drift with the wind
    uint32_t seed;    // the turbulence's noise and where the thermals rise
};
const float WIND_SPEED_MAX = 25; // mph
const int GUSTS_MAX = 100;

// What the air carries from one step to the next. Value-initialised it is
// the air when the weather begins. Whole 32-bit words, so the flight's state
// can keep it.
struct AirState {
    double time;    // s the air has moved on since the weather began: the thermals' clock
    float gust[3];  // ft/s, the turbulence: along the mean wind, across it (to its right), up
    uint32_t draws; // noise numbers drawn so far
};

// The weather flown today: calm at program start; the preferences set it at
// start-up, and a replay sets it from its recording with the flight's state.
extern Weather g_weather;
// The air's memory: still at program start; the frame moves it on while the
// model flies; part of the flight's state.
extern AirState g_air;

// No wind, no gusts, no thermals.
bool IsCalm(const Weather& weather);

// ft/s in world axes: the air's velocity at `position`, `height` ft above the
// ground under it. Exactly (0, 0, 0) in calm.
Vector3 AirVelocity(const Weather& weather, const AirState& air, const Vector3& position, float height);

// The air one step of `dt` s later, for a model that flies through it at
// `airspeed` ft/s, `height` ft above the ground: the turbulence is a frozen
// pattern that the model flies through, so it changes with the distance flown.
void AdvanceAir(const Weather& weather, AirState& air, float dt, float airspeed, float height);

// The laws one by one, for the readouts, the windsock and the tests.

// ft/s in world axes, horizontal: the mean wind. A unit vector along the way it blows.
Vector3 MeanWind(const Weather& weather);
Vector3 WindHeading(const Weather& weather);

// The turbulence's spread (ft/s, one standard deviation) and length scale
// (ft: the distance flown over which its correlation falls to 1/e) at
// `height` ft above the ground, for each horizontal component and the
// vertical one.
struct GustScales {
    float horizontalSpread, verticalSpread; // ft/s
    float horizontalLength, verticalLength; // ft
};
const float GUST_VERTICAL_SPREAD_FULL = 3; // ft/s at gusts = 100, at every height
GustScales TurbulenceScales(const Weather& weather, float height);

// ft/s, positive up: the thermals' vertical air at a point `height` ft above
// the ground, `time` s into the weather.
float ThermalLift(const Weather& weather, double time, float x, float z, float height);

// Thermals as the law places them: where the lift is strongest and how
// strong now. `index` runs from 0 to THERMAL_COUNT - 1. The core lift is in
// proportion to this model, which glides at about 30 ft/s sinking 9 to 12:
// in a core it climbs with the motor off.
const int THERMAL_COUNT = 3;
const float THERMAL_CORE_LIFT = 16;   // ft/s at the centre, at full strength
const float THERMAL_CORE_RADIUS = 80; // ft where the lift falls to nothing; sinking air out to twice that
struct Thermal {
    float x, z;     // ft, the centre of the column
    float strength; // 0 to 1 of its full core lift: each rises, stands and fades
};
Thermal ThermalNow(const Weather& weather, double time, int index);

// The readouts' line for the weather, e.g. "Wind 10 mph from W, gusts 40,
// thermals"; empty in calm. The bearing to the nearest of eight compass points.
std::string WeatherReading(const Weather& weather);
const char* CompassPoint(float bearing);

// 64 well-mixed bits for each (seed, stream, index): the one source of the
// weather's noise, the same on every machine.
uint64_t SeededBits(uint32_t seed, uint32_t stream, uint32_t index);
