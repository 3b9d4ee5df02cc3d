// What recording costs a frame: the same flying frame (a model in mid-air,
// readouts shown) with and without the recorder around it, side by side in
// one run, and the recorder's own work alone. Every iteration starts from the
// same flight state, so all of them draw and fly the same frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "replay/replay.h"

static std::vector<uint32_t> s_inFlight; // the flight state a second after the launch

static FrameFindings FlyFrame() { return RunFrame({nullptr, true, false}); }

static void BM_FrameWithoutRecorder(benchmark::State& state)
{
    for (auto _ : state) {
        RestoreFlightState(s_inFlight);
        FlyFrame();
    }
}
BENCHMARK(BM_FrameWithoutRecorder)->Unit(benchmark::kMillisecond);

static void BM_FrameWithRecorder(benchmark::State& state)
{
    for (auto _ : state) {
        RestoreFlightState(s_inFlight);
        StartRecordingFrame();
        FinishRecordingFrame(FlyFrame());
    }
}
BENCHMARK(BM_FrameWithRecorder)->Unit(benchmark::kMillisecond);

// The recorder's part alone: the state saved before, the frame kept after.
static void BM_RecorderAlone(benchmark::State& state)
{
    static const FrameInput NO_INPUT = {};
    FrameFindings findings = {};
    findings.input = &NO_INPUT;
    for (auto _ : state) {
        StartRecordingFrame();
        FinishRecordingFrame(findings);
    }
}
BENCHMARK(BM_RecorderAlone)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    char folder[] = "/tmp/zephyr-recording-bench-XXXXXX";
    if (!mkdtemp(folder) || !OpenHeadlessGl(800, 600)) {
        fprintf(stderr, "recording_bench: no folder or no headless OpenGL context\n");
        return 1;
    }
    setenv("XDG_STATE_HOME", folder, 1); // should a flight end, its file goes here
    ResizeViewport(800, 600);
    g_fontListBase = MakeTextFont("Arial", 16);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    PlaceAtStartPoint(g_aircraft);
    g_hudVisible = true;
    g_frameTime = 1.0f / 60;
    // Launched by R through the recorder, then a second of flight: a recording is running.
    uint32_t clock = 10000;
    for (int frame = 0; frame < 60; ++frame) {
        HoldKey('R', frame == 0);
        SetClockMilliseconds(clock += 16);
        StartRecordingFrame();
        FinishRecordingFrame(FlyFrame());
    }
    HoldKey('R', false);
    SaveFlightState(&s_inFlight);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseHeadlessGl();
    std::filesystem::remove_all(folder);
    return 0;
}
