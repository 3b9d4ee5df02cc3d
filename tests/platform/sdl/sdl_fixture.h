// SDL opened on its offscreen video driver, as OpenPlatform would open it on
// a display, with the real backend's own window, and SDL virtual joysticks
// standing in for a transmitter. The joystick setup is read from a private
// configuration folder.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct TakenMessage {
    uint32_t calledAt; // ms on the backend's clock: TakeMessage was called
    uint32_t takenAt;  // it returned; anything it posted was posted in between
    WindowMessage message;
};

struct SdlJoystickTest : ::testing::Test {
    static WindowHandle s_window;
    std::string configHome; // XDG_CONFIG_HOME for this test
    std::vector<SDL_JoystickID> attached;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::string SetupFilePath() const { return configHome + "/zephyr/joystick.ini"; }
    void WriteSetupFile(const std::string& contents) const;

    // A virtual joystick with this many axes, all at 0, that SDL has no
    // game-pad mapping for, as a transmitter; returns its device index.
    int Attach(const char* name, int axes);
    // A virtual game pad: SDL maps its axes 0 to 3 as the left stick's x and
    // y and the right stick's x and y, and 4 and 5 as the triggers.
    int AttachPad(const char* name);
    std::string PadMappingsFilePath() const { return configHome + "/zephyr/gamecontrollerdb.txt"; }
    void Detach(int deviceIndex);
    void SetAxis(int deviceIndex, int axis, int16_t value);

    // Takes messages as the main loop would, for this long.
    std::vector<TakenMessage> TakeFor(uint32_t milliseconds);
    // lParam of the next joystick position message, which reflects the axes
    // as they are now; false when none comes within a second.
    bool NextPosition(intptr_t* packed);
};

int CountPositions(const std::vector<TakenMessage>& taken);
