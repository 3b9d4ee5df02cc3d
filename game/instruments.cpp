// The row of readouts: airspeed in mph, altitude above the world's zero level
// in ft, vertical speed in ft/min, and the elevator trim; under them, while
// any weather is chosen, the weather's line.
#include <GL/gl.h>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "weather/weather.h"

static const float MPH_PER_FOOT_PER_SECOND = 0.68182f;
static const float SECONDS_PER_MINUTE = 60.0f;

static void DrawReading(int labelX, const char* label, int valueX, double value, int digits)
{
    const int row = 500;
    DrawScreenText(labelX, row, "%s", label);
    DrawScreenText(valueX, row, "%s", FormatReading(value, digits).c_str());
}

void DrawInstruments()
{
    const Aircraft& aircraft = g_aircraft;
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    DrawReading(50, "Airspeed (mph):", 160, aircraft.speed * MPH_PER_FOOT_PER_SECOND, 5);
    DrawReading(260, "Altitude (ft):", 350, aircraft.position.y, 5);
    DrawReading(440, "VSI (ft/min):", 530, aircraft.velocity.y * SECONDS_PER_MINUTE, 5);
    DrawReading(600, "Trim:", 670, aircraft.elevatorTrim, 4);
    // Beside the aids' labels, clear of "Slow motion: half speed".
    if (!IsCalm(g_weather))
        DrawScreenText(440, 520, "%s", WeatherReading(g_weather).c_str());
    glEnable(GL_TEXTURE_2D);
}
