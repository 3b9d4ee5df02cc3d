// The aid keys: each switches its aid when it goes down. Whether a key was
// down in the last frame is the only state, so the same key states in the
// same frames always give the same choices.
#include <cmath>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "platform/platform.h"
#include "prefs/preferences.h"

AidChoices::AidChoices() : autoZoom(false), closeUp(false), shadow(false), trainer(false), slowMotion(false) {}

AidChoices g_aids;
float g_handFieldOfView = WIDEST_FIELD_OF_VIEW;

// + narrows the hand-set view by this factor, - widens it.
static const float HAND_ZOOM_STEP = 1.25f;

enum AidKey { KEY_ZOOM, KEY_CLOSE_UP, KEY_SHADOW, KEY_TRAINER, KEY_SLOW, KEY_NARROWER, KEY_WIDER, AID_KEY_COUNT };
static const int AID_KEYS[AID_KEY_COUNT] = {'Z', 'C', 'S', 'T', 'G', VKEY_PLUS, VKEY_MINUS};
static bool s_wasDown[AID_KEY_COUNT];

void ResetAids()
{
    g_aids = AidChoices();
    g_handFieldOfView = WIDEST_FIELD_OF_VIEW;
    for (bool& down : s_wasDown)
        down = false;
    ResetFieldOfView();
    ResetTrainer();
}

static void StepHandFieldOfView(float factor)
{
    float degrees = g_handFieldOfView * factor;
    // Back at the widest exactly, so the view is today's again.
    if (degrees > WIDEST_FIELD_OF_VIEW / std::sqrt(HAND_ZOOM_STEP))
        degrees = WIDEST_FIELD_OF_VIEW;
    if (degrees < NARROWEST_FIELD_OF_VIEW)
        degrees = NARROWEST_FIELD_OF_VIEW;
    g_handFieldOfView = degrees;
}

void PollAidKeys()
{
    bool pressed[AID_KEY_COUNT];
    for (int key = 0; key < AID_KEY_COUNT; key++) {
        bool down = IsKeyDown(AID_KEYS[key]);
        pressed[key] = down && !s_wasDown[key];
        s_wasDown[key] = down;
    }
    bool remembered = pressed[KEY_ZOOM] || pressed[KEY_CLOSE_UP] || pressed[KEY_SHADOW] || pressed[KEY_TRAINER];
    if (pressed[KEY_ZOOM])
        g_aids.autoZoom = !g_aids.autoZoom;
    if (pressed[KEY_CLOSE_UP])
        g_aids.closeUp = !g_aids.closeUp;
    if (pressed[KEY_SHADOW])
        g_aids.shadow = !g_aids.shadow;
    if (pressed[KEY_TRAINER])
        g_aids.trainer = !g_aids.trainer;
    // The race clock runs on the real clock: a race in slow motion would not be one.
    if (pressed[KEY_SLOW] && g_raceMode != 1)
        g_aids.slowMotion = !g_aids.slowMotion;
    if (pressed[KEY_NARROWER] && !g_aids.autoZoom)
        StepHandFieldOfView(1 / HAND_ZOOM_STEP);
    if (pressed[KEY_WIDER] && !g_aids.autoZoom)
        StepHandFieldOfView(HAND_ZOOM_STEP);
    if (remembered)
        WritePreferences();
}

AidMemory ReadAidMemory()
{
    AidMemory memory;
    ReadTrainerMemory(&memory);
    memory.trainerKeyDown = s_wasDown[KEY_TRAINER];
    memory.slowKeyDown = s_wasDown[KEY_SLOW];
    return memory;
}

void SetAidMemory(const AidMemory& memory)
{
    SetTrainerMemory(memory);
    s_wasDown[KEY_TRAINER] = memory.trainerKeyDown;
    s_wasDown[KEY_SLOW] = memory.slowKeyDown;
}

float ClockRate()
{
    return g_aids.slowMotion ? 0.5f : 1.0f;
}
