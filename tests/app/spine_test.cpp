// The program spine run whole through the scripted platform: the full-screen
// question, the window, start-up, the loop and its ways out.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/shell.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"

namespace {

// SetUp runs once per test, so a test that loops over several runs has to call ResetProgramState
// itself before each one.
struct Spine : ::testing::Test {
    TemporaryWorkingFolder folder; // no data files: every loader reports its file missing
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetScriptedPlatform(); }

    // Posts a quit once `frames` frames have been presented.
    static void QuitAfterFrames(int frames)
    {
        // The hook is called at each swap, and the equality test makes it post just one quit. The
        // loop takes that quit before drawing again, so the run ends with the swap count at
        // `frames`.
        OnFrameSwapped([frames] {
            if (ScriptedSwapCount() == frames)
                PostQuit(0);
        });
    }
};

// The texts of the boxes in the order they were shown, the full-screen question first.
std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const ShownMessageBox& box : ShownMessageBoxes())
        texts.push_back(box.text);
    return texts;
}

TEST_F(Spine, AnswerNoOpensAnOrdinaryWindowAndEscapeEndsWithZero)
{
    ScriptMessageBoxAnswers({ANSWER_NO});
    OnFrameSwapped([] {
        // Escape goes in as a queued message after the third swap and ends the loop before a
        // fourth frame, hence the swap count of 3 below.
        if (ScriptedSwapCount() == 3)
            InjectMessage({ScriptedWindow(), MSG_KEYDOWN, VKEY_ESCAPE, 0});
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    const ShownMessageBox& question = ShownMessageBoxes().front();
    EXPECT_EQ(question.text, "Click Yes to go to full screen (Recommended)");
    EXPECT_EQ(question.caption, "Options");
    EXPECT_EQ(question.kind, BOX_YES_NO_QUESTION);
    // The question is asked before the window is opened, so there is no window to own it.
    EXPECT_EQ(question.owner, nullptr);
    EXPECT_FALSE(g_fullScreen);
    EXPECT_FALSE(ScriptedWindowBorderless());
    EXPECT_FALSE(ScriptedDisplaySwitched());
    int width = 0, height = 0;
    ScriptedWindowClientSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(ScriptedSwapCount(), 3);
    EXPECT_EQ(ScriptedCursorShowCount(), -1); // hidden once, and not shown again in a window
}

TEST_F(Spine, AnswerYesSwitchesTheDisplayAndCloseDownRestoresIt)
{
    ScriptMessageBoxAnswers({ANSWER_YES});
    QuitAfterFrames(1);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(g_fullScreen);
    EXPECT_TRUE(ScriptedWindowBorderless());
    EXPECT_FALSE(ScriptedDisplaySwitched());   // restored at shutdown
    // The count starts at 0: two hides take it to -2 and the one show at shutdown brings it back
    // to -1.
    EXPECT_EQ(ScriptedCursorShowCount(), -1); // hidden twice, shown once at shutdown
}

TEST_F(Spine, ClosingTheWindowEndsWithZeroAndDestroysIt)
{
    OnFrameSwapped([] {
        if (ScriptedSwapCount() == 2)
            InjectMessage({ScriptedWindow(), MSG_CLOSE, 0, 0});
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(ScriptedWindowDestroyed());
    // The close message arrives after the second swap, and no third frame is drawn while the
    // window goes away.
    EXPECT_EQ(ScriptedSwapCount(), 2);
}

TEST_F(Spine, WindowFailureReturnsOneWithoutStartUp)
{
    // The switch must be set before WinMain, which opens the window itself. This is the one way
    // out here that returns 1.
    ScriptedFailureSwitches().createWindow = true;
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(ShownMessageBoxes().size(), 1u); // only the question: no loader ran
    EXPECT_EQ(g_window, nullptr);
    EXPECT_EQ(ScriptedSwapCount(), 0);
}

TEST_F(Spine, QuitDuringStartUpEndsBeforeAnyFrameAndStillClosesDown)
{
    // Yes matters here: only a switched display makes the restored one below evidence that
    // CloseDown ran.
    ScriptMessageBoxAnswers({ANSWER_YES});
    // The quit is posted from inside start-up, while the height map loader is reporting. It stays
    // queued until the loop looks for messages, so the later loaders still run but no frame is
    // drawn.
    OnMessageBoxShown([](const ShownMessageBox& box) {
        if (box.text == "Can't find the height map!")
            PostQuit(0);
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ScriptedSwapCount(), 0);
    EXPECT_FALSE(ScriptedDisplaySwitched()); // CloseDown ran
    // Start-up still ran to its end.
    EXPECT_EQ(BoxTexts().back(), "Can't find the Zephyr.ini file!");
}

TEST_F(Spine, StartUpReportsEveryMissingFileInItsOrder)
{
    ScriptMessageBoxAnswers({ANSWER_NO});
    QuitAfterFrames(1);
    WinMain(nullptr, nullptr, nullptr, 0);

    // Thirteen boxes in all: the question, the height map, ten pictures and the settings file. A
    // loader added, removed or moved in start-up changes this list.
    std::vector<std::string> expected = {"Click Yes to go to full screen (Recommended)", "Can't find the height map!"};
    for (int i = 0; i < 10; i++)
        expected.push_back("Unable to load BMP File!");
    expected.push_back("Can't find the Zephyr.ini file!");
    EXPECT_EQ(BoxTexts(), expected);
    const auto& boxes = ShownMessageBoxes();
    // Starts at 1 to skip the question, which has its own caption and kind.
    for (size_t i = 1; i < boxes.size(); i++) {
        EXPECT_EQ(boxes[i].caption, "Error");
        EXPECT_EQ(boxes[i].kind, BOX_OK_ERROR);
        // Only the picture loader's boxes name the main window as owner; the height map and
        // settings boxes have none.
        bool ownedByWindow = boxes[i].text == "Unable to load BMP File!";
        EXPECT_EQ(boxes[i].owner, ownedByWindow ? ScriptedWindow() : nullptr) << boxes[i].text;
    }
    EXPECT_EQ(ScriptedSwapCount(), 1); // and the program still runs
    EXPECT_TRUE(ScriptedJoystickCaptured());
}

struct DisplayFailure {
    const char* name;
    // Pointer to the member of ScriptedFailures that this case turns on, so one loop can drive
    // different switches.
    bool ScriptedFailures::*which;
    // The display mode is switched only after a Yes, so that failure needs it; the pixel format
    // cases run in a window.
    bool answerYes;
    const char* message;
};

TEST_F(Spine, DisplayAndPixelFormatFailuresReportAndQuitBeforeTheFirstFrame)
{
    const DisplayFailure cases[] = {
        {"display mode refused", &ScriptedFailures::switchDisplayMode, true, "Display Mode Not Compatible"},
        {"no pixel format", &ScriptedFailures::choosePixelFormat, false, "ChoosePixelFormat failed"},
        {"pixel format not set", &ScriptedFailures::setPixelFormat, false, "SetPixelFormat failed"},
    };
    for (const DisplayFailure& failure : cases) {
        // Clears the boxes and swap count of the case before; the checks below index and count
        // from this run alone.
        ResetProgramState();
        ScriptMessageBoxAnswers({failure.answerYes ? ANSWER_YES : ANSWER_NO});
        ScriptedFailureSwitches().*failure.which = true;
        EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0) << failure.name;
        // Guards the index 1 below: box 0 is the question and box 1 must be the failure.
        ASSERT_GE(ShownMessageBoxes().size(), 2u);
        EXPECT_EQ(ShownMessageBoxes()[1].text, failure.message) << failure.name;
        EXPECT_EQ(ShownMessageBoxes()[1].owner, nullptr);
        EXPECT_EQ(ScriptedSwapCount(), 0) << failure.name;
        // Start-up still ran to its end.
        EXPECT_EQ(ShownMessageBoxes().back().text, "Can't find the Zephyr.ini file!") << failure.name;
    }
}

TEST_F(Spine, UnreadableDisplayModeKeepsTheDesktopAndRunsBorderless)
{
    ScriptMessageBoxAnswers({ANSWER_YES});
    ScriptedFailureSwitches().readDisplayMode = true;
    QuitAfterFrames(2);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    // Unlike a refused mode, an unreadable one is reported without quitting: both frames are still
    // drawn.
    EXPECT_EQ(ShownMessageBoxes()[1].text, "Could Not Enum Display Settings");
    EXPECT_TRUE(ScriptedWindowBorderless());
    EXPECT_EQ(ScriptedSwapCount(), 2);
}

// The window procedure once start-up has made the context.
struct WindowMessages : Spine {
    // Does by hand what WinMain does up to the loop, without the question. No loop runs
    // afterwards, so the tests call MainWindowProc directly.
    void StartWindowed(bool fullScreen)
    {
        g_fullScreen = fullScreen;
        WindowHandle window = OpenMainWindow("Zephyr - RC Simulator", 800, 600, fullScreen, nullptr);
        // A fatal failure here returns from this helper only; the calling test carries on.
        ASSERT_NE(window, nullptr);
        StartUp(window);
    }
    static std::vector<int> Viewport()
    {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        return {viewport[0], viewport[1], viewport[2], viewport[3]};
    }
    static double ProjectionAspect()
    {
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // In a symmetric perspective matrix element 5 is f and element 0 is f / aspect, so their
        // quotient is the aspect: 800 by 600 gives 1.333.
        return (double)projection[5] / projection[0];
    }
    // Packs a size as the message carries it, height in the high 16 bits and width in the low:
    // 1024 by 512 is 512 * 65536 + 1024 = 33555456. The width must fit in 16 bits or it spills
    // into the height.
    static intptr_t Size(int width, int height) { return (intptr_t)(height << 16 | width); }
};

TEST_F(WindowMessages, SizeMessagesSetViewportAndAspect)
{
    StartWindowed(false);
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 800, 600}));
    EXPECT_NEAR(ProjectionAspect(), 800.0 / 600.0, 1e-5);

    MainWindowProc(g_window, MSG_SIZE, 0, Size(1024, 512));
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 1024, 512}));
    EXPECT_NEAR(ProjectionAspect(), 2.0, 1e-5);

    // A height of 0 is taken as 1, which keeps the aspect from dividing by zero: 640 / 1 = 640.
    // The tolerance is wider because floats near 640 are spaced more than 1e-5 apart.
    MainWindowProc(g_window, MSG_SIZE, 0, Size(640, 0));
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 640, 1}));
    EXPECT_NEAR(ProjectionAspect(), 640.0, 1e-2);

    // Setting the projection must leave the modelview matrix selected, or later transforms would
    // be applied to the projection.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(WindowMessages, FullScreenIgnoresSizeMessages)
{
    StartWindowed(true);
    MainWindowProc(g_window, MSG_SIZE, 0, Size(320, 200));
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 800, 600}));
}

