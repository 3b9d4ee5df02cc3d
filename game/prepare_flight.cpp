// The start of a flight that start-up and the settings search share: the
// aircraft at its launch point, the pylons placed, the settings file read
// and, racing, the race view and launch state.
#include "flight/aircraft.h"
#include "game/frame.h"

void PrepareFlight()
{
    PlaceAtStartPoint(g_aircraft);
    g_pylons[0].position = Vector3(270, 0, 350);
    g_pylons[0].kind = 4;
    g_pylons[1].position = Vector3(600, 0, 350);
    g_pylons[1].kind = 2;

    // Only the settings file says whether this is a race, so the race launch
    // state comes after it. No flag changes: the aircraft waits for L.
    ReadSettingsFile();
    if (g_raceMode == 1) {
        g_viewMode = 2;
        WriteRaceLaunchState(g_aircraft);
    }
}
