// The debrief under a verdict: the touchdown figures the judgement looked at,
// each against its limit, so that a pilot knows by how much it went wrong.
#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "weather/weather.h"

static const float MPH_PER_FOOT_PER_SECOND = 0.68182f;
static const float SECONDS_PER_MINUTE = 60.0f;
static const int DEBRIEF_X = 170;
static const int DEBRIEF_Y = 118; // under "Press R to re-launch", clear of the launch prompt's row

static long Whole(double value) { return std::lround(value); }

static std::string Format(const char* format, double a, double b = 0)
{
    char text[96];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// A figure with its limit shown only where the judge found it beyond.
static std::string Degrees(const char* name, double degrees, double limit, const char* side)
{
    std::string text = std::string(name) + " " + std::to_string(Whole(std::fabs(degrees))) + " deg" + side;
    if (std::fabs(degrees) > limit)
        text += " (max " + std::to_string(Whole(limit)) + ")";
    return text;
}

std::string DebriefLine(const Aircraft& aircraft)
{
    double mph = aircraft.speed * MPH_PER_FOOT_PER_SECOND;
    double bank = aircraft.bankAngle * DEGREES_PER_RADIAN;
    double pitch = aircraft.pitchAngle * DEGREES_PER_RADIAN;
    if (!GroundContactVerdict(aircraft))
        return Format("pylon hit at %.0f ft, %.1f mph", aircraft.position.y, mph) + Format(", bank %.0f deg", std::fabs(bank));

    std::string line;
    if (aircraft.position.y > LANDING_FIELD_ALTITUDE)
        line = Format("ground at %.0f ft (max %.0f), ", aircraft.position.y, LANDING_FIELD_ALTITUDE);
    line += Format("%.1f mph (max %.0f), ", mph, LANDING_SPEED_LIMIT * MPH_PER_FOOT_PER_SECOND);
    // The judge looks at the airspeed; over the ground, into the wind, the
    // model is slower by the wind, as a pilot sees it.
    if (!IsCalm(g_weather))
        line += Format("%.1f mph over the ground, ",
                       std::hypot(aircraft.velocity.x, aircraft.velocity.z) * MPH_PER_FOOT_PER_SECOND);
    double descent = -aircraft.velocity.y * SECONDS_PER_MINUTE;
    if (descent >= 0)
        line += Format("%.0f ft/min (max %.0f), ", descent, -DESCENT_RATE_LIMIT * SECONDS_PER_MINUTE);
    else
        line += Format("climbing %.0f ft/min, ", -descent);
    line += Degrees("bank", bank, BANK_LIMIT, "") + ", ";
    if (Whole(pitch) == 0)
        line += "nose level, ";
    else if (pitch > 0)
        line += Degrees("nose", pitch, NOSE_HIGH_LIMIT, " up") + ", ";
    else
        line += Degrees("nose", pitch, -NOSE_LOW_LIMIT, " down") + ", ";
    line += aircraft.thrust > 0 ? "engine on" : "engine off";
    return line;
}

void DrawDebrief(const Aircraft& aircraft)
{
    if (!g_flightOver || !g_hudVisible)
        return;
    glDisable(GL_TEXTURE_2D);
    DrawScreenText(DEBRIEF_X, DEBRIEF_Y, "%s", DebriefLine(aircraft).c_str());
    glEnable(GL_TEXTURE_2D);
}
