// What the course shows: the lesson's line of goal and its stage while it is
// flown, its result once ended, the table of lessons while the model waits,
// and on the ground the marks only their own lesson has: the spot landing's
// box and the figure of eight's gate.
#include <GL/gl.h>

#include <cmath>

#include "course/course.h"
#include "flight/vector_math.h"
#include "render/scene.h"
#include "terrain/terrain.h"

static const int GOAL_X = 20, GOAL_Y = 580;   // the bottom row, under the readouts
static const int STAGE_X = 20, STAGE_Y = 560;
static const int RESULT_X = 200, RESULT_Y = 30; // above the verdict's row
static const int TABLE_X = 200, TABLE_Y = 220, TABLE_ROW = 20;
static const float MARK_LIFT = 0.3f;   // ft above the drawn ground, clear of its mesh
static const float MARK_WIDTH = 1.5f;  // ft, a painted line's width
static const float MARK_STEP = 4;      // ft between the points a line follows the ground by
static const float MARK_WHITE[3] = {0.95f, 0.95f, 0.95f};
static const int GATE_SEGMENTS = 48;

void DrawLessonTexts(const LessonState& state, bool flying)
{
    if (state.lesson < 1 || state.lesson > LESSON_COUNT)
        return;
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    DrawScreenText(GOAL_X, GOAL_Y, "%s", LESSONS[state.lesson - 1].goal);
    std::string stage = LessonStageText(state);
    if (flying && !stage.empty())
        DrawScreenText(STAGE_X, STAGE_Y, "%s", stage.c_str());
    std::string result = LessonResultText(state);
    if (!result.empty()) {
        DrawScreenText(RESULT_X, RESULT_Y, "%s", result.c_str());
        // A touchdown's or a pylon's verdict already says it.
        if (state.touchdown == TOUCHDOWN_NONE && state.reason != REASON_HIT_PYLON)
            DrawScreenText(320, 70, "Press R to re-launch");
    }
    glEnable(GL_TEXTURE_2D);
}

// A painted strip from a to b along the ground, following the drawn mesh.
static void DrawGroundStrip(float ax, float az, float bx, float bz)
{
    float dx = bx - ax, dz = bz - az;
    float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0))
        return;
    float sideX = -dz / length * MARK_WIDTH / 2, sideZ = dx / length * MARK_WIDTH / 2;
    int steps = (int)std::ceil(length / MARK_STEP);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= steps; ++i) {
        float x = ax + dx * i / steps, z = az + dz * i / steps;
        float y = DrawnGroundHeight(g_heightMap, x, z) + MARK_LIFT;
        glVertex3f(x - sideX, y, z - sideZ);
        glVertex3f(x + sideX, y, z + sideZ);
    }
    glEnd();
}

void DrawLessonMarks(const LessonState& state)
{
    if (state.lesson != LESSON_SPOT_LANDING && state.lesson != LESSON_FIGURE_OF_EIGHT)
        return;
    glDisable(GL_TEXTURE_2D);
    glColor3fv(MARK_WHITE);
    Vector3 moved = LessonPlacesOffset(state.lesson);
    if (state.lesson == LESSON_SPOT_LANDING) {
        float nearX = SPOT_BOX_NEAR_X + moved.x, farX = SPOT_BOX_FAR_X + moved.x;
        float northZ = SPOT_BOX_NORTH_Z + moved.z, southZ = SPOT_BOX_SOUTH_Z + moved.z;
        DrawGroundStrip(nearX, northZ, farX, northZ);
        DrawGroundStrip(farX, northZ, farX, southZ);
        DrawGroundStrip(farX, southZ, nearX, southZ);
        DrawGroundStrip(nearX, southZ, nearX, northZ);
    } else {
        float gateX = EIGHT_GATE_X + moved.x, gateZ = EIGHT_GATE_Z + moved.z;
        for (int i = 0; i < GATE_SEGMENTS; ++i) {
            float a = 2 * (float)M_PI * i / GATE_SEGMENTS, b = 2 * (float)M_PI * (i + 1) / GATE_SEGMENTS;
            DrawGroundStrip(gateX + EIGHT_GATE_RADIUS * std::cos(a), gateZ + EIGHT_GATE_RADIUS * std::sin(a),
                            gateX + EIGHT_GATE_RADIUS * std::cos(b), gateZ + EIGHT_GATE_RADIUS * std::sin(b));
        }
    }
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

void DrawLessonTable()
{
    std::string table = LessonTableText(KnownLessonProgress());
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    int y = TABLE_Y;
    for (size_t from = 0; from < table.size(); y += TABLE_ROW) {
        size_t end = table.find('\n', from);
        if (end == std::string::npos)
            end = table.size();
        DrawScreenText(TABLE_X, y, "%s", table.substr(from, end - from).c_str());
        from = end + 1;
    }
    glEnable(GL_TEXTURE_2D);
}
