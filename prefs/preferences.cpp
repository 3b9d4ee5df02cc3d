// zephyr.conf: one "name = on|off" line for each remembered choice, with a
// comment above it, "site = NAME" once a site has been chosen, "pilot = NAME"
// once the pilot has written one in, and the weather's four lines while there
// is any weather.
#include "prefs/preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/files.h"

static const size_t MAX_LINE = 256;
// The file is a few hundred bytes: anything much larger is no preferences
// file, and reading it through would only hold up the start.
static const size_t MAX_FILE_BYTES = 64 * 1024;

// The remembered choices, in the file's order. Slow motion is a practice
// speed for the flight at hand, and starts off in every run.
static const struct {
    const char* name;
    bool Preferences::*choice;
    const char* comment;
} REMEMBERED[] = {
    {"auto-zoom", &Preferences::autoZoom, "Z: views 1 and 2 narrow as the model goes away"},
    {"close-up", &Preferences::closeUp, "C: a close-up inset while the model looks small"},
    {"shadow", &Preferences::shadow, "S: the model's shadow on the ground"},
    {"trainer", &Preferences::trainer, "T: wings level themselves, bank and pitch limited, flare cue"},
    {"sound", &Preferences::sound, "M: the motor, the air and the event sounds"},
    {"ghost", &Preferences::ghost, "B: racing, the ghost of your best race flies beside you"},
};
static const size_t REMEMBERED_COUNT = sizeof REMEMBERED / sizeof REMEMBERED[0];
static const char* const SITE_NAME = "site";
static const char* const SITE_COMMENT = "the site flown last: zephyr --site NAME; zephyr flies it when given none";
static const char* const PILOT_NAME = "pilot";
static const char* const PILOT_COMMENT = "your name, put in every flight recorded: zephyr --card and --ladder show it";
static const size_t PILOT_MOST = 32; // bytes, as a recording keeps it

// The weather's lines. The bits of *given for them follow the site's.
static const char* const WIND_SPEED_NAME = "wind-speed";
static const char* const WIND_FROM_NAME = "wind-from";
static const char* const GUSTS_NAME = "gusts";
static const char* const THERMALS_NAME = "thermals";
static const char* const WEATHER_NAMES[] = {WIND_SPEED_NAME, WIND_FROM_NAME, GUSTS_NAME, THERMALS_NAME};
static const int WEATHER_NAME_COUNT = 4;
static const double WIND_SPEED_MOST = 25; // mph
static const double BEARING_MOST = 360;   // degrees
static const double GUSTS_MOST = 100;
static const char* const WEATHER_COMMENT =
    "The weather: a mean wind of 0 to 25 mph, from 0 to 360 degrees (0 north, the\n"
    "# pilots' side of the runway; 90 east, the way the launch flies; 270 west),\n"
    "# gusts from 0 (none) to 100, and thermals on or off.";

static bool IsCalmWeather(const Preferences& p)
{
    return !(p.windSpeed > 0) && p.gusts <= 0 && !p.thermals;
}

bool SamePreferences(const Preferences& a, const Preferences& b)
{
    for (const auto& remembered : REMEMBERED)
        if (a.*remembered.choice != b.*remembered.choice)
            return false;
    return a.site == b.site && a.pilot == b.pilot && a.windSpeed == b.windSpeed && a.windFrom == b.windFrom && a.gusts == b.gusts &&
           a.thermals == b.thermals;
}

std::string PreferencesPath() { return UserConfigPath("zephyr.conf"); }

std::string PreferencesText(const Preferences& preferences)
{
    std::string text = "# Zephyr's remembered choices, written by the program when one is switched\n"
                       "# with its key. You may edit it: each setting is \"name = on\" or \"name = off\".\n";
    for (const auto& remembered : REMEMBERED) {
        text += std::string("\n# ") + remembered.comment + "\n";
        text += std::string(remembered.name) + " = " + (preferences.*remembered.choice ? "on" : "off") + "\n";
    }
    if (!preferences.site.empty())
        text += std::string("\n# ") + SITE_COMMENT + "\n" + SITE_NAME + " = " + preferences.site + "\n";
    if (!preferences.pilot.empty())
        text += std::string("\n# ") + PILOT_COMMENT + "\n" + PILOT_NAME + " = " + preferences.pilot + "\n";
    if (IsCalmWeather(preferences))
        return text;
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%s = %g\n%s = %g\n%s = %d\n", WIND_SPEED_NAME, preferences.windSpeed,
                  WIND_FROM_NAME, preferences.windFrom, GUSTS_NAME, preferences.gusts);
    text += std::string("\n# ") + WEATHER_COMMENT + "\n" + numbers;
    text += std::string(THERMALS_NAME) + " = " + (preferences.thermals ? "on" : "off") + "\n";
    return text;
}

// A whole number or a decimal, nothing after it, from 0 to `most`.
static bool ReadNumber(const std::string& value, double most, double* number)
{
    if (value.empty())
        return false;
    char* end;
    *number = std::strtod(value.c_str(), &end);
    return *end == '\0' && std::isfinite(*number) && *number >= 0 && *number <= most;
}

