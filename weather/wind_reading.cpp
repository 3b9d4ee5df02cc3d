// The weather as the readouts name it: "Wind 10 mph from W, gusts 40, thermals".
#include <cmath>
#include <cstdio>

#include "weather/weather.h"

// Turns a weather state into one line of text, wind first, then gusts and thermals only when
// present; bearings are rounded to the nearest of eight points.
static const char* const COMPASS_POINTS[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
static const int POINT_COUNT = 8;
static const float DEGREES_PER_POINT = 360.0f / POINT_COUNT;

const char* CompassPoint(float bearing)
{
    // The modulo wraps the top of the circle: 350 / 45 rounds to 8, giving 0, N.
    int point = (int)std::lround(bearing / DEGREES_PER_POINT) % POINT_COUNT;
    // C++ keeps the sign in a remainder, so -90 gives -2, then 6, W.
    return COMPASS_POINTS[point < 0 ? point + POINT_COUNT : point];
}

std::string WeatherReading(const Weather& weather)
{
    if (IsCalm(weather))
        return "";
    char text[64];
    if (weather.windSpeed > 0)
        std::snprintf(text, sizeof text, "Wind %.0f mph from %s", weather.windSpeed, CompassPoint(weather.windFrom));
    else
        std::snprintf(text, sizeof text, "Wind calm");
    std::string reading = text;
    if (weather.gusts > 0)
        reading += ", gusts " + std::to_string(weather.gusts);
    if (weather.thermals)
        reading += ", thermals";
    return reading;
}
