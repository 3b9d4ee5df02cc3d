// The air's velocity at a point: the mean wind, the turbulence and the
// thermals added, each only when chosen, so calm adds nothing at all.
#include "weather/weather.h"

Vector3 AirVelocity(const Weather& weather, const AirState& air, const Vector3& position, float height)
{
    Vector3 velocity;
    if (weather.windSpeed > 0)
        velocity = velocity + MeanWind(weather);
    if (weather.gusts > 0) {
        Vector3 along = WindHeading(weather);
        Vector3 across(-along.z, 0, along.x);
        velocity = velocity + along * air.gust[0] + across * air.gust[1] + Vector3(0, air.gust[2], 0);
    }
    if (weather.thermals)
        velocity.y += ThermalLift(weather, air.time, position.x, position.z, height);
    return velocity;
}
