// The application shell: entry, window and OpenGL context, the main loop,
// start-up and the terminal's options. Included only inside app/: the game
// and everything below it take what they need of the window as parameters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Window and context, in static storage.
extern bool g_fullScreen;   // true until the user answers No to the full-screen question
extern bool g_fillPolygons; // filled polygons (true) or outlines; toggled by the left button
extern WindowHandle g_window;
extern InstanceHandle g_appInstance;
extern DeviceContextHandle g_deviceContext;
extern RenderContextHandle g_renderContext;
struct ClientRect { int32_t left, top, right, bottom; };
extern ClientRect g_clientRect;

int WinMain(InstanceHandle instance, InstanceHandle previousInstance, char* commandLine, int showCommand);
// The entry's options; true when one was given and the program ends with *exitCode;
// false to fly, --no-sound having switched the sound off.
bool HandleCommandLine(int argc, char** argv, int* exitCode);
int RunMessageLoop();
void CloseDown();

WindowHandle OpenMainWindow(const char* title, int width, int height, bool fullScreen, InstanceHandle instance);
void EnterFullScreenMode();
bool ApplyPixelFormat(DeviceContextHandle deviceContext);
void CreateRenderContext(int width, int height);
intptr_t MainWindowProc(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);

// One pass of the main loop when no message waits: a live frame (recorded,
// its sound handed over, its title set, the buffers swapped, then the replay
// key looked at) or, while a replay shows, the replay's frame.
void RunLoopFrame();

void StartUp(WindowHandle window);
// Start-up: the preferences file's choices into the aids and the sound.
void TakePreferences();
// Main loop, after each turn and once more at the end: a remembered choice
// that changed is written to the preferences file, from here alone.
void RememberChoices();
// A site chosen in the menu: remembered for the next start.
void RememberSite(const std::string& site);
// A pilot's name kept in the menu (empty for none): remembered from now on.
void RememberPilot(const std::string& name);

// ---- The sound: the record each drawn frame hands over, made from what the
// frame found, and the pilot's switch.
struct FrameFindings;
// Worked out from the game as this frame left it; counts the events.
struct Aircraft;
struct SoundParameters;
const SoundParameters& MakeSoundRecord(const Aircraft& aircraft, const FrameFindings& findings);
// The owner's hand-over of a drawn frame's record to the sound output.
void HandOverSound(const FrameFindings& findings);
// The event counts' memory forgotten, as at program start.
void ForgetSoundRecord();
// The M key: the sound switched; the main loop remembers the choice.
void ToggleSound();
// Sound on or off in this run: true at program start; --no-sound clears it
// before start-up, a preferences file that says "sound = off" at start-up,
// and M switches it.
extern bool g_soundOn;
// The pilot's standing choice, which the preferences file remembers: true at
// program start, read from the file at start-up, set by M. --no-sound
// leaves it alone, so one silent run is not remembered.
extern bool g_soundChosen;
// zephyr --lesson N: the lesson start-up puts the model at, 0 for none
// (the game mode of the settings file). Set by the options before start-up.
extern int g_lessonToStart;
