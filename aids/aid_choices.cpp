// The aids' choices and what each is at program start: all off, the widest
// view, the clock at its own rate.
#include <cmath>

#include "aids/aids.h"

AidChoices::AidChoices() : autoZoom(false), closeUp(false), shadow(false), trainer(false), slowMotion(false), ghost(false) {}

AidChoices g_aids;
float g_handFieldOfView = WIDEST_FIELD_OF_VIEW;

// + narrows the hand-set view by this factor, - widens it.
static const float HAND_ZOOM_STEP = 1.25f;

void ResetAids()
{
    g_aids = AidChoices();
    g_handFieldOfView = WIDEST_FIELD_OF_VIEW;
    ResetFieldOfView();
    ResetTrainer();
}

void StepHandFieldOfView(bool narrower)
{
    float degrees = g_handFieldOfView * (narrower ? 1 / HAND_ZOOM_STEP : HAND_ZOOM_STEP);
    // Back at the widest exactly, so the view is today's again.
    if (degrees > WIDEST_FIELD_OF_VIEW / std::sqrt(HAND_ZOOM_STEP))
        degrees = WIDEST_FIELD_OF_VIEW;
    if (degrees < NARROWEST_FIELD_OF_VIEW)
        degrees = NARROWEST_FIELD_OF_VIEW;
    g_handFieldOfView = degrees;
}

float ClockRate()
{
    return g_aids.slowMotion ? 0.5f : 1.0f;
}
