// The sky: six textured faces of a box fixed in the world around the terrain.
#include <GL/gl.h>

#include "render/scene.h"

struct SkyCorner {
    float s, t;
    // 0 picks the low coordinate of the axis (x0, y0, z0), 1 the high one.
    int xSide, ySide, zSide;
};

struct SkyFace {
    int textureSlot;
    SkyCorner corners[4];
};

// Side pictures stand upright (t = 0 on the lower edge) and read left to
// right as seen from inside the box.
static const SkyFace SKY_FACES[] = {
    {TEX_SKY_BACK, {{1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}}},
    {TEX_SKY_FRONT, {{1, 0, 0, 0, 1}, {1, 1, 0, 1, 1}, {0, 1, 1, 1, 1}, {0, 0, 1, 0, 1}}},
    {TEX_SKY_BOTTOM, {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 1}, {0, 1, 1, 0, 1}, {0, 0, 1, 0, 0}}},
    {TEX_SKY_TOP, {{0, 1, 1, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 0}}},
    {TEX_SKY_LEFT, {{1, 1, 0, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}}},
    {TEX_SKY_RIGHT, {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}}},
};

void DrawSkyBox(float x, float y, float z, float width, float height, float length)
{
    glEnable(GL_TEXTURE_2D);
    const float x0 = x - width / 2, y0 = y - height / 2, z0 = z - length / 2;
    const float xs[2] = {x0, x0 + width};
    const float ys[2] = {y0, y0 + height};
    const float zs[2] = {z0, z0 + length};
    for (const SkyFace& face : SKY_FACES) {
        glBindTexture(GL_TEXTURE_2D, g_textures[face.textureSlot]);
        // Clamped so the edges of neighbouring faces do not pick up the
        // opposite edge of their pictures; set on every draw, the sky
        // textures being used nowhere else.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBegin(GL_QUADS);
        for (const SkyCorner& corner : face.corners) {
            glTexCoord2f(corner.s, corner.t);
            glVertex3f(xs[corner.xSide], ys[corner.ySide], zs[corner.zSide]);
        }
        glEnd();
    }
}
