// Game pads through the real backend: SDL's mapping says which axis is which
// stick, so a pad flies with no calibration, mode 2 unless joystick.ini says
// mode 1, and the pilot's own gamecontrollerdb.txt can map a pad SDL does not
// know.
#include "sdl_fixture.h"

#include <cstdio>
#include <string>

#include "app/shell.h"
#include "game/frame.h"
#include "flight/aircraft.h"
#include "joystick_setup/joystick_setup.h"
#include "tests/joystick_setup/setup_files.h"

namespace {

const int16_t FULL_LOW = -32768;
const int16_t FULL_HIGH = 32767;
// The pad's axes as SDL's virtual pad maps them.
const int LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3;

int XOf(intptr_t packed) { return (int)(packed & 0xFFFF); }
int YOf(intptr_t packed) { return (int)((packed >> 16) & 0xFFFF); }

const uint32_t MESSAGE_WAIT = 2000; // ms: a busy machine's backend still posts well within it

struct GamePad : SdlJoystickTest {
    int pad = -1;
    void AttachPadAndCapture(const char* name)
    {
        pad = AttachPad(name);
        TakeFor(20);
        CaptureJoystick(s_window); // reads the files again
    }
    // The stick position and the pad throttle's that come once the axes are so.
    struct Reading {
        intptr_t stick;
        intptr_t throttle; // -1 when none came
        bool transmitterThrottle; // a MSG_JOY1ZMOVE came
    };
    Reading ReadWith(std::initializer_list<std::pair<int, int16_t>> axes)
    {
        for (const auto& [axis, value] : axes)
            SetAxis(pad, axis, value);
        // The first position may have been posted before the axes moved; the
        // second, and the pad throttle's just before it, come after.
        Reading reading = {-1, -1, false};
        int positions = 0;
        WindowMessage message;
        for (uint32_t start = ReadMilliseconds(); positions < 2 && ReadMilliseconds() - start < MESSAGE_WAIT;) {
            if (!TakeMessage(&message)) {
                SDL_Delay(1);
                continue;
            }
            if (message.id == MSG_PADTHROTTLE)
                reading.throttle = message.lParam;
            reading.transmitterThrottle |= message.id == MSG_JOY1ZMOVE;
            if (message.id == MSG_JOY1MOVE) {
                reading.stick = message.lParam;
                positions++;
            }
        }
        EXPECT_EQ(positions, 2) << "positions within " << MESSAGE_WAIT << " ms";
        return reading;
    }
};

// Messages handled by the program's own window procedure, as the main loop
// would, until `done` holds or the wait is over.
template <typename Condition>
void HandleUntil(Condition done)
{
    WindowMessage message;
    for (uint32_t start = ReadMilliseconds(); !done() && ReadMilliseconds() - start < MESSAGE_WAIT;)
        if (TakeMessage(&message))
            MainWindowProc(message.window, message.id, message.wParam, message.lParam);
        else
            SDL_Delay(1);
}

TEST_F(GamePad, InModeTwoTheRightStickSteersAndTheLeftStickIsTheThrottle)
{
    AttachPadAndCapture("Bench Pad");
    Reading reading = ReadWith({{RIGHT_X, FULL_HIGH}, {RIGHT_Y, FULL_HIGH}});
    EXPECT_EQ(XOf(reading.stick), 65535) << "right stick right: full right aileron";
    EXPECT_EQ(YOf(reading.stick), 65535) << "right stick back: full up elevator";
    EXPECT_EQ(reading.throttle, PAD_THROTTLE_LET_GO);
    EXPECT_FALSE(reading.transmitterThrottle);

    reading = ReadWith({{RIGHT_X, 0}, {RIGHT_Y, 0}, {LEFT_X, FULL_HIGH}, {LEFT_Y, FULL_LOW}});
    EXPECT_EQ(XOf(reading.stick) >> 9, 63) << "the left stick does not steer";
    EXPECT_EQ(YOf(reading.stick) >> 10, 31);
    EXPECT_EQ(reading.throttle, 65535) << "left stick up: the throttle opens at full pace";
    EXPECT_EQ(ReadWith({{LEFT_Y, FULL_HIGH}}).throttle, 0) << "pulled down: it closes";
    EXPECT_EQ(ReadWith({{LEFT_Y, -16384}}).throttle, 32768 + 14563) << "half way: 44 % of the pace past the dead zone";
}

// A pad's stick comes back less exactly than a gimbal: a tenth of its travel
// either way counts as let go.
TEST_F(GamePad, ATenthOfTheTravelCountsAsLetGo)
{
    AttachPadAndCapture("Bench Pad");
    Reading worn = ReadWith({{RIGHT_X, 3200}, {RIGHT_Y, -3200}, {LEFT_Y, 3200}});
    EXPECT_EQ(XOf(worn.stick) >> 9, 63);
    EXPECT_EQ(YOf(worn.stick) >> 10, 31);
    EXPECT_EQ(worn.throttle, PAD_THROTTLE_LET_GO);
    Reading pushed = ReadWith({{RIGHT_X, 3600}, {LEFT_Y, -3600}});
    EXPECT_GT(XOf(pushed.stick) >> 9, 63);
    EXPECT_GT(pushed.throttle, PAD_THROTTLE_LET_GO);
}

TEST_F(GamePad, InModeOneFromTheFileTheLeftStickIsTheElevatorAndTheRightTheThrottle)
{
    WriteSetupFile(std::string(PAD_FILE) + "[elevator]\nrate = 50\n");
    AttachPadAndCapture("Bench Pad");
    Reading reading = ReadWith({{LEFT_Y, FULL_HIGH}, {RIGHT_Y, FULL_LOW}, {RIGHT_X, FULL_LOW}});
    EXPECT_EQ(XOf(reading.stick), 0) << "right stick left: full left aileron";
    EXPECT_NEAR(YOf(reading.stick), 32256 + (65535 - 32256) / 2, 1) << "left stick back, at the file's rate of 50";
    EXPECT_EQ(reading.throttle, 65535 | PAD_THROTTLE_ON_RIGHT) << "right stick up: the throttle opens";
}

// A transmitter that SDL takes for a pad can still be calibrated: the
// calibration's axes fly, read as plain joystick axes.
TEST_F(GamePad, ACalibratedPadFliesByItsCalibration)
{
    WriteSetupFile(Replace(GOOD_FILE, "Bench Transmitter", "Bench Pad"));
    AttachPadAndCapture("Bench Pad");
    Reading reading = ReadWith({{LEFT_X, 31000}, {RIGHT_X, 22000}});
    EXPECT_EQ(YOf(reading.stick), 65535) << "the file's elevator, axis 0";
    EXPECT_EQ(XOf(reading.stick), 0) << "the file's aileron, axis 2, reversed";
    EXPECT_EQ(reading.throttle, -1) << "no pad throttle";
}

// A device SDL has no mapping for becomes a pad through the pilot's own
// mapping file; this one's right stick is on axes 3 and 2.
TEST_F(GamePad, ThePilotsOwnMappingFileMakesAPad)
{
    pad = Attach("Homemade Pad", 4);
    ASSERT_FALSE(SDL_IsGameController(pad));
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(pad), guid, sizeof guid);
    std::string line = guid;
    line.replace(4, 4, "0000"); // without the name's check sum, as mapping lists give GUIDs
    WriteSetupFile("# not a setup: the folder is made\n");
    FILE* file = fopen(PadMappingsFilePath().c_str(), "w");
    ASSERT_NE(file, nullptr);
    fprintf(file, "# the pilot's own\n%s,Homemade Pad,rightx:a3,righty:a2,leftx:a1,lefty:a0,platform:Linux,\n",
            line.c_str());
    fclose(file);
    ::testing::internal::CaptureStderr();
    CaptureJoystick(s_window);
    ::testing::internal::GetCapturedStderr();
    Reading reading = ReadWith({{3, FULL_HIGH}, {0, FULL_LOW}});
    EXPECT_EQ(XOf(reading.stick), 65535) << "axis 3, the mapping's right stick x";
    EXPECT_EQ(YOf(reading.stick) >> 10, 31);
    EXPECT_EQ(reading.throttle, 65535) << "axis 0, the mapping's left stick y";
}

