// What the aids say on screen: the trainer beside the readouts, its approach
// cue, and slow motion whenever it is on.
#include <GL/gl.h>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "render/scene.h"

void DrawAidLabels(const Aircraft& aircraft, bool flying, bool hudVisible)
{
    bool trainerLabel = g_aids.trainer && hudVisible;
    const char* cue = ApproachCueText(ApproachCueNow(aircraft, flying));
    if (!trainerLabel && !cue && !g_aids.slowMotion)
        return;
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    if (trainerLabel)
        DrawScreenText(50, 520, "Trainer on");
    if (g_aids.slowMotion)
        DrawScreenText(260, 520, "Slow motion: half speed");
    if (cue)
        DrawScreenText(330, 200, "%s", cue);
    glEnable(GL_TEXTURE_2D);
}
