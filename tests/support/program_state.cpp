#include "program_state.h"

#include <cstring>

#include "aids/aids.h"
#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "menu/menu.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "replay/replay.h"
#include "sound/sound.h"
#include "weather/weather.h"

// The flight state as a fresh process has it: taken before main, after the
// aircraft and the pylons are constructed (their constructors have
// priorities; this initialiser has none).
static const std::vector<uint32_t> FRESH_FLIGHT = [] {
    std::vector<uint32_t> words;
    SaveFlightState(&words);
    return words;
}();

// Everything a flight depends on comes back through the one list of the
// flight state; then what only the program around it holds.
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
    RestoreFlightState(FRESH_FLIGHT);
    g_fullThrust = 0.66f;
    g_raceMode = 0;
    g_hudVisible = false;
    g_viewMode = 1;
    memset(g_textures, 0, sizeof g_textures);
    memset(g_heightMap, 0, sizeof g_heightMap);
    g_fontListBase = 0;
    ResetAids(); // and the seeing aids, which the flight state leaves to the watcher
    g_weather = Weather();
    g_air = AirState();
    g_soundOn = true;
    g_soundChosen = true;
    ForgetSoundRecord();
    ForgetLapTimes();
    ForgetHeldKeys();
    ForgetFlights();
    ForgetMenu();
}
