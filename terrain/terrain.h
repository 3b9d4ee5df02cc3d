// The ground: the height map the program flies over and the height of the
// ground under a point, for the judge, the aids and the drawing alike.
#pragma once

// Height map: 1024 x 1024 samples, one per foot, element z * 1024 + x.
const int HEIGHT_MAP_SIDE = 1024;
const int HEIGHT_MAP_BYTES = HEIGHT_MAP_SIDE * HEIGHT_MAP_SIDE;
extern unsigned char g_heightMap[HEIGHT_MAP_BYTES]; // written only by LoadHeightMap
// Grid step of the drawn mesh, ft.
const int TERRAIN_STEP = 16;

void LoadHeightMap(const char* fileName, int byteCount, unsigned char* buffer);
// Ground height in feet under (x, z); any coordinate wraps onto the map. In
// race mode the landscape is a fifth of its stored height.
int TerrainHeightAt(const unsigned char* map, int x, int z);
// The same under a position in feet, each coordinate cut to its integer as a
// cast does. A coordinate that no int holds (a flight blown up into NaN, or
// flown from a hostile recording beyond 2^31 ft) is taken as 0 instead of
// being converted out of range.
int TerrainHeightUnder(const unsigned char* map, float x, float z);
// Height in feet of the ground as drawn (the mesh between its 16 ft grid
// points) under (x, z).
float DrawnGroundHeight(const unsigned char* map, float x, float z);
