// The spine: the full-screen question, the window, start-up, the message-driven
// main loop and the shutdown that releases what the window and context hold.
#include "app/shell.h"
#include "course/course.h"
#include "game/frame.h"
#include "menu/menu.h"
#include "radio/radio.h"
#include "replay/replay.h"

static const char* const WINDOW_CLASS_NAME = "Wrenfield";

int WinMain(InstanceHandle instance, InstanceHandle, char*, int)
{
    // A recorded flight is shown in a window, without the question.
    if (FlightToShow() || ShowMessageBox(nullptr, "Click Yes to go to full screen (Recommended)", "Options",
                                         BOX_YES_NO_QUESTION) == ANSWER_NO)
        g_fullScreen = false;

    WindowHandle window = OpenMainWindow("Zephyr - RC Simulator", 800, 600, g_fullScreen, instance);
    if (!window)
        return 1;
    StartUp(window);
    ShowFlightToShow();
    return RunMessageLoop();
}

// Pending messages always come first: a frame runs only when the queue is empty.
int RunMessageLoop()
{
    WindowMessage message;
    for (;;) {
        if (TakeMessage(&message)) {
            if (message.id == MSG_QUIT)
                break;
            DispatchMessageToWindow(message);
        } else {
            RunLoopFrame();
        }
        RememberChoices();
    }
    RememberChoices();
    FinishRecording();
    CloseDown();
    return (int)message.wParam;
}

// What the frame's owner does with a drawn frame: the overlays, the sound, the
// title, the swap.
static void PresentFrame(const FrameFindings& findings)
{
    DrawReplayBanner();
    DrawMenu();
    HandOverSound(findings);
    if (findings.title)
        SetWindowTitle(g_window, findings.title);
    SwapFrameBuffers(g_deviceContext);
    NoteFramePresented();
}

void RunLoopFrame()
{
    FrameFindings findings;
    if (ReplayShowing()) {
        if (ShowReplayFrame(&findings))
            PresentFrame(findings);
        return;
    }
    // The menu goes first: while it is open the frame sees only the keys it presses.
    MenuRequests menu = UpdateMenu({g_soundOn, g_window});
    if (menu.switchSound)
        ToggleSound();
    if (!menu.site.empty())
        RememberSite(menu.site);
    if (menu.pilotNamed)
        RememberPilot(menu.pilot);
    if (ReplayShowing())
        return; // a recording chosen in the menu: its frames come from the next pass
    StartRecordingFrame();
    findings = RunFrame({nullptr, true, false, menu.keys});
    FinishRecordingFrame(findings);
    // Only a live attempt counts: a replay's frames never come here.
    if (findings.lessonEnded)
        RecordLessonAttempt(g_lesson.lesson, (LessonOutcome)g_lesson.outcome, g_lesson.trainerUsed != 0);
    PresentFrame(findings);
    if (!MenuOpen())
        PollReplayKey();
}

void CloseDown()
{
    if (g_renderContext) {
        MakeGlContextCurrent(nullptr, nullptr);
        DeleteGlContext(g_renderContext);
    }
    if (g_deviceContext)
        ReleaseDeviceContext(g_window, g_deviceContext);
    if (g_fullScreen) {
        RestoreDisplayMode();
        ShowMouseCursor(true);
    }
    UnregisterWindowClass(WINDOW_CLASS_NAME, g_appInstance);
    CloseSoundOutput();
}
