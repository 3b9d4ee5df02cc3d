// Lessons flown through whole frames on the generated field with the
// delivered settings: the real keys, flight model, judgement and judge, the
// frames undrawn unless a test reads the screen.
#pragma once

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "aids/aids.h"
#include "course/course.h"
#include "game_fixture.h"
#include "working_folder.h"

struct CourseFrames : GameFrames {
    void SetUp() override
    {
        GameFrames::SetUp();
        LoadHeightMap(ZEPHYR_DATA_DIR "/Terrain.raw", HEIGHT_MAP_BYTES, g_heightMap);
        std::ifstream in(std::string(ZEPHYR_SOURCE_DIR) + "/data-src/Zephyr.ini", std::ios::binary);
        std::stringstream settings;
        settings << in.rdbuf();
        TemporaryWorkingFolder folder;
        folder.Write("Zephyr.ini", settings.str());
        ReadSettingsFile();
    }

    // One undrawn frame with these keys held, at a fixed step of 1/60 s or
    // with the frame timer running on the 16 ms frames.
    void Step(const std::vector<int>& keys, bool fixedStep = true)
    {
        ReleaseAllKeys();
        for (int key : keys)
            HoldKey(key, true);
        clock += 16;
        SetClockMilliseconds(clock);
        findings = RunFrame({nullptr, false, fixedStep});
    }
    // Heading's bearing in degrees from +x, positive towards +z (to the right).
    static float Heading()
    {
        return std::atan2(g_aircraft.headingAxis.z, g_aircraft.headingAxis.x) * DEGREES_PER_RADIAN;
    }
};
