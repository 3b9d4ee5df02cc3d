// What the frame draws: textures, the height-map terrain, the sky box, the
// aircraft model and bitmap-font text. Everything is immediate-mode OpenGL
// submitted anew each frame; every call needs the current rendering context.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct Aircraft;
struct Vector3;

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
// A missing file shows "Unable to load BMP File!" owned by `owner` (the main window).
bool LoadTexture(WindowHandle owner, uint32_t* slot, const char* fileName);

// The viewport and its 45-degree perspective for a client area of this size;
// leaves the modelview matrix selected, as every drawing operation expects.
void ResizeViewport(int width, int height);
// The perspective of the last viewport with another vertical field of view
// (degrees); the modelview matrix stays as it is, and selected.
void LoadPerspective(float fieldOfView);

// The ground of terrain/terrain.h drawn: the mesh over the height map.
void SetTerrainTexCoord(float x, float z);
void DrawTerrain(const unsigned char* map);

// Sky box centred on (x, y, z) with extents along x, y and z; drawn in world coordinates.
void DrawSkyBox(float x, float y, float z, float width, float height, float length);

// Draws aircraft.rotatedPoints with the modelview already translated to its position.
void DrawAircraftModel(const Aircraft* aircraft);

// The windsock at the field's edge for a wind (ft/s, world axes; only its
// level part counts); nothing at all in calm air.
void DrawWindsock(const unsigned char* map, const Vector3& wind);

// Bitmap text. Text positions are window pixels: x = 1 is the leftmost column,
// y counts rows downward from row 583 of the window (rows counted from the bottom).
extern uint32_t g_fontListBase; // first of 256 display lists, one per character code
uint32_t MakeTextFont(const char* faceName, int height);
void SetTextRasterPos(int x, int y);
// printf-style; the formatted text is cut at 255 characters.
void DrawScreenText(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
