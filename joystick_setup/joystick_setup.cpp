// joystick.ini: a small commented text file that --calibrate writes and a
// pilot may edit, read once at start-up. A transmitter's file calibrates its
// sticks; a game pad's keeps only its mode and its rates and expo, because its
// mapping already says where its sticks are and how far they go. Reader and writer share one table
// of the keys of a stick's section and one quoting rule for the device name,
// so that whatever is written reads back the same: a new key is a row of
// AXIS_KEYS, a new stick a row of SECTIONS.
#include "joystick_setup/joystick_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "platform/posix/files.h"

static const int MAX_AXIS_INDEX = 255;
// Long enough for the device line of the longest name with every byte escaped.
static const size_t MAX_LINE = sizeof "device = \"\"" + 4 * MAX_DEVICE_NAME;
// A setup is a few hundred bytes: anything much larger is no setup, and
// reading it through would only hold up the start.
static const size_t MAX_FILE_BYTES = 64 * 1024;

// A key of a stick's section: a whole number within its range, or yes/no.
struct AxisKey {
    const char* name;
    int JoystickAxis::*number; // none for a yes/no key
    int low, high;             // the number's range
    bool JoystickAxis::*flag;  // a yes/no key
    bool centred;              // only for a stick that springs back to its rest
    bool optional;             // files from before the key leave it out: the default stands
    bool forPad;               // a game pad's section takes it too
};
// In the order the writer gives them; every one that is not optional must be given.
static const AxisKey AXIS_KEYS[] = {
    {"axis", &JoystickAxis::axis, 0, MAX_AXIS_INDEX, nullptr, false, false, false},
    {"minimum", &JoystickAxis::minimum, AXIS_READING_MIN, AXIS_READING_MAX, nullptr, false, false, false},
    {"rest", &JoystickAxis::rest, AXIS_READING_MIN, AXIS_READING_MAX, nullptr, true, false, false},
    {"maximum", &JoystickAxis::maximum, AXIS_READING_MIN, AXIS_READING_MAX, nullptr, false, false, false},
    {"reversed", nullptr, 0, 0, &JoystickAxis::reversed, false, false, false},
    {"rate", &JoystickAxis::rate, RATE_MIN, RATE_MAX, nullptr, true, true, true},
    {"expo", &JoystickAxis::expo, EXPO_MIN, EXPO_MAX, nullptr, true, true, true},
};
static const size_t AXIS_KEY_COUNT = sizeof AXIS_KEYS / sizeof AXIS_KEYS[0];

// The sticks, each a section of its axis keys, in the order the writer gives them.
static const struct {
    const char* name;
    JoystickAxis JoystickSetup::*axis;
    bool centred;                     // springs back to a rest: the centred keys are its own
    bool JoystickSetup::*given;       // an optional section: whether the file has it
    bool forPad;                      // a game pad's file may have it
} SECTIONS[] = {{"aileron", &JoystickSetup::aileron, true, nullptr, true},
                {"elevator", &JoystickSetup::elevator, true, nullptr, true},
                {"throttle", &JoystickSetup::throttle, false, &JoystickSetup::hasThrottle, false}};
static const size_t SECTION_COUNT = sizeof SECTIONS / sizeof SECTIONS[0];

static bool KeyOfSection(const AxisKey& key, size_t section) { return !key.centred || SECTIONS[section].centred; }

JoystickSetup DefaultJoystickSetup()
{
    JoystickSetup setup;
    setup.padMode = 0;
    setup.aileron = {0, AXIS_READING_MIN, 0, AXIS_READING_MAX, false, RATE_MAX, EXPO_MIN};
    setup.elevator = {1, AXIS_READING_MIN, 0, AXIS_READING_MAX, false, RATE_MAX, EXPO_MIN};
    setup.hasThrottle = false;
    setup.throttle = {2, AXIS_READING_MIN, 0, AXIS_READING_MAX, false, RATE_MAX, EXPO_MIN};
    return setup;
}

JoystickSetup PadSetup(int mode)
{
    JoystickSetup setup = DefaultJoystickSetup();
    setup.padMode = mode;
    setup.aileron.axis = PAD_RIGHT_X;
    setup.elevator.axis = mode == 1 ? PAD_LEFT_Y : PAD_RIGHT_Y;
    setup.hasThrottle = true;
    setup.throttle.axis = mode == 1 ? PAD_RIGHT_Y : PAD_LEFT_Y;
    return setup;
}

std::string JoystickSetupPath() { return UserConfigPath("joystick.ini"); }

std::string PadMappingsPath() { return UserConfigPath("gamecontrollerdb.txt"); }

