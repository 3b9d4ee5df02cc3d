// Whole frames in the headless context: the program's state as start-up leaves
// it (flat ground unless a test shapes it), a recording font so the drawn texts
// can be read back, and a clock that the frames advance.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "render/scene.h"
#include "terrain/terrain.h"
#include "text_capture.h"

struct GameFrames : ::testing::Test {
    uint32_t clock = 10000; // ms; well past the first second
    std::vector<DrawnText> texts; // what the last frame drew
    FrameFindings findings = {};  // what the last frame found

    void SetUp() override
    {
        ResetProgramState();
        ASSERT_TRUE(OpenHeadlessGl(800, 600));
        ResizeViewport(800, 600);
        InstallRecordingFont();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        PlaceAtStartPoint(g_aircraft);
        g_pylons[0].position = Vector3(270, 0, 350);
        g_pylons[0].kind = 4;
        g_pylons[1].position = Vector3(600, 0, 350);
        g_pylons[1].kind = 2;
        g_frameTime = 1.0f / 60;
        SetClockMilliseconds(clock);
    }
    void TearDown() override { ResetScriptedPlatform(); }

    void StartRace()
    {
        g_raceMode = 1;
        g_viewMode = 2;
        WriteRaceLaunchState(g_aircraft);
    }

    // One pass of the main loop's frame with these keys held.
    void Frame(std::initializer_list<int> keys = {}, uint32_t milliseconds = 16)
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        clock += milliseconds;
        SetClockMilliseconds(clock);
        texts = CaptureDrawnText([this] { findings = RunFrame({nullptr, true, true}); HandOverSound(findings); });
    }
    bool Shows(const std::string& text) const { return ShowsText(texts, text); }
    bool ShowsAt(const std::string& text, int x, int y) const { return ShowsTextAt(texts, text, x, y); }
};
