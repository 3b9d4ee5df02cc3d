// The settings search's flying: a candidate's settings read as the program
// reads them, the state start-up leaves, and frames stepped as the frame
// driver steps them, without drawing.
#include "tools/search_flight.h"

#include <cmath>
#include <cstdio>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"

// Everything a flight reads and writes: the flight state, the settings it
// was read with, and what is only seen (the view, the readouts). Taken as a
// fresh process has it and again after each candidate's start-up, so that
// every flight starts from the state the program starts in.
struct ProgramState {
    std::vector<uint32_t> flight;
    float fullThrust;
    int raceMode;
    bool hudVisible;
    int viewMode;
};

static ProgramState SaveProgramState()
{
    ProgramState state;
    SaveFlightState(&state.flight);
    state.fullThrust = g_fullThrust;
    state.raceMode = g_raceMode;
    state.hudVisible = g_hudVisible;
    state.viewMode = g_viewMode;
    return state;
}

static void RestoreProgramState(const ProgramState& state)
{
    RestoreFlightState(state.flight);
    g_fullThrust = state.fullThrust;
    g_raceMode = state.raceMode;
    g_hudVisible = state.hudVisible;
    g_viewMode = state.viewMode;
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
    return VerdictText(RunFrame({nullptr, false, true}).shown);
}
