// Start-up: the state the program begins in. Everything is loaded here and
// nothing later; each loader reports its own failures and start-up goes on.
#include <GL/gl.h>

#include <ctime>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "replay/replay.h"
#include "terrain/terrain.h"
#include "sound/sound.h"
#include "weather/weather.h"

// The weather the preferences chose gets its gusts and thermals from a seed
// of this run's own (a recording keeps it), and the waiting model its air.
static void StartTheWeather()
{
    if (!IsCalm(g_weather))
        g_weather.seed = (uint32_t)std::time(nullptr);
    LaunchIntoTheWeather(g_aircraft);
}

int g_lessonToStart = 0;

static const struct {
    int slot;
    const char* fileName;
} TEXTURE_FILES[TEXTURE_COUNT] = {
    {TEX_TERRAIN, "Terrain.bmp"},   {TEX_SKY_BACK, "Back.bmp"},     {TEX_SKY_FRONT, "Front.bmp"},
    {TEX_SKY_BOTTOM, "Bottom.bmp"}, {TEX_SKY_TOP, "Top.bmp"},       {TEX_SKY_LEFT, "Left.bmp"},
    {TEX_SKY_RIGHT, "Right.bmp"},   {TEX_AC_FRONT, "acfront.bmp"}, {TEX_AC_BACK, "acback.bmp"},
    {TEX_AC_BOTTOM, "acbottom.bmp"},
};

void StartUp(WindowHandle window)
{
    g_window = window;
    int width = 0, height = 0;
    GetClientSize(window, &width, &height);
    g_clientRect = {0, 0, width, height};
    CreateRenderContext(g_clientRect.right, g_clientRect.bottom);

    LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
    g_fontListBase = MakeTextFont("Arial", 16);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    for (const auto& texture : TEXTURE_FILES)
        LoadTexture(window, &g_textures[texture.slot], texture.fileName);

    CountJoystickDevices();
    CaptureJoystick(window);
    OpenSoundOutput(FillSoundBuffer);

    g_camera.Place(280, 35, 230, 281, 35, 230, 0, 1, 0);
    PrepareFlight();
    TakePreferences();
    TakePersonalBests();
    StartTheWeather();
    if (g_lessonToStart)
        StartLesson(g_lessonToStart);
}
