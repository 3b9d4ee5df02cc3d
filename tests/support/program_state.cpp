#include "program_state.h"

#include <cstring>

#include "aids/aids.h"
#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "replay/replay.h"
#include "sound/sound.h"
#include "weather/weather.h"

void ResetProgramState()
{
    ResetScriptedPlatform();
    g_fullScreen = true;
    g_fillPolygons = true;
    g_window = nullptr;
    g_appInstance = nullptr;
    g_deviceContext = nullptr;
    g_renderContext = nullptr;
    g_clientRect = ClientRect{0, 0, 0, 0};
    g_camera = Camera();
    g_fullThrust = 0.66f;
    g_aircraft = Aircraft();
    g_raceMode = 0;
    g_frameTime = 0;
    for (Pylon& pylon : g_pylons)
        pylon = Pylon();
    g_flying = g_launched = g_flightOver = g_hudVisible = g_joystickEnabled = g_raceClockRunning = false;
    g_viewMode = 1;
    g_joystickLost = false;
    ForgetThrottleStick();
    g_laps = g_raceStartTime = g_raceElapsed = 0;
    memset(g_textures, 0, sizeof g_textures);
    memset(g_heightMap, 0, sizeof g_heightMap);
    g_fontListBase = 0;
    ResetAids();
    g_weather = Weather();
    g_air = AirState();
    g_soundOn = true;
    g_soundChosen = true;
    ForgetSoundRecord();
    ForgetHeldKeys();
    ForgetFlights();
}
