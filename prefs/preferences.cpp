// zephyr.conf: one "name = on|off" line for each remembered choice, with a
// comment above it, and "site = NAME" once a site has been chosen.
#include "prefs/preferences.h"

#include <cerrno>
#include <cstdio>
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
};
static const size_t REMEMBERED_COUNT = sizeof REMEMBERED / sizeof REMEMBERED[0];
static const char* const SITE_NAME = "site";
static const char* const SITE_COMMENT = "the site flown last: zephyr --site NAME; zephyr flies it when given none";

bool SamePreferences(const Preferences& a, const Preferences& b)
{
    for (const auto& remembered : REMEMBERED)
        if (a.*remembered.choice != b.*remembered.choice)
            return false;
    return a.site == b.site;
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
    return text;
}

// One "name = value" line; the problem without its line number. Bit i of
// *given stands for choice i, the bit after the choices' for the site.
static bool ReadSetting(const SettingLine& line, Preferences* read, unsigned* given, std::string* problem)
{
    if (!line.hasEquals) {
        *problem = "expected name = on or off";
        return false;
    }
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
