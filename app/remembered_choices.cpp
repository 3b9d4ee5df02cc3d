// The pilot's remembered choices between the preferences file and the aids
// and the sound: taken at start-up, and written from here alone, when the
// main loop finds one changed. The site is the one the zephyr launcher was
// told to fly, in ZEPHYR_SITE, or the one chosen in the menu for the next
// start; started without either, the remembered site stays.
#include <cstdlib>

#include "aids/aids.h"
#include "app/shell.h"
#include "prefs/preferences.h"
#include "replay/replay.h"
#include "weather/weather.h"

// What the file holds, or would hold had the last write worked: a failed
// write is said once, not again every frame.
static Preferences s_written;
static std::string s_chosenSite;
static bool s_pilotNamed; // in the menu, since start-up
static std::string s_namedPilot;

void TakePreferences()
{
    Preferences read = ReadPreferences();
    g_aids.autoZoom = read.autoZoom;
    g_aids.closeUp = read.closeUp;
    g_aids.shadow = read.shadow;
    g_aids.trainer = read.trainer;
    g_aids.ghost = read.ghost;
    g_soundChosen = read.sound;
    // --no-sound silences this run whatever the file says.
    g_soundOn = g_soundOn && read.sound;
    g_weather.windSpeed = read.windSpeed;
    g_weather.windFrom = read.windFrom;
    g_weather.gusts = read.gusts;
    g_weather.thermals = read.thermals;
    SetRecordedPilot(read.pilot);
    s_written = read;
    const char* site = getenv("ZEPHYR_SITE");
    s_chosenSite = site ? site : "";
    s_pilotNamed = false;
}

void RememberChoices()
{
    Preferences now = s_written;
    now.autoZoom = g_aids.autoZoom;
    now.closeUp = g_aids.closeUp;
    now.shadow = g_aids.shadow;
    now.ghost = g_aids.ghost;
    // A replay flies the trainer as it was recorded; the pilot's own choice
    // is back when the replay ends.
    if (!ReplayShowing())
        now.trainer = g_aids.trainer;
    now.sound = g_soundChosen;
    if (!s_chosenSite.empty())
        now.site = s_chosenSite;
    if (s_pilotNamed)
        now.pilot = s_namedPilot;
    if (SamePreferences(now, s_written))
        return;
    WritePreferences(now);
    s_written = now;
}

void RememberSite(const std::string& site) { s_chosenSite = site; }

void RememberPilot(const std::string& name)
{
    s_pilotNamed = true;
    s_namedPilot = name;
}
