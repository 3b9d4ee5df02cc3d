// The set-up in the window and --calibrate in the terminal, given the same
// moves of a virtual transmitter, write the same joystick.ini, byte for
// byte; and once the window's is saved the backend flies by it at once.
#include "sdl_fixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/joystick_tools.h"
#include "joystick_setup/joystick_setup.h"
#include "radio/radio.h"
#include "tests/support/tool_terminal.h"

namespace {

// Aileron on axis 2, reversed, resting at 1000; elevator on axis 1, resting
// at -400; axis 0 twitches; axis 3 a throttle from idle at the bottom to
// full at the top.
struct Move {
    int axis;
    int16_t value;
};
const std::vector<Move> SWEEP = {{0, 300}, {2, -21000}, {2, 23000}, {1, -30000}, {1, 29000}};
const std::vector<Move> LET_GO = {{0, 0}, {1, -400}, {2, 1000}};
const std::vector<Move> AILERON_RIGHT = {{2, -21000}};
const std::vector<Move> ELEVATOR_BACK = {{2, 1000}, {1, 29000}};
const std::vector<Move> THROTTLE_IDLE = {{1, -400}, {3, -32768}};
const std::vector<Move> THROTTLE_FULL = {{3, 32767}};

const ControlsPageInput NOTHING = {};
const ControlsPageInput CHOOSE = {false, false, false, false, true, false};

std::string Contents(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct InWindowSetUp : SdlJoystickTest {
    int device = -1;
    void SetUp() override
    {
        SdlJoystickTest::SetUp();
        device = Attach("Bench Transmitter", 4);
        SetAxis(device, 3, -32768);
        TakeFor(30);
    }
    void Apply(const std::vector<Move>& moves)
    {
        for (const Move& move : moves)
            SetAxis(device, move.axis, move.value);
    }
    // A frame of the page after each move, as the pilot's hand goes round.
    void MoveForThePage(const std::vector<Move>& moves)
    {
        for (const Move& move : moves) {
            SetAxis(device, move.axis, move.value);
            UpdateControlsPage(NOTHING);
        }
    }
    // What --calibrate saves to `path` for the moves.
    void Calibrate(const std::string& path)
    {
        Terminal terminal([path](int keyboard, FILE* screen) { return RunCalibration(keyboard, screen, path); });
        ASSERT_TRUE(terminal.WaitFor("1. Move both sticks"));
        // Each end held until the tool shows it has seen it.
        const char* const SHOWN[] = {nullptr, "2:-21000..0", "2:-21000..23000", "1:-30000..0", "1:-30000..29000"};
        for (size_t index = 0; index < SWEEP.size(); index++) {
            Apply({SWEEP[index]});
            if (SHOWN[index]) {
                ASSERT_TRUE(terminal.WaitFor(SHOWN[index])) << terminal.seen;
            }
        }
        Apply(LET_GO);
        terminal.Type("\n");
        const struct {
            const char* prompt;
            const std::vector<Move>& moves;
        } steps[] = {{"2. Let go", LET_GO},
                     {"3. Hold the aileron stick", AILERON_RIGHT},
                     {"4. Hold the elevator stick", ELEVATOR_BACK},
                     {"5. Move the throttle stick to idle", THROTTLE_IDLE},
                     {"6. Move the throttle stick to full", THROTTLE_FULL}};
        for (const auto& step : steps) {
            ASSERT_TRUE(terminal.WaitFor(step.prompt)) << terminal.seen;
            Apply(step.moves);
            terminal.Type("\n");
        }
        ASSERT_TRUE(terminal.WaitFor("[y/N]")) << terminal.seen;
        terminal.Type("y\n");
        EXPECT_EQ(terminal.Finish(), 0) << terminal.seen;
    }
};

TEST_F(InWindowSetUp, WritesWhatCalibrateWritesForTheSameMovesAndFliesByItAtOnce)
{
    std::string fromTerminal = configHome + "/calibrated.ini";
    Calibrate(fromTerminal);
    Apply({{0, 0}, {1, 0}, {2, 0}, {3, -32768}});

    OpenControlsPage(s_window);
    UpdateControlsPage(NOTHING);
    UpdateControlsPage(CHOOSE); // Set up Bench Transmitter
    MoveForThePage(SWEEP);
    MoveForThePage(LET_GO);
    UpdateControlsPage(CHOOSE); // 1: round the ends
    for (const std::vector<Move>* moves : {&LET_GO, &AILERON_RIGHT, &ELEVATOR_BACK, &THROTTLE_IDLE, &THROTTLE_FULL}) {
        MoveForThePage(*moves);
        UpdateControlsPage(CHOOSE); // 2 to 6: Next
    }
    UpdateControlsPage(CHOOSE); // Save to joystick.ini
    CloseControlsPage();

    std::string terminal = Contents(fromTerminal), window = Contents(SetupFilePath());
    ASSERT_FALSE(terminal.empty());
    EXPECT_EQ(window, terminal);

    // The aileron held fully right (axis 2 reversed) rolls fully right now.
    Apply({{1, -400}, {2, -21000}, {3, -32768}});
    intptr_t packed = 0;
    ASSERT_TRUE(NextPosition(&packed));
    EXPECT_EQ(packed & 0xFFFF, 65535);
}

} // namespace
