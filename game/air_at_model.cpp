// The weather where the model is: the air the frame flies it through, and
// the air a launch leaves the hand into.
#include "flight/aircraft.h"
#include "game/frame.h"
#include "terrain/terrain.h"
#include "weather/weather.h"

float HeightAboveGround(const Vector3& position)
{
    return position.y - (float)TerrainHeightUnder(g_heightMap, position.x, position.z);
}

void LaunchIntoTheWeather(Aircraft& aircraft)
{
    if (IsCalm(g_weather))
        return;
    LaunchThroughAir(aircraft, AirVelocity(g_weather, g_air, aircraft.position, HeightAboveGround(aircraft.position)));
}
