// The pilot's remembered choices: zephyr.conf in the user's configuration
// folder, a short commented text file that the program writes whole when a
// choice changes, and a pilot may edit. A plain record, read and written;
// the program hands it to the aids and the sound.
#pragma once

#include <string>

struct Preferences {
    bool autoZoom = false; // Z
    bool closeUp = false;  // C
    bool shadow = false;   // S
    bool trainer = false;  // T
    bool sound = true;     // M: on until the pilot turns it off
    bool ghost = false;    // B: the ghost of the best race
    // The site flown last, a site's name or a folder of one's own, which the
    // zephyr launcher flies when it is given none; empty when none is chosen.
    std::string site;
    // The pilot's name, put in every flight recorded; empty for none.
    std::string pilot;
    // The weather, calm unless chosen; written only while there is any.
    float windSpeed = 0;   // mph, 0 to 25
    float windFrom = 0;    // degrees, 0 to 360: 0 north, the pilots' side of the runway; 90 east
    int gusts = 0;         // 0 (none) to 100
    bool thermals = false; // rising columns of air that drift with the wind
};
bool SamePreferences(const Preferences& a, const Preferences& b);

// The file's path; empty when there is no configuration folder (UserFolder).
std::string PreferencesPath();

// At start-up. A missing file gives the defaults; a damaged one is named in
// one line on standard error and gives the defaults too.
Preferences ReadPreferences();
// Written to a temporary file beside the file, flushed to the disk and
// renamed over it; its folders are made private (0700) when missing. A
// failure is one line on standard error; the flight goes on with the choices
// in force.
void WritePreferences(const Preferences& preferences);

// The file's text for these choices, and its reading: false with *problem
// naming the line and what is wrong with it, *preferences then untouched.
std::string PreferencesText(const Preferences& preferences);
bool ParsePreferences(const std::string& text, Preferences* preferences, std::string* problem);
