// Reading joystick.ini: a small commented text file that --calibrate writes
// and a pilot may edit, read once at start-up. A transmitter's file
// calibrates its sticks; a game pad's keeps only its mode and its rates and
// expo, because its mapping already says where its sticks are and how far
// they go.
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "joystick_setup/setup_file_local.h"
#include "platform/posix/files.h"

// Long enough for the device line of the longest name with every byte escaped.
static const size_t MAX_LINE = sizeof "device = \"\"" + 4 * MAX_DEVICE_NAME;
// A setup is a few hundred bytes: anything much larger is no setup, and
// reading it through would only hold up the start.
static const size_t MAX_FILE_BYTES = 64 * 1024;

static bool ParseWhole(const std::string& text, int low, int high, int* value)
{
    // strtol would give 0 for an empty text with *end at the terminator, and the missing number
    // would pass as zero.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    // Base 10 keeps "010" as ten. The number stays a long until its range is checked, so the cast
    // to int cannot cut it short.
    long number = strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high)
        return false;
    *value = (int)number;
    return true;
}

// Takes lower case only, and leaves *value alone when the text is none of the four words.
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

// The reader's progress through one stick's section. axis points into the setup being parsed, so
// values land there directly and that setup must stay in place while this is in use.
struct SectionRead {
    size_t index; // in SECTIONS
    const char* name;
    JoystickAxis* axis;
    bool seen; // its [name] line was read
    // Indexed like AXIS_KEYS; it catches a key given twice and, at the end, a required one never
    // given.
    bool given[AXIS_KEY_COUNT];
};