int ChooseFlownJoystick(const std::vector<std::string>& attached, const std::string& setupDevice, bool haveSetup)
{
    for (size_t index = 0; haveSetup && index < attached.size(); index++)
        if (attached[index] == setupDevice)
            return (int)index;
    return attached.empty() ? -1 : 0;
}

JoystickSetup SetupForDevice(const std::string& name, bool gamePad, const JoystickSetup* file, std::string* note)
{
    note->clear();
    bool forThis = file && file->device == name;
    if (forThis && file->padMode && !gamePad)
        *note = "joystick.ini sets \"" + name + "\" up as a game pad, and SDL has no game-pad mapping for it";
    else if (forThis)
        return *file;
    else if (file)
        *note = "joystick.ini is for \"" + file->device + "\", not \"" + name + "\"";
    return gamePad ? PadSetup(PAD_MODE_DEFAULT) : DefaultJoystickSetup();
}

std::string DescribeControls(const JoystickSetup& setup)
{
    if (setup.padMode == 1)
        return "right stick aileron and throttle, left stick elevator";
    if (setup.padMode)
        return "right stick aileron and elevator, left stick throttle";
    std::string controls = "aileron on axis " + std::to_string(setup.aileron.axis) + ", elevator on axis " +
                           std::to_string(setup.elevator.axis);
    if (setup.hasThrottle)
        return controls + ", throttle on axis " + std::to_string(setup.throttle.axis);
    return controls + ", throttle on keys 1 to 5";
}

// ---- The device name's quoting --------------------------------------------

// The one way a name is written: in double quotes, a backslash before a quote
// or a backslash, and every control byte as \xHH, so that any name (blanks at
// its ends, quotes, an empty one) keeps to its line and reads back the same.
static std::string QuoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += (char)c;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[5];
            snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else
            quoted += (char)c;
    }
    return quoted + "\"";
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The reverse of QuoteName. A value without quotes, as a pilot may write it,
// is the name as it stands. False for a quote that does not close at the end
// or a backslash that starts none of the escapes.
static bool UnquoteName(const std::string& value, std::string* name)
{
    if (value.empty() || value[0] != '"') {
        *name = value;
        return true;
    }
    name->clear();
    for (size_t at = 1; at < value.size(); at++) {
        char c = value[at];
        if (c == '"')
            return at == value.size() - 1;
        if (c != '\\') {
            *name += c;
            continue;
        }
        char next = at + 1 < value.size() ? value[at + 1] : '\0';
        if (next == '"' || next == '\\') {
            *name += next;
            at++;
        } else if (next == 'x' && at + 3 < value.size() && HexDigit(value[at + 2]) >= 0 &&
                   HexDigit(value[at + 3]) >= 0) {
            *name += (char)(HexDigit(value[at + 2]) * 16 + HexDigit(value[at + 3]));
            at += 3;
        } else
            return false;
    }
    return false;
}

// ---- Reading ----------------------------------------------------------------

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

struct SectionRead {
    size_t index; // in SECTIONS
    const char* name;
    JoystickAxis* axis;
    bool seen; // its [name] line was read
    bool given[AXIS_KEY_COUNT];
};

// One "key = value" line inside a section; the problem without its line number.
static bool ReadAxisKey(SectionRead& section, bool pad, const std::string& key, const std::string& value,
                        std::string* problem)
{
    size_t index = 0;
    while (index < AXIS_KEY_COUNT && (key != AXIS_KEYS[index].name || !KeyOfSection(AXIS_KEYS[index], section.index)))
        index++;
    if (index == AXIS_KEY_COUNT) {
        *problem = "unknown key \"" + key + "\" in [" + section.name + "]";
        return false;
    }
    if (pad && !AXIS_KEYS[index].forPad) {
        *problem = std::string("a game pad's [") + section.name + "] takes only rate and expo: its mapping gives " +
                   key;
        return false;
    }
    if (section.given[index]) {
        *problem = key + " of [" + section.name + "] is given twice";
        return false;
    }
    section.given[index] = true;
    const AxisKey& known = AXIS_KEYS[index];
    if (known.flag) {
        if (ParseYesNo(value, &(section.axis->*known.flag)))
            return true;
        *problem = key + " must be yes or no, not \"" + value + "\"";
        return false;
    }
    if (ParseWhole(value, known.low, known.high, &(section.axis->*known.number)))
        return true;
    *problem = key + " must be a whole number from " + std::to_string(known.low) + " to " +
               std::to_string(known.high);
    return false;
}

