// joystick.ini: a small commented text file that --calibrate writes and a
// pilot may edit, read once at start-up.
#include "joystick_setup/joystick_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

static const int MAX_AXIS_INDEX = 255;
static const size_t MAX_LINE = 256;

JoystickSetup DefaultJoystickSetup()
{
    JoystickSetup setup;
    setup.aileron = {0, AXIS_READING_MIN, 0, AXIS_READING_MAX, false};
    setup.elevator = {1, AXIS_READING_MIN, 0, AXIS_READING_MAX, false};
    return setup;
}

std::string JoystickSetupPath()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/zephyr/joystick.ini";
    const char* home = getenv("HOME");
    if (home && home[0])
        return std::string(home) + "/.config/zephyr/joystick.ini";
    return std::string();
}

static std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

static bool ParseWhole(const std::string& text, int low, int high, int* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long number = strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high)
        return false;
    *value = (int)number;
    return true;
}

static bool ParseYesNo(const std::string& text, bool* value)
{
    if (text == "yes" || text == "true") {
        *value = true;
        return true;
    }
    if (text == "no" || text == "false") {
        *value = false;
        return true;
    }
    return false;
}

// Which of an axis's five keys have been given, as bits.
enum : unsigned {
    KEY_AXIS = 1,
    KEY_MINIMUM = 2,
    KEY_REST = 4,
    KEY_MAXIMUM = 8,
    KEY_REVERSED = 16,
    KEY_ALL = 31,
};

struct AxisSection {
    const char* name;
    JoystickAxis* axis;
    unsigned given;
};

// One "key = value" line inside an axis section; the problem without its line number.
static bool ReadAxisKey(AxisSection& section, const std::string& key, const std::string& value,
                        std::string* problem)
{
    static const struct {
        const char* key;
        unsigned bit;
    } KEYS[] = {{"axis", KEY_AXIS}, {"minimum", KEY_MINIMUM}, {"rest", KEY_REST},
                {"maximum", KEY_MAXIMUM}, {"reversed", KEY_REVERSED}};
    unsigned bit = 0;
    for (const auto& known : KEYS)
        if (key == known.key)
            bit = known.bit;
    if (!bit) {
        *problem = "unknown key \"" + key + "\" in [" + section.name + "]";
        return false;
    }
    if (section.given & bit) {
        *problem = key + " of [" + section.name + "] is given twice";
        return false;
    }
    section.given |= bit;
    JoystickAxis& axis = *section.axis;
    bool good = true;
    switch (bit) {
    case KEY_AXIS: good = ParseWhole(value, 0, MAX_AXIS_INDEX, &axis.axis); break;
    case KEY_MINIMUM: good = ParseWhole(value, AXIS_READING_MIN, AXIS_READING_MAX, &axis.minimum); break;
    case KEY_REST: good = ParseWhole(value, AXIS_READING_MIN, AXIS_READING_MAX, &axis.rest); break;
    case KEY_MAXIMUM: good = ParseWhole(value, AXIS_READING_MIN, AXIS_READING_MAX, &axis.maximum); break;
    case KEY_REVERSED: good = ParseYesNo(value, &axis.reversed); break;
    }
    if (good)
        return true;
    if (bit == KEY_REVERSED)
        *problem = "reversed must be yes or no, not \"" + value + "\"";
    else if (bit == KEY_AXIS)
        *problem = "axis must be a whole number from 0 to " + std::to_string(MAX_AXIS_INDEX);
    else
        *problem = key + " must be a whole number from -32768 to 32767";
    return false;
}

static bool CheckTravel(const AxisSection& section, std::string* problem)
{
    const JoystickAxis& axis = *section.axis;
    if (section.given != KEY_ALL) {
        *problem = std::string("[") + section.name + "] needs axis, minimum, rest, maximum and reversed";
        return false;
    }
    if (axis.rest - axis.minimum < MIN_SIDE_TRAVEL || axis.maximum - axis.rest < MIN_SIDE_TRAVEL) {
        *problem = std::string("[") + section.name + "] needs minimum < rest < maximum, each at least " +
                   std::to_string(MIN_SIDE_TRAVEL) + " apart";
        return false;
    }
    return true;
}

