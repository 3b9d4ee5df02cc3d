// The aid keys: each switches its aid when it goes down. Whether a key was
// down in the last frame is the only state, so the same key states in the
// same frames always give the same choices.
#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"

void PollAidKeys()
{
    bool zoom = KeyPressed(KEY_AUTO_ZOOM), closeUp = KeyPressed(KEY_CLOSE_UP), shadow = KeyPressed(KEY_SHADOW);
    bool trainer = KeyPressed(KEY_TRAINER), slow = KeyPressed(KEY_SLOW_MOTION);
    bool narrower = KeyPressed(KEY_NARROWER), wider = KeyPressed(KEY_WIDER), ghost = KeyPressed(KEY_GHOST);
    if (zoom)
        g_aids.autoZoom = !g_aids.autoZoom;
    if (closeUp)
        g_aids.closeUp = !g_aids.closeUp;
    if (shadow)
        g_aids.shadow = !g_aids.shadow;
    if (trainer)
        g_aids.trainer = !g_aids.trainer;
    if (ghost)
        g_aids.ghost = !g_aids.ghost;
    // The race clock runs on the real clock: a race in slow motion would not be one.
    if (slow && !RaceRulesApply())
        g_aids.slowMotion = !g_aids.slowMotion;
    if (narrower && !g_aids.autoZoom)
        StepHandFieldOfView(true);
    if (wider && !g_aids.autoZoom)
        StepHandFieldOfView(false);
}
