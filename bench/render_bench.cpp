// Costs of the scene drawing on the headless Mesa context: one frame's
// terrain, the sky box, one line of text (each finished with glFinish, so the
// rasterising is counted), and the whole start-up loading of the height map
// and the ten textures.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scripted/scripted.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "tests/support/bmp_writer.h"

static const int WINDOW_WIDTH = 800;
static const int WINDOW_HEIGHT = 600;

// The frame's projection and a view from the first eye point toward the start point.
static void SetFrameView()
{
    glViewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, (double)WINDOW_WIDTH / WINDOW_HEIGHT, 4, 4000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(250, 50, 200, 300, 36, 241, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

static std::vector<unsigned char> NoisePicture(int side, unsigned seed)
{
    std::vector<unsigned char> rgb((size_t)side * side * 3);
    for (size_t i = 0; i < rgb.size(); i++) {
        seed = seed * 1103515245u + 12345u;
        rgb[i] = (unsigned char)(seed >> 16);
    }
    return rgb;
}

// The ten pictures of start-up at realistic sizes and a rolling height map,
// written once into a temporary folder.
struct LoadingFiles {
    std::string folder;
    std::vector<std::string> pictures; // in slot order
    std::string heightMap;
};

static LoadingFiles MakeLoadingFiles()
{
    LoadingFiles files;
    char pattern[] = "/tmp/zephyr-bench-XXXXXX";
    files.folder = mkdtemp(pattern);
    const char* names[TEXTURE_COUNT] = {"Terrain.bmp", "Back.bmp",    "Front.bmp",  "Bottom.bmp",  "Top.bmp",
                                        "Left.bmp",    "Right.bmp",   "acfront.bmp", "acback.bmp", "acbottom.bmp"};
    for (int slot = 0; slot < TEXTURE_COUNT; slot++) {
        const int side = slot == TEX_TERRAIN ? 1024 : slot <= TEX_SKY_RIGHT ? 512 : 128;
        files.pictures.push_back(files.folder + "/" + names[slot]);
        WriteBytesToFile(files.pictures.back(), MakeBmpFile(side, side, NoisePicture(side, slot + 1)));
    }
    std::string samples(HEIGHT_MAP_BYTES, '\0');
    for (int z = 0; z < HEIGHT_MAP_SIDE; z++)
        for (int x = 0; x < HEIGHT_MAP_SIDE; x++)
            samples[z * HEIGHT_MAP_SIDE + x] = (char)(((x / 4) ^ (z / 4)) & 0x7F);
    files.heightMap = files.folder + "/Terrain.raw";
    WriteBytesToFile(files.heightMap, samples);
    return files;
}

static LoadingFiles s_files;

// What every frame pays before drawing anything: the clear and the finish.
static void BM_ClearOnly(benchmark::State& state)
{
    SetFrameView();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

static void BM_TerrainFrame(benchmark::State& state)
{
    SetFrameView();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawTerrain(g_heightMap);
        glFinish();
    }
}
BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMillisecond);

static void BM_SkyBox(benchmark::State& state)
{
    SetFrameView();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSkyBox(500, 0, 500, 2000, 2000, 2000);
        glFinish();
    }
}
BENCHMARK(BM_SkyBox)->Unit(benchmark::kMillisecond);

static void BM_TextLine(benchmark::State& state)
{
    SetFrameView();
    glDisable(GL_TEXTURE_2D);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawScreenText(50, 500, "Airspeed: %s  Altitude: %s", "25.4", "36.0");
        glFinish();
    }
}
BENCHMARK(BM_TextLine)->Unit(benchmark::kMicrosecond);

static void BM_StartUpLoading(benchmark::State& state)
{
    static unsigned char heightMap[HEIGHT_MAP_BYTES];
    for (auto _ : state) {
        uint32_t textures[TEXTURE_COUNT] = {};
        LoadHeightMap(s_files.heightMap.c_str(), HEIGHT_MAP_BYTES, heightMap);
        for (int slot = 0; slot < TEXTURE_COUNT; slot++)
            LoadTexture(nullptr, &textures[slot], s_files.pictures[slot].c_str());
        glFinish();
        state.PauseTiming();
        glDeleteTextures(TEXTURE_COUNT, textures);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpLoading)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!OpenHeadlessGl(WINDOW_WIDTH, WINDOW_HEIGHT)) {
        fprintf(stderr, "render_bench: no headless OpenGL context\n");
        return 1;
    }
    // The drawing benchmarks see the scene as start-up leaves it.
    s_files = MakeLoadingFiles();
    LoadHeightMap(s_files.heightMap.c_str(), HEIGHT_MAP_BYTES, g_heightMap);
    g_fontListBase = MakeTextFont("Arial", 16);
    for (int slot = 0; slot < TEXTURE_COUNT; slot++)
        LoadTexture(nullptr, &g_textures[slot], s_files.pictures[slot].c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseHeadlessGl();
    std::filesystem::remove_all(s_files.folder);
    return 0;
}
