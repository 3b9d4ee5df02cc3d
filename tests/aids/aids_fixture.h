// Whole frames with the aids: the game fixture, the pilot's preferences kept
// in a private folder, and the measures the aids are judged by.
#pragma once

#include <GL/glu.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "aids/aids.h"
#include "game_fixture.h"
#include "gl_capture.h"
#include "prefs/preferences.h"
#include "working_folder.h"


struct AidFrames : GameFrames {
    std::string configHome;

    void SetUp() override
    {
        GameFrames::SetUp();
        char folder[] = "/tmp/zephyr-aids.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        configHome = folder;
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override
    {
        GameFrames::TearDown();
        std::string command = "rm -rf '" + configHome + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // The delivered free-flight settings and the generated terrain.
    void FlyDeliveredOnTheField()
    {
        LoadHeightMap(ZEPHYR_DATA_DIR "/Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
        TemporaryWorkingFolder folder;
        std::ifstream in(ZEPHYR_SOURCE_DIR "/data-src/Zephyr.ini", std::ios::binary);
        std::stringstream settings;
        settings << in.rdbuf();
        folder.Write("Zephyr.ini", settings.str());
        ReadSettingsFile();
        ASSERT_TRUE(ShownMessageBoxes().empty());
    }

    // A frame as Frame() runs it, without reading the texts back: fast.
    void Fly(std::initializer_list<int> keys = {}, uint32_t milliseconds = 16)
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        clock += milliseconds;
        SetClockMilliseconds(clock);
        findings = RunFrame({nullptr, true, true});
        HandOverSound(findings);
    }

    // The key down for one frame, then up for one.
    void Press(int key)
    {
        Fly({key});
        Fly();
    }

    // A small framebuffer of the window's shape, for the flights: the work is
    // the program's, not the rasteriser's.
    void UseSmallFramebuffer()
    {
        CloseHeadlessGl();
        ASSERT_TRUE(OpenHeadlessGl(80, 60));
        ResizeViewport(80, 60);
        InstallRecordingFont();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
    }

    // Pixels across the model's span (rear wingtip to rear wingtip) as the last
    // frame projected it, counted as in a 600-line window.
    static float SpanPixels()
    {
        double model[16], projection[16];
        int viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double x[2], y[2], z[2];
        const int tips[2] = {2, 4};
        for (int i = 0; i < 2; i++) {
            Vector3 p = g_aircraft.position + g_aircraft.rotatedPoints[tips[i]];
            gluProject(p.x, p.y, p.z, model, projection, viewport, &x[i], &y[i], &z[i]);
        }
        return (float)(std::hypot(x[1] - x[0], y[1] - y[0]) * 600 / viewport[3]);
    }

    // Degrees, positive with the right wingtip higher, as the wings stand.
    static float BankDegrees()
    {
        return std::atan2(g_aircraft.wingAxis.y, g_aircraft.upAxis.y) * DEGREES_PER_RADIAN;
    }
    static float PitchDegrees() { return std::asin(g_aircraft.headingAxis.y) * DEGREES_PER_RADIAN; }
};
