// The pylon race: two pylons that notice when they have been rounded, a lap
// gate between them, the race clock, and the checkered start line.
#include <GL/gl.h>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "render/scene.h"

float g_laps;
float g_raceStartTime;
float g_raceElapsed;

// Constructed after g_camera and g_aircraft, element 0 first.
Pylon g_pylons[PYLON_COUNT] __attribute__((init_priority(1003)));

Pylon::Pylon() : position(270, 0, 350), armed(false), rounded(false), kind(1) {}

static const float DISARM_DISTANCE = 30; // ft back out of the arming quadrant
static const float GATE_LOW_X = 400, GATE_HIGH_X = 430; // ft, at the delivered field

// Every kind arms in one quadrant around the pylon and is rounded on crossing
// into the next one of the sequence (x<px, z>pz), (x>px, z>pz), (x>px, z<pz),
// (x<px, z<pz): all pylons are rounded in the same sense. The light is this
// frame's conditions, not the stored flags.
PylonLight UpdatePylon(Pylon& pylon, const Aircraft& aircraft)
{
    float x = aircraft.position.x, z = aircraft.position.z;
    float px = pylon.position.x, pz = pylon.position.z;
    bool arming = false, rounding = false, disarming = false;
    switch (pylon.kind) {
    case 1:
        arming = x < px && z > pz;
        rounding = x > px;
        disarming = z < pz - DISARM_DISTANCE;
        break;
    case 2:
        arming = x > px && z > pz;
        rounding = z < pz;
        disarming = x < px - DISARM_DISTANCE;
        break;
    case 3:
        arming = x > px && z < pz;
        rounding = x < px;
        disarming = z > pz + DISARM_DISTANCE;
        break;
    case 4:
        arming = x < px && z < pz;
        rounding = z > pz;
        disarming = x > px + DISARM_DISTANCE;
        break;
    default:
        return PYLON_UNARMED;
    }
    PylonLight light = PYLON_UNARMED;
    if (arming) {
        light = PYLON_ARMING;
        pylon.armed = true;
    }
    if (pylon.armed && rounding) {
        light = PYLON_ROUNDING;
        pylon.rounded = true;
    }
    if (pylon.armed && disarming)
        pylon.armed = false;
    return light;
}

// Four side faces of the 1 ft column between two absolute heights.
static void EmitColumnSection(float px, float pz, float a, float b)
{
    glVertex3f(px + 1, a, pz);
    glVertex3f(px, a, pz);
    glVertex3f(px, b, pz);
    glVertex3f(px + 1, b, pz);

    glVertex3f(px + 1, a, pz + 1);
    glVertex3f(px, a, pz + 1);
    glVertex3f(px, b, pz + 1);
    glVertex3f(px + 1, b, pz + 1);

    glVertex3f(px, a, pz + 1);
    glVertex3f(px, a, pz);
    glVertex3f(px, b, pz);
    glVertex3f(px, b, pz + 1);

    glVertex3f(px + 1, a, pz + 1);
    glVertex3f(px + 1, a, pz);
    glVertex3f(px + 1, b, pz);
    glVertex3f(px + 1, b, pz + 1);
}

// The upper section shows the light, the lower one is grey.
void DrawPylon(const Pylon& pylon, PylonLight light)
{
    static const float LIGHT_COLOURS[][3] = {{0.7f, 0, 0}, {0.8f, 0.8f, 0}, {0, 0.8f, 0}};
    glDisable(GL_TEXTURE_2D);
    glColor3fv(LIGHT_COLOURS[light]);
    glBegin(GL_QUADS);
    EmitColumnSection(pylon.position.x, pylon.position.z, 10, 20);
    glColor3f(0.7f, 0.7f, 0.7f);
    EmitColumnSection(pylon.position.x, pylon.position.z, 0, 10);
    glEnd();

    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

// Eleven rows of two 4 ft squares at 2 ft, inside the gate band; the shades
// swap from row to row. Whole feet, as the site's move is.
static void DrawStartLine()
{
    const float LIGHT = 0.7f, DARK = 0.05f;
    const int x0 = 410 + g_siteLayout.raceX, x1 = x0 + 4, x2 = x1 + 4;
    for (int row = 0; row <= 10; row++) {
        int z0 = 270 + g_siteLayout.raceZ + 4 * row, z1 = z0 + 4;
        float first = row % 2 == 0 ? LIGHT : DARK;
        float second = row % 2 == 0 ? DARK : LIGHT;
        glBegin(GL_QUADS);
        glColor3f(first, first, first);
        glVertex3i(x0, 2, z0);
        glVertex3i(x1, 2, z0);
        glVertex3i(x1, 2, z1);
        glVertex3i(x0, 2, z1);
        glColor3f(second, second, second);
        glVertex3i(x1, 2, z0);
        glVertex3i(x2, 2, z0);
        glVertex3i(x2, 2, z1);
        glVertex3i(x1, 2, z1);
        glEnd();
    }
}

bool UpdateRace()
{
    float now = (float)(ReadMilliseconds() * 0.001f);
    if (!g_raceClockRunning)
        g_raceStartTime = now;
    // Paused or over: the start follows the clock, so the shown time stands still
    // and a resumed flight counts on from it.
    if (!g_flying)
        g_raceStartTime = now - g_raceElapsed;
    bool complete = g_laps >= RACE_LAPS;
    if (complete)
        g_raceClockRunning = false;
    else
        g_raceElapsed = now - g_raceStartTime;

    // A lap needs pylon 0 and then pylon 1 rounded: a lone rounding of pylon 1
    // is forgotten at the gate, one of pylon 0 is kept.
    float x = g_aircraft.position.x, moved = RaceOffset().x;
    if (x > GATE_LOW_X + moved && x < GATE_HIGH_X + moved) {
        if (!g_pylons[0].rounded && g_pylons[1].rounded)
            g_pylons[1].rounded = false;
        if (g_pylons[0].rounded && g_pylons[1].rounded) {
            g_laps += 1;
            g_pylons[0].rounded = false;
            g_pylons[1].rounded = false;
        }
    }
    return complete;
}

void DrawRace(bool complete)
{
    glDisable(GL_TEXTURE_2D);
    if (complete) {
        DrawScreenText(325, 30, "RACE COMPLETE");
        DrawScreenText(320, 70, "Press R to re-launch");
    }
    DrawScreenText(50, 480, "Time (sec):");
    DrawScreenText(160, 480, "%s", FormatReading(g_raceElapsed, 4).c_str());
    DrawScreenText(260, 480, "Laps:");
    DrawScreenText(350, 480, "%s", FormatReading(g_laps, 2).c_str());
    DrawLapTimes();
    DrawStartLine();

    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}
