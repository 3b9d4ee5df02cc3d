// The pieces of the data generator: each makes one kind of file the program reads.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture.h"

const int MAP_SIZE = 1024; // samples along x and along z, one per foot

// Unit vector towards the sun, in the world frame (x and z horizontal, y up):
// high in the sky towards low x and low z, behind a pilot who faces +x, so the
// hills' light, the trees' shadows and the sky's glow agree.
struct SunDirection {
    float x, y, z;
};
const SunDirection SUN = {-0.55f, 0.65f, -0.52f};

// Ground heights in feet, row by row (z), MAP_SIZE * MAP_SIZE; element z * MAP_SIZE + x.
std::vector<float> MakeGroundHeights();
// The bytes of "Terrain.raw": the heights rounded to whole feet.
std::vector<uint8_t> QuantiseHeights(const std::vector<float>& heights);
// "Terrain.bmp", one pixel per foot, lying on the ground with its top edge
// along z = 0: stored row r covers z = 1023 - r, column c covers x = c.
Picture MakeTerrainPicture(const std::vector<float>& heights);

// One face of the sky box, painted from the direction each pixel is seen in.
Picture MakeSkyPicture(int faceIndex, int size);

// The three surfaces of the aircraft.
Picture MakeAircraftFrontPicture(int size);
Picture MakeAircraftBackPicture(int size);
Picture MakeAircraftBottomPicture(int size);
