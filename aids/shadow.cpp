// The shadow: the wing's outline laid flat on the drawn ground straight under
// the model, dark in the middle and fading to nothing at a widened edge, and
// fainter the higher the model flies.
#include <GL/gl.h>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "render/scene.h"
#include "terrain/terrain.h"

// The wing's outline among the body points, round from the nose.
static const int OUTLINE[] = {0, 1, 2, 3, 4, 5};
static const int OUTLINE_COUNT = sizeof OUTLINE / sizeof OUTLINE[0];
static const float SHADOW_DARKNESS = 0.55f;     // alpha under a model on the ground
static const float SHADOW_FADE_HEIGHT = 150;    // ft above the ground where it is gone
static const float SOLID_PART = 0.7f;           // of the outline, fully dark
static const float SOFT_EDGE = 1.3f;            // of the outline, where it has faded out
static const float LIFT_ABOVE_GROUND = 0.3f;    // ft, against the ground hiding it

static void EmitGroundPoint(const Aircraft& aircraft, int point, float scale, float alpha)
{
    const Vector3& offset = aircraft.rotatedPoints[point];
    float x = aircraft.position.x + offset.x * scale;
    float z = aircraft.position.z + offset.z * scale;
    glColor4f(0, 0, 0, alpha);
    glVertex3f(x, DrawnGroundHeight(g_heightMap, x, z) + LIFT_ABOVE_GROUND, z);
}

void DrawShadow(const Aircraft& aircraft)
{
    if (!g_aids.shadow)
        return;
    const Vector3& p = aircraft.position;
    float height = p.y - DrawnGroundHeight(g_heightMap, p.x, p.z);
    float darkness = SHADOW_DARKNESS * (1 - height / SHADOW_FADE_HEIGHT);
    if (!(darkness > 0))
        return;
    if (darkness > SHADOW_DARKNESS)
        darkness = SHADOW_DARKNESS;

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);

    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0, 0, 0, darkness);
    glVertex3f(p.x, DrawnGroundHeight(g_heightMap, p.x, p.z) + LIFT_ABOVE_GROUND, p.z);
    for (int i = 0; i <= OUTLINE_COUNT; i++)
        EmitGroundPoint(aircraft, OUTLINE[i % OUTLINE_COUNT], SOLID_PART, darkness);
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= OUTLINE_COUNT; i++) {
        EmitGroundPoint(aircraft, OUTLINE[i % OUTLINE_COUNT], SOLID_PART, darkness);
        EmitGroundPoint(aircraft, OUTLINE[i % OUTLINE_COUNT], SOFT_EDGE, 0);
    }
    glEnd();

    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}
