// The ghost of the pilot's best race: where the best race's model was at
// the race time the race clock shows now, drawn as a second model,
// translucent and light blue, beside the pilot's. It is only drawn: no step
// of the flight, the judge or the sound looks at it.
#include <GL/gl.h>
#include <algorithm>

#include "aids/aids.h"
#include "game/frame.h"
#include "render/scene.h"

static const float GHOST_COLOUR[4] = {0.55f, 0.85f, 1.0f, 0.45f}; // light blue, more seen through than not

static std::vector<GhostPose> s_track;

void SetGhostTrack(std::vector<GhostPose> track) { s_track.swap(track); }

const GhostPose* GhostPoseAt(float raceTime)
{
    if (s_track.empty())
        return nullptr;
    auto at = std::lower_bound(s_track.begin(), s_track.end(), raceTime,
                               [](const GhostPose& pose, float time) { return pose.raceTime < time; });
    if (at == s_track.end() || (at->raceTime > raceTime && at != s_track.begin()))
        --at;
    return &*at;
}

const GhostPose* ShownGhost()
{
    if (g_raceMode != 1 || !g_aids.ghost || !g_launched || g_flightOver)
        return nullptr;
    return GhostPoseAt(g_raceElapsed);
}

void DrawGhost()
{
    const GhostPose* pose = ShownGhost();
    if (!pose)
        return;
    Aircraft ghost;
    std::copy(pose->rotatedPoints, pose->rotatedPoints + BODY_POINT_COUNT, ghost.rotatedPoints);
    // Seen through and seeing through: blended over the scene, and leaving
    // the depth buffer as it was, so the pilot's model shows behind it.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glColor4fv(GHOST_COLOUR);
    glPushMatrix();
    glTranslatef(pose->position.x, pose->position.y, pose->position.z);
    DrawAircraftModel(&ghost);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}