static bool ParseSetup(FILE* file, JoystickSetup* setup, std::string* problem)
{
    AxisSection sections[] = {{"aileron", &setup->aileron, 0}, {"elevator", &setup->elevator, 0}};
    AxisSection* current = nullptr;
    bool deviceGiven = false;
    char buffer[MAX_LINE + 2];
    for (int lineNumber = 1; fgets(buffer, sizeof buffer, file); lineNumber++) {
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        size_t length = strlen(buffer);
        if (length == sizeof buffer - 1 && buffer[length - 1] != '\n') {
            *problem = where + "too long";
            return false;
        }
        std::string line = Trim(buffer);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            current = nullptr;
            for (AxisSection& section : sections)
                if (line == std::string("[") + section.name + "]")
                    current = &section;
            if (!current) {
                *problem = where + "unknown section " + line + " (only [aileron] and [elevator])";
                return false;
            }
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            *problem = where + "expected key = value";
            return false;
        }
        std::string key = Trim(line.substr(0, equals));
        std::string value = Trim(line.substr(equals + 1));
        if (!current) {
            if (key != "device" || deviceGiven || value.empty()) {
                *problem = where + "before [aileron] only one non-empty device = name may stand";
                return false;
            }
            setup->device = value;
            deviceGiven = true;
            continue;
        }
        if (!ReadAxisKey(*current, key, value, problem)) {
            *problem = where + *problem;
            return false;
        }
    }
    if (!deviceGiven) {
        *problem = "no device = name";
        return false;
    }
    for (const AxisSection& section : sections)
        if (!CheckTravel(section, problem))
            return false;
    if (setup->aileron.axis == setup->elevator.axis) {
        *problem = "aileron and elevator are on the same axis";
        return false;
    }
    return true;
}

SetupReadResult ReadJoystickSetup(const std::string& path, JoystickSetup* setup, std::string* problem)
{
    if (path.empty())
        return SETUP_MISSING;
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return errno == ENOENT ? SETUP_MISSING : (*problem = strerror(errno), SETUP_DAMAGED);
    JoystickSetup read = DefaultJoystickSetup();
    bool good = ParseSetup(file, &read, problem);
    fclose(file);
    if (!good)
        return SETUP_DAMAGED;
    *setup = read;
    return SETUP_READ;
}

// mkdir -p for the folders above the file.
static bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

static void WriteAxis(FILE* file, const char* name, const JoystickAxis& axis)
{
    fprintf(file, "\n[%s]\naxis = %d\nminimum = %d\nrest = %d\nmaximum = %d\nreversed = %s\n", name, axis.axis,
            axis.minimum, axis.rest, axis.maximum, axis.reversed ? "yes" : "no");
}

bool WriteJoystickSetup(const std::string& path, const JoystickSetup& setup)
{
    if (path.empty() || !MakeFolders(path))
        return false;
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    fputs("# Zephyr's joystick setup, written by zephyr --calibrate. You may edit it.\n"
          "# It applies only to the joystick named here; any other flies with axes\n"
          "# 0 and 1 over their full range.\n"
          "# axis: the axis number that zephyr --joysticks shows. minimum, maximum:\n"
          "# the readings (-32768 to 32767) at the ends of the stick's travel; rest:\n"
          "# the reading with the stick let go. reversed = yes when stick right\n"
          "# (aileron) or stick back (elevator) reads below the rest.\n",
          file);
    fprintf(file, "device = %s\n", setup.device.c_str());
    WriteAxis(file, "aileron", setup.aileron);
    WriteAxis(file, "elevator", setup.elevator);
    return fclose(file) == 0;
}
