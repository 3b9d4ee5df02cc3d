// The close-up: while the model looks small in view 1 or 2, an inset in the
// top left corner shows it from the same eye with a narrow field of view,
// framed about two and a half times its span, with the sky box behind it, so
// its bank and heading read at a glance. The terrain is left out: drawn a
// second time it cost about a fifth of the frame rate, the sky box alone 6 %.
#include <GL/gl.h>
#include <cmath>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "render/scene.h"

// Smaller than this share of the window's height across, the model gets the inset.
static const float CLOSE_UP_BELOW_SHARE = 30.0f / 600;
static const float INSET_SIDE_SHARE = 0.36f; // of the window's width and height: 13 % of it
static const float FRAMED_SPANS = 2.5f;      // the inset's height, in model spans
static const int BORDER = 2;                 // pixels of dark frame round the inset

// The share of the window's height the model's span covers in the main view.
static float ScreenShare(float distance)
{
    float halfView = CurrentFieldOfView() * 0.5f / DEGREES_PER_RADIAN;
    return MODEL_SPAN / (distance * 2 * std::tan(halfView));
}

void DrawCloseUp(const Aircraft& aircraft, int view, bool flying, float distance)
{
    // Only in flight: paused or ended, the corner belongs to the notices and
    // the verdict's figures.
    if (!g_aids.closeUp || view == 3 || !flying)
        return;
    if (!(distance > 0) || ScreenShare(distance) >= CLOSE_UP_BELOW_SHARE)
        return;

    int viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = (int)(viewport[2] * INSET_SIDE_SHARE);
    int height = (int)(viewport[3] * INSET_SIDE_SHARE);
    int left = viewport[0] + BORDER;
    int bottom = viewport[1] + viewport[3] - height - BORDER;

    glEnable(GL_SCISSOR_TEST);
    glScissor(left - BORDER, bottom - BORDER, width + 2 * BORDER, height + 2 * BORDER);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glScissor(left, bottom, width, height);
    glViewport(left, bottom, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    float fieldOfView = 2 * std::atan(FRAMED_SPANS * MODEL_SPAN / (2 * distance)) * DEGREES_PER_RADIAN;
    LoadPerspective(fieldOfView);

    DrawSkyBox(500, 0, 500, 2000, 2000, 2000); // the frame's sky box
    glPushMatrix();
    glTranslatef(aircraft.position.x, aircraft.position.y, aircraft.position.z);
    DrawAircraftModel(&aircraft);
    glPopMatrix();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDisable(GL_SCISSOR_TEST);
}
