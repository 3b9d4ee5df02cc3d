// The user's own small text files (the preferences, the joystick setup, a
// game pad's mappings): where they live, opened by the regular-file rule,
// saved whole or not at all. Shared by the core, the backend and the joystick
// tools.
#pragma once

#include <cstdio>
#include <string>

// $XDG_CONFIG_HOME/zephyr/fileName, else ~/.config/zephyr/fileName; empty
// when neither variable is set (an XDG_CONFIG_HOME that is not absolute is
// ignored, as the convention says).
std::string UserConfigPath(const char* fileName);

// A line of such a file without the blanks at its ends.
std::string TrimBlanks(const std::string& text);

enum TextFileOpened { TEXT_FILE_OPENED, TEXT_FILE_MISSING, TEXT_FILE_UNREADABLE };
// Opens the file at path for reading as OpenRegularFile does. On
// TEXT_FILE_UNREADABLE *problem says why ("not a regular file", or the
// system's reason); *file is set only on TEXT_FILE_OPENED.
TextFileOpened OpenTextFile(const std::string& path, FILE** file, std::string* problem);

// Writes text as the whole of the file at path, making the folders above it
// private to the user; false, with errno set and the old file left as it was,
// when it cannot.
bool SaveTextFile(const std::string& path, const std::string& text);
