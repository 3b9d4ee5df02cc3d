// The program's one weather and the air it leaves from frame to frame.
#include "weather/weather.h"

Weather g_weather;
AirState g_air;
