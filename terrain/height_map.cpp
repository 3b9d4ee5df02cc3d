// The height map: loading the samples and the ground's height under a point,
// as the judge reads it and as the mesh draws it.
#include <cmath>
#include <cstdio>

#include "flight/aircraft.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

unsigned char g_heightMap[HEIGHT_MAP_BYTES];

// Race mode flattens the landscape to a fifth of its height.
static const float RACE_HEIGHT_SCALE = 0.2f;

void LoadHeightMap(const char* fileName, int byteCount, unsigned char* buffer)
{
    FILE* file = OpenDataFile(fileName, "rb");
    if (!file) {
        ShowMessageBox(nullptr, "Can't find the height map!", "Error", BOX_OK_ERROR);
        return;
    }
    // A short file is not an error: the samples past its end stay 0, so the
    // count read is of no interest; ferror tells a failed read.
    size_t samplesRead = fread(buffer, 1, (size_t)byteCount, file);
    (void)samplesRead;
    if (ferror(file))
        ShowMessageBox(nullptr, "Can't get data!", "Error", BOX_OK_ERROR);
    fclose(file);
}

// Any int, INT_MIN included, onto 0..1023 (the side is a power of two).
static int WrapOntoMap(int coordinate)
{
    return (int)((unsigned)coordinate & (unsigned)(HEIGHT_MAP_SIDE - 1));
}

int TerrainHeightAt(const unsigned char* map, int x, int z)
{
    if (!map)
        return 0;
    int sample = map[WrapOntoMap(z) * HEIGHT_MAP_SIDE + WrapOntoMap(x)];
    if (g_raceMode == 1)
        return (int)(sample * RACE_HEIGHT_SCALE);
    return sample;
}

// The largest float below 2^31: a coordinate beyond it is in no int.
static const float LARGEST_INT_FEET = 2147483520.0f;

static int MapFeet(float feet)
{
    return std::fabs(feet) <= LARGEST_INT_FEET ? (int)feet : 0;
}

int TerrainHeightUnder(const unsigned char* map, float x, float z)
{
    return TerrainHeightAt(map, MapFeet(x), MapFeet(z));
}

// Every cell of the strip is split along its diagonal from (x, z) to
// (x + 16, z + 16), whichever way the strip runs.
float DrawnGroundHeight(const unsigned char* map, float x, float z)
{
    float cellX = std::floor(x / TERRAIN_STEP) * TERRAIN_STEP;
    float cellZ = std::floor(z / TERRAIN_STEP) * TERRAIN_STEP;
    float u = (x - cellX) / TERRAIN_STEP, v = (z - cellZ) / TERRAIN_STEP;
    int x0 = (int)cellX, z0 = (int)cellZ;
    float h00 = (float)TerrainHeightAt(map, x0, z0);
    float h11 = (float)TerrainHeightAt(map, x0 + TERRAIN_STEP, z0 + TERRAIN_STEP);
    if (u >= v) {
        float h10 = (float)TerrainHeightAt(map, x0 + TERRAIN_STEP, z0);
        return h00 + u * (h10 - h00) + v * (h11 - h10);
    }
    float h01 = (float)TerrainHeightAt(map, x0, z0 + TERRAIN_STEP);
    return h00 + v * (h01 - h00) + u * (h11 - h01);
}

