// joystick.ini as a pilot might write it, and edits of it, shared by the
// tests of the file format and of the backend that flies with it.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline const char* const GOOD_FILE =
    "# written by hand\r\n"
    "device = Bench Transmitter\r\n"
    "\r\n"
    "[aileron]\r\n"
    "  axis = 2\r\n"
    "minimum=-20000\r\n"
    "rest = 1000\r\n"
    "maximum = 22000\r\n"
    "reversed = yes\r\n"
    "; the elevator\r\n"
    "[elevator]\r\n"
    "axis = 0\r\n"
    "minimum = -30000\r\n"
    "rest = -500\r\n"
    "maximum = 31000\r\n"
    "reversed = no\r\n";

inline const char* const PAD_FILE =
    "device = \"Bench Pad\"\n"
    "mode = 1\n";

inline std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