TEST_F(WindowMessages, LeftButtonTogglesOutlines)
{
    StartWindowed(false);
    // OpenGL's compatibility profile returns two values here, the front mode and the back mode, so
    // the array needs both places.
    GLint modes[2];
    MainWindowProc(g_window, MSG_LBUTTONDOWN, 0, 0);
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_FALSE(g_fillPolygons);
    EXPECT_EQ(modes[0], GL_LINE);
    EXPECT_EQ(modes[1], GL_LINE);
    MainWindowProc(g_window, MSG_LBUTTONDOWN, 0, 0);
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_TRUE(g_fillPolygons);
    EXPECT_EQ(modes[0], GL_FILL);
}

TEST_F(WindowMessages, OtherKeysDoNotQuit)
{
    StartWindowed(false);
    MainWindowProc(g_window, MSG_KEYDOWN, 'L', 0);
    // Also shows that start-up left nothing queued, so the message taken below can only come from
    // Escape.
    EXPECT_EQ(PendingMessageCount(), 0);
    MainWindowProc(g_window, MSG_KEYDOWN, VKEY_ESCAPE, 0);
    WindowMessage message;
    // Must stop the test on failure, since `message` would otherwise be read unset.
    ASSERT_TRUE(TakeMessage(&message));
    EXPECT_EQ(message.id, (uint32_t)MSG_QUIT);
    // The quit message carries the exit code, the 0 that WinMain returns after Escape.
    EXPECT_EQ(message.wParam, 0u);
}

} // namespace
