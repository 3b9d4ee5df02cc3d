// The viewport and its perspective: 45 degrees vertically unless an aid asks
// for another.
#include <GL/gl.h>
#include <GL/glu.h>

#include "render/scene.h"

static const double FIELD_OF_VIEW = 45.0; // degrees, vertical
static const double NEAR_PLANE = 4.0;     // ft
static const double FAR_PLANE = 4000.0;   // ft

static float s_aspect = 1; // width / height of the last viewport

// Leaves the modelview matrix selected, as every drawing operation expects.
void ResizeViewport(int width, int height)
{
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    s_aspect = (float)width / (float)height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, (double)s_aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void LoadPerspective(float fieldOfView)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective((double)fieldOfView, (double)s_aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
}
