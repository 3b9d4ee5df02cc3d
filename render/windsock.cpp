// The windsock across the runway from the pilots, where view 1 sees it as
// the model leaves along the runway: a pole with a striped sock that points the way the wind blows and lifts as it
// strengthens, hanging at a breath of wind and straight out from 15 mph.
#include <GL/gl.h>

#include <cmath>

#include "flight/vector_math.h"
#include "render/scene.h"
#include "terrain/terrain.h"

static const float SOCK_X = 400, SOCK_Z = 268;      // ft: beyond the runway's south shoulder
static const float POLE_HEIGHT = 12;                // ft above the ground
static const float POLE_HALF_WIDTH = 0.12f;         // ft
static const float SOCK_LENGTH = 5;                 // ft
static const float MOUTH_HALF_WIDTH = 0.55f, TAIL_HALF_WIDTH = 0.25f; // ft
static const int STRIPES = 5;                       // orange and white in turn, orange at the mouth
static const float STRAIGHT_OUT_SPEED = 22;         // ft/s (15 mph)
static const float POLE_GREY[3] = {0.55f, 0.55f, 0.55f};
static const float ORANGE[3] = {1.0f, 0.42f, 0.0f};
static const float WHITE[3] = {0.95f, 0.95f, 0.95f};

static void Vertex(const Vector3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

static void DrawPole(const Vector3& foot)
{
    glColor3fv(POLE_GREY);
    glBegin(GL_QUADS);
    for (int side = 0; side < 2; ++side) {
        Vector3 half = side == 0 ? Vector3(POLE_HALF_WIDTH, 0, 0) : Vector3(0, 0, POLE_HALF_WIDTH);
        Vector3 top = foot + Vector3(0, POLE_HEIGHT, 0);
        Vertex(foot - half);
        Vertex(foot + half);
        Vertex(top + half);
        Vertex(top - half);
    }
    glEnd();
}

// A four-sided tube from the pole's top along `along`, narrowing to its tail.
static void DrawSock(const Vector3& mouth, const Vector3& along, const Vector3& across)
{
    Vector3 over = Normalize(Cross(along, across));
    glBegin(GL_QUADS);
    for (int stripe = 0; stripe < STRIPES; ++stripe) {
        glColor3fv(stripe % 2 == 0 ? ORANGE : WHITE);
        float from = (float)stripe / STRIPES, to = (float)(stripe + 1) / STRIPES;
        Vector3 start = mouth + along * (from * SOCK_LENGTH), end = mouth + along * (to * SOCK_LENGTH);
        float startHalf = MOUTH_HALF_WIDTH + (TAIL_HALF_WIDTH - MOUTH_HALF_WIDTH) * from;
        float endHalf = MOUTH_HALF_WIDTH + (TAIL_HALF_WIDTH - MOUTH_HALF_WIDTH) * to;
        // The four sides, corner by corner round the tube.
        const float corners[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
        for (int side = 0; side < 4; ++side) {
            const float* a = corners[side];
            const float* b = corners[side + 1];
            Vertex(start + across * (a[0] * startHalf) + over * (a[1] * startHalf));
            Vertex(start + across * (b[0] * startHalf) + over * (b[1] * startHalf));
            Vertex(end + across * (b[0] * endHalf) + over * (b[1] * endHalf));
            Vertex(end + across * (a[0] * endHalf) + over * (a[1] * endHalf));
        }
    }
    glEnd();
}

void DrawWindsock(const unsigned char* map, const Vector3& wind)
{
    float speed = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    if (!(speed > 0))
        return;
    Vector3 downwind(wind.x / speed, 0, wind.z / speed);
    // From hanging straight down in still air to level at STRAIGHT_OUT_SPEED.
    float lift = speed < STRAIGHT_OUT_SPEED ? speed / STRAIGHT_OUT_SPEED : 1;
    double angle = lift * 1.5707963267948966;
    Vector3 along = downwind * (float)std::sin(angle) + Vector3(0, -(float)std::cos(angle), 0);
    Vector3 across(-downwind.z, 0, downwind.x);
    Vector3 foot(SOCK_X, DrawnGroundHeight(map, SOCK_X, SOCK_Z), SOCK_Z);

    glDisable(GL_TEXTURE_2D);
    DrawPole(foot);
    DrawSock(foot + Vector3(0, POLE_HEIGHT, 0), along, across);
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}
