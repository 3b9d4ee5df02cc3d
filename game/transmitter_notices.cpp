// The transmitter's notices, above the launch prompt.
#include <GL/gl.h>

#include <cmath>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"

// A pad's throttle stick springs back to the middle, so it cannot show where
// the throttle is, as a transmitter's stick does: the screen says it while
// the model waits, and how the stick works.
static void DrawPadThrottleNote(PadThrottle pad)
{
    int percent = g_fullThrust > 0 ? (int)std::lround(g_aircraft.thrust / g_fullThrust * 100) : 0;
    DrawScreenText(355, 150, "Throttle %d %%", percent);
    DrawScreenText(170, 120, "%s stick up or down moves the throttle; let go, it stays where it is",
                   pad == PAD_THROTTLE_RIGHT_STICK ? "Right" : "Left");
}

void DrawTransmitterNotices()
{
    PadThrottle pad = g_joystickEnabled && !g_flying && !g_flightOver ? ReadPadThrottle() : PAD_THROTTLE_NONE;
    if (!g_joystickLost && !g_throttleCheck && pad == PAD_THROTTLE_NONE)
        return;
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    if (g_joystickLost) {
        DrawScreenText(330, 150, "Joystick lost");
        DrawScreenText(130, 120, "L continues: with the keyboard after K, or the joystick once it is back");
    } else if (g_throttleCheck)
        DrawScreenText(310, 150, "Throttle stick to idle");
    else
        DrawPadThrottleNote(pad);
    glEnable(GL_TEXTURE_2D);
}
