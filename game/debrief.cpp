// The debrief under a verdict: the touchdown figures the judgement looked at,
// each against its limit, so that a pilot knows by how much it went wrong.
#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "weather/weather.h"

static const double MPH_PER_FOOT_PER_SECOND = 0.68182;
static const double SECONDS_PER_MINUTE = 60;
static const int DEBRIEF_X = 170;
static const int DEBRIEF_Y = 118; // under "Press R to re-launch", clear of the launch prompt's row
static const int ROW_SPACING = 20; // as between the verdict and "Press R to re-launch"
// The longest row that stays inside an 800-pixel window from DEBRIEF_X: the
// font's figures and small letters are about 7 pixels wide, so 80 of them take
// about 560 of the 630 pixels there are.
static const size_t ROW_CHARACTERS = 80;
// Enough for any float figure beyond a limit of a few hundred to read beyond it.
static const int MOST_DECIMALS = 9;

static std::string Fixed(double value, int decimals)
{
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A figure the judge found beyond its limit takes the decimals it needs to
// read beyond the limit as shown: a touchdown a hair too fast is "18.01 mph
// (max 18)", never "18.0 mph (max 18)", which reads as a pass.
static std::string Figure(double value, int decimals, bool beyond, double limit)
{
    const double shownLimit = std::strtod(Fixed(limit, 0).c_str(), nullptr);
    std::string text = Fixed(value, decimals);
    while (beyond && decimals < MOST_DECIMALS && !(std::strtod(text.c_str(), nullptr) > shownLimit))
        text = Fixed(value, ++decimals);
    return text;
}

static std::string AgainstLimit(double value, int decimals, bool beyond, double limit, const char* unit)
{
    return Figure(value, decimals, beyond, limit) + unit + " (max " + Fixed(limit, 0) + ")";
}

// An angle with its limit shown only where the judge found it beyond.
static std::string Degrees(const char* name, double degrees, double limit, const char* side)
{
    const bool beyond = std::fabs(degrees) > limit;
    std::string text = std::string(name) + " " + Figure(std::fabs(degrees), 0, beyond, limit) + " deg" + side;
    if (beyond)
        text += " (max " + Fixed(limit, 0) + ")";
    return text;
}

// How it met the ground, then how it sat: the line's two halves, the second
// starting a row of its own where the line needs more than one.
struct DebriefHalves {
    std::vector<std::string> descent, attitude;
};

static DebriefHalves TouchdownFigures(const Aircraft& aircraft)
{
    // In the judge's own terms (floats as the judge reads them), so that what is beyond is what it judged beyond.
    const float bank = aircraft.bankAngle * DEGREES_PER_RADIAN;
    const float pitch = aircraft.pitchAngle * DEGREES_PER_RADIAN;
    DebriefHalves halves;
    if (aircraft.position.y > LANDING_FIELD_ALTITUDE)
        halves.descent.push_back("ground at " + AgainstLimit(aircraft.position.y, 0, true, LANDING_FIELD_ALTITUDE, " ft"));
    halves.descent.push_back(AgainstLimit(aircraft.speed * MPH_PER_FOOT_PER_SECOND, 1,
                                          (double)aircraft.speed > LANDING_SPEED_LIMIT,
                                          LANDING_SPEED_LIMIT * MPH_PER_FOOT_PER_SECOND, " mph"));
    // The judge looks at the airspeed; over the ground, into the wind, the
    // model is slower by the wind, as a pilot sees it.
    if (!IsCalm(g_weather))
        halves.descent.push_back(
            Fixed(std::hypot(aircraft.velocity.x, aircraft.velocity.z) * MPH_PER_FOOT_PER_SECOND, 1) +
            " mph over the ground");
    const double descent = -(double)aircraft.velocity.y * SECONDS_PER_MINUTE;
    if (descent >= 0)
        halves.descent.push_back(AgainstLimit(descent, 0, (double)aircraft.velocity.y < DESCENT_RATE_LIMIT,
                                              -DESCENT_RATE_LIMIT * SECONDS_PER_MINUTE, " ft/min"));
    else
        halves.descent.push_back("climbing " + Fixed(-descent, 0) + " ft/min");
    halves.attitude.push_back(Degrees("bank", bank, BANK_LIMIT, ""));
    if (Fixed(std::fabs(pitch), 0) == "0")
        halves.attitude.push_back("nose level");
    else if (pitch > 0)
        halves.attitude.push_back(Degrees("nose", pitch, NOSE_HIGH_LIMIT, " up"));
    else
        halves.attitude.push_back(Degrees("nose", pitch, -NOSE_LOW_LIMIT, " down"));
    halves.attitude.push_back(aircraft.thrust > 0 ? "engine on" : "engine off");
    return halves;
}

static std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// One row where the line fits, else the attitude's figures start a row of
// their own, and a row that would still run off the window breaks before the
// figure that would not fit. Joined by blanks, the rows are the whole line.
static std::vector<std::string> DebriefRows(const Aircraft& aircraft)
{
    const std::string line = DebriefLine(aircraft);
    if (line.size() <= ROW_CHARACTERS || GroundContactVerdict(aircraft) == VERDICT_NONE)
        return {line};
    DebriefHalves halves = TouchdownFigures(aircraft);
    std::vector<std::string> figures;
    for (const std::string& figure : halves.descent)
        figures.push_back(figure + ",");
    for (const std::string& figure : halves.attitude)
        figures.push_back(figure + ",");
    figures.back().pop_back();
    std::vector<std::string> rows;
    for (size_t i = 0; i < figures.size(); i++) {
        if (rows.empty() || i == halves.descent.size() || rows.back().size() + 1 + figures[i].size() > ROW_CHARACTERS)
            rows.push_back(figures[i]);
        else
            rows.back() += " " + figures[i];
    }
    return rows;
}

std::string DebriefLine(const Aircraft& aircraft)
{
    if (GroundContactVerdict(aircraft) == VERDICT_NONE) {
        const double mph = aircraft.speed * MPH_PER_FOOT_PER_SECOND;
        const float bank = aircraft.bankAngle * DEGREES_PER_RADIAN;
        return "pylon hit at " + Fixed(aircraft.position.y, 0) + " ft, " + Fixed(mph, 1) + " mph, bank " +
               Fixed(std::fabs(bank), 0) + " deg";
    }
    DebriefHalves halves = TouchdownFigures(aircraft);
    return Joined(halves.descent) + ", " + Joined(halves.attitude);
}

void DrawDebrief(const Aircraft& aircraft)
{
    if (!g_flightOver)
        return;
    glDisable(GL_TEXTURE_2D);
    int y = DEBRIEF_Y;
    for (const std::string& row : DebriefRows(aircraft)) {
        DrawScreenText(DEBRIEF_X, y, "%s", row.c_str());
        y += ROW_SPACING;
    }
    glEnable(GL_TEXTURE_2D);
}
