// The user's own small text files (the preferences, the joystick setup):
// opened by the regular-file rule, saved whole or not at all. Shared by the
// core and the joystick tools.
#pragma once

#include <cstdio>
#include <string>

enum TextFileOpened { TEXT_FILE_OPENED, TEXT_FILE_MISSING, TEXT_FILE_UNREADABLE };
// Opens the file at path for reading as OpenRegularFile does. On
// TEXT_FILE_UNREADABLE *problem says why ("not a regular file", or the
// system's reason); *file is set only on TEXT_FILE_OPENED.
TextFileOpened OpenTextFile(const std::string& path, FILE** file, std::string* problem);

// Writes text as the whole of the file at path, making the folders above it
// private to the user; false, with errno set and the old file left as it was,
// when it cannot.
bool SaveTextFile(const std::string& path, const std::string& text);
