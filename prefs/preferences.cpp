// zephyr.conf: one "name = on|off" line for each remembered aid and for the
// sound, with a comment above it; read once at start-up, written whole when a
// choice changes.
#include "prefs/preferences.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "aids/aids.h"
#include "platform/posix/text_file.h"
#include "sound/sound.h"

static const size_t MAX_LINE = 256;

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
static bool ReadSetting(const std::string& line, AidChoices* read, bool* soundChosen, unsigned* given,
                        std::string* problem)
{
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        *problem = "expected name = on or off";
        return false;
    }
    std::string name = TrimBlanks(line.substr(0, equals));
    std::string value = TrimBlanks(line.substr(equals + 1));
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

bool ParsePreferences(FILE* file, AidChoices* choices, bool* soundChosen, std::string* problem)
{
    AidChoices read = *choices;
    bool sound = *soundChosen;
    unsigned given = 0;
    char buffer[MAX_LINE + 2];
    for (int lineNumber = 1; fgets(buffer, sizeof buffer, file); lineNumber++) {
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        size_t length = strlen(buffer);
        if (length == sizeof buffer - 1 && buffer[length - 1] != '\n') {
            *problem = where + "too long";
            return false;
        }
        std::string line = TrimBlanks(buffer);
        if (line.empty() || line[0] == '#')
            continue;
        if (!ReadSetting(line, &read, &sound, &given, problem)) {
            *problem = where + *problem;
            return false;
        }
    }
    if (ferror(file)) {
        *problem = strerror(errno);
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
    // As the data files are opened: a FIFO in its place would hold up the start.
    FILE* file = nullptr;
    std::string problem;
    TextFileOpened opened = OpenTextFile(path, &file, &problem);
    if (opened != TEXT_FILE_OPENED) {
        if (opened == TEXT_FILE_UNREADABLE)
            fprintf(stderr, "zephyr: %s: %s; the aids start off\n", path.c_str(), problem.c_str());
        return;
    }
    AidChoices read;
    bool soundChosen = true;
    if (ParsePreferences(file, &read, &soundChosen, &problem)) {
        read.slowMotion = g_aids.slowMotion;
        g_aids = read;
        // --no-sound silences this run whatever the file says.
        g_soundChosen = soundChosen;
        g_soundOn = g_soundOn && soundChosen;
    } else {
        fprintf(stderr, "zephyr: %s: %s; the aids start off\n", path.c_str(), problem.c_str());
    }
    fclose(file);
}

void WritePreferences()
{
    std::string path = PreferencesPath();
    if (path.empty())
        return;
    if (!SaveTextFile(path, PreferencesText(g_aids, g_soundChosen)))
        fprintf(stderr, "zephyr: %s cannot be written: %s; the choice holds for this flight only\n",
                path.c_str(), strerror(errno));
}
