// The camera record of the program's start, and its per-frame step: the
// keyboard polled, then the frame timer ticked.
#include "game/frame.h"

// Constructed first of the global objects; then g_aircraft, then g_pylons.
Camera g_camera __attribute__((init_priority(1001)));

Camera::Camera() : eye(0, 0, 0), target(0, 1, 0.5f), up(0, 0, 1) {}

void Camera::Place(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                   float upX, float upY, float upZ)
{
    eye = Vector3(eyeX, eyeY, eyeZ);
    target = Vector3(targetX, targetY, targetZ);
    up = Vector3(upX, upY, upZ);
}

const char* Camera::StepFrame()
{
    PollKeyboard();
    return TickFrameTimer();
}