static bool CheckTravel(const SectionRead& section, std::string* problem)
{
    std::vector<const char*> needed;
    bool missing = false;
    for (size_t index = 0; index < AXIS_KEY_COUNT; index++)
        if (KeyOfSection(AXIS_KEYS[index], section.index) && !AXIS_KEYS[index].optional) {
            needed.push_back(AXIS_KEYS[index].name);
            missing = missing || !section.given[index];
        }
    if (missing) {
        std::string keys;
        for (size_t index = 0; index < needed.size(); index++)
            keys += std::string(index == 0 ? "" : index + 1 < needed.size() ? ", " : " and ") + needed[index];
        *problem = std::string("[") + section.name + "] needs " + keys;
        return false;
    }
    const JoystickAxis& axis = *section.axis;
    if (!SECTIONS[section.index].centred) {
        if (axis.maximum - axis.minimum < MIN_SIDE_TRAVEL) {
            *problem = std::string("[") + section.name + "] needs minimum < maximum, at least " +
                       std::to_string(MIN_SIDE_TRAVEL) + " apart";
            return false;
        }
        return true;
    }
    if (axis.rest - axis.minimum < MIN_SIDE_TRAVEL || axis.maximum - axis.rest < MIN_SIDE_TRAVEL) {
        *problem = std::string("[") + section.name + "] needs minimum < rest < maximum, each at least " +
                   std::to_string(MIN_SIDE_TRAVEL) + " apart";
        return false;
    }
    return true;
}

// A game pad's mode line, which stands before the first section.
static bool ReadMode(const std::string& value, int* mode, std::string* problem)
{
    if (*mode) {
        *problem = "mode is given twice";
        return false;
    }
    if (value == "1" || value == "2") {
        *mode = value[0] - '0';
        return true;
    }
    *problem = "mode must be 1 or 2, not \"" + value + "\"";
    return false;
}

// The device line, which stands before the first section.
static bool ReadDevice(const std::string& key, const std::string& value, bool* deviceGiven, std::string* device,
                       std::string* problem)
{
    if (key != "device" || *deviceGiven) {
        *problem = "before [" + std::string(SECTIONS[0].name) +
                   "] only one device = name and, for a game pad, one mode = 1 or 2 may stand";
        return false;
    }
    if (value.empty()) {
        *problem = "device = needs a name (\"\" for a joystick without one)";
        return false;
    }
    if (!UnquoteName(value, device)) {
        *problem = "device = needs a name in double quotes, with \\\" for a quote and \\\\ for a backslash";
        return false;
    }
    if (device->size() > MAX_DEVICE_NAME) {
        *problem = "the device name is longer than " + std::to_string(MAX_DEVICE_NAME) + " bytes";
        return false;
    }
    *deviceGiven = true;
    return true;
}

static bool ParseSetup(const std::string& text, JoystickSetup* setup, std::string* problem)
{
    std::vector<SettingLine> lines;
    if (!ReadSettingLines(text, MAX_LINE, "#;", &lines, problem))
        return false;
    SectionRead sections[SECTION_COUNT] = {};
    for (size_t index = 0; index < SECTION_COUNT; index++)
        sections[index] = {index, SECTIONS[index].name, &(setup->*SECTIONS[index].axis), false, {}};
    SectionRead* current = nullptr;
    bool deviceGiven = false;
    for (const SettingLine& setting : lines) {
        std::string where = "line " + std::to_string(setting.number) + ": ";
        const std::string& line = setting.text;
        if (line[0] == '[') {
            current = nullptr;
            for (SectionRead& section : sections)
                if (line == std::string("[") + section.name + "]")
                    current = &section;
            if (!current) {
                *problem = where + "unknown section " + line + " (only [aileron], [elevator] and [throttle])";
                return false;
            }
            if (current->seen) {
                *problem = where + line + " is given twice";
                return false;
            }
            if (setup->padMode && !SECTIONS[current->index].forPad) {
                *problem = where + "a game pad's file has no " + line + ": its mode says which stick it is";
                return false;
            }
            current->seen = true;
            continue;
        }
        if (!setting.hasEquals) {
            *problem = where + "expected key = value";
            return false;
        }
        const std::string& key = setting.key;
        const std::string& value = setting.value;
        bool good = current            ? ReadAxisKey(*current, setup->padMode != 0, key, value, problem)
                    : key == "mode" ? ReadMode(value, &setup->padMode, problem)
                                    : ReadDevice(key, value, &deviceGiven, &setup->device, problem);
        if (!good) {
            *problem = where + *problem;
            return false;
        }
    }
    if (!deviceGiven) {
        *problem = "no device = name";
        return false;
    }
    // A pad's sections only soften its sticks; its mapping places them.
    if (setup->padMode) {
        JoystickSetup pad = PadSetup(setup->padMode);
        pad.device = setup->device;
        for (JoystickAxis JoystickSetup::*stick : {&JoystickSetup::aileron, &JoystickSetup::elevator}) {
            JoystickAxis& axis = pad.*stick;
            axis.rate = (setup->*stick).rate;
            axis.expo = (setup->*stick).expo;
        }
        *setup = pad;
        return true;
    }
    for (const SectionRead& section : sections) {
        bool optional = SECTIONS[section.index].given != nullptr;
        if (optional)
            setup->*SECTIONS[section.index].given = section.seen;
        if ((section.seen || !optional) && !CheckTravel(section, problem))
            return false;
    }
    if (setup->aileron.axis == setup->elevator.axis) {
        *problem = "aileron and elevator are on the same axis";
        return false;
    }
    if (setup->hasThrottle &&
        (setup->throttle.axis == setup->aileron.axis || setup->throttle.axis == setup->elevator.axis)) {
        *problem = "the throttle shares an axis with the aileron or the elevator";
        return false;
    }
    return true;
}

