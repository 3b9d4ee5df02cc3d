// The mean wind: a speed and the bearing it blows from, the same everywhere.
#include <cmath>

#include "weather/weather.h"

static const float FEET_PER_SECOND_PER_MPH = 5280.0f / 3600;

bool IsCalm(const Weather& weather)
{
    return !(weather.windSpeed > 0) && weather.gusts <= 0 && !weather.thermals;
}

// The way it blows is the bearing it comes from, turned half round: the unit
// vector toward bearing b is (sin b, 0, -cos b), north being -z.
Vector3 WindHeading(const Weather& weather)
{
    double from = weather.windFrom * (double)RADIANS_PER_DEGREE;
    return Vector3((float)-std::sin(from), 0, (float)std::cos(from));
}

Vector3 MeanWind(const Weather& weather)
{
    if (!(weather.windSpeed > 0))
        return Vector3();
    return WindHeading(weather) * (weather.windSpeed * FEET_PER_SECOND_PER_MPH);
}
