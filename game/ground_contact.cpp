// The end of a flight: a judged landing or a crash with its cause, and in a
// race a pylon hit. Nothing is stored but the flags: the verdict is worked out
// and drawn again on every frame while the aircraft lies below the ground.
#include <GL/gl.h>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"
#include "terrain/terrain.h"

static const float PYLON_HIT_CEILING = 21.0f;       // ft; 1 ft above the pylon's top

static const int VERDICT_X = 310;
static const int NICE_LANDING_X = 330;
static const int VERDICT_Y = 50;


static void EndFlight()
{
    g_flying = false;
    g_raceClockRunning = false;
    g_flightOver = true;
}

Verdict GroundContactVerdict(const Aircraft& aircraft)
{
    int ground = TerrainHeightUnder(g_heightMap, aircraft.position.x, aircraft.position.z);
    if (!((float)ground > aircraft.position.y))
        return VERDICT_NONE;
    float bankDegrees = aircraft.bankAngle * DEGREES_PER_RADIAN;
    float pitchDegrees = aircraft.pitchAngle * DEGREES_PER_RADIAN;
    if (aircraft.position.y > LANDING_FIELD_ALTITUDE)
        return VERDICT_NOT_IN_LANDING_FIELD;
    if ((double)aircraft.speed > LANDING_SPEED_LIMIT)
        return VERDICT_AIRSPEED_TOO_HIGH;
    if ((double)aircraft.velocity.y < DESCENT_RATE_LIMIT)
        return VERDICT_DESCENT_RATE_TOO_GREAT;
    if ((double)(bankDegrees < 0 ? -bankDegrees : bankDegrees) > BANK_LIMIT)
        return VERDICT_CAUGHT_A_WINGTIP;
    if (pitchDegrees > NOSE_HIGH_LIMIT)
        return VERDICT_NOSE_TOO_HIGH;
    if (pitchDegrees < NOSE_LOW_LIMIT)
        return VERDICT_NOSE_TOO_LOW;
    if (aircraft.thrust > 0)
        return VERDICT_PROP_STRIKE;
    return VERDICT_NICE_LANDING;
}

// 2 ft around every face of the pylon's 1 ft square column.
static bool IsInsidePylonHitBox(const Pylon& pylon, const Aircraft& aircraft)
{
    float x = aircraft.position.x, z = aircraft.position.z;
    float px = pylon.position.x, pz = pylon.position.z;
    return px - 2 < x && x < px + 3 && pz - 2 < z && z < pz + 3;
}

Judgement JudgeGroundContact(const Aircraft& aircraft)
{
    Judgement judgement = {GroundContactVerdict(aircraft), VERDICT_NONE};
    if (judgement.ground)
        EndFlight();
    if (RaceRulesApply() && aircraft.position.y < PYLON_HIT_CEILING) {
        for (const Pylon& pylon : g_pylons) {
            if (!IsInsidePylonHitBox(pylon, aircraft))
                continue;
            EndFlight();
            judgement.pylon = VERDICT_HIT_A_PYLON;
        }
    }
    return judgement;
}

// Both messages when both hold, the pylon's on top.
void DrawJudgement(const Judgement& judgement)
{
    if (judgement.ground) {
        glDisable(GL_TEXTURE_2D);
        DrawScreenText(judgement.ground == VERDICT_NICE_LANDING ? NICE_LANDING_X : VERDICT_X, VERDICT_Y, "%s",
                       VerdictText(judgement.ground));
        DrawScreenText(320, 70, "Press R to re-launch");
    }
    if (judgement.pylon) {
        glDisable(GL_TEXTURE_2D);
        DrawScreenText(VERDICT_X, VERDICT_Y, "%s", VerdictText(judgement.pylon));
        DrawScreenText(320, 70, "Press R to re-launch");
    }
    glEnable(GL_TEXTURE_2D);
}

Verdict ShownVerdict(const Judgement& judgement)
{
    return judgement.pylon ? judgement.pylon : judgement.ground;
}
