// The program's own delay from a stick's report to the frame that shows it,
// as the controls page measures it: the real program's window and frame on
// the real SDL backend, a virtual transmitter swept from a thread 250 times a
// second, the page open on the radio's health. Run once with frames spaced a
// sixtieth of a second apart, each held back to its turn before the swap as
// a display's refresh would hold it, and once with frames as fast as they
// come; and, for a machine whose frames cannot reach 60 a second, once at 60
// with the page drawn over no scene. Prints the page's figures for each.
// Usage: zephyr_input_delay DATA_DIR [SECONDS], under an X server (xvfb-run).
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <GL/gl.h>
#include <SDL.h>

#include "app/shell.h"
#include "game/frame.h"
#include "radio/radio_local.h"
#include "virtual_device.h"

static const int REPORT_PERIOD_US = 4000; // 250 reports a second
static const uint64_t SIXTIETH_US = 16667;

static void Sweep(int device, std::atomic<bool>* stop)
{
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    for (int step = 0; !*stop; step++) {
        double phase = std::fmod(step * REPORT_PERIOD_US / 1e6, 1.0);
        SDL_JoystickSetVirtualAxis(joystick, 0, (Sint16)std::lround(30000 * std::sin(2 * M_PI * phase)));
        std::this_thread::sleep_for(std::chrono::microseconds(REPORT_PERIOD_US));
    }
    SDL_JoystickClose(joystick);
}

static void Measure(const char* name, double seconds, bool paced, bool scene)
{
    OpenControlsPage(g_window);
    const ControlsPageInput DOWN = {false, true, false, false, false, false};
    const ControlsPageInput CHOOSE = {false, false, false, false, true, false};
    for (const ControlsPageInput& input : {DOWN, DOWN, CHOOSE}) // past Set up and Rates: Radio health
        UpdateControlsPage(input);
    uint64_t start = ReadMicroseconds(), turn = start;
    WindowMessage message;
    while (ReadMicroseconds() - start < seconds * 1e6) {
        while (TakeMessage(&message))
            DispatchMessageToWindow(message);
        UpdateControlsPage({});
        RunFrame({nullptr, scene, false});
        if (!scene)
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawControlsPage();
        if (paced) {
            turn += SIXTIETH_US;
            uint64_t now = ReadMicroseconds();
            if (turn > now)
                std::this_thread::sleep_for(std::chrono::microseconds(turn - now));
            else
                turn = now;
        }
        SwapFrameBuffers(g_deviceContext);
        NoteFramePresented();
    }
    printf("%s:\n  %s\n  %s\n  %s\n", name, g_controlsPage.health.rate.text.c_str(),
           g_controlsPage.health.jitter.text.c_str(), g_controlsPage.health.delay.text.c_str());
    CloseControlsPage();
}

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        fprintf(stderr, "usage: zephyr_input_delay DATA_DIR [SECONDS]\n");
        return 2;
    }
    double seconds = argc > 2 ? atof(argv[2]) : 5;
    if (!OpenPlatform())
        return 2;
    int device = AttachVirtualDevice("Delay Radio", SDL_JOYSTICK_TYPE_UNKNOWN, 2, 0);
    if (device < 0) {
        fprintf(stderr, "no virtual joystick: %s\n", SDL_GetError());
        return 2;
    }
    g_fullScreen = false;
    WindowHandle window = OpenMainWindow("Zephyr - RC Simulator", 800, 600, false, nullptr);
    if (!window)
        return 2;
    StartUp(window);
    std::atomic<bool> stop(false);
    std::thread sweeper(Sweep, device, &stop);
    double load = 0;
    if (FILE* loadFile = fopen("/proc/loadavg", "r")) {
        if (fscanf(loadFile, "%lf", &load) != 1)
            load = 0;
        fclose(loadFile);
    }
    printf("load average %.1f on %ld cores\n", load, sysconf(_SC_NPROCESSORS_ONLN));
    Measure("60 frames a second", seconds, true, true);
    Measure("uncapped", seconds, false, true);
    // Where the scene alone keeps the frames under 60 a second, the page
    // over a cleared screen shows the delay at a true 60.
    Measure("60 frames a second, the page over no scene", seconds, true, false);
    stop = true;
    sweeper.join();
    CloseDown();
    return 0;
}
