// joystick.ini's format as the reader and the writer both hold it: the keys
// of a stick's section, the sticks, and the quoting of the device name.
#include "joystick_setup/setup_file_local.h"

#include <cstdio>

// Describes the file as two tables of pointers to members, so that code can walk the rows instead
// of naming each field. KeyOfSection joins the tables, telling which key rows apply to a given
// section row. QuoteName and UnquoteName are a pair: an escape added to one must be understood by
// the other.
static const int MAX_AXIS_INDEX = 255;

// The bounds are left to the rows, so that a count in the header that differs
// from them does not compile.
const AxisKey AXIS_KEYS[] = {
    {"axis", &JoystickAxis::axis, 0, MAX_AXIS_INDEX, nullptr, false, false, false},
    {"minimum", &JoystickAxis::minimum, AXIS_READING_MIN, AXIS_READING_MAX, nullptr, false, false, false},
    {"rest", &JoystickAxis::rest, AXIS_READING_MIN, AXIS_READING_MAX, nullptr, true, false, false},
    {"maximum", &JoystickAxis::maximum, AXIS_READING_MIN, AXIS_READING_MAX, nullptr, false, false, false},
    {"reversed", nullptr, 0, 0, &JoystickAxis::reversed, false, false, false},
    {"rate", &JoystickAxis::rate, RATE_MIN, RATE_MAX, nullptr, true, true, true},
    {"expo", &JoystickAxis::expo, EXPO_MIN, EXPO_MAX, nullptr, true, true, true},
};

// A null given pointer makes a section required; the throttle's points at hasThrottle, which the
// reader sets from whether the section was seen.
const SetupSection SECTIONS[] = {
    {"aileron", &JoystickSetup::aileron, true, nullptr, true},
    {"elevator", &JoystickSetup::elevator, true, nullptr, true},
    {"throttle", &JoystickSetup::throttle, false, &JoystickSetup::hasThrottle, false},
};

// For the throttle this leaves axis, minimum, maximum and reversed.
bool KeyOfSection(const AxisKey& key, size_t section) { return !key.centred || SECTIONS[section].centred; }

std::string QuoteName(const std::string& name)
{
    std::string quoted = "\"";
    // Unsigned, because a signed char from 0x80 up would be negative, pass the < 0x20 test and be
    // escaped; so UTF-8 names stay readable.
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += (char)c;
        } else if (c < 0x20 || c == 0x7F) {
            // Holds a backslash, x, two digits and the terminator: a newline becomes \x0A.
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

bool UnquoteName(const std::string& value, std::string* name)
{
    if (value.empty() || value[0] != '"') {
        *name = value;
        return true;
    }
    name->clear();
    for (size_t at = 1; at < value.size(); at++) {
        char c = value[at];
        // The first unescaped quote must be the last character, so "a"b is refused.
        if (c == '"')
            return at == value.size() - 1;
        if (c != '\\') {
            *name += c;
            continue;
        }
        // A backslash at the very end gets '\0' here, which matches no escape and so fails.
        char next = at + 1 < value.size() ? value[at + 1] : '\0';
        if (next == '"' || next == '\\') {
            *name += next;
            at++;
        } else if (next == 'x' && at + 3 < value.size() && HexDigit(value[at + 2]) >= 0 &&
                   HexDigit(value[at + 3]) >= 0) {
            *name += (char)(HexDigit(value[at + 2]) * 16 + HexDigit(value[at + 3]));
            // Skips x and both digits, and the loop's own step passes the backslash: \x41 gives 4
            // * 16 + 1 = 65, an A.
            at += 3;
        } else
            return false;
    }
    return false;
}
