// What the close-up costs: whole frames of the real frame driver at 800 by
// 600 on the headless Mesa context, with the delivered pictures and terrain,
// the model far out over the field (so the inset shows), close-up off and
// on, side by side in one run. Run:
//   cmake --build build -j6 --target close_up_bench zephyr_data
//   build/bench/close_up_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <string>
#include <unistd.h>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"

static const char* const PICTURES[TEXTURE_COUNT] = {"Terrain.bmp", "Back.bmp", "Front.bmp", "Bottom.bmp",
                                                    "Top.bmp", "Left.bmp", "Right.bmp", "acfront.bmp",
                                                    "acback.bmp", "acbottom.bmp"};

static void OpenScene()
{
    static bool open;
    if (open)
        return;
    open = true;
    OpenHeadlessGl(800, 600);
    ResizeViewport(800, 600);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    if (chdir(ZEPHYR_DATA_DIR) != 0)
        return;
    LoadHeightMap("Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
    for (int slot = 0; slot < TEXTURE_COUNT; slot++)
        LoadTexture(nullptr, &g_textures[slot], PICTURES[slot]);
    g_fontListBase = MakeTextFont("Arial", 16);
    ReadSettingsFile();
    g_hudVisible = true;
}

// The waiting model 400 ft out from view 1's eye: 11 pixels across, so the
// inset shows when the close-up is on.
static void Frames(benchmark::State& state, bool closeUp)
{
    OpenScene();
    ResetAids();
    g_aids.closeUp = closeUp;
    g_aircraft.position = Vector3(680, 60, 300);
    for (auto _ : state)
        RunFrame({nullptr, true, true});
    state.counters["frames_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

static void BM_FrameCloseUpOff(benchmark::State& state) { Frames(state, false); }
static void BM_FrameCloseUpOn(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_FrameCloseUpOff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCloseUpOn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCloseUpOff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCloseUpOn)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
