// One frame: the steps below, in this order, are what every other part relies
// on for which values it sees (this frame's or the previous frame's).
#include <GL/gl.h>
#include <GL/glu.h>

#include "aids/aids.h"
#include "course/course.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/tape/tape.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "weather/weather.h"

// At the delivered field; a site moves them with its places.
static const Vector3 VIEW1_EYE(280, 35, 225);
static const Vector3 VIEW2_EYE_FREE_FLIGHT(350, 12, 225);
static const Vector3 VIEW2_EYE_RACE(435, 12, 225);

// The eye of view 1 or 2 where this site has it: view 1 and free flight's
// view 2 stand with the free-flight launch, the race's view 2 with the race.
static Vector3 FixedEye()
{
    if (g_viewMode == 1)
        return VIEW1_EYE + FreeFlightOffset();
    return RaceRulesApply() ? VIEW2_EYE_RACE + RaceOffset() : VIEW2_EYE_FREE_FLIGHT + FreeFlightOffset();
}

// Views 1 and 2 turn to follow the aircraft from fixed eye points; view 3
// rides 2 ft ahead of the reference point and banks with the aircraft.
static void SetView(const Aircraft& aircraft)
{
    const Vector3& target = aircraft.position;
    if (g_viewMode == 1 || g_viewMode == 2) {
        Vector3 eye = FixedEye();
        gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 1, 0);
    }
    if (g_viewMode == 3) {
        Vector3 eye = aircraft.position + aircraft.headingAxis * 2.0f;
        Vector3 ahead = aircraft.position + aircraft.headingAxis * 2.4f;
        const Vector3& up = aircraft.upAxis;
        gluLookAt(eye.x, eye.y, eye.z, ahead.x, ahead.y, ahead.z, up.x, up.y, up.z);
    }
}

// View 3's eye rides 2 ft ahead of the reference point.
float ViewerDistance(const Aircraft& aircraft)
{
    if (g_viewMode == 3)
        return 2;
    return Length(aircraft.position - FixedEye());
}

float ViewerClosingSpeed(const Aircraft& aircraft)
{
    Vector3 toEye = FixedEye() - aircraft.position;
    float distance = Length(toEye);
    if (g_viewMode == 3 || !(distance > 0))
        return 0;
    return Dot(aircraft.velocity, toEye) / distance;
}

static void DrawLaunchPrompt()
{
    glDisable(GL_TEXTURE_2D);
    DrawScreenText(300, 90, "Press L to launch or continue");
    glEnable(GL_TEXTURE_2D);
}

// Drawing reads only what these steps leave, so they run before it, in the
// order each relies on: the judgement sees the aircraft as the last frame
// left it; the trainer stands between the pilot's inputs and the model; the
// stick keys are let go once the model has flown them; the race sees this
// frame's position.
static FrameFindings AdvanceFrame()
{
    Aircraft& aircraft = g_aircraft;
    FrameFindings findings = {};
    findings.judgement = JudgeGroundContact(aircraft);
    findings.shown = ShownVerdict(findings.judgement);
    ApplyTrainer(aircraft, g_flying);
    float height = HeightAboveGround(aircraft.position);
    StepFlightModel(aircraft, g_launched, g_flying, AirVelocity(g_weather, g_air, aircraft.position, height));
    // Calm air has nothing to move on; the air waits with the model.
    if (g_flying && !IsCalm(g_weather))
        AdvanceAir(g_weather, g_air, g_frameTime, aircraft.speed, height);
    RestorePilotInputs(aircraft);
    if (!g_joystickEnabled)
        ClearControlInputs(aircraft);
    if (RaceRulesApply()) {
        findings.pylonLights[0] = UpdatePylon(g_pylons[0], aircraft);
        findings.pylonLights[1] = UpdatePylon(g_pylons[1], aircraft);
        float lapsBefore = g_laps;
        findings.raceComplete = UpdateRace();
        NoteLapTimes(lapsBefore);
    }
    findings.lessonEnded = JudgeLessonFrame(findings.judgement);
    return findings;
}

// The scene before the state changes, so the view and the terrain are where
// the last frame left the model; what the steps found after them.
static void DrawScene(const Aircraft& aircraft)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    SetView(aircraft);
    ApplyFieldOfView(g_viewMode, ViewerDistance(aircraft));
    DrawTerrain(g_heightMap);
    DrawSkyBox(500, 0, 500, 2000, 2000, 2000);
    DrawWindsock(g_heightMap, MeanWind(g_weather));
    DrawLessonMarks(g_lesson);
}

static void DrawFindings(const Aircraft& aircraft, const Aircraft& judged, const FrameFindings& findings)
{
    DrawJudgement(findings.judgement);
    if (!LessonEndedInTheAir())
        DrawDebrief(judged);
    glPushMatrix();
    glTranslatef(aircraft.position.x, aircraft.position.y, aircraft.position.z);
    DrawAircraftModel(&aircraft);
    glPopMatrix();
    DrawShadow(aircraft);
    if (!g_flying && !g_flightOver)
        DrawLaunchPrompt();
    DrawTransmitterNotices();
    if (g_hudVisible)
        DrawInstruments();
    DrawAidLabels(aircraft, g_flying, g_hudVisible);
    if (RaceRulesApply()) {
        DrawPylon(g_pylons[0], findings.pylonLights[0]);
        DrawPylon(g_pylons[1], findings.pylonLights[1]);
        DrawGhost();
        DrawRace(findings.raceComplete);
    }
    if (g_raceMode == GAME_MODE_COURSE) {
        DrawLessonTexts(g_lesson, g_flying);
        if (!g_flying)
            DrawLessonTable();
    }
    DrawCloseUp(aircraft, g_viewMode, g_flying, ViewerDistance(aircraft));
}

FrameFindings RunFrame(const FrameRequest& request)
{
    Aircraft& aircraft = g_aircraft;
    StartFrameInput(request.played, request.keys);
    if (request.played)
        for (int i = 0; i < request.played->joystickCount; ++i)
            ApplyDeviceMessage(request.played->joystickId[i], (intptr_t)request.played->joystick[i]);
    bool launchedBefore = g_launched;
    const char* title = nullptr;
    if (request.fixedStep)
        PollKeyboard();
    else
        title = g_camera.StepFrame();

    if (request.draw)
        DrawScene(aircraft);
    const Aircraft judged = aircraft; // the debrief gives the figures the judgement reads
    FrameFindings findings = AdvanceFrame();
    if (request.draw)
        DrawFindings(aircraft, judged, findings);
    // What the keys did is read from what the frame was answered, never asked again.
    findings.input = &EndFrameInput();
    findings.launched = !launchedBefore && TapeHeld(*findings.input, KeyCode(KEY_LAUNCH));
    findings.relaunched = TapeHeld(*findings.input, KeyCode(KEY_RELAUNCH));
    findings.title = title;
    return findings;
}
