// Every screen of the controls page, at its fullest, inside an 800 by 600
// window: measured with the real font from the ink drawn, and by where each
// text stands.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gl_capture.h"
#include "platform/scripted/scripted.h"
#include "radio/radio_local.h"
#include "render/scene.h"
#include "text_capture.h"

namespace {

const int MARGIN = 4;         // pixels any ink keeps from the window's edges
const int LOWEST_TEXT_Y = 579; // a text's descenders stay above the window's bottom row

// A radio with everything wrong: 50 reports a second, bunched, the aileron
// wrapping and the elevator noisy, its frames shown late.
RadioHealth EverythingWrong()
{
    // The watch follows two axes, aileron and elevator, both starting at 0, and is judged at the
    // end of the same two seconds it was fed.
    RadioWatch watch;
    StartRadioWatch(&watch, {0, 0}, 0);
    // Gaps of 5 and 35 ms alternate, so reports fall at 0, 5, 40, 45 and 80 ms: 20 ms apart on
    // average, which is 50 a second, yet each gap is 15 ms off that average.
    uint64_t report = 0, spacing[2] = {5000, 35000};
    int index = 0;
    for (uint64_t frame = 16667; frame < 2000000; frame += 16667) {
        std::vector<JoystickReport> reports;
        for (; report < frame; report += spacing[index++ % 2]) {
            // The index moves on with each report, so the aileron leaps from -30000 to 30000 with
            // nothing between, which passes for a wrap, while the elevator swings 1638 of 32767,
            // or 5 %, to each side.
            reports.push_back({report, 0, index % 2 ? 30000 : -30000});
            reports.push_back({report, 1, index % 2 ? 1638 : -1638});
        }
        // Each call passes the presentation time of the frame before, 60 ms after that frame's
        // start; the first call has no frame before it and passes 0.
        NoteReports(watch, reports, frame > 16667 ? frame - 16667 + 60000 : 0);
    }
    return JudgeHealth(watch, {DefaultJoystickSetup(), STICK_DEAD_ZONE}, 2000000);
}

struct PageFits : HeadlessGlTest {
    std::string configHome;
    void SetUp() override
    {
        HeadlessGlTest::SetUp();
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
        // XDG_CONFIG_HOME then names an empty folder, which keeps the user's own configuration out
        // of the test.
        char pattern[] = "/tmp/zephyr-fits-XXXXXX";
        configHome = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ResetScriptedJoysticks();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, the base class's part last.
        CloseControlsPage();
        ResetScriptedJoysticks();
        std::filesystem::remove_all(configHome);
        HeadlessGlTest::TearDown();
    }
    // Columns of ink right of the margin, drawn with the real font.
    int InkBeyondTheRightMargin()
    {
        g_fontListBase = MakeTextFont("Arial", 16);
        EXPECT_NE(0u, g_fontListBase);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawControlsPage();
        int beyond = 0;
        // Adds one for each lit pixel from x 796 to 799 over the full height; the black background
        // lets any non-zero channel count as ink.
        for (const Rgba& pixel : ReadRgbaPixels(800 - MARGIN, 0, MARGIN, 600))
            beyond += pixel.r || pixel.g || pixel.b;
        int rightmost = -1;
        std::vector<Rgba> all = ReadRgbaPixels(0, 0, 800, 600);
        for (size_t i = 0; i < all.size(); i++)
            if (all[i].r || all[i].g || all[i].b)
                rightmost = std::max(rightmost, (int)(i % 800));
        // A blank page would leave the margin empty too, so the ink must also reach past the
        // middle of the window; with none at all, rightmost stays -1.
        EXPECT_GT(rightmost, 400) << "hardly anything drawn";
        return beyond;
    }
    int LowestText()
    {
        InstallRecordingFont();
        int lowest = 0;
        // Text y grows downward, so the largest is the lowest. With no text the result is 0.
        for (const DrawnText& text : CaptureDrawnText(DrawControlsPage))
            lowest = std::max(lowest, text.y);
        return lowest;
    }
};

const char* const LONG_NAME = "Wrenfield Dual-Gimbal Trainer Transmitter USB Dongle Mk II"; // 57 bytes
const char* const PAD_NAME = "Generic X-Box pad (wireless receiver, second slot)";

struct Screen {
    const char* name;
    // An ASSERT that fails in here returns only from this function; the test is marked failed but
    // still goes on to measure the page.
    std::function<void()> reach; // from the open page, to the screen at its fullest
};

const ControlsPageInput CHOOSE = {false, false, false, false, true, false};
const ControlsPageInput DOWN = {false, true, false, false, false, false};

// Each press is one update of the page. Press({}) is an update with nothing chosen, which lets the
// page see newly scripted readings.
void Press(const ControlsPageInput& input, int times = 1)
{
    for (int press = 0; press < times; press++)
        UpdateControlsPage(input);
}

const Screen SCREENS[] = {
    {"devices", [] {}},
    {"first step with twelve axes", [] { Press(CHOOSE); }},
    {"found with a throttle",
     [] {
         Press(CHOOSE); // set up the first device
         // Axes 0 to 3 are shown at one end, then at the other, then at rest, before the next
         // choice. Each script has to come before the press that is meant to read it.
         ScriptJoysticks({{LONG_NAME, {-32768, -32768, -32768, -32768, 0, 0, 0, 0, 0, 0, 0, 0}, false}});
         Press({});
         ScriptJoysticks({{LONG_NAME, {32767, 32767, 32767, 32767, 0, 0, 0, 0, 0, 0, 0, 0}, false}});
         Press({});
         ScriptJoysticks({{LONG_NAME, std::vector<int>(12, 0), false}});
         Press(CHOOSE, 2);
         ScriptJoysticks({{LONG_NAME, {32767, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}});
         Press(CHOOSE);
         ScriptJoysticks({{LONG_NAME, {0, 32767, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}});
         Press(CHOOSE);
         // Axis 2 takes two steps, one for each end, where axes 0 and 1 take one each.
         ScriptJoysticks({{LONG_NAME, {0, 0, -32768, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}});
         Press(CHOOSE);
         ScriptJoysticks({{LONG_NAME, {0, 0, 32767, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}});
         Press(CHOOSE);
         ASSERT_EQ(g_controlsPage.screen, SCREEN_FOUND);
         ASSERT_TRUE(g_controlsPage.setUp.problem.empty()) << g_controlsPage.setUp.problem;
         g_controlsPage.notice = "Saved to /home/a-pilot-with-a-long-name/.config/zephyr/joystick.ini, "
                                 "the folder made for it";
     }},
    {"found nothing",
     [] {
         Press(CHOOSE);
         // The sticks stay at 0 through all the steps, so the set-up ends with a problem to
         // report.
         Press(CHOOSE, 4);
         ASSERT_FALSE(g_controlsPage.setUp.problem.empty());
     }},
    {"a pad's modes",
     [] {
         Press(DOWN);
         Press(CHOOSE);
         ASSERT_EQ(g_controlsPage.screen, SCREEN_PAD_MODE);
     }},
    {"rates of a pad",
     [] {
         // The four devices take entries 0 to 3 of the list, so four steps down reach the rates
         // and five reach the health.
         Press(DOWN, 4);
         Press(CHOOSE);
         ASSERT_EQ(g_controlsPage.screen, SCREEN_RATES);
         Press(DOWN, 4); // the mode's entry, the longest
     }},
    {"health with everything wrong",
     [] {
         Press(DOWN, 5);
         Press(CHOOSE);
         ASSERT_EQ(g_controlsPage.screen, SCREEN_HEALTH);
         // Set after the last press, since only drawing follows and no further update can replace
         // it.
         g_controlsPage.health = EverythingWrong();
         const HealthLine* lines[] = {&g_controlsPage.health.rate,      &g_controlsPage.health.jitter,
                                      &g_controlsPage.health.noise[1],  &g_controlsPage.health.travel[0],
                                      &g_controlsPage.health.delay};
         for (const HealthLine* line : lines)
             EXPECT_EQ(line->state, HEALTH_FAULT) << line->text;
     }},
};

struct EachScreen : PageFits, ::testing::WithParamInterface<Screen> {};

TEST_P(EachScreen, StaysInsideTheWindow)
{
    // Twelve axes, long names, the pad flown, so that every list is at its longest.
    ScriptJoysticks({{LONG_NAME, std::vector<int>(12, 0), false},
                     {PAD_NAME, std::vector<int>(6, 0), true},
                     {"Second transmitter", {0, 0, 0, 0}, false},
                     {"Third transmitter", {0, 0, 0, 0}, false}});
    // Index 1 is the pad, second in the script above.
    SetFlownJoystick(1);
    OpenControlsPage(nullptr);
    Press({});
    GetParam().reach();
    EXPECT_EQ(InkBeyondTheRightMargin(), 0);
    EXPECT_LE(LowestText(), LOWEST_TEXT_Y);
}

INSTANTIATE_TEST_SUITE_P(ControlsPage, EachScreen, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a pad's modes" becomes "a_pad_s_modes".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), '\'', '_');
                             return name;
                         });

} // namespace
