// The height-map terrain drawn as triangle strips over the map's samples.
#include <GL/gl.h>

#include "render/scene.h"
#include "terrain/terrain.h"

// The strips run from x = 0 up to and including x = 1024, so the mesh reaches
// one strip past the map (to 1040), whose heights come round again from the wrap.
static const int TERRAIN_LAST_STRIP_X = HEIGHT_MAP_SIDE;
static const int TERRAIN_LAST_Z = HEIGHT_MAP_SIDE;

void SetTerrainTexCoord(float x, float z)
{
    glTexCoord2f(x / HEIGHT_MAP_SIDE, -z / HEIGHT_MAP_SIDE);
}

static void EmitTerrainVertex(const unsigned char* map, int x, int z)
{
    SetTerrainTexCoord((float)x, (float)z);
    glVertex3i(x, TerrainHeightAt(map, x, z), z);
}

// Even strips walk z up emitting x + 16 then x, odd strips walk z down
// emitting x then x + 16, so consecutive strips share their join vertex and
// the whole ground is one strip.
void DrawTerrain(const unsigned char* map)
{
    if (!map)
        return;
    glBindTexture(GL_TEXTURE_2D, g_textures[TEX_TERRAIN]);
    glBegin(GL_TRIANGLE_STRIP);
    for (int x = 0, strip = 0; x <= TERRAIN_LAST_STRIP_X; x += TERRAIN_STEP, strip++) {
        if (strip % 2 == 0) {
            for (int z = 0; z <= TERRAIN_LAST_Z; z += TERRAIN_STEP) {
                EmitTerrainVertex(map, x + TERRAIN_STEP, z);
                EmitTerrainVertex(map, x, z);
            }
        } else {
            for (int z = TERRAIN_LAST_Z; z >= 0; z -= TERRAIN_STEP) {
                EmitTerrainVertex(map, x, z);
                EmitTerrainVertex(map, x + TERRAIN_STEP, z);
            }
        }
    }
    glEnd();
}
