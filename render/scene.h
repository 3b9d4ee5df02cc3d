// What the frame draws: textures, the height-map terrain, the sky box, the
// aircraft model and bitmap-font text. Everything is immediate-mode OpenGL
// submitted anew each frame; every call needs the current rendering context.
#pragma once

#include <cstdint>

struct Aircraft;

// Texture slots of g_textures, in the order start-up loads them.
enum : int {
    TEX_TERRAIN = 0,
    TEX_SKY_BACK,   // sky face at the lowest z
    TEX_SKY_FRONT,  // highest z
    TEX_SKY_BOTTOM, // lowest y
    TEX_SKY_TOP,    // highest y
    TEX_SKY_LEFT,   // lowest x
    TEX_SKY_RIGHT,  // highest x
    TEX_AC_FRONT,   // aircraft: upper nose triangles
    TEX_AC_BACK,    // aircraft: upper rear quadrilaterals and the fin
    TEX_AC_BOTTOM,  // aircraft: underside
    TEXTURE_COUNT
};

extern uint32_t g_textures[TEXTURE_COUNT]; // OpenGL texture names; 0 where the file failed

// Makes a mipmapped texture from a BMP file and stores its name in *slot.
// A missing file shows "Unable to load BMP File!" owned by the main window.
bool LoadTexture(uint32_t* slot, const char* fileName);

// Height map: 1024 x 1024 samples, one per foot, element z * 1024 + x.
const int HEIGHT_MAP_SIDE = 1024;
const int HEIGHT_MAP_BYTES = HEIGHT_MAP_SIDE * HEIGHT_MAP_SIDE;
extern unsigned char g_heightMap[HEIGHT_MAP_BYTES];

void LoadHeightMap(const char* fileName, int byteCount, unsigned char* buffer);
// Ground height in feet under (x, z); any coordinate wraps onto the map. In
// race mode the landscape is a fifth of its stored height.
int TerrainHeightAt(const unsigned char* map, int x, int z);
// Height in feet of the ground as drawn (the mesh between its 16 ft grid
// points) under (x, z).
float DrawnGroundHeight(const unsigned char* map, float x, float z);
void SetTerrainTexCoord(float x, float z);
void DrawTerrain(const unsigned char* map);

// Sky box centred on (x, y, z) with extents along x, y and z; drawn in world coordinates.
void DrawSkyBox(float x, float y, float z, float width, float height, float length);

// Draws aircraft.rotatedPoints with the modelview already translated to its position.
void DrawAircraftModel(const Aircraft* aircraft);

// Bitmap text. Text positions are window pixels: x = 1 is the leftmost column,
// y counts rows downward from row 583 of the window (rows counted from the bottom).
extern uint32_t g_fontListBase; // first of 256 display lists, one per character code
uint32_t MakeTextFont(const char* faceName, int height);
void SetTextRasterPos(int x, int y);
// printf-style; the formatted text is cut at 255 characters.
void DrawScreenText(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
