// What the reader and the writer of joystick.ini share, so that whatever is
// written reads back the same: one table of the keys of a stick's section,
// one of the sticks, and one quoting rule for the device name. A new key is a
// row of AXIS_KEYS, a new stick a row of SECTIONS. Nothing outside
// joystick_setup/ includes this.
#pragma once

#include <cstddef>
#include <string>

#include "joystick_setup/joystick_setup.h"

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
const size_t AXIS_KEY_COUNT = 7;
extern const AxisKey AXIS_KEYS[AXIS_KEY_COUNT];

// A stick: a section of its axis keys.
struct SetupSection {
    const char* name;
    JoystickAxis JoystickSetup::*axis;
    bool centred;               // springs back to a rest: the centred keys are its own
    bool JoystickSetup::*given; // an optional section: whether the file has it
    bool forPad;                // a game pad's file may have it
};
// In the order the writer gives them.
const size_t SECTION_COUNT = 3;
extern const SetupSection SECTIONS[SECTION_COUNT];

// Whether the key belongs in section (an index of SECTIONS).
bool KeyOfSection(const AxisKey& key, size_t section);

// The one way a name is written: in double quotes, a backslash before a quote
// or a backslash, and every control byte as \xHH, so that any name (blanks at
// its ends, quotes, an empty one) keeps to its line and reads back the same.
std::string QuoteName(const std::string& name);
// The reverse of QuoteName. A value without quotes, as a pilot may write it,
// is the name as it stands. False for a quote that does not close at the end
// or a backslash that starts none of the escapes.
bool UnquoteName(const std::string& value, std::string* name);
