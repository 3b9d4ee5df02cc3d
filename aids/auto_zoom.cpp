// Auto-zoom and the hand-set field of view of views 1 and 2: the law that
// keeps a distant model a readable size, and the frame's projection.
#include <GL/gl.h>
#include <cmath>

#include "aids/aids.h"
#include "render/scene.h"
#include "flight/aircraft.h"

// The field of view follows its target with this time constant (s), so it
// glides where the target jumps: a change of view, auto-zoom switched.
static const float ZOOM_FOLLOW_TIME = 0.25f;
// Closer than this (degrees) the field of view is taken as arrived.
static const float ZOOM_ARRIVED = 0.01f;

static float s_fieldOfView = WIDEST_FIELD_OF_VIEW; // degrees, this frame's
static float s_appliedFieldOfView = WIDEST_FIELD_OF_VIEW;
static bool s_snapToTarget; // the next frame takes its target at once

float AutoZoomFieldOfView(float distance)
{
    if (!(distance > 0))
        return WIDEST_FIELD_OF_VIEW;
    float degrees = 2 * std::atan(MODEL_SPAN / (2 * distance * MODEL_SCREEN_SHARE)) * DEGREES_PER_RADIAN;
    if (degrees > WIDEST_FIELD_OF_VIEW)
        return WIDEST_FIELD_OF_VIEW;
    if (degrees < NARROWEST_FIELD_OF_VIEW)
        return NARROWEST_FIELD_OF_VIEW;
    return degrees;
}

void ApplyFieldOfView(int view, float distance)
{
    if (view == 3) {
        s_fieldOfView = WIDEST_FIELD_OF_VIEW;
    } else {
        float target = g_aids.autoZoom ? AutoZoomFieldOfView(distance) : g_handFieldOfView;
        float follow = s_snapToTarget ? 1 : 1 - std::exp(-g_frameTime / ZOOM_FOLLOW_TIME);
        s_fieldOfView += (target - s_fieldOfView) * follow;
        if (std::fabs(target - s_fieldOfView) < ZOOM_ARRIVED)
            s_fieldOfView = target;
    }
    s_snapToTarget = false;
    if (s_fieldOfView == WIDEST_FIELD_OF_VIEW && s_appliedFieldOfView == WIDEST_FIELD_OF_VIEW)
        return;
    LoadPerspective(s_fieldOfView);
    s_appliedFieldOfView = s_fieldOfView;
}

float CurrentFieldOfView()
{
    return s_fieldOfView;
}

void ResetFieldOfView()
{
    s_fieldOfView = s_appliedFieldOfView = WIDEST_FIELD_OF_VIEW;
    s_snapToTarget = false;
}

// The glide is for a view that changes; a re-launch moves the model instead,
// from far away to a few dozen feet from the eye, where the narrow view of a
// moment before would fill the window with it.
void SnapFieldOfView()
{
    s_snapToTarget = true;
}
