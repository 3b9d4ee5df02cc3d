/*
 * Runs joystick tests against the real backend with SDL virtual devices in place of hardware. One
 * window, made by the first suite and kept in a static, serves every later test, while each test
 * gets its own configuration folder. A test attaches devices and sets their axes, then pumps the
 * backend's messages through TakeFor or NextPosition to see what came of it. Teardown detaches
 * whatever the test left attached and deletes the folder.
 */
#include "sdl_fixture.h"

#include "virtual_device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

WindowHandle SdlJoystickTest::s_window;

static const char* const CLASS_NAME = "JoystickTest";
static const uint32_t POSITION_WAIT = 1000; // ms

static intptr_t IgnoreMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    return DefaultWindowProcedure(window, id, wParam, lParam);
}

void SdlJoystickTest::SetUpTestSuite()
{
    // Runs once per suite, but the window outlives the suite, so later ones skip the SDL start.
    if (s_window)
        return;
    // SDL reads the driver name during SDL_Init, so this has to come first.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    RegisterWindowClass(CLASS_NAME, IgnoreMessage, nullptr);
    s_window = CreateAppWindow(CLASS_NAME, "joystick test", false, 0, 0, 80, 60);
    ASSERT_NE(s_window, nullptr);
}

void SdlJoystickTest::SetUp()
{
    ASSERT_NE(s_window, nullptr);
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zephyr-joystick-XXXXXX";
    configHome = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    CaptureJoystick(s_window); // finds no setup file: the defaults
}

void SdlJoystickTest::TearDown()
{
    // Detaching shifts the indices of the devices behind it, so each one is looked up afresh by
    // its instance id, which stays fixed. A device the test already detached matches nothing.
    for (SDL_JoystickID id : attached)
        for (int index = 0; index < SDL_NumJoysticks(); index++)
            if (SDL_JoystickGetDeviceInstanceID(index) == id)
                SDL_JoystickDetachVirtual(index);
    TakeFor(20); // lets the backend see them go
    std::filesystem::remove_all(configHome);
}

void SdlJoystickTest::WriteSetupFile(const std::string& contents) const
{
    // An existing folder is no error and "wb" truncates, so a second call replaces the setup.
    std::filesystem::create_directories(configHome + "/zephyr");
    FILE* file = fopen(SetupFilePath().c_str(), "wb");
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
}

// Kept for the test's end, when it is detached.
static int Keep(SdlJoystickTest& test, int index)
{
    EXPECT_GE(index, 0) << SDL_GetError();
    test.attached.push_back(SDL_JoystickGetDeviceInstanceID(index));
    return index;
}

int SdlJoystickTest::Attach(const char* name, int axes)
{
    return Keep(*this, AttachVirtualDevice(name, SDL_JOYSTICK_TYPE_UNKNOWN, axes, 0));
}

int SdlJoystickTest::AttachPad(const char* name)
{
    const int PAD_AXES = 6, PAD_BUTTONS = 4;
    int index = Keep(*this, AttachVirtualDevice(name, SDL_JOYSTICK_TYPE_GAMECONTROLLER, PAD_AXES, PAD_BUTTONS));
    EXPECT_TRUE(SDL_IsGameController(index)) << "SDL gave the virtual pad no mapping";
    return index;
}

void SdlJoystickTest::Detach(int deviceIndex) { SDL_JoystickDetachVirtual(deviceIndex); }

// The backend opened the device itself; this is a second reference to it.
void SdlJoystickTest::SetAxis(int deviceIndex, int axis, int16_t value)
{
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    SDL_JoystickClose(joystick);
}

std::vector<TakenMessage> SdlJoystickTest::TakeFor(uint32_t milliseconds)
{
    std::vector<TakenMessage> taken;
    uint32_t start = ReadMilliseconds();
    WindowMessage message;
    // The unsigned difference holds even when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The sleep comes only on an empty queue, so a backlog drains without pauses.
    while (ReadMilliseconds() - start < milliseconds) {
        uint32_t calledAt = ReadMilliseconds();
        if (TakeMessage(&message))
            taken.push_back({calledAt, ReadMilliseconds(), message});
        else
            SDL_Delay(1);
    }
    return taken;
}

// Drops other messages on the way and leaves *packed untouched on a timeout.
bool SdlJoystickTest::NextPosition(intptr_t* packed)
{
    uint32_t start = ReadMilliseconds();
    WindowMessage message;
    while (ReadMilliseconds() - start < POSITION_WAIT) {
        if (!TakeMessage(&message)) {
            SDL_Delay(1);
            continue;
        }
        if (message.id == MSG_JOY1MOVE) {
            *packed = message.lParam;
            return true;
        }
    }
    return false;
}

int CountPositions(const std::vector<TakenMessage>& taken)
{
    int count = 0;
    for (const TakenMessage& one : taken)
        count += one.message.id == MSG_JOY1MOVE;
    return count;
}