// One "key = value" line inside a section; the problem without its line number.
static bool ReadAxisKey(SectionRead& section, bool pad, const std::string& key, const std::string& value,
                        std::string* problem)
{
    size_t index = 0;
    // A key that exists but does not belong to this section counts as unknown, such as rest in
    // [throttle].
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
    // A row has either a flag or a number pointer, so this test decides which of the two may be
    // followed.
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

// Runs once all lines are read, because the ends and the rest may come in any order and can only
// be compared when all are known.
static bool CheckTravel(const SectionRead& section, std::string* problem)
{
    std::vector<const char*> needed;
    bool missing = false;
    // Collects every required name, not just the missing ones, so that the message can list the
    // full set the section needs.
    for (size_t index = 0; index < AXIS_KEY_COUNT; index++)
        if (KeyOfSection(AXIS_KEYS[index], section.index) && !AXIS_KEYS[index].optional) {
            needed.push_back(AXIS_KEYS[index].name);
            missing = missing || !section.given[index];
        }
    if (missing) {
        std::string keys;
        // Nothing goes before the first name, " and " before the last and a comma before the
        // others: "axis, minimum, maximum and reversed" for the throttle.
        for (size_t index = 0; index < needed.size(); index++)
            keys += std::string(index == 0 ? "" : index + 1 < needed.size() ? ", " : " and ") + needed[index];
        *problem = std::string("[") + section.name + "] needs " + keys;
        return false;
    }
    const JoystickAxis& axis = *section.axis;
    if (!SECTIONS[section.index].centred) {
        // A throttle has no rest, so only the whole travel counts. A minimum above the maximum
        // gives a negative difference and fails too. Readings were held to their range, so the
        // difference is at most 65535 and fits an int.
        if (axis.maximum - axis.minimum < MIN_SIDE_TRAVEL) {
            *problem = std::string("[") + section.name + "] needs minimum < maximum, at least " +
                       std::to_string(MIN_SIDE_TRAVEL) + " apart";
            return false;
        }
        return true;
    }
    // Each side is measured on its own: with rest 1000, a minimum of -3096 is exactly 4096 away
    // and passes, while -3095 fails however far the other side goes.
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
    // 0 means no mode line has been read yet, which works because 0 is not accepted as a mode.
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
    // ParseSetup sends every key but mode here while no section is open, so this also refuses a
    // misplaced axis key, such as a rate above the first section.
    if (key != "device" || *deviceGiven) {
        *problem = "before [" + std::string(SECTIONS[0].name) +
                   "] only one device = name and, for a game pad, one mode = 1 or 2 may stand";
        return false;
    }
    // Tested on the raw value: nothing after the equals sign is refused, but a pair of quotes
    // passes and names a joystick without a name.
    if (value.empty()) {
        *problem = "device = needs a name (\"\" for a joystick without one)";
        return false;
    }
    if (!UnquoteName(value, device)) {
        *problem = "device = needs a name in double quotes, with \\\" for a quote and \\\\ for a backslash";
        return false;
    }
    // Measured after unquoting, so an escape such as \x0A counts as one byte, not four.
    if (device->size() > MAX_DEVICE_NAME) {
        *problem = "the device name is longer than " + std::to_string(MAX_DEVICE_NAME) + " bytes";
        return false;
    }
    *deviceGiven = true;
    return true;
}

// Expects *setup to hold the defaults, which stand for whatever optional keys the file omits. The
// lines are taken in one pass, and checks that need several values follow it. On failure *setup
// may be half filled.
static bool ParseSetup(const std::string& text, JoystickSetup* setup, std::string* problem)
{
    std::vector<SettingLine> lines;
    if (!ReadSettingLines(text, MAX_LINE, "#;", &lines, problem))
        return false;
    SectionRead sections[SECTION_COUNT] = {};
    for (size_t index = 0; index < SECTION_COUNT; index++)
        sections[index] = {index, SECTIONS[index].name, &(setup->*SECTIONS[index].axis), false, {}};
    // Null until the first section line. After that it always points at a section, since an
    // unknown one ends the reading, so mode and device lines can only be taken at the top.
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
            // The mode is already known here, as it is only read above the sections. The throttle
            // is the one section this refuses.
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
        // The open section is asked first, so a mode line inside one is reported as an unknown key
        // of that section.
        bool good = current            ? ReadAxisKey(*current, setup->padMode != 0, key, value, problem)
                    : key == "mode" ? ReadMode(value, &setup->padMode, problem)
                                    : ReadDevice(key, value, &deviceGiven, &setup->device, problem);
        // The helpers word the problem without its place; the line number is put in front here for
        // all of them.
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
        // Built afresh so that the axes, travel and throttle come from the mode. Only the device
        // name and the two sticks' rate and expo are carried over; a section the file leaves out
        // still holds rate 100 and expo 0.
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
    // An absent throttle section just clears hasThrottle and skips the travel check. An absent
    // aileron or elevator is still checked, and fails there with the list of keys it needs.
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
    // Without the hasThrottle test, the unused default throttle on axis 2 would clash with a
    // steering stick set to axis 2.
    if (setup->hasThrottle &&
        (setup->throttle.axis == setup->aileron.axis || setup->throttle.axis == setup->elevator.axis)) {
        *problem = "the throttle shares an axis with the aileron or the elevator";
        return false;
    }
    return true;
}

SetupReadResult ReadJoystickSetup(const std::string& path, JoystickSetup* setup, std::string* problem)
{
    // An empty path means there is no configuration folder, which is treated like a file that does
    // not exist.
    if (path.empty())
        return SETUP_MISSING;
    std::string text;
    FileRead read = ReadCappedFile(path, MAX_FILE_BYTES, &text, problem);
    if (read == FILE_MISSING)
        return SETUP_MISSING;
    if (read == FILE_TOO_LARGE)
        *problem = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KB, which no joystick setup is";
    // Parsed into a local copy, so a file that fails halfway leaves the caller's setup untouched.
    JoystickSetup parsed = DefaultJoystickSetup();
    // The order matters: the text is parsed only after a complete read, and any other result
    // counts as damaged.
    if (read != FILE_READ || !ParseSetup(text, &parsed, problem))
        return SETUP_DAMAGED;
    *setup = parsed;
    return SETUP_READ;
}