// One of the weather's lines; false with *problem when its value is wrong.
static bool ReadWeatherSetting(const std::string& name, const std::string& value, Preferences* read,
                               std::string* problem)
{
    double number = 0;
    if (name == WIND_SPEED_NAME) {
        if (!ReadNumber(value, WIND_SPEED_MOST, &number)) {
            *problem = name + " must be 0 to 25 mph, not \"" + value + "\"";
            return false;
        }
        read->windSpeed = (float)number;
    } else if (name == WIND_FROM_NAME) {
        if (!ReadNumber(value, BEARING_MOST, &number)) {
            *problem = name + " must be 0 to 360 degrees, not \"" + value + "\"";
            return false;
        }
        read->windFrom = (float)number;
    } else if (name == GUSTS_NAME) {
        if (!ReadNumber(value, GUSTS_MOST, &number) || number != std::floor(number)) {
            *problem = name + " must be a whole number from 0 to 100, not \"" + value + "\"";
            return false;
        }
        read->gusts = (int)number;
    } else {
        if (value != "on" && value != "off") {
            *problem = name + " must be on or off, not \"" + value + "\"";
            return false;
        }
        read->thermals = value == "on";
    }
    return true;
}

// The name as the pilot wrote it, in any language, but no control
// character and no longer than a recording keeps. Its bit of *given is the
// one after the weather's.
static bool ReadPilot(const std::string& value, Preferences* read, unsigned* given, std::string* problem)
{
    unsigned bit = 1u << (REMEMBERED_COUNT + 1 + WEATHER_NAME_COUNT);
    if (*given & bit) {
        *problem = std::string(PILOT_NAME) + " is given twice";
        return false;
    }
    if (value.size() > PILOT_MOST) {
        *problem = "the pilot's name is longer than " + std::to_string(PILOT_MOST) + " bytes";
        return false;
    }
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F) {
            *problem = "the pilot's name holds a control character";
            return false;
        }
    *given |= bit;
    read->pilot = value;
    return true;
}

// One "name = value" line; the problem without its line number. Bit i of
// *given stands for choice i, the bit after the choices' for the site, and
// the four after it for the weather's lines.
static bool ReadSetting(const SettingLine& line, Preferences* read, unsigned* given, std::string* problem)
{
    if (!line.hasEquals) {
        *problem = "expected name = on or off";
        return false;
    }
    for (int w = 0; w < WEATHER_NAME_COUNT; ++w) {
        if (line.key != WEATHER_NAMES[w])
            continue;
        unsigned bit = 1u << (REMEMBERED_COUNT + 1 + w);
        if (*given & bit) {
            *problem = line.key + " is given twice";
            return false;
        }
        *given |= bit;
        return ReadWeatherSetting(line.key, line.value, read, problem);
    }
    if (line.key == PILOT_NAME)
        return ReadPilot(line.value, read, given, problem);
    size_t i = 0;
    while (i < REMEMBERED_COUNT && line.key != REMEMBERED[i].name)
        i++;
    if (i == REMEMBERED_COUNT && line.key == SITE_NAME) {
        if (*given & (1u << i)) {
            *problem = line.key + " is given twice";
            return false;
        }
        if (line.value.empty()) {
            *problem = "site needs the name of a site or a folder";
            return false;
        }
        *given |= 1u << i;
        read->site = line.value;
        return true;
    }
    if (i == REMEMBERED_COUNT) {
        *problem = "unknown name \"" + line.key + "\"";
        return false;
    }
    if (*given & (1u << i)) {
        *problem = line.key + " is given twice";
        return false;
    }
    if (line.value != "on" && line.value != "off") {
        *problem = line.key + " must be on or off, not \"" + line.value + "\"";
        return false;
    }
    *given |= 1u << i;
    read->*REMEMBERED[i].choice = line.value == "on";
    return true;
}

bool ParsePreferences(const std::string& text, Preferences* preferences, std::string* problem)
{
    std::vector<SettingLine> lines;
    if (!ReadSettingLines(text, MAX_LINE, "#", &lines, problem))
        return false;
    Preferences read = *preferences;
    unsigned given = 0;
    for (const SettingLine& line : lines)
        if (!ReadSetting(line, &read, &given, problem)) {
            *problem = "line " + std::to_string(line.number) + ": " + *problem;
            return false;
        }
    *preferences = read;
    return true;
}

Preferences ReadPreferences()
{
    Preferences preferences;
    std::string path = PreferencesPath();
    if (path.empty())
        return preferences;
    std::string text, problem;
    FileRead read = ReadCappedFile(path, MAX_FILE_BYTES, &text, &problem);
    if (read == FILE_MISSING)
        return preferences;
    if (read == FILE_TOO_LARGE)
        problem = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KB, which no preferences file is";
    if (read != FILE_READ || !ParsePreferences(text, &preferences, &problem))
        fprintf(stderr, "zephyr: %s: %s; the aids start off\n", path.c_str(), problem.c_str());
    return preferences;
}

void WritePreferences(const Preferences& preferences)
{
    std::string path = PreferencesPath();
    if (path.empty())
        return;
    std::string text = PreferencesText(preferences);
    if (!SaveWholeFile(path, text.data(), text.size(), REPLACE_FILE))
        fprintf(stderr, "zephyr: %s cannot be written: %s; the choice holds for this flight only\n",
                path.c_str(), strerror(errno));
}