TEST_F(GamePad, AMappingFileThatIsNoRegularFileIsOneLineAndSdlsOwnMappingsFly)
{
    WriteSetupFile("# not a setup: the folder is made\n");
    ASSERT_EQ(mkdir(PadMappingsFilePath().c_str(), 0700), 0);
    ::testing::internal::CaptureStderr();
    AttachPadAndCapture("Bench Pad");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(PadMappingsFilePath() + ": not a regular file"), std::string::npos) << said;
    EXPECT_EQ(XOf(ReadWith({{RIGHT_X, FULL_HIGH}}).stick), 65535);
}

// Nobody at the controls: a pad pulled out in flight pauses it as a
// transmitter does, and its throttle stick stops moving the throttle.
TEST_F(GamePad, PulledOutInFlightItPausesTheFlightAndLetsGoOfTheThrottle)
{
    AttachPadAndCapture("Bench Pad");
    SetAxis(pad, RIGHT_X, FULL_HIGH);
    SetAxis(pad, LEFT_Y, FULL_LOW);
    g_joystickEnabled = true;
    g_flying = true;
    g_joystickLost = false;
    HandleUntil([] { return g_aircraft.aileronInput != 0 && ReadPadThrottle() != PAD_THROTTLE_NONE; });
    ASSERT_NE(g_aircraft.aileronInput, 0.0f) << "the pad steered before it went";
    ASSERT_EQ(ReadPadThrottle(), PAD_THROTTLE_LEFT_STICK);
    Detach(pad);
    HandleUntil([] { return g_joystickLost; });
    EXPECT_FALSE(g_flying);
    EXPECT_TRUE(g_joystickLost);
    EXPECT_EQ(g_aircraft.aileronInput, 0.0f);
    EXPECT_EQ(ReadPadThrottle(), PAD_THROTTLE_NONE);
    g_joystickEnabled = false;
    g_joystickLost = false;
}

} // namespace

namespace {

// The pad that flies drives the menu with its buttons: SDL's mapping of the
// virtual pad makes its first button A (choose) and its second B (back).
TEST_F(GamePad, ItsButtonsComeAsTheMenusPadButtons)
{
    AttachPadAndCapture("Bench Pad");
    std::vector<uintptr_t> pressed;
    for (int button : {0, 1}) {
        SDL_Joystick* joystick = SDL_JoystickOpen(pad);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
        for (const TakenMessage& taken : TakeFor(100))
            if (taken.message.id == MSG_PADBUTTON)
                pressed.push_back(taken.message.wParam);
        SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
        TakeFor(30);
        SDL_JoystickClose(joystick);
    }
    EXPECT_EQ(pressed, (std::vector<uintptr_t>{PAD_BUTTON_CHOOSE, PAD_BUTTON_BACK}));
}

} // namespace
