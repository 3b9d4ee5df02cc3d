// The program, frame by frame, at the pilot's wall time: the frames a 60 Hz
// display would show are drawn whole, read back and seen; the rest are drawn
// into one pixel.
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "bench/seeing_pilot/seeing_pilot.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"

static FrameRate s_rate;
static std::mt19937 s_random;
double g_wallMs;
static double s_secondStartMs = -1e9;
static double s_baseFrameMs, s_frameMs;
static const double DISPLAY_REFRESH_MS = 1000.0 / 60;
static double s_lastLookMs = -1e9;
bool g_looked;
bool g_trace;
std::vector<unsigned char> g_picture(WIDTH * HEIGHT * 3);
std::mt19937 g_fitRandom;

double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(s_random); }
double Normal() { return std::normal_distribution<double>(0, 1)(s_random); }

// Uncapped, each try at its own rate of 105 to 380 frames a second, drifting
// by up to 10 % a second, each frame within 20 % of its second's mean.
static double NextFrameMs()
{
    if (s_rate == SIXTY)
        return 1000.0 / 60;
    if (s_baseFrameMs == 0)
        s_baseFrameMs = 1000.0 / Uniform(105, 380);
    if (g_wallMs - s_secondStartMs >= 1000) {
        s_secondStartMs = g_wallMs;
        s_frameMs = s_baseFrameMs * Uniform(0.9, 1.1);
    }
    return s_frameMs * Uniform(0.8, 1.2);
}

static void RunWindowFrame()
{
    if (const char* title = RunFrame({nullptr, true, false}).title)
        SetWindowTitle(g_window, title);
}

static Vector3 s_lookDirection(1, 0, 0);
Vector3 LookDirection() { return s_lookDirection; }


void FlyFrame()
{
    g_wallMs += NextFrameMs();
    SetClockMilliseconds((uint32_t)g_wallMs);
    HoldKeysDue(g_wallMs);
    g_looked = g_wallMs - s_lastLookMs >= DISPLAY_REFRESH_MS - 0.5;
    if (!g_looked) {
        // Nobody sees this frame: drawn into one pixel, since the software
        // rasteriser's time for a whole window would dwarf the flight's.
        glViewport(0, 0, 1, 1);
        RunWindowFrame();
        glViewport(0, 0, g_clientRect.right, g_clientRect.bottom);
        return;
    }
    s_lastLookMs = g_wallMs;
    s_lookDirection = Normalize(g_aircraft.position - EYE);
    RunWindowFrame();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, g_picture.data());
    See();
}

// ---- Starting the program.

void StartProgram(const char* folder, FrameRate rate, unsigned seed)
{
    if (chdir(folder) != 0) {
        std::perror(folder);
        std::exit(2);
    }
    s_rate = rate;
    s_random.seed(seed);
    g_fitRandom.seed(seed + 1);
    ScriptMessageBoxAnswers({ANSWER_NO});
    if (ShowMessageBox(nullptr, "Click Yes to go to full screen (Recommended)", "Options", BOX_YES_NO_QUESTION) ==
        ANSWER_NO)
        g_fullScreen = false;
    WindowHandle window = OpenMainWindow("Zephyr - RC Simulator", WIDTH, HEIGHT, g_fullScreen, nullptr);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        std::exit(2);
    }
    StartUp(window);
    if (ShownMessageBoxes().size() > 1) {
        std::fprintf(stderr, "%s: \"%s\"\n", folder, ShownMessageBoxes()[1].text.c_str());
        std::exit(2);
    }
    LearnFont();
}

