// The start of a flight that start-up and the settings search share: the
// site's places read, the aircraft at its launch point, the pylons placed,
// the settings file read and, racing, the race view and launch state.
#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"

void PlacePylons()
{
    g_pylons[0].position = Vector3(270, 0, 350) + RaceOffset();
    g_pylons[0].kind = 4;
    g_pylons[1].position = Vector3(600, 0, 350) + RaceOffset();
    g_pylons[1].kind = 2;
}

void PrepareFlight(const char* settingsFile)
{
    ReadSiteLayout();
    PlaceAtStartPoint(g_aircraft);
    PlacePylons();

    // Only the settings file says whether this is a race, so the race launch
    // state comes after it. No flag changes: the aircraft waits for L.
    ReadSettingsFile(settingsFile);
    if (g_raceMode == 1) {
        g_viewMode = 2;
        WriteRaceLaunchState(g_aircraft);
    }
}

void StartFlightFrom(const char* settingsFile)
{
    g_aircraft = Aircraft();
    PrepareFlight(settingsFile);
    LaunchIntoTheWeather(g_aircraft);
    for (Pylon& pylon : g_pylons) {
        pylon.armed = false;
        pylon.rounded = false;
    }
    g_laps = 0;
    g_raceElapsed = 0;
    g_flying = false;
    g_launched = false;
    g_flightOver = false;
    g_raceClockRunning = false;
    g_joystickLost = false;
    g_throttleCheck = false;
    if (g_raceMode == 0)
        g_viewMode = 1;
    ResetTrainer();
    SnapFieldOfView();
}
