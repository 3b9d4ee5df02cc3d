// zephyr.conf: one "name = on|off" line for each remembered aid and for the
// sound, with a comment above it; read once at start-up, written whole when a
// choice changes.
#include "prefs/preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aids/aids.h"
#include "platform/posix/files.h"
#include "app/shell.h"

static const size_t MAX_LINE = 256;
// The file is a few hundred bytes: anything much larger is no preferences
// file, and reading it through would only hold up the start.
static const size_t MAX_FILE_BYTES = 64 * 1024;

// The remembered aids, in the file's order. Slow motion is a practice speed
// for the flight at hand, and starts off in every run.
static const struct {
    const char* name;
    bool AidChoices::*choice;
    const char* comment;
} REMEMBERED[] = {
    {"auto-zoom", &AidChoices::autoZoom, "Z: views 1 and 2 narrow as the model goes away"},
    {"close-up", &AidChoices::closeUp, "C: a close-up inset while the model looks small"},
    {"shadow", &AidChoices::shadow, "S: the model's shadow on the ground"},
    {"trainer", &AidChoices::trainer, "T: wings level themselves, bank and pitch limited, flare cue"},
};

std::string PreferencesPath() { return UserConfigPath("zephyr.conf"); }

// The sound, unlike the aids, is on until the pilot turns it off.
static const char* const SOUND_NAME = "sound";
static const char* const SOUND_COMMENT = "M: the motor, the air and the event sounds";

std::string PreferencesText(const AidChoices& choices, bool soundChosen)
{
    std::string text = "# Zephyr's remembered choices, written by the program when one is switched\n"
                       "# with its key. You may edit it: each setting is \"name = on\" or \"name = off\".\n";
    for (const auto& aid : REMEMBERED) {
        text += std::string("\n# ") + aid.comment + "\n";
        text += std::string(aid.name) + " = " + (choices.*aid.choice ? "on" : "off") + "\n";
    }
    text += std::string("\n# ") + SOUND_COMMENT + "\n";
    text += std::string(SOUND_NAME) + " = " + (soundChosen ? "on" : "off") + "\n";
    return text;
}

static const size_t REMEMBERED_AIDS = sizeof REMEMBERED / sizeof REMEMBERED[0];

// One "name = value" line; the problem without its line number. Bit i of
// *given stands for aid i, the bit after the aids' for the sound.
static bool ReadSetting(const SettingLine& line, AidChoices* read, bool* soundChosen, unsigned* given,
                        std::string* problem)
{
    if (!line.hasEquals) {
        *problem = "expected name = on or off";
        return false;
    }
    const std::string& name = line.key;
    const std::string& value = line.value;
    size_t i = 0;
    while (i < REMEMBERED_AIDS && name != REMEMBERED[i].name)
        i++;
    if (i == REMEMBERED_AIDS && name != SOUND_NAME) {
        *problem = "unknown name \"" + name + "\"";
        return false;
    }
    if (*given & (1u << i)) {
        *problem = name + " is given twice";
        return false;
    }
    if (value != "on" && value != "off") {
        *problem = name + " must be on or off, not \"" + value + "\"";
        return false;
    }
    *given |= 1u << i;
    if (i < REMEMBERED_AIDS)
        read->*REMEMBERED[i].choice = value == "on";
    else
        *soundChosen = value == "on";
    return true;
}

bool ParsePreferences(const std::string& text, AidChoices* choices, bool* soundChosen, std::string* problem)
{
    std::vector<SettingLine> lines;
    if (!ReadSettingLines(text, MAX_LINE, "#", &lines, problem))
        return false;
    AidChoices read = *choices;
    bool sound = *soundChosen;
    unsigned given = 0;
    for (const SettingLine& line : lines)
        if (!ReadSetting(line, &read, &sound, &given, problem)) {
            *problem = "line " + std::to_string(line.number) + ": " + *problem;
            return false;
        }
    *choices = read;
    *soundChosen = sound;
    return true;
}

void ReadPreferences()
{
    std::string path = PreferencesPath();
    if (path.empty())
        return;
    std::string text, problem;
    FileRead read = ReadCappedFile(path, MAX_FILE_BYTES, &text, &problem);
    if (read == FILE_MISSING)
        return;
    if (read == FILE_TOO_LARGE)
        problem = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KB, which no preferences file is";
    AidChoices choices;
    bool soundChosen = true;
    if (read == FILE_READ && ParsePreferences(text, &choices, &soundChosen, &problem)) {
        choices.slowMotion = g_aids.slowMotion;
        g_aids = choices;
        // --no-sound silences this run whatever the file says.
        g_soundChosen = soundChosen;
        g_soundOn = g_soundOn && soundChosen;
    } else {
        fprintf(stderr, "zephyr: %s: %s; the aids start off\n", path.c_str(), problem.c_str());
    }
}

void WritePreferences()
{
    std::string path = PreferencesPath();
    if (path.empty())
        return;
    std::string text = PreferencesText(g_aids, g_soundChosen);
    if (!SaveWholeFile(path, text.data(), text.size(), REPLACE_FILE))
        fprintf(stderr, "zephyr: %s cannot be written: %s; the choice holds for this flight only\n",
                path.c_str(), strerror(errno));
}