SetupReadResult ReadJoystickSetup(const std::string& path, JoystickSetup* setup, std::string* problem)
{
    if (path.empty())
        return SETUP_MISSING;
    std::string text;
    FileRead read = ReadCappedFile(path, MAX_FILE_BYTES, &text, problem);
    if (read == FILE_MISSING)
        return SETUP_MISSING;
    if (read == FILE_TOO_LARGE)
        *problem = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KB, which no joystick setup is";
    JoystickSetup parsed = DefaultJoystickSetup();
    if (read != FILE_READ || !ParseSetup(text, &parsed, problem))
        return SETUP_DAMAGED;
    *setup = parsed;
    return SETUP_READ;
}

// ---- Writing ----------------------------------------------------------------

static const char* const PAD_FILE_COMMENT =
    "# Zephyr's game pad setup, written by zephyr --calibrate. You may edit it.\n"
    "# It applies only to the game pad named here (its name as zephyr --joysticks\n"
    "# shows it, in double quotes; \\\" for a quote, \\\\ for a backslash).\n"
    "# mode = 2: the right stick steers (aileron and elevator) and the left stick's\n"
    "# up and down moves the throttle. mode = 1: the right stick's left and right\n"
    "# is the aileron, its up and down the throttle; the left stick's up and down\n"
    "# is the elevator. Pushed up, the throttle stick opens the throttle, pulled\n"
    "# down it closes it, and let go it leaves the throttle where it is.\n"
    "# rate: the share in percent (25 to 100) of the full input that the full\n"
    "# stick gives. expo: 0 to 100 percent, a softer centre with the same ends\n"
    "# (30 gives 72 % of the plain input at a quarter stick).\n";

static const char* const TRANSMITTER_FILE_COMMENT =
    "# Zephyr's joystick setup, written by zephyr --calibrate. You may edit it.\n"
    "# It applies only to the joystick named here (its name as zephyr --joysticks\n"
    "# shows it, in double quotes; \\\" for a quote, \\\\ for a backslash); any\n"
    "# other joystick flies with axes 0 and 1 over their full range, and a game\n"
    "# pad with its right stick.\n"
    "# axis: the axis number that zephyr --joysticks shows. minimum, maximum:\n"
    "# the readings (-32768 to 32767) at the ends of the stick's travel; rest:\n"
    "# the reading with the stick let go. reversed = yes when stick right\n"
    "# (aileron) or stick back (elevator) reads below the rest.\n"
    "# rate: the share in percent (25 to 100) of the full input that the full\n"
    "# stick gives. expo: 0 to 100 percent, a softer centre with the same ends\n"
    "# (30 gives 72 % of the plain input at a quarter stick).\n"
    "# [throttle], when there is a throttle stick: reversed = yes when full\n"
    "# throttle reads below idle.\n";

static std::string SetupText(const JoystickSetup& setup)
{
    bool pad = setup.padMode != 0;
    std::string text = pad ? PAD_FILE_COMMENT : TRANSMITTER_FILE_COMMENT;
    text += "device = " + QuoteName(setup.device) + "\n";
    if (pad)
        text += "mode = " + std::to_string(setup.padMode) + "\n";
    for (size_t index = 0; index < SECTION_COUNT; index++) {
        const auto& section = SECTIONS[index];
        if ((section.given && !(setup.*section.given)) || (pad && !section.forPad))
            continue;
        const JoystickAxis& axis = setup.*section.axis;
        text += std::string("\n[") + section.name + "]\n";
        for (const AxisKey& key : AXIS_KEYS)
            if (KeyOfSection(key, index) && (key.forPad || !pad))
                text += std::string(key.name) + " = " +
                        (key.flag ? (axis.*key.flag ? "yes" : "no") : std::to_string(axis.*key.number)) + "\n";
    }
    return text;
}

bool WriteJoystickSetup(const std::string& path, const JoystickSetup& setup)
{
    if (path.empty() || setup.device.size() > MAX_DEVICE_NAME)
        return false;
    std::string text = SetupText(setup);
    return SaveWholeFile(path, text.data(), text.size(), REPLACE_FILE);
}
