// The settings search's flying: a candidate's settings read as the program
// reads them, the state start-up leaves, and frames stepped as the frame
// driver steps them, without drawing.
#include "tools/search_flight.h"

#include <cmath>
#include <cstdio>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"

// The globals a flight reads and writes: taken as a fresh process has them
// and again after each candidate's start-up, so that every flight starts
// from the state the program starts in.
struct ProgramState {
    Aircraft aircraft;
    float fullThrust;
    int raceMode;
    Pylon pylons[PYLON_COUNT];
    bool flying, launched, flightOver, hudVisible, joystickEnabled, raceClockRunning;
    int viewMode;
    float laps, raceStartTime, raceElapsed;
};

static ProgramState SaveProgramState()
{
    ProgramState state;
    state.aircraft = g_aircraft;
    state.fullThrust = g_fullThrust;
    state.raceMode = g_raceMode;
    for (int i = 0; i < PYLON_COUNT; i++)
        state.pylons[i] = g_pylons[i];
    state.flying = g_flying;
    state.launched = g_launched;
    state.flightOver = g_flightOver;
    state.hudVisible = g_hudVisible;
    state.joystickEnabled = g_joystickEnabled;
    state.raceClockRunning = g_raceClockRunning;
    state.viewMode = g_viewMode;
    state.laps = g_laps;
    state.raceStartTime = g_raceStartTime;
    state.raceElapsed = g_raceElapsed;
    return state;
}

static void RestoreProgramState(const ProgramState& state)
{
    g_aircraft = state.aircraft;
    g_fullThrust = state.fullThrust;
    g_raceMode = state.raceMode;
    for (int i = 0; i < PYLON_COUNT; i++)
        g_pylons[i] = state.pylons[i];
    g_flying = state.flying;
    g_launched = state.launched;
    g_flightOver = state.flightOver;
    g_hudVisible = state.hudVisible;
    g_joystickEnabled = state.joystickEnabled;
    g_raceClockRunning = state.raceClockRunning;
    g_viewMode = state.viewMode;
    g_laps = state.laps;
    g_raceStartTime = state.raceStartTime;
    g_raceElapsed = state.raceElapsed;
}

// Taken before main, after the aircraft and the pylons are constructed
// (their constructors have priorities; this initialiser has none).
static const ProgramState FRESH_PROCESS = SaveProgramState();
static ProgramState g_configured;
float g_frameSeconds = 1.0f / 60;
static uint32_t g_clockMs;

// The settings go through the program's own start-up and reader, so every
// value is rounded and derived, and everything placed, as the program does it.
void Configure(const Settings& settings, int raceMode)
{
    FILE* file = std::fopen("Zephyr.ini", "w");
    std::fprintf(file, "title\n%d\n\n\n%.4f\n\n\n%.4f\n\n\n%.4f\n\n\n%.4f\n\n\n%.4f\n\n\n%.4f\n", raceMode,
                 settings.balance, settings.weight, settings.thrust, settings.trim, settings.aileron,
                 settings.elevator);
    std::fclose(file);
    RestoreProgramState(FRESH_PROCESS);
    PrepareFlight();
    g_configured = SaveProgramState();
}

void StartProgram()
{
    RestoreProgramState(g_configured);
    g_frameTime = g_frameSeconds;
    g_clockMs = 10000;
}

const char* StepFrame(const Keys& keys)
{
    ReleaseAllKeys();
    for (int i = 0; i < keys.count; i++)
        HoldKey(keys.held[i], true);
    g_clockMs += (uint32_t)std::lround(g_frameSeconds * 1000);
    SetClockMilliseconds(g_clockMs);
    PollKeyboard();
    return ShownVerdict(AdvanceFrame().judgement);
}
