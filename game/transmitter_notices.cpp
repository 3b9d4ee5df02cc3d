// The transmitter's notices, above the launch prompt.
#include <GL/gl.h>

#include "app/shell.h"
#include "game/frame.h"
#include "render/scene.h"

void DrawTransmitterNotices()
{
    if (!g_joystickLost && !g_throttleCheck)
        return;
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    if (g_joystickLost) {
        DrawScreenText(330, 150, "Joystick lost");
        DrawScreenText(130, 120, "L continues: with the keyboard after K, or the joystick once it is back");
    }
    if (g_throttleCheck)
        DrawScreenText(310, 150, "Throttle stick to idle");
    glEnable(GL_TEXTURE_2D);
}
