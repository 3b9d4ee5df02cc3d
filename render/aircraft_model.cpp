// The aircraft on screen: seven textured faces spanned over its eleven turned
// body points, drawn where the modelview already puts its position.
#include <GL/gl.h>
#include <iterator>

#include "flight/aircraft.h"
#include "render/scene.h"

struct ModelVertex {
    int point; // index into rotatedPoints
    float s, t;
};

static const ModelVertex NOSE_TRIANGLES[] = {
    {0, 0, 1}, {1, 0, 0}, {6, 1, 1}, // right upper nose
    {5, 0, 1}, {0, 0, 0}, {6, 1, 1}, // left upper nose
};
static const ModelVertex REAR_AND_FIN_QUADS[] = {
    {6, 0, 1}, {3, 0, 0}, {4, 1, 0}, {5, 1, 1},  // left upper rear
    {6, 0, 1}, {1, 1, 1}, {2, 1, 0}, {3, 0, 0},  // right upper rear
    {7, 0, 1}, {8, 1, 1}, {9, 1, 0}, {10, 0, 0}, // fin
};
static const ModelVertex UNDERSIDE_QUADS[] = {
    {0, 0, 1}, {5, 0, 0}, {4, 1, 0}, {3, 1, 1}, // left underside
    {0, 0, 1}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, // right underside
};

static void DrawModelBatch(const Aircraft* aircraft, int textureSlot, GLenum primitive,
                           const ModelVertex* vertices, size_t count)
{
    glBindTexture(GL_TEXTURE_2D, g_textures[textureSlot]);
    glBegin(primitive);
    for (size_t i = 0; i < count; i++) {
        const Vector3& point = aircraft->rotatedPoints[vertices[i].point];
        glTexCoord2f(vertices[i].s, vertices[i].t);
        glVertex3f(point.x, point.y, point.z);
    }
    glEnd();
}

void DrawAircraftModel(const Aircraft* aircraft)
{
    DrawModelBatch(aircraft, TEX_AC_FRONT, GL_TRIANGLES, NOSE_TRIANGLES, std::size(NOSE_TRIANGLES));
    DrawModelBatch(aircraft, TEX_AC_BACK, GL_QUADS, REAR_AND_FIN_QUADS, std::size(REAR_AND_FIN_QUADS));
    DrawModelBatch(aircraft, TEX_AC_BOTTOM, GL_QUADS, UNDERSIDE_QUADS, std::size(UNDERSIDE_QUADS));
}
