// The pilot's remembered choices: zephyr.conf under $XDG_CONFIG_HOME/zephyr
// (else ~/.config/zephyr), a short commented text file the program writes
// whole whenever a remembered aid is switched, and a pilot may edit.
#pragma once

#include <string>

struct AidChoices;

// The file's path in the user's configuration folder; empty when there is none.
std::string PreferencesPath();

// At start-up, into g_aids and g_soundChosen (which also turns g_soundOn off).
// A missing file leaves every aid off and the sound on; a damaged one is
// named in one line on standard error and does the same.
void ReadPreferences();
// The remembered choices of g_aids and g_soundChosen, written to a temporary file beside the
// file, flushed to the disk and renamed over it; its folders are made private
// (0700) when missing. A failure is one line on standard error; the flight
// goes on with the choices in force.
void WritePreferences();

// The file's text for these choices, and its reading: false with *problem
// naming the line and what is wrong with it, *choices and *soundChosen untouched.
std::string PreferencesText(const AidChoices& choices, bool soundChosen);
bool ParsePreferences(const std::string& text, AidChoices* choices, bool* soundChosen, std::string* problem);
